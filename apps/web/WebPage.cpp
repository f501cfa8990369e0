#include "WebPage.h"

#include "ConsoleTrace.h"
#include "NativeEntry.h"
#include "SceneTree.h"
#include "ShareDownload.h"
#include "Snapshot.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/audio/web/WebAudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <emscripten/html5.h>

namespace {

// Where the preloaded content pack sits in the page's file system, and the writable folder
// (the shared picture; the settings are kept in the browser's storage).
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

HostSession::TouchPhase phaseOf(int phase) {
    switch (phase) {
    case 0:
        return HostSession::TouchPhase::Began;
    case 1:
        return HostSession::TouchPhase::Moved;
    case 2:
        return HostSession::TouchPhase::Ended;
    default:
        return HostSession::TouchPhase::Cancelled;
    }
}

// In lockstep every step is one frame, so the trace's times are whole frames, as the
// simulator's are, rather than the sum of the steps in single precision.
void countTimeInFrames(engine::Engine& engine) {
    engine::Director& director = engine.director();
    engine.events().setClock([&director] {
        const long frame = director.getTotalFrames();
        return std::make_pair(static_cast<double>(frame) * WebPage::kFrameSeconds, frame);
    });
}

} // namespace

WebPage::WebPage(Options options) : options_(std::move(options)) {}

WebPage::~WebPage() = default;

bool WebPage::start(int width, int height) {
    std::string why;
    gl_ = WebGlContext::create("#game", why);
    if (!gl_) {
        engine::log("page: %s; the game cannot be shown", why.c_str());
        return false;
    }
    session_.configure({options_.language, kContentDir, kDataDir});
    // Without Web Audio the game plays on silently.
    session_.useAudio(engine::WebAudioBackend::create());
    session_.useSeed(options_.seed);
    if (options_.record)
        session_.recordInto(&recorder_);
    const bool lockstep = options_.lockstep;
    session_.onEngineMade([lockstep](engine::Engine& engine) {
        if (lockstep)
            countTimeInFrames(engine);
        ConsoleTrace::follow(engine.events());
        ShareDownload::follow(engine);
    });
    NativeEntry::onLoad(nullptr);
    width_ = width;
    height_ = height;
    if (!session_.rendererInit(width, height))
        return false;
    listenForContextLoss();
    return true;
}

void WebPage::listenForContextLoss() {
    // Cancelling the loss is what asks the browser to give the context back.
    emscripten_set_webglcontextlost_callback(
        "#game", this, false, [](int, const void*, void*) -> EM_BOOL {
            engine::log("page: the WebGL context was lost; drawing stops until it comes back");
            return true;
        });
    emscripten_set_webglcontextrestored_callback("#game", this, false,
                                                 [](int, const void*, void* page) -> EM_BOOL {
                                                     static_cast<WebPage*>(page)->contextRestored();
                                                     return true;
                                                 });
}

void WebPage::contextRestored() {
    // The context is made afresh on the canvas: what the old one set up for drawing from memory
    // belongs to the context that was lost. Letting the old one go also drops its listeners.
    gl_.reset();
    std::string why;
    gl_ = WebGlContext::create("#game", why);
    if (!gl_) {
        engine::log("page: the WebGL context came back but %s", why.c_str());
        return;
    }
    listenForContextLoss();
    // Every GL object is made again and every texture uploaded again; the game goes on where it
    // was and hears that it is back in the foreground.
    session_.rendererInit(width_, height_);
    draw();
}

void WebPage::animationFrame(double now) {
    if (!session_.started() || options_.lockstep)
        return;
    session_.renderFrame(now);
}

void WebPage::stepOneFrame() {
    session_.step(kFrameSeconds);
}

void WebPage::draw() {
    session_.draw();
}

void WebPage::advance(int frames) {
    if (!session_.started())
        return;
    for (int i = 0; i < frames; ++i)
        stepOneFrame();
    draw();
}

long WebPage::framesStepped() const {
    return session_.started() ? session_.engine()->director().getTotalFrames() : 0;
}

void WebPage::touch(int phase, int id, double x, double y) {
    if (!session_.started())
        return;
    session_.touches(phaseOf(phase), {id}, {engine::Vec2(float(x), float(y))});
    if (options_.lockstep) {
        stepOneFrame();
        draw();
    }
}

void WebPage::backKey() {
    session_.backKey();
}

void WebPage::hidden() {
    session_.pause();
}

void WebPage::visible() {
    session_.resume();
}

engine::Json WebPage::centreOf(const std::string& name) const {
    if (!session_.started())
        return engine::Json();
    engine::Node* node =
        SceneTree::findByName(SceneTree::shownScene(session_.engine()->director()), name);
    if (!node)
        return engine::Json();
    const engine::Vec2 centre = node->worldBoundingBox().center();
    engine::Json point = engine::Json::object();
    point.set("x", double(centre.x));
    point.set("y", double(centre.y));
    return point;
}

bool WebPage::callNativeMethod(const std::string& method, const std::string& argument) {
    return session_.nativeMethod(method, argument);
}

void WebPage::dump() {
    if (!session_.started())
        return;
    engine::Engine& engine = *session_.engine();
    engine.events().emit("dump", Snapshot::take(engine));
}

std::string WebPage::recording() const {
    return options_.record ? recorder_.text() : std::string();
}
