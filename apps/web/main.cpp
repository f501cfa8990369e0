// The game as a web page. The page's script (page.js) sizes the canvas, passes the options from
// the address and, once the game has started, drives it: animation frames, pointers, keys, the
// tab's visibility.
#include "WebPage.h"

#include "engine/base/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A seed is a decimal number that fits in 32 bits.
bool isSeed(const char* text) {
    if (!*text || std::strlen(text) > 10)
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return std::strtoull(text, nullptr, 10) <= 0xffffffffull;
}

WebPage::Options readOptions(int argc, char** argv) {
    WebPage::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lockstep") == 0)
            options.lockstep = true;
        else if (std::strcmp(argv[i], "--record") == 0)
            options.record = true;
        else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc)
            options.language = argv[++i];
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            const char* seed = argv[++i];
            if (isSeed(seed))
                options.seed = uint32_t(std::strtoul(seed, nullptr, 10));
            else
                engine::log("page: seed '%.40s' is not a whole number up to 4294967295; using %u",
                            seed, options.seed);
        } else
            engine::log("page: unknown option '%s' ignored", argv[i]);
    }
    return options;
}

EM_JS(void, announceStart, (void* page), { Module.princessStarted(page); });

} // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (emscripten_get_canvas_element_size("#game", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
        width <= 0 || height <= 0) {
        engine::log("page: no canvas with the id 'game' to draw into");
        return 1;
    }
    // The page lives as long as the browser shows it: nothing ever ends it, so it is never
    // deleted, and the runtime stays alive after main returns.
    auto* page = new WebPage(readOptions(argc, argv));
    if (!page->start(width, height)) {
        delete page;
        return 1;
    }
    announceStart(page);
    return 0;
}
