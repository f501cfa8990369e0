#include "FuzzHarness.h"

#include "HostSession.h"
#include "NativeEntry.h"
#include "Script.h"
#include "Simulator.h"
#include "launch/SharedState.h"

#include "engine/app/Director.h"
#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSettingsBackend.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// The frames a banner squeeze takes to finish (0.5 s) and one more.
constexpr int kSqueezeFrames = 31;

// One white pixel: the picture the fuzzed particle files name, so their particles are drawn.
const unsigned char kWhitePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
constexpr const char* kParticlePicture = "particle_texture.png";

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    // Truncating matters because the particle inputs reuse one file name: a short input must not
    // keep the tail of a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}

// Frames a particle system runs before it is drawn: it has emitted and moved by then.
constexpr int kParticleFrames = 10;

SimOptions harnessOptions(const std::filesystem::path& root, FuzzHarness::Content content) {
    SimOptions options;
    options.dataDir = (root / "data").string();
    if (content == FuzzHarness::Content::OwnFolder)
        options.contentDir = (root / "content").string();
    options.quiet = true;
    options.recordEvents = false; // memory stays flat over millions of inputs
    return options;
}

// Hands out the fuzzer's bytes as the values of the host's calls; past the end every value is 0.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    uint32_t u32() { return u16() | (static_cast<uint32_t>(u16()) << 16); }
    float f32() {
        uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Up to `most` bytes, cut at the first zero byte as the Java side's strings arrive.
    std::string text(size_t most) {
        size_t length = byte() % (most + 1);
        std::string out;
        for (size_t i = 0; i < length; ++i)
            out += static_cast<char>(byte());
        return out.substr(0, out.find('\0'));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Surface sizes: mostly plausible ones, sometimes the edges and beyond.
int surfaceSide(ByteReader& in) {
    static const int kEdges[] = {0, -1, 1, 16384, 16385, 40000, INT_MAX, INT_MIN};
    const uint8_t pick = in.byte();
    if (pick < 16)
        return kEdges[pick % (sizeof kEdges / sizeof kEdges[0])];
    return 1 + in.u16() % 1024;
}

// Frame times in nanoseconds as the display reports them: mostly one frame later, sometimes the
// same time, a stall, a jump back or the far end of the range.
int64_t nextFrameTime(ByteReader& in, int64_t now) {
    static const int64_t kSteps[] = {16666667, 16666667, 16666667,   8333333,
                                     0,        33333333, 1000000000, -50000000};
    const uint8_t pick = in.byte();
    if (pick == 255)
        return std::numeric_limits<int64_t>::max();
    if (pick == 254)
        return std::numeric_limits<int64_t>::min();
    const int64_t step = kSteps[pick % (sizeof kSteps / sizeof kSteps[0])];
    // The far ends of the range stay where they are rather than wrap.
    if ((step > 0 && now > std::numeric_limits<int64_t>::max() - step) ||
        (step < 0 && now < std::numeric_limits<int64_t>::min() - step))
        return now;
    return now + step;
}

// Touch points: mostly inside a phone's view, sometimes not a number, infinite or huge.
float touchCoordinate(ByteReader& in) {
    const uint8_t pick = in.byte();
    switch (pick) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return std::numeric_limits<float>::infinity();
    case 2:
        return -std::numeric_limits<float>::infinity();
    case 3:
        return std::numeric_limits<float>::max();
    case 4:
        return -1.0f;
    case 5:
        return in.f32();
    default:
        return static_cast<float>(in.u16() % 2100);
    }
}

int touchId(ByteReader& in) {
    const uint8_t pick = in.byte();
    if (pick == 255)
        return static_cast<int>(in.u32());
    return pick % 12;
}

void playTouches(HostSession& session, ByteReader& in) {
    const auto phase = static_cast<HostSession::TouchPhase>(in.byte() % 4);
    const uint8_t countPick = in.byte();
    const size_t count = countPick == 255 ? in.u16() % 2048 : countPick % 6;
    std::vector<int> ids;
    std::vector<engine::Vec2> points;
    for (size_t i = 0; i < count && !in.atEnd(); ++i) {
        ids.push_back(touchId(in));
        const float x = touchCoordinate(in);
        points.emplace_back(x, touchCoordinate(in));
    }
    if (in.byte() == 255 && !points.empty())
        points.pop_back(); // ids and points of different lengths
    session.touches(phase, ids, points);
}

// The Java side's native methods reach the game only once it has started, as the library's
// exports have it.
void playNativeMethod(HostSession& session, ByteReader& in) {
    const uint8_t which = in.byte() % 4;
    const std::string text = which == 0 ? in.text(24) : std::string();
    if (!session.started())
        return;
    switch (which) {
    case 0:
        NativeEntry::ScaleMyView(text);
        break;
    case 1:
        NativeEntry::saveShareCallback();
        break;
    case 2:
        NativeEntry::isAdColonyAdAvailable();
        break;
    default:
        NativeEntry::AdColonyVideoShown();
        break;
    }
}

// The most host calls one input plays: enough for a few scenes' worth of frames and touches.
constexpr int kMostHostCalls = 400;

} // namespace

FuzzHarness::FuzzHarness(Content content)
    : root_(std::filesystem::temp_directory_path() /
            ("princess-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content");
    writeFile(root_ / "content" / kParticlePicture, kWhitePixelPng, sizeof kWhitePixelPng);
    if (content != Content::HostSessionOnGamePack)
        sim_ = std::make_unique<Simulator>(harnessOptions(root_, content));
}

FuzzHarness::~FuzzHarness() {
    keptSession_.reset();
    sim_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void FuzzHarness::particleFile(const uint8_t* data, size_t size) {
    writeFile(root_ / "content" / "fuzz.plist", data, size);
    engine::Engine& engine = sim_->engine();
    if (!sceneRunning_) {
        engine.director().runWithScene(engine::Scene::create());
        sim_->frames(1);
        sceneRunning_ = true;
    }
    engine::Scene* scene = engine.director().getRunningScene();
    auto system = engine::ParticleSystem::create("fuzz.plist");
    system->setPosition(engine::Vec2(384, 512));
    scene->addChild(system);
    sim_->frames(kParticleFrames);
    draw();
    system->removeFromParent();
    // Emptied after each input, so that textures neither pile up nor carry over to the next one.
    engine.textureCache().removeAllTextures();
}

void FuzzHarness::picture(const uint8_t* data, size_t size) {
    engine::TextureCache& cache = sim_->engine().textureCache();
    cache.addImageBytes("fuzz.png", std::vector<unsigned char>(data, data + size));
    cache.removeAllTextures();
}

void FuzzHarness::script(const uint8_t* data, size_t size) {
    Script parsed;
    Script::Error error;
    // The result and the error are dropped, since a refused script is a normal outcome. The length
    // is passed because the input has no terminating zero and may hold zeros inside.
    Script::parse(std::string(reinterpret_cast<const char*>(data), size), parsed, error);
}

void FuzzHarness::bannerText(const uint8_t* data, size_t size) {
    if (!launched_) {
        sim_->launch();
        sim_->frames(2);
        launched_ = true;
    }
    sim_->java("ScaleMyView", std::string(reinterpret_cast<const char*>(data), size));
    sim_->frames(kSqueezeFrames);
    draw();
}

void FuzzHarness::settingsFile(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = root_ / "settings";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / engine::FileSettingsBackend::kFileName).string();
    writeFile(path, data, size);

    engine::SettingsBackend::Rows read;
    engine::FileSettingsBackend backend(path);
    if (!backend.load(read) || read.empty())
        return;
    // Written back under a new file, every row must come back exactly.
    const std::string again = (folder / "again.dat").string();
    engine::FileSettingsBackend writer(again);
    engine::SettingsBackend::Rows none;
    if (!writer.load(none))
        __builtin_trap();
    for (const auto& [key, value] : read)
        if (!writer.write(key, value))
            __builtin_trap();
    if (!writer.commit())
        __builtin_trap();
    engine::SettingsBackend::Rows reread;
    engine::FileSettingsBackend reader(again);
    if (!reader.load(reread) || reread.size() != read.size())
        __builtin_trap();
    for (const auto& [key, value] : read) {
        auto found = reread.find(key);
        if (found == reread.end() || found->second.kind != value.kind ||
            std::memcmp(&found->second.number, &value.number, sizeof value.number) != 0)
            __builtin_trap();
    }
}

// A new process on a fresh install: the game's variables start afresh and the data go.
HostSession::Folders FuzzHarness::freshProcess() {
    SharedState::resetToProcessStart();
    NativeEntry::onLoad(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_ / "data", ignored);
    HostSession::Folders folders;
    folders.contentDir = PRINCESS_DEFAULT_CONTENT_DIR;
    folders.dataDir = (root_ / "data").string();
    folders.language = "en";
    return folders;
}

void FuzzHarness::hostInput(const uint8_t* data, size_t size) {
    const HostSession::Folders folders = freshProcess();
    HostSession session;
    session.configure(folders);
    int64_t frameNanos = kFirstFrameNanos;
    playHostCalls(session, folders, frameNanos, data, size);
}

void FuzzHarness::hostSession(const uint8_t* data, size_t size) {
    if (!keptSession_) {
        keptFolders_ = freshProcess();
        keptSession_ = std::make_unique<HostSession>();
        keptSession_->configure(keptFolders_);
        keptFrameNanos_ = kFirstFrameNanos;
    }
    playHostCalls(*keptSession_, keptFolders_, keptFrameNanos_, data, size);
}

void FuzzHarness::playHostCalls(HostSession& session, const HostSession::Folders& folders,
                                int64_t& frameNanos, const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    for (int call = 0; call < kMostHostCalls && !in.atEnd(); ++call) {
        switch (in.byte() % 10) {
        case 0: {
            // Only the language comes from the input: the folders stay the harness's own.
            HostSession::Folders again = folders;
            again.language = in.text(4);
            session.configure(again);
            break;
        }
        case 1: {
            const int width = surfaceSide(in);
            session.rendererInit(width, surfaceSide(in));
            break;
        }
        case 2:
        case 3:
            frameNanos = nextFrameTime(in, frameNanos);
            if (session.started())
                session.renderFrame(double(frameNanos) * 1e-9);
            break;
        case 4:
        case 5:
            playTouches(session, in);
            break;
        case 6:
            session.backKey();
            break;
        case 7:
            session.pause();
            break;
        case 8:
            session.resume();
            break;
        default:
            playNativeMethod(session, in);
            break;
        }
    }
}

// Drawn as a screenshot or a share would draw it.
void FuzzHarness::draw() {
    engine::Engine& engine = sim_->engine();
    engine::Renderer& renderer = engine.renderer();
    renderer.setDesignSize(engine.director().getWinSize());
    renderer.beginFrame(engine::Color4B{0, 0, 0, 255});
    if (engine::Scene* scene = engine.director().getRunningScene())
        scene->visit(renderer, renderer.pixelsFromDesign());
    renderer.present();
}
