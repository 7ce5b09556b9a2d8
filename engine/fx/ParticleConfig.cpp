/*
 * Turns the XML text of a particle file into a ParticleConfig, or logs a reason and gives nothing.
 * A text passes through a check for zero bytes, a scan of its nesting depth, the XML reader and
 * then a walk over the key and value pairs, in that order, since each step relies on the ones
 * before it. Numeric keys are driven by one table of names, ranges and setters; the few others are
 * handled by hand. Loading by file name adds a cache by full path that remembers failures as well
 * as results.
 */
#include "engine/fx/ParticleConfig.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <rapidxml/rapidxml.hpp>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Any value a float holds.
constexpr double kAny = std::numeric_limits<float>::max();
// Also keeps the conversion of maxParticles to int exact, as the range is checked before the cast.
constexpr int kMostParticles = 10000;

/// A numeric key: its accepted range and where it goes.
struct NumberKey {
    // Compared whole and case-sensitively with the text of the <key> element.
    const char* name;
    // Both limits are inclusive and kept as doubles, so a value is judged before it is narrowed to
    // float.
    double min;
    double max;
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it.
    void (*store)(ParticleConfig&, float);
};

// `field` is pasted after "c.", so it may be an indexed member such as startColor[0] as well as a
// plain one.
#define ZOPPEL_NUMBER_KEY(key, lo, hi, field)                        \
    {                                                                \
        key, lo, hi, [](ParticleConfig& c, float v) { c.field = v; } \
    }
// Adjacent string literals join, so the prefix "startColor" gives the keys "startColorRed" to
// "startColorAlpha" for elements 0 to 3. The prefix must therefore be a literal.
#define ZOPPEL_COLOUR_KEYS(prefix, field, lo, hi)                                                           \
    ZOPPEL_NUMBER_KEY(prefix "Red", lo, hi, field[0]), ZOPPEL_NUMBER_KEY(prefix "Green", lo, hi, field[1]), \
        ZOPPEL_NUMBER_KEY(prefix "Blue", lo, hi, field[2]),                                                 \
        ZOPPEL_NUMBER_KEY(prefix "Alpha", lo, hi, field[3])
#define ZOPPEL_COLOUR_VARIANCE_KEYS(prefix, field)                 \
    ZOPPEL_NUMBER_KEY(prefix "RedVariance", 0, 1, field[0]),       \
        ZOPPEL_NUMBER_KEY(prefix "GreenVariance", 0, 1, field[1]), \
        ZOPPEL_NUMBER_KEY(prefix "BlueVariance", 0, 1, field[2]),  \
        ZOPPEL_NUMBER_KEY(prefix "AlphaVariance", 0, 1, field[3])

// A new numeric key needs just a line here, because `Reader::store` looks here first. Rates,
// lifetimes and sizes refuse negative values and colour parts stay within 0 to 1, while the other
// entries take any value a float holds, of either sign.
const NumberKey kNumberKeys[] = {
    ZOPPEL_NUMBER_KEY("duration", -kAny, kAny, duration),
    ZOPPEL_NUMBER_KEY("emissionRate", 0, kAny, emissionRate),
    ZOPPEL_NUMBER_KEY("life", 0, kAny, life),
    ZOPPEL_NUMBER_KEY("lifeVariance", -kAny, kAny, lifeVariance),
    ZOPPEL_NUMBER_KEY("speed", -kAny, kAny, speed),
    ZOPPEL_NUMBER_KEY("speedVariance", -kAny, kAny, speedVariance),
    ZOPPEL_NUMBER_KEY("angle", -kAny, kAny, angle),
    ZOPPEL_NUMBER_KEY("angleVariance", -kAny, kAny, angleVariance),
    ZOPPEL_NUMBER_KEY("gravityX", -kAny, kAny, gravityX),
    ZOPPEL_NUMBER_KEY("gravityY", -kAny, kAny, gravityY),
    ZOPPEL_NUMBER_KEY("radialAcceleration", -kAny, kAny, radialAcceleration),
    ZOPPEL_NUMBER_KEY("radialAccelerationVariance", -kAny, kAny, radialAccelerationVariance),
    ZOPPEL_NUMBER_KEY("tangentialAcceleration", -kAny, kAny, tangentialAcceleration),
    ZOPPEL_NUMBER_KEY("tangentialAccelerationVariance", -kAny, kAny, tangentialAccelerationVariance),
    ZOPPEL_NUMBER_KEY("startSize", 0, kAny, startSize),
    ZOPPEL_NUMBER_KEY("startSizeVariance", -kAny, kAny, startSizeVariance),
    ZOPPEL_NUMBER_KEY("endSize", 0, kAny, endSize),
    ZOPPEL_NUMBER_KEY("endSizeVariance", -kAny, kAny, endSizeVariance),
    ZOPPEL_COLOUR_KEYS("startColor", startColor, 0, 1),
    ZOPPEL_COLOUR_VARIANCE_KEYS("startColor", startColorVariance),
    ZOPPEL_COLOUR_KEYS("endColor", endColor, 0, 1),
    ZOPPEL_COLOUR_VARIANCE_KEYS("endColor", endColorVariance),
    ZOPPEL_NUMBER_KEY("startRotation", -kAny, kAny, startRotation),
    ZOPPEL_NUMBER_KEY("startRotationVariance", -kAny, kAny, startRotationVariance),
    ZOPPEL_NUMBER_KEY("endRotation", -kAny, kAny, endRotation),
    ZOPPEL_NUMBER_KEY("endRotationVariance", -kAny, kAny, endRotationVariance),
    ZOPPEL_NUMBER_KEY("sourcePositionVarianceX", -kAny, kAny, sourcePositionVarianceX),
    ZOPPEL_NUMBER_KEY("sourcePositionVarianceY", -kAny, kAny, sourcePositionVarianceY),
};

#undef ZOPPEL_COLOUR_VARIANCE_KEYS
#undef ZOPPEL_COLOUR_KEYS
#undef ZOPPEL_NUMBER_KEY

// The result points into the static table and so stays valid. Null tells `store` to try the keys
// that are not plain numbers.
const NumberKey* findNumberKey(const std::string& key) {
    for (const NumberKey& k : kNumberKeys) {
        if (key == k.name) return &k;
    }
    return nullptr;
}

/// The line (from 1) of a byte offset in `text`.
long lineOf(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 1;
    // Clamped because the parsed copy is one byte longer than the text, and an error can be
    // reported at its end.
    const auto end =
        text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<long>(std::count(text.begin(), end, '\n'));
}

/// A whole number or decimal as the text of a <real> or <integer>; nothing
/// unless the trimmed text is one finite number.
std::optional<double> parseNumber(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double value = std::strtod(text, &end);
    // Covers three cases: no number at the start, a magnitude outside what a double holds, and the
    // words "inf" and "nan", which strtod accepts.
    if (end == text || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Something other than white space follows the number, as in "1.5px" or "1 2".
    if (*end) return std::nullopt;
    return value;
}

/// Elements nested deeper than this are refused before the XML reader, which
/// descends once per level on the thread's stack, sees the text. A particle
/// file needs four (<plist>, <dict>, a value, its text).
constexpr int kDeepestNesting = 64;

/// Follows the XML reader's own grammar over a text without zero bytes to
/// find how deep its elements nest, without descending itself. Where the
/// reader would stop at malformed markup, so does this; up to there both
/// read every '<' alike, so nothing the reader descends into is missed.
class NestingScan {
public:
    explicit NestingScan(const std::string& text) : text_(text) {}

    /// The offset of the first element opened deeper than `deepest`, or nothing.
    std::optional<size_t> firstDeeperThan(int deepest) {
        // Counts the elements open at this point. In "<a><b/><c>" it ends at 2: <b/> has no
        // contents to descend into and leaves it alone.
        int depth = 0;
        while ((at_ = text_.find('<', at_)) != std::string::npos) {
            // Keeps the offset of '<' for the result, while at_ moves on to the character that
            // tells the kinds of markup apart.
            const size_t start = at_++;
            if (peek(0) == '/') {
                // A closing tag outside every element is malformed to the reader.
                if (depth == 0 || !closingTag()) return std::nullopt;
                --depth;
            } else if (peek(0) == '?') {
                // Steps over the opening '?' so that it cannot serve as the one in "?>": "<?>"
                // does not close itself.
                ++at_;
                if (!skipPast("?>")) return std::nullopt;
            } else if (peek(0) == '!') {
                if (!declaration()) return std::nullopt;
            } else {
                const Tag tag = startTag();
                if (tag == Tag::Malformed) return std::nullopt;
                // With `deepest` 64, the 65th element open at once is the one returned.
                if (tag == Tag::Opens && ++depth > deepest) return start;
            }
        }
        return std::nullopt;
    }

private:
    enum class Tag { Opens, Empty, Malformed };

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // '<' and '=' count as part of an element name, as they do for the reader, so a '<' there
    // opens nothing. The zero that `peek` gives past the end stops every loop built on this.
    static bool isNameChar(char c) { return c && !isSpace(c) && c != '/' && c != '>' && c != '?'; }
    static bool isAttributeNameChar(char c) { return isNameChar(c) && c != '<' && c != '=' && c != '!'; }

    /// The character `ahead` places on; 0 past the end, as in the reader's copy.
    char peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : 0; }
    // Needs at_ no greater than the text's size, or `compare` throws. Near the end it compares a
    // shorter piece and answers false.
    bool startsWith(const char* word) const { return text_.compare(at_, std::strlen(word), word) == 0; }
    void skipSpaces() {
        while (isSpace(peek(0))) ++at_;
    }
    void skipName() {
        while (isNameChar(peek(0))) ++at_;
    }
    // Leaves at_ just after `end`, or unmoved when `end` is not found. `from` is how many
    // characters of the opening to pass before searching.
    bool skipPast(const char* end, size_t from = 0) {
        const size_t found = text_.find(end, at_ + from);
        if (found == std::string::npos) return false;
        at_ = found + std::strlen(end);
        return true;
    }

    /// After "</": a name, spaces, '>'.
    bool closingTag() {
        // The name is not matched against the opening tag, as only the depth counts here; the
        // reader checks names itself when it parses.
        ++at_;
        skipName();
        skipSpaces();
        if (peek(0) != '>') return false;
        ++at_;
        return true;
    }

    /// After "<!": a comment, a CDATA section, a document type (whose bracketed
    /// part may hold '>'), or anything else up to the first '>'.
    bool declaration() {
        // Each end is looked for after its opening, as the reader does ("<!-->" opens a comment).
        if (startsWith("!--")) return skipPast("-->", 3);
        // The whole section is jumped over, so a '<' inside it is not taken for an element. The 8
        // is the length of "![CDATA[".
        if (startsWith("![CDATA[")) return skipPast("]]>", 8);
        if (startsWith("!DOCTYPE") && isSpace(peek(8))) {
            // 9 passes the word and the white space after it. The loop ends on the '>' that lies
            // outside all brackets.
            for (at_ += 9; peek(0) != '>'; ++at_) {
                if (peek(0) == 0) return false;
                if (peek(0) != '[') continue;
                // Runs to the matching ']', so in "<!DOCTYPE a [<!ENTITY b 'c'>]>" the first '>'
                // is passed over and the last one ends the declaration. at_ stays on the ']' and
                // the outer loop steps past it.
                for (int brackets = 1; brackets > 0;) {
                    ++at_;
                    if (peek(0) == 0) return false;
                    if (peek(0) == '[') ++brackets;
                    if (peek(0) == ']') --brackets;
                }
            }
            ++at_;
            return true;
        }
        return skipPast(">");
    }

    /// After '<': a name, attributes (name, '=', a quoted value), then ">" or "/>".
    Tag startTag() {
        const size_t name = at_;
        skipName();
        // "<>" and "< a>" end up here: the name must follow '<' directly.
        if (at_ == name) return Tag::Malformed;
        skipSpaces();
        while (isAttributeNameChar(peek(0))) {
            while (isAttributeNameChar(peek(0))) ++at_;
            skipSpaces();
            if (peek(0) != '=') return Tag::Malformed;
            ++at_;
            skipSpaces();
            const char quote = peek(0);
            if (quote != '"' && quote != '\'') return Tag::Malformed;
            // Searching straight for the same quote lets a value hold '<', '>' or the other quote,
            // so <a b="<c>"> opens one element, not two.
            const size_t end = text_.find(quote, at_ + 1);
            if (end == std::string::npos) return Tag::Malformed;
            at_ = end + 1;
            skipSpaces();
        }
        if (peek(0) == '>') {
            ++at_;
            return Tag::Opens;
        }
        if (peek(0) == '/' && peek(1) == '>') {
            at_ += 2;
            return Tag::Empty;
        }
        return Tag::Malformed;
    }

    // Not a copy: the text must outlive the scan.
    const std::string& text_;
    // The next character to read. It may equal the text's size, where `peek` answers 0.
    size_t at_ = 0;
};

// Reads one text once. Every failure is logged with the file's name where it is found, so callers
// need only pass the empty result on.
class Reader {
public:
    Reader(const std::string& name, const std::string& text) : name_(name), text_(text) {}

    std::optional<ParticleConfig> read() {
        // The reader parses in place: it needs its own copy, ending in a zero byte.
        if (const auto nul = text_.find('\0'); nul != std::string::npos) {
            // Inside the copy this byte would pass for the end of the text, and everything after
            // it would be dropped unnoticed. The nesting scan below also counts on there being
            // none.
            log("particle file \"%s\": not well-formed XML at line %ld (a zero byte)", name_.c_str(),
                lineOf(text_, static_cast<std::ptrdiff_t>(nul)));
            return std::nullopt;
        }
        // Must come before the parse, which is the step that descends once per level.
        if (const auto deep = NestingScan(text_).firstDeeperThan(kDeepestNesting)) {
            log("particle file \"%s\": elements nested deeper than %d at line %ld", name_.c_str(),
                kDeepestNesting, lineOf(text_, static_cast<std::ptrdiff_t>(*deep)));
            return std::nullopt;
        }
        buffer_.assign(text_.begin(), text_.end());
        buffer_.push_back('\0');
        rapidxml::xml_document<> doc;
        try {
            // Without this flag the reader accepts any name in a closing tag, such as "</b>" for
            // <a>. No flag asks for comments or declarations, so these make no nodes in the walk
            // below.
            doc.parse<rapidxml::parse_validate_closing_tags>(buffer_.data());
        } catch (const rapidxml::parse_error& error) {
            log("particle file \"%s\": not well-formed XML at line %ld (%s)", name_.c_str(),
                lineOf(text_, error.where<char>() - buffer_.data()), error.what());
            return std::nullopt;
        }
        const Node* plist = doc.first_node();
        while (plist && plist->type() != rapidxml::node_element) plist = plist->next_sibling();
        // An empty text, or one of comments alone, parses without an error and is caught here.
        if (!plist) {
            log("particle file \"%s\": not well-formed XML at line 1 (no element)", name_.c_str());
            return std::nullopt;
        }
        const Node* dict = plist->first_node();
        if (std::strcmp(plist->name(), "plist") != 0 || !dict || std::strcmp(dict->name(), "dict") != 0 ||
            dict->next_sibling()) {
            log("particle file \"%s\": expected a <plist> holding one <dict>", name_.c_str());
            return std::nullopt;
        }
        // Keys missing from the file keep the values a new ParticleConfig has; an empty <dict>
        // gives just those.
        ParticleConfig config;
        // Holds unknown keys too, so repeating one of them also fails the file.
        std::set<std::string> seen;
        for (const Node* node = dict->first_node(); node; node = node->next_sibling()) {
            // White space between elements makes no node of its own, so this is real text or
            // CDATA.
            if (node->type() != rapidxml::node_element) {
                return fail("stray text at line %ld", lineAt(node->value()));
            }
            if (std::strcmp(node->name(), "key") != 0) {
                return fail("<%s> at line %ld has no <key> before it", node->name(), lineAt(node->name()));
            }
            const std::string key = textOf(node);
            const Node* value = node->next_sibling();
            // Two keys in a row mean that the first has no value. Text in place of a value element
            // has an empty name and goes on to `store`.
            if (!value || std::strcmp(value->name(), "key") == 0)
                return fail("key \"%s\" has no value", key.c_str());
            if (!seen.insert(key).second) return fail("key \"%s\" appears twice", key.c_str());
            if (!store(config, key, value)) return std::nullopt;
            // Moves to the value, and the loop's own step then reaches the next key.
            node = value;
        }
        return config;
    }

private:
    using Node = rapidxml::xml_node<>;

    /// The text of an element: its first text or CDATA child (empty without one).
    static const char* textOf(const Node* element) {
        // Gives a pointer into buffer_, valid as long as the reader. Text split by a comment
        // counts up to the comment only.
        for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
            if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
                return child->value();
        }
        return "";
    }

    /// The line of a place in the parsed copy.
    long lineAt(const char* place) const { return lineOf(text_, place - buffer_.data()); }

    // `read` can return the result directly as its own, while `store` ignores it and returns
    // false. The arguments go to snprintf, so strings must be passed as `c_str()`.
    template <class... Args>
    std::nullopt_t fail(const char* format, Args... args) {
        // A longer message is cut to fit, never written past the end.
        char message[256];
        std::snprintf(message, sizeof message, format, args...);
        log("particle file \"%s\": %s", name_.c_str(), message);
        return std::nullopt;
    }

    // False means that the reason is already logged. `config` may then be partly filled, and
    // `read` drops it.
    bool store(ParticleConfig& config, const std::string& key, const Node* value) {
        const char* type = value->type() == rapidxml::node_element ? value->name() : "text";
        if (const NumberKey* number = findNumberKey(key)) {
            if (std::strcmp(type, "real") != 0 && std::strcmp(type, "integer") != 0) {
                fail("key \"%s\" needs a <real> or <integer>, found <%s>", key.c_str(), type);
                return false;
            }
            const auto v = parseNumber(textOf(value));
            if (!v) {
                fail("key \"%s\": \"%s\" is not a number", key.c_str(), textOf(value));
                return false;
            }
            // Checked as a double: 1e39 is a finite double but above the largest float, so it is
            // refused here instead of overflowing in the cast below.
            if (*v < number->min || *v > number->max) {
                fail("key \"%s\": %g is out of range", key.c_str(), *v);
                return false;
            }
            number->store(config, static_cast<float>(*v));
            return true;
        }
        if (key == "maxParticles") {
            // <real>200.0</real> is accepted, since it equals its floor; 200.5 is not. `!v` has to
            // be tested before the value is used.
            const auto v = parseNumber(textOf(value));
            if ((std::strcmp(type, "integer") != 0 && std::strcmp(type, "real") != 0) || !v ||
                *v != std::floor(*v) || *v < 1 || *v > kMostParticles) {
                fail("key \"maxParticles\" needs a whole number from 1 to %d", kMostParticles);
                return false;
            }
            config.maxParticles = static_cast<int>(*v);
            return true;
        }
        if (key == "texture" || key == "positionType" || key == "blend") {
            if (std::strcmp(type, "string") != 0) {
                fail("key \"%s\" needs a <string>, found <%s>", key.c_str(), type);
                return false;
            }
            const std::string text = textOf(value);
            if (key == "texture") {
                config.texture = text;
            } else if (key == "blend") {
                if (text != "add" && text != "normal") {
                    fail("key \"blend\": \"%s\" is neither \"normal\" nor \"add\"", text.c_str());
                    return false;
                }
                // Only "add" and "normal" get this far, so false stands for "normal".
                config.additive = text == "add";
            } else if (text == "free") {
                config.positionType = ParticlePositionType::Free;
            } else if (text == "relative") {
                config.positionType = ParticlePositionType::Relative;
            } else {
                fail("key \"positionType\": \"%s\" is neither \"free\" nor \"relative\"", text.c_str());
                return false;
            }
            return true;
        }
        if (key == "autoRemoveOnFinish") {
            // The value is the element's name itself; any text inside it is not looked at.
            if (std::strcmp(type, "true") != 0 && std::strcmp(type, "false") != 0) {
                fail("key \"autoRemoveOnFinish\" needs <true/> or <false/>, found <%s>", type);
                return false;
            }
            config.autoRemoveOnFinish = std::strcmp(type, "true") == 0;
            return true;
        }
        // Unknown keys are skipped so that files may carry notes for the tools.
        log("particle file \"%s\": unknown key \"%s\" ignored", name_.c_str(), key.c_str());
        return true;
    }

    const std::string& name_;
    // Lines are counted here and not in buffer_, where the parser writes zero bytes over some
    // characters. Offsets are the same in both.
    const std::string& text_;
    std::vector<char> buffer_;  // the parsed copy; names and texts point into it
};

// The text is kept to tell whether a watched file really changed.
struct CachedFile {
    std::string text;
    std::optional<ParticleConfig> config;  ///< nothing for a file that failed (reported once)
};

}  // namespace

// `name` appears in log messages only; nothing is read from disk or cached here.
std::optional<ParticleConfig> parseParticleFile(const std::string& text, const std::string& name) {
    return Reader(name, text).read();
}

std::optional<ParticleConfig> loadParticleFile(const std::string& file) {
    const std::string path = Files::instance().fullPath(file);
    // Not cached, so a file that appears later is found by the next call.
    if (path.empty()) {
        log("particle file not found: \"%s\"", file.c_str());
        return std::nullopt;
    }
    // Effects are created many times a level: a file is parsed once, and again only
    // when files are watched for changes and its text changed.
    static auto* cache = new std::unordered_map<std::string, CachedFile>();
    auto found = cache->find(path);
    // Without watching, an entry is final: a failed file answers nothing again without being read
    // or logged a second time.
    if (found != cache->end() && !Files::instance().reloadChangedFiles()) return found->second.config;
    std::string why;
    auto text = Files::readPath(path, &why);
    if (!text) {
        log("particle file unreadable: \"%s\": %s", path.c_str(), why.c_str());
        (*cache)[path] = CachedFile{};
        return std::nullopt;
    }
    // An unchanged text gives the stored result, so a broken file is not reported on every call
    // while files are watched.
    if (found != cache->end() && found->second.text == *text) return found->second.config;
    // Parsing has to come before the text is moved into the cache. Messages carry the name the
    // caller gave, not the full path.
    auto config = parseParticleFile(*text, file);
    (*cache)[path] = CachedFile{std::move(*text), config};
    return config;
}

}  // namespace engine
