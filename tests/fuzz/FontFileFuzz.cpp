// Fuzz target: a font file, checked and read, then a few texts measured and
// drawn in it at two sizes, with an outline and line breaks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::Stage& stage = fuzz::stage();
    static fuzz::ResourceFolder folder;
    (void)stage;
    folder.write("fuzz.ttf", std::string(reinterpret_cast<const char*>(data), size));
    engine::Font::clearCache();
    const engine::Font* font = engine::Font::named("fuzz.ttf");
    if (!font) return 0;
    engine::TextStyle style;
    style.outline = 2;
    style.wrapWidth = 150;
    // The fixtures' letters, kerned pairs and a composite, a letter the fonts lack, a bad byte.
    for (const char* text : {"AVo oA \xc3\x85", "VAV\nAoA", "x\xe2\x82\xac\xff 1"}) {
        for (float points : {11.0f, 48.0f}) {
            style.size = points;
            font->lines(text, style);
            font->render(text, style);
        }
    }
    return 0;
}
