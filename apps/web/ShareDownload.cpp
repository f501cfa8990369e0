/*
 * Watches the engine's events for the share call and turns it into a browser download. The
 * listener filters by event type and method name, then JavaScript reads the picture from the
 * page's file system and clicks a temporary link. An unreadable picture gives a console warning
 * and no download.
 */
#include "ShareDownload.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"

#include <emscripten.h>

#include <string>

namespace {

// The Java method the title's share calls once the picture is written (the share sheet's way
// in), and the picture it writes.
constexpr const char* kShareMethod = "SaveImageAndroidJNI";
constexpr const char* kSharedPicture = "Image_Save.png";

EM_JS(void, offerDownload, (const char* path, const char* name), {
    var file = UTF8ToString(path);
    var bytes;
    try {
        bytes = FS.readFile(file);
    } catch (e) {
        console.warn('share: ' + file + ' cannot be read: ' + e);
        return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {
        type:
            'image/png'
    }));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 0);
});

} // namespace

void ShareDownload::follow(engine::Engine& engine) {
    // The name is appended without a separator, so the writable path must end in a slash. The
    // listener keeps its own copy of the result.
    const std::string picture = engine.files().writablePath() + kSharedPicture;
    engine.events().addListener([picture](const engine::Event& event) {
        if (event.type != "java")
            return;
        if (event.fields.has("method") && event.fields.get("method").asString() == kShareMethod)
            offerDownload(picture.c_str(), kSharedPicture);
    });
}
