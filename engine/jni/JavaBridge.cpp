/*
 * Connects native threads to the Java VM and converts text between Java's UTF-16 and UTF-8.
 * `useVm` stores the VM in one atomic that `threadEnv` reads, so lookups yield nothing until it
 * has run. `findStaticMethod` takes its environment from `threadEnv`, while the string functions
 * work on one the caller passes. Text crosses through single code points: a decoder for one
 * encoding feeds an appender for the other, and broken input turns into U+FFFD on the way.
 */
#include "engine/jni/JavaBridge.h"

#include <atomic>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace java {
namespace {

std::atomic<JavaVM*> currentVm{nullptr};

/// Detaches the thread at its end if it was attached here, and only from the
/// VM it was attached to (a VM that has been forgotten meanwhile is left alone).
struct ThreadAttachment {
    // Stays null on a thread the VM knew before `threadEnv` was asked, so that a thread started by
    // Java is not detached from here.
    JavaVM* attachedTo = nullptr;
    ~ThreadAttachment() {
        if (attachedTo && attachedTo == currentVm.load()) attachedTo->DetachCurrentThread();
    }
};

thread_local ThreadAttachment attachment;

constexpr char32_t kReplacement = 0xFFFD;

// The lead byte holds the length marker and the top bits, each following byte six more bits.
// U+20AC takes the third branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::vector<jchar>& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<jchar>(c));
    } else {
        // What is left after the subtraction fits in 20 bits, ten for each surrogate: U+1F600
        // leaves 0xF600, which gives D83D and DE00.
        c -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 | (c >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 | (c & 0x3FF)));
    }
}

/// Decodes one UTF-8 sequence at `at`, moving `at` past it. A broken sequence
/// yields U+FFFD and moves past its longest valid beginning (at least one byte).
char32_t decodeUtf8(const std::string& text, size_t& at) {
    // Plain `char` may be signed; without the cast, bytes from 0x80 up could turn negative and
    // miss the ranges below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length;
    char32_t value;
    // The allowed range of the second byte keeps out overlong forms,
    // surrogates and values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left to the last branch, since they could begin nothing but overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++at;
        return kReplacement;
    }
    size_t i = at + 1;
    for (size_t n = 1; n < length; ++n, ++i) {
        if (i >= text.size()) {
            // Text that stops inside a sequence gives a single U+FFFD for the whole unfinished
            // tail.
            at = i;
            return kReplacement;
        }
        const unsigned char b = byte(i);
        const unsigned char min = n == 1 ? low : 0x80;
        const unsigned char max = n == 1 ? high : 0xBF;
        if (b < min || b > max) {
            // `at` stops on the offending byte, not after it, so that byte is decoded next as a
            // beginning of its own: E2 82 41 gives U+FFFD and then "A".
            at = i;
            return kReplacement;
        }
        value = (value << 6) | (b & 0x3F);
    }
    at = i;
    return value;
}

}  // namespace

void useVm(JavaVM* vm) {
    currentVm.store(vm);
}

JavaVM* vm() {
    return currentVm.load();
}

JNIEnv* threadEnv() {
    JavaVM* javaVm = currentVm.load();
    if (!javaVm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    // Attaching helps only a detached thread; another state, such as an unsupported JNI version,
    // ends here.
    if (state != JNI_EDETACHED) {
        log("JavaBridge: the Java VM refused an environment (%d)", static_cast<int>(state));
        return nullptr;
    }
    JavaVMAttachArgs args{};
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>("zoppel-native");
    args.group = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as `JNIEnv**`, the desktop one as `void**`.
    const jint attached = javaVm->AttachCurrentThread(&env, &args);
#else
    const jint attached = javaVm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
    if (attached != JNI_OK || !env) {
        log("JavaBridge: could not attach the thread to the Java VM (%d)", static_cast<int>(attached));
        return nullptr;
    }
    // Set after a successful attach, so the thread's end detaches exactly what was attached here.
    attachment.attachedTo = javaVm;
    return env;
}

std::optional<StaticMethod> findStaticMethod(const char* classPath, const char* name, const char* signature) {
    if (!classPath || !name || !signature) return std::nullopt;
    JNIEnv* env = threadEnv();
    if (!env) return std::nullopt;
    jclass owner = env->FindClass(classPath);
    if (!owner) {
        // NoClassDefFoundError is pending; a later call would fail on it.
        env->ExceptionClear();
        return std::nullopt;
    }
    jmethodID method = env->GetStaticMethodID(owner, name, signature);
    if (!method) {
        env->ExceptionClear();  // NoSuchMethodError
        // The caller receives nothing to delete on this path, so the class reference is released
        // here.
        env->DeleteLocalRef(owner);
        return std::nullopt;
    }
    return StaticMethod{env, owner, method};
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    // Copies the UTF-16 units out, so nothing has to be released afterwards; JNI's own UTF
    // functions would give modified UTF-8, with surrogates encoded one by one.
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Reverses the split of `appendUtf16`: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra `++i` skips the low half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::vector<jchar> units;
    // The byte count is an upper bound: one byte yields at most one unit, and four bytes yield
    // two.
    units.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) appendUtf16(units, decodeUtf8(utf8, at));
    // NewString wants a valid pointer even for an empty string.
    static const jchar empty = 0;
    jstring result = env->NewString(units.empty() ? &empty : units.data(), static_cast<jsize>(units.size()));
    if (!result) clearException(env, "JavaBridge: making a Java string");
    return result;
}

void deleteLocal(JNIEnv* env, jobject ref) {
    if (env && ref) env->DeleteLocalRef(ref);
}

bool clearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    // Describing comes before clearing, because afterwards there is no exception left to print.
    env->ExceptionDescribe();
    env->ExceptionClear();
    log("%s: a Java exception was thrown; it has been cleared", where ? where : "JavaBridge");
    return true;
}

}  // namespace java
}  // namespace engine
