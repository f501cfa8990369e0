// Particle files and particle systems: the loader reads what design tools write (and survives
// what they should not write), and systems emit, move, fade and finish on simulated frames.

#include "picture_test_support.h"
#include "test_render_support.h"

#include "engine/app/Director.h"
#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/schedule/Scheduler.h"

#include <plist/plist.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>

using namespace engine;
using namespace render_test;

namespace {

// Time in these tests is simulated: each step gets this fixed length, so 30 steps are half a
// second however long they really take.
constexpr float kFrame = 1.0f / 60.0f;

std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Uses a check that does not stop the test, because the stopping kind works only in functions that
// return nothing. A file that cannot be read is reported by name and gives an empty list.
std::vector<unsigned char> testdata(const std::string& name) {
    auto bytes = Files::readFile(std::string(PRINCESS_TESTDATA_DIR) + "/particles/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes ? *bytes : std::vector<unsigned char>{};
}

// A particle file as XML: each value is the XML element as the file would hold it.
using Keys = std::map<std::string, std::string>;

// Values go in unescaped, so a caller can give a key an element of the wrong type or a number no
// tool should write. The map sorts its keys, which makes the same set of keys give the same text.
std::string plistXml(const Keys& keys) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys)
        out += "\t<key>" + key + "</key>\n\t" + value + "\n";
    return out + "</dict>\n</plist>\n";
}

// Nine significant digits are enough to bring a float back exactly. Large values may take exponent
// form, so 1e9 is written as 1e+09 and the loader has to read that too.
std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<real>%.9g</real>", v);
    return buf;
}

// A calm, predictable emitter: no variance, white opaque particles of size 4, plain blending.
Keys calmEmitter(Keys overrides = {}) {
    // The rate follows from the count and the life: 100 particles each living 1 second make 100 a
    // second. With a speed of 0 they stay where they appear, and a duration of -1 keeps the
    // emitter going until it is stopped.
    Keys k = {
        {"maxParticles", real(100)},
        {"duration", real(-1)},
        {"emitterType", real(0)},
        {"particleLifespan", real(1)},
        {"angle", real(0)},
        {"speed", real(0)},
        {"startParticleSize", real(4)},
        {"finishParticleSize", real(-1)},
        {"startColorRed", real(1)},
        {"startColorGreen", real(1)},
        {"startColorBlue", real(1)},
        {"startColorAlpha", real(1)},
        {"finishColorRed", real(1)},
        {"finishColorGreen", real(1)},
        {"finishColorBlue", real(1)},
        {"finishColorAlpha", real(1)},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>771</integer>"},
        {"textureFileName", "<string>dot.png</string>"},
    };
    // Assignment and not insertion, since insertion would leave an existing key at its calm value
    // and silently ignore the override.
    for (const auto& [key, value] : overrides)
        k[key] = value;
    return k;
}

// Turns three bytes into four characters, with missing bytes at the end counted as zero bits and
// marked by equals signs. The two bytes 0x4D 0x61 become 0x4D6100, which splits into 19, 22 and 4,
// so the result is TWE=.
std::string base64(const std::vector<unsigned char>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        unsigned v = unsigned(in[i]) << 16;
        if (i + 1 < in.size())
            v |= unsigned(in[i + 1]) << 8;
        if (i + 2 < in.size())
            v |= in[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
        // Each line is 76 characters and a line break, 77 in all. Characters come in fours and 76
        // is a multiple of four, so the condition is met exactly at the end of each full line. The
        // loader therefore has to skip breaks inside the data.
        if (out.size() % 77 == 76)
            out += '\n'; // editors wrap long data
    }
    return out;
}

// windowBits 15 + 16 writes gzip, 15 writes zlib.
std::vector<unsigned char> deflated(const std::vector<unsigned char>& in, int windowBits) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound is asked for after the stream is set up because it depends on the chosen settings.
    // It has to cover the worst case, since everything is written by a single call.
    std::vector<unsigned char> out(deflateBound(&z, uLong(in.size())) + 32);
    // The zlib field may be declared without const, but compressing only reads its input, so the
    // cast changes nothing in the vector.
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // Finishing in one call reports the end of the stream only if all the output fitted, so this
    // check also proves that the buffer was large enough.
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// --- The loader ------------------------------------------------------------------------------

class ParticleFileTest : public EngineTest {
protected:
    // Returns the configuration even when parsing is expected to fail, so a caller can look at the
    // values left in it. On a mismatch the loader's log is printed, which usually names the cause.
    ParticleConfig parsed(const std::vector<unsigned char>& bytes, bool expectOk = true) {
        ParticleConfig c;
        EXPECT_EQ(ParticleConfig::parse(bytes, "test.plist", c), expectOk)
            << ::testing::PrintToString(logLines());
        return c;
    }
};

TEST_F(ParticleFileTest, ReadsTheRadialBurstFromADesignTool) {
    ParticleConfig c = parsed(testdata("radial_burst.plist"));
    EXPECT_EQ(c.maxParticles, 121); // written as a real
    EXPECT_FLOAT_EQ(c.duration, 1.5f);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_FLOAT_EQ(c.lifespan, 0.73f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 1.1f);
    EXPECT_FLOAT_EQ(c.angleVariance, 180);
    EXPECT_EQ(c.gravity, Vec2(20, 20));
    EXPECT_EQ(c.sourcePositionVariance, Vec2(0, 2));
    EXPECT_FLOAT_EQ(c.startSize, 42);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 157);
    EXPECT_FLOAT_EQ(c.finishSize, 249);
    EXPECT_FLOAT_EQ(c.rotationStart, 671);
    EXPECT_FLOAT_EQ(c.radialAcceleration, 72);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 158);
    EXPECT_FLOAT_EQ(c.speedVariance, 198);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.4f);
    EXPECT_FLOAT_EQ(c.finishColorVariance.r, 0.55f);
    EXPECT_EQ(c.blend, BlendFunc::additive()); // 770 and 1, written as integers
    EXPECT_EQ(c.textureFileName, "particle_texture.png");
    EXPECT_TRUE(c.embeddedImage.empty());
    // The rate is no key of the file: it is the count over the mean life, 121 / 0.73 or about 166
    // a second. The variance of the life plays no part.
    EXPECT_FLOAT_EQ(c.emissionRate, 121 / 0.73f);
    // A file as the tool writes it must load without a word, so that a line in the log always
    // points to a real problem.
    EXPECT_TRUE(logLines().empty()) << ::testing::PrintToString(logLines());
}

TEST_F(ParticleFileTest, ReadsTheStarBurstFromADesignTool) {
    ParticleConfig c = parsed(testdata("star_burst.plist"));
    EXPECT_EQ(c.maxParticles, 27);
    EXPECT_FLOAT_EQ(c.duration, 0.3f);
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_EQ(c.sourcePositionVariance, Vec2(30, 30)); // written as integers
    EXPECT_EQ(c.gravity, Vec2(0, 40));
    EXPECT_FLOAT_EQ(c.startSize, 0);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 12);
    EXPECT_FLOAT_EQ(c.finishSize, 19);
    EXPECT_FLOAT_EQ(c.speed, 127);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 107);
    EXPECT_FLOAT_EQ(c.startColorVariance.a, 0.5f);
    EXPECT_EQ(c.textureFileName, "star.png");
    EXPECT_TRUE(logLines().empty()) << ::testing::PrintToString(logLines());
}

TEST_F(ParticleFileTest, ReadsFilesWithoutADoctypeAndBinaryPropertyLists) {
    auto original = testdata("radial_burst.plist");
    std::string text(original.begin(), original.end());
    size_t doctype = text.find("<!DOCTYPE");
    ASSERT_NE(doctype, std::string::npos);
    // Removes the declaration together with its line break: the count runs from its start to one
    // past the next break. The assertion above is needed because erasing from a position that was
    // not found would throw.
    text.erase(doctype, text.find('\n', doctype) + 1 - doctype);
    ParticleConfig withoutDoctype = parsed(bytesOf(text));
    EXPECT_EQ(withoutDoctype.maxParticles, 121);
    EXPECT_EQ(withoutDoctype.textureFileName, "particle_texture.png");

    // The dictionary takes over each node put into it, so freeing the dictionary at the end frees
    // them all.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "maxParticles", plist_new_uint(12));
    plist_dict_set_item(dict, "particleLifespan", plist_new_real(2));
    plist_dict_set_item(dict, "textureFileName", plist_new_string("spark.png"));
    char* binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &binary, &length);
    // The library allocated the buffer, so the bytes are copied out before it is freed.
    std::vector<unsigned char> bytes(binary, binary + length);
    free(binary);
    plist_free(dict);
    // Makes sure the library really wrote the binary form, which begins with these six letters;
    // otherwise the test could pass on XML without touching the binary path.
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "bplist");
    ParticleConfig fromBinary = parsed(bytes);
    EXPECT_EQ(fromBinary.maxParticles, 12);
    // 12 particles over a life of 2 seconds make 6 a second.
    EXPECT_FLOAT_EQ(fromBinary.emissionRate, 6);
    EXPECT_EQ(fromBinary.textureFileName, "spark.png");
}

struct EmbeddedCase {
    const char* name;
    // Wraps the picture's bytes the way one tool would store them. The result still goes through
    // base64 before it is put in the file.
    std::function<std::vector<unsigned char>(const std::vector<unsigned char>&)> pack;
};

void PrintTo(const EmbeddedCase& c, std::ostream* os) {
    *os << c.name;
}

class ParticleEmbedded : public ParticleFileTest,
                         public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(ParticleEmbedded, DecodesTheEmbeddedPicture) {
    // The named file is never written to the content, so any attempt to load it would leave its
    // name in the log, and the test looks for that further down.
    auto picture = solidPng(3, 5, kGreen);
    Keys keys = calmEmitter(
        {{"textureImageData", "<string>" + base64(GetParam().pack(picture)) + "</string>"},
         {"textureFileName", "<string>not_in_content.png</string>"}});
    std::string xml = plistXml(keys);
    ParticleConfig c = parsed(bytesOf(xml));
    // The configuration holds the picture file's own bytes, unpacked but not yet decoded into
    // pixels, so they compare equal to what was packed.
    EXPECT_EQ(c.embeddedImage, picture);

    // The system shows the embedded picture, cached under the file's name, and never looks
    // for the named file.
    addContent("embedded.plist", xml);
    // The cache key is the particle file's name with a suffix. Pictures embedded in different
    // files therefore stay apart, and none can be mistaken for a picture loaded by its own name.
    auto system = ParticleSystem::create("embedded.plist");
    EXPECT_TRUE(engine().textureCache().contains("embedded.plist#embedded"));
    EXPECT_FALSE(logged("not_in_content.png")) << ::testing::PrintToString(logLines());
    EXPECT_TRUE(system->isActive());
}

// The same bytes stored as gzip, as zlib and not compressed at all must give the same picture, so
// the loader has to tell the three apart from the data alone. The last argument names the tests
// after the cases.
INSTANTIATE_TEST_SUITE_P(
    Packings, ParticleEmbedded,
    ::testing::Values(EmbeddedCase{"gzip", [](const auto& png) { return deflated(png, 15 + 16); }},
                      EmbeddedCase{"zlib", [](const auto& png) { return deflated(png, 15); }},
                      EmbeddedCase{"plain", [](const auto& png) { return png; }}),
    [](const auto& info) { return std::string(info.param.name); });

// One damaged file: whether parsing should still succeed, a piece of text that must appear in the
// log, and an optional look at the value used in place of the bad one.
struct BadFileCase {
    const char* name;
    std::string text;
    bool usable;
    const char* logText;
    std::function<void(const ParticleConfig&)> check;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// The halved data is encoded after the cut, so the base64 is well formed and it is the inflating
// that fails, when the stream ends too early.
std::string gzipCutShort() {
    auto packed = deflated(solidPng(8, 8, kRed), 15 + 16);
    packed.resize(packed.size() / 2);
    return "<string>" + base64(packed) + "</string>";
}

class ParticleBadFile : public ParticleFileTest,
                        public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ParticleBadFile, SaysWhatIsWrongAndCarriesOn) {
    const BadFileCase& c = GetParam();
    ParticleConfig config = parsed(bytesOf(c.text), c.usable);
    // Exactly once: a problem that went unreported and one reported twice both fail here.
    EXPECT_EQ(logCount(c.logText), 1u) << ::testing::PrintToString(logLines());
    // Rows without a check hold an empty function, and calling one would throw.
    if (c.check)
        c.check(config);
}

// The first four rows cannot be read as a dictionary at all, so parsing fails. In the rest only
// one value is bad: parsing succeeds, that value is replaced and the other keys still count. The
// replacement depends on the key: a speed that is no number becomes 0, an infinite angle 90, an
// unknown emitter type gravity mode and a duration of -3 becomes -1. Values past a limit move to
// the limit with their sign kept, so a size variance of -1e9 becomes -2048.
const BadFileCase kBadFiles[] = {
    {"empty", "", false, "particle file \"test.plist\" is empty", nullptr},
    {"notAPlist", "sparkles!", false, "particle file \"test.plist\" is not a property list",
     nullptr},
    {"unclosedXml", "<plist><dict><key>maxParticles</key><real>5</real>", false,
     "is not a property list", nullptr},
    {"arrayAtTheTop", "<plist version=\"1.0\"><array><real>1</real></array></plist>", false,
     "holds an array, not a dictionary", nullptr},
    {"countIsADictionary", plistXml(calmEmitter({{"maxParticles", "<dict/>"}})), true,
     "\"maxParticles\" is a dictionary, not a number",
     [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 0); }},
    {"absurdCount", plistXml(calmEmitter({{"maxParticles", real(1e9)}})), true, "capped",
     [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticlesCap); }},
    {"negativeCount", plistXml(calmEmitter({{"maxParticles", "<integer>-3</integer>"}})), true,
     "\"maxParticles\" is negative", [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 0); }},
    {"negativeLifespan", plistXml(calmEmitter({{"particleLifespan", real(-2)}})), true,
     "\"particleLifespan\" is negative",
     [](const ParticleConfig& c) {
         EXPECT_EQ(c.lifespan, 0);
         // A life of 0 must not be divided by: the rate is then 0, where 100 / 0 would be
         // infinite.
         EXPECT_EQ(c.emissionRate, 0);
     }},
    {"nanSpeed", plistXml(calmEmitter({{"speed", "<real>nan</real>"}})), true,
     "\"speed\" is not a finite number", [](const ParticleConfig& c) { EXPECT_EQ(c.speed, 0); }},
    {"infiniteAngle", plistXml(calmEmitter({{"angle", "<real>1e400</real>"}})), true,
     "\"angle\" is not a finite number", [](const ParticleConfig& c) { EXPECT_EQ(c.angle, 90); }},
    {"wordForANumber", plistXml(calmEmitter({{"gravityx", "<string>lots</string>"}})), true,
     "\"gravityx\" is a string, not a number",
     [](const ParticleConfig& c) { EXPECT_EQ(c.gravity.x, 0); }},
    {"oddEmitterType", plistXml(calmEmitter({{"emitterType", real(7)}})), true,
     "\"emitterType\" 7 is neither",
     [](const ParticleConfig& c) { EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity); }},
    {"negativeDuration", plistXml(calmEmitter({{"duration", real(-3)}})), true,
     "\"duration\" is negative", [](const ParticleConfig& c) { EXPECT_EQ(c.duration, -1); }},
    {"unknownBlendFactor", plistXml(calmEmitter({{"blendFuncSource", real(12345)}})), true,
     "\"blendFuncSource\" is no blend factor",
     [](const ParticleConfig& c) { EXPECT_EQ(c.blend.src, BlendFunc::kSrcAlpha); }},
    {"pictureNameIsANumber", plistXml(calmEmitter({{"textureFileName", real(3)}})), true,
     "\"textureFileName\" is a real, not a string",
     [](const ParticleConfig& c) { EXPECT_EQ(c.textureFileName, ""); }},
    {"brokenBase64", plistXml(calmEmitter({{"textureImageData", "<string>@@@@</string>"}})), true,
     "\"textureImageData\" is not base64",
     [](const ParticleConfig& c) { EXPECT_TRUE(c.embeddedImage.empty()); }},
    {"gzipCutShort", plistXml(calmEmitter({{"textureImageData", gzipCutShort()}})), true,
     "\"textureImageData\" cannot be inflated",
     [](const ParticleConfig& c) { EXPECT_TRUE(c.embeddedImage.empty()); }},
    // Sizes, distances, speeds and accelerations beyond what a screen can show once crashed the
    // draw or grew to gigabytes; they are brought back to their limits, keeping their sign.
    {"hugeStartSize", plistXml(calmEmitter({{"startParticleSize", real(3e7)}})), true,
     "\"startParticleSize\" 3e+07 is beyond 2048; using 2048",
     [](const ParticleConfig& c) { EXPECT_EQ(c.startSize, ParticleConfig::kMaxSize); }},
    {"hugeFinishSize", plistXml(calmEmitter({{"finishParticleSize", real(100000)}})), true,
     "\"finishParticleSize\" 100000 is beyond 2048",
     [](const ParticleConfig& c) { EXPECT_EQ(c.finishSize, ParticleConfig::kMaxSize); }},
    {"hugeSizeVariance", plistXml(calmEmitter({{"startParticleSizeVariance", real(-1e9)}})), true,
     "\"startParticleSizeVariance\" -1e+09 is beyond 2048; using -2048",
     [](const ParticleConfig& c) { EXPECT_EQ(c.startSizeVariance, -ParticleConfig::kMaxSize); }},
    {"hugeSpeed", plistXml(calmEmitter({{"speed", real(1e12)}})), true,
     "\"speed\" 1e+12 is beyond 10000",
     [](const ParticleConfig& c) { EXPECT_EQ(c.speed, ParticleConfig::kMaxSpeed); }},
    {"hugeGravity", plistXml(calmEmitter({{"gravityy", real(-1e20)}})), true,
     "\"gravityy\" -1e+20 is beyond 100000",
     [](const ParticleConfig& c) { EXPECT_EQ(c.gravity.y, -ParticleConfig::kMaxAcceleration); }},
    {"hugeRadius", plistXml(calmEmitter({{"maxRadius", real(5e9)}})), true,
     "\"maxRadius\" 5e+09 is beyond 4096",
     [](const ParticleConfig& c) { EXPECT_EQ(c.maxRadius, ParticleConfig::kMaxDistance); }},
    {"hugeSpread", plistXml(calmEmitter({{"sourcePositionVariancex", real(1e30)}})), true,
     "\"sourcePositionVariancex\" 1e+30 is beyond 4096",
     [](const ParticleConfig& c) {
         EXPECT_EQ(c.sourcePositionVariance.x, ParticleConfig::kMaxDistance);
     }},
    {"endlessLife", plistXml(calmEmitter({{"particleLifespan", real(1e15)}})), true,
     "\"particleLifespan\" 1e+15 is beyond 600",
     [](const ParticleConfig& c) {
         EXPECT_EQ(c.lifespan, ParticleConfig::kMaxLifespan);
         // The rate is worked out from the life after it was limited: 100 / 600, or one particle
         // about every 6 seconds.
         EXPECT_FLOAT_EQ(c.emissionRate, 100 / ParticleConfig::kMaxLifespan);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, ParticleBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// What tools write is accepted without a word: numbers as strings, integers and reals swapped.
TEST_F(ParticleFileTest, AcceptsNumbersInAnyOfTheirSpellings) {
    // Covers a count written as a real, whole numbers where reals are usual, and numbers written
    // as strings, one of them with spaces around it.
    ParticleConfig c = parsed(bytesOf(plistXml(calmEmitter({
        {"maxParticles", real(40.0)},
        {"particleLifespan", "<integer>4</integer>"},
        {"speed", "<string> 12.5 </string>"},
        {"gravityy", "<integer>-5</integer>"},
        {"emitterType", "<integer>1</integer>"},
        {"maxRadius", "<string>30</string>"},
        {"rotatePerSecond", real(-45)},
    }))));
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.lifespan, 4);
    // Both parts came in an unusual form, 40 as a real and 4 as an integer, and still give 40 / 4
    // = 10 a second.
    EXPECT_FLOAT_EQ(c.emissionRate, 10);
    EXPECT_FLOAT_EQ(c.speed, 12.5f);
    EXPECT_FLOAT_EQ(c.gravity.y, -5);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c.maxRadius, 30);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, -45);
    EXPECT_TRUE(logLines().empty()) << ::testing::PrintToString(logLines());
}

// --- Systems ---------------------------------------------------------------------------------

class ParticleSystemTest : public EngineTest {
protected:
    // The base class goes first, as the content folder is needed for the picture. The calm emitter
    // names dot.png, so without it the systems would draw nothing and the pixel checks would fail.
    void SetUp() override {
        EngineTest::SetUp();
        addContent("dot.png", solidPng(4, 4, kWhite));
    }
    // A running scene to put systems in, already past its first frame.
    Scene& runningScene() {
        // Made on first use and then shared. A test that restarts the engine must drop this scene
        // first, so that the next call builds a new one in the new engine.
        if (!scene_) {
            scene_ = Scene::create();
            engine().director().runWithScene(scene_);
            engine().stepFrame(kFrame);
        }
        return *scene_;
    }
    std::shared_ptr<ParticleSystem> addSystem(const std::string& file, const Keys& keys,
                                              Vec2 at = Vec2(32, 32)) {
        // The file has to be written before the system is created, because creating the system
        // reads it.
        addContent(file, plistXml(keys));
        return addSystem(file, at);
    }
    std::shared_ptr<ParticleSystem> addSystem(const std::string& file, Vec2 at = Vec2(32, 32)) {
        auto system = ParticleSystem::create(file);
        // Placed before it joins the scene, so even the first particles come out at the wanted
        // spot.
        system->setPosition(at);
        runningScene().addChild(system);
        return system;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().stepFrame(kFrame);
    }
    // Draws the scene as it stands without stepping time, so taking a picture neither moves
    // particles nor emits new ones.
    SurfacePtr drawnScene() {
        renderer().beginFrame(kBlack);
        runningScene().visit(renderer(), renderer().pixelsFromDesign());
        return readPixels(renderer());
    }
    // Counts a pixel as lit when it is not black within a tolerance of 8, so faint rounding in the
    // blending does not pass for a particle.
    static bool lit(SDL_Surface* s, int x, int y) { return !near(pixelAt(s, x, y), kBlack, 8); }
    void TearDown() override {
        // The scene goes before the engine, because its nodes still use the engine's services
        // while they are being taken down.
        scene_.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<Scene> scene_;
};

TEST_F(ParticleSystemTest, EmitsOverFramesStopsAfterItsDurationAndThenFallsQuiet) {
    Scene& scene = runningScene();
    frames(2);
    // Counted before the system is added, so an equal count at the end means that the system's own
    // timer is gone.
    size_t idleTimers = engine().scheduler().timerCount();
    // 10 particles a second (10 at most, each living 1 s), for half a second.
    auto system = addSystem("burst.plist",
                            calmEmitter({{"maxParticles", real(10)}, {"duration", real(0.5)}}));
    ASSERT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0u);

    // At 10 a second, 12 frames make about 2 particles, and the 27 frames reached below about 4 or
    // 5. The checks only ask for growth, so they do not depend on the exact frame a particle
    // appears in.
    frames(12); // 0.2 s
    size_t early = system->particleCount();
    EXPECT_GT(early, 0u);
    frames(15); // 0.45 s
    EXPECT_GT(system->particleCount(), early);
    EXPECT_TRUE(system->isActive());

    size_t most = 0;
    int framesToStop = 0;
    // The limit of 120 frames lets a system that never stops fail the test and not hang it.
    while (system->isActive() && framesToStop < 120) {
        frames(1);
        ++framesToStop;
        most = std::max(most, system->particleCount());
    }
    EXPECT_FALSE(system->isActive());
    // 27 frames have passed and half a second is 30, so about 3 more are expected; the bound of 6
    // leaves room for rounding in the summed frame times.
    EXPECT_LE(framesToStop, 6) << "stops within a frame of its half second";
    // 10 a second for 0.5 seconds make 5. Each lives a full second, so none has died by the time
    // the last one appears and the highest count is the total emitted.
    EXPECT_NEAR(double(most), 5.0, 1.0) << "rate times duration";

    // No more particles once stopped: the count only falls until none are left.
    size_t previous = system->particleCount();
    // 90 frames are 1.5 seconds, longer than the 1 second that even the last particle lives, so
    // the count must reach 0 within the loop.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        EXPECT_LE(system->particleCount(), previous);
        previous = system->particleCount();
    }
    EXPECT_EQ(system->particleCount(), 0u);
    frames(1);
    EXPECT_EQ(engine().scheduler().timerCount(), idleTimers)
        << "a finished system asks for nothing";
    EXPECT_EQ(system->getParent(), &scene) << "it stays in the tree";
}

TEST_F(ParticleSystemTest, AFinishedSystemCanRemoveItself) {
    Scene& scene = runningScene();
    auto system = addSystem("burst.plist", calmEmitter({{"maxParticles", real(10)},
                                                        {"particleLifespan", real(0.2)},
                                                        {"duration", real(0.1)}}));
    // Has to be set while the system is still running, since the removal happens when it finishes.
    system->setAutoRemoveOnFinish(true);
    std::weak_ptr<ParticleSystem> watch = system;
    // From here the scene is the only owner, so leaving the tree also destroys the system, and the
    // weak pointer shows it.
    system.reset();
    // One second is well past the 0.1 seconds of emitting and the 0.2 seconds the last particle
    // lives after that.
    frames(60);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(scene.getChildren().empty());
}

TEST_F(ParticleSystemTest, StoppingAndResettingStartsAFreshBurst) {
    auto system = addSystem("fountain.plist", calmEmitter());
    frames(20);
    ASSERT_GT(system->particleCount(), 0u);
    // Stopping ends only the emission. Particles already out live on, so the count may stay the
    // same or fall but must not rise.
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    size_t stopped = system->particleCount();
    frames(5);
    EXPECT_LE(system->particleCount(), stopped);
    // Resetting is the stronger step: it clears the particles that are left and makes the system
    // active again, so the new burst starts from 0.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0u);
    frames(20);
    EXPECT_GT(system->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, OnlyRunsWhileInTheRunningScene) {
    addContent("fountain.plist", plistXml(calmEmitter()));
    auto system = ParticleSystem::create("fountain.plist");
    // The engine steps for half a second while the system has no parent. Had time reached it,
    // about 50 particles would be out.
    frames(30);
    EXPECT_EQ(system->particleCount(), 0u) << "not in a scene yet";
    runningScene().addChild(system);
    frames(30);
    EXPECT_GT(system->particleCount(), 0u);
}

// The same seed gives the same particles; another seed gives others.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    addContent("star_burst.plist", testdata("star_burst.plist"));
    addContent("star.png", solidPng(8, 8, kWhite));
    // Runs the same burst in a newly started engine and returns its pixels. The old scene is
    // dropped before the restart, and the system is made after it, so its particles draw their
    // numbers from the new seed.
    auto frameFor = [&](uint32_t seed) {
        scene_.reset();
        startEngine(seed);
        addSystem("star_burst.plist");
        // 0.2 seconds falls inside the burst's duration of 0.3, so the picture is taken while the
        // system is still emitting.
        frames(12);
        auto pixels = drawnScene();
        auto* p = static_cast<const unsigned char*>(pixels->pixels);
        // The bytes are copied because the surface is freed when this function returns.
        return std::vector<unsigned char>(p, p + pixels->pitch * pixels->h);
    };
    auto first = frameFor(7);
    auto again = frameFor(7);
    auto other = frameFor(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_NE(first, std::vector<unsigned char>(first.size(), 0)) << "something was drawn";
    scene_.reset();
}

struct MotionCase {
    const char* name;
    Keys keys;
    // The place is in design units with y pointing up, while the pixels below are columns and rows
    // counted from the top. On the 64-row output a y of 10 is row 54.
    Vec2 at;
    int frames;
    std::vector<std::pair<int, int>> litPixels, darkPixels;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class ParticleMotion : public ParticleSystemTest,
                       public ::testing::WithParamInterface<MotionCase> {};

// The dark pixels matter as much as the lit ones: they lie beyond both ends of the path and beside
// it, so particles that went too far or spread out are caught too.
TEST_P(ParticleMotion, ParticlesGoWhereTheirModeSendsThem) {
    const MotionCase& c = GetParam();
    addSystem("motion.plist", c.keys, c.at);
    frames(c.frames);
    auto pixels = drawnScene();
    for (auto [x, y] : c.litPixels)
        EXPECT_TRUE(lit(pixels.get(), x, y)) << c.name << ": nothing at " << x << "," << y;
    for (auto [x, y] : c.darkPixels)
        EXPECT_FALSE(lit(pixels.get(), x, y)) << c.name << ": something at " << x << "," << y;
}

// A stream of particles, one a frame or more (100 a second), size 2.
Keys stream(Keys more) {
    // 1000 particles over a life of 10 seconds make 100 a second, and none dies during a test. At
    // a speed of 60 they follow each other at about 0.6 units, less than their size of 2, so the
    // line they draw has no gaps.
    Keys k = calmEmitter({{"maxParticles", real(1000)},
                          {"particleLifespan", real(10)},
                          {"startParticleSize", real(2)}});
    for (const auto& [key, value] : more)
        k[key] = value;
    return k;
}

// Angle case: starting at y 10 and climbing 30 units covers rows 54 up to about 24, so rows 50 and
// 40 are lit while 58, behind the start, and 20, past the front, are dark. Gravity case: half of
// 60 times 0.5 squared is 7.5, so the oldest particle is near x 17.5 and column 22 stays dark.
// Radius cases: at angle 0 the particle sits at 32 - 20 = 12 across, and at angle 90 it is 20
// below the centre, in row 52.
INSTANTIATE_TEST_SUITE_P(
    Modes, ParticleMotion,
    ::testing::Values(
        // 60 units a second to the right for half a second: a line from x 10 to 40 on row 32.
        MotionCase{"speed",
                   stream({{"speed", real(60)}}),
                   Vec2(10, 32),
                   31,
                   {{12, 31}, {25, 31}, {37, 32}},
                   {{5, 31}, {45, 31}, {25, 26}, {25, 37}}},
        // Straight up at angle 90.
        MotionCase{"angle",
                   stream({{"speed", real(60)}, {"angle", real(90)}}),
                   Vec2(32, 10),
                   31,
                   {{32, 50}, {31, 40}},
                   {{32, 58}, {32, 20}, {40, 40}}},
        // Gravity alone pulls them to the right: 7.5 units in half a second.
        MotionCase{"gravity",
                   stream({{"gravityx", real(60)}}),
                   Vec2(10, 32),
                   31,
                   {{10, 31}, {14, 31}},
                   {{5, 31}, {22, 31}}},
        // Radius mode with a fixed radius of 20 sits opposite its angle.
        MotionCase{
            "radiusAtAngle0",
            stream({{"emitterType", real(1)}, {"maxRadius", real(20)}, {"minRadius", real(20)}}),
            Vec2(32, 32),
            10,
            {{12, 31}},
            {{32, 31}, {52, 31}, {32, 11}, {32, 51}}},
        MotionCase{"radiusAtAngle90",
                   stream({{"emitterType", real(1)},
                           {"maxRadius", real(20)},
                           {"minRadius", real(20)},
                           {"angle", real(90)}}),
                   Vec2(32, 32),
                   10,
                   {{31, 52}},
                   {{32, 31}, {12, 31}, {52, 31}, {31, 12}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One particle a second, living one second: halfway through its life it is halfway from red to
// blue and from size 4 to 12.
TEST_F(ParticleSystemTest, ColourAndSizeChangeOverEachLife) {
    auto system = addSystem("fade.plist", calmEmitter({{"maxParticles", real(1)},
                                                       {"startColorGreen", real(0)},
                                                       {"startColorBlue", real(0)},
                                                       {"finishColorRed", real(0)},
                                                       {"finishColorGreen", real(0)},
                                                       {"finishParticleSize", real(12)}}));
    int waited = 0;
    // At one particle a second the first takes about 60 frames to appear. Waiting for it, and not
    // for a fixed number of frames, makes the picture show it at the start of its life.
    while (system->particleCount() == 0 && waited < 120) {
        frames(1);
        ++waited;
    }
    ASSERT_EQ(system->particleCount(), 1u);
    auto young = drawnScene();
    EXPECT_TRUE(near(pixelAt(young.get(), 32, 32), kRed, 12));
    // A square of 4 centred on 32 ends at 34, so column 36 is still black.
    EXPECT_FALSE(lit(young.get(), 36, 32)) << "still small";

    // 30 frames are half of the one-second life. Red has gone from 255 to about 128 and blue from
    // 0 to about 127, and the size is 4 + (12 - 4) / 2 = 8. The square now ends at 36, so column
    // 35 is lit and 38 is not.
    frames(30);
    auto middle = drawnScene();
    EXPECT_TRUE(near(pixelAt(middle.get(), 32, 32), {128, 0, 127, 255}, 12));
    EXPECT_TRUE(lit(middle.get(), 35, 32)) << "grown to about 8";
    EXPECT_FALSE(lit(middle.get(), 38, 32));
}

// A system that has nothing to show. When the file is not on disk its text is unused, and an empty
// log text means that no message is looked for.
struct BrokenSystemCase {
    const char* name;
    bool onDisk;
    std::string text;
    const char* logText;
};

void PrintTo(const BrokenSystemCase& c, std::ostream* os) {
    *os << c.name;
}

class ParticleBrokenSystem : public ParticleSystemTest,
                             public ::testing::WithParamInterface<BrokenSystemCase> {};

// Creating a system must give a usable object even when its file is missing or unreadable, so game
// code can place it and add it without a test for null. It keeps the file's name, is inactive,
// emits nothing and draws nothing.
TEST_P(ParticleBrokenSystem, IsAnEmptyQuietSystem) {
    const BrokenSystemCase& c = GetParam();
    std::string file = std::string(c.name) + ".plist";
    if (c.onDisk)
        addContent(file, c.text);
    auto system = addSystem(file);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getFileName(), file);
    EXPECT_FALSE(system->isActive());
    // Looks at the first character, so the row with an empty text skips the check. That row holds
    // a valid file whose count is 0.
    if (*c.logText) {
        EXPECT_TRUE(logged(c.logText)) << ::testing::PrintToString(logLines());
    }
    frames(30);
    EXPECT_EQ(system->particleCount(), 0u);
    auto pixels = drawnScene();
    EXPECT_FALSE(lit(pixels.get(), 32, 32));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParticleBrokenSystem,
    ::testing::Values(
        BrokenSystemCase{"missing", false, "", "particle file \"missing.plist\" is missing"},
        BrokenSystemCase{"garbled", true, "<plist><dict><key>", "is not a property list"},
        BrokenSystemCase{"nothingToEmit", true, plistXml(calmEmitter({{"maxParticles", real(0)}})),
                         ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, AMissingPictureIsLoggedAndTheParticlesDrawAsNothing) {
    auto system =
        addSystem("sparks.plist",
                  calmEmitter({{"textureFileName", "<string>particle_texture.png</string>"}}));
    EXPECT_TRUE(logged("picture \"particle_texture.png\" is missing"));
    // A missing picture changes only the drawing: the system still emits and counts its particles
    // as usual, and they leave no pixels.
    EXPECT_TRUE(system->isActive());
    frames(30);
    EXPECT_GT(system->particleCount(), 0u);
    auto pixels = drawnScene();
    EXPECT_FALSE(lit(pixels.get(), 32, 32));
}

TEST_F(ParticleSystemTest, AnAbsurdCountIsCapped) {
    auto system =
        addSystem("flood.plist",
                  calmEmitter({{"maxParticles", real(1e9)}, {"particleLifespan", real(0.001)}}));
    EXPECT_EQ(system->config().maxParticles, ParticleConfig::kMaxParticlesCap);
    EXPECT_TRUE(logged("capped"));
    frames(2);
    EXPECT_LE(system->particleCount(), size_t(ParticleConfig::kMaxParticlesCap));
}

// A particle three screens wide once overflowed the draw; clamped, it draws as a big square.
TEST_F(ParticleSystemTest, AHugeParticleDrawsAtItsLimit) {
    auto system = addSystem("giant.plist", calmEmitter({{"startParticleSize", real(3e7)}}));
    frames(10);
    ASSERT_GT(system->particleCount(), 0u);
    auto pixels = drawnScene();
    // Limited to 2048 units, the square reaches 1024 to each side of its centre and so covers the
    // whole output; two pixels near opposite corners are enough to show it.
    EXPECT_TRUE(lit(pixels.get(), 2, 2));
    EXPECT_TRUE(lit(pixels.get(), 60, 60));
}

// A five-kilobyte file whose embedded picture declares 16384 x 16384 once took gigabytes: the
// picture limit holds after unzipping as well.
TEST_F(ParticleSystemTest, AnEmbeddedPictureOverTheLimitIsRefused) {
    // A small picture file whose header claims 16384 x 16384 pixels, about 268 million. Packed as
    // gzip it gives no hint of that until it is unpacked, so the size has to be checked again on
    // the unpacked picture.
    auto huge = picture_test::declaring(solidPng(4, 4, kWhite), 16384, 16384);
    auto system = addSystem(
        "bomb.plist", calmEmitter({{"textureImageData",
                                    "<string>" + base64(deflated(huge, 15 + 16)) + "</string>"}}));
    EXPECT_EQ(logCount("picture \"bomb.plist#embedded\" is 16384 x 16384 pixels, more than "
                       "8192 x 8192 pixels or 32 megapixels; refused"),
              1u)
        << ::testing::PrintToString(logLines());
    // A refused picture must leave no entry behind, or a later look-up would take it for one that
    // loaded.
    EXPECT_FALSE(engine().textureCache().contains("bomb.plist#embedded"));
    // The named picture stands in, as for any embedded picture that cannot be used.
    EXPECT_TRUE(engine().textureCache().contains("dot.png"));
    frames(10);
    EXPECT_GT(system->particleCount(), 0u);
}

} // namespace

// Where a particle starts takes two draws, one for each offset. Made inside one call's arguments
// they come in whatever order the compiler picks, and the desktop and web builds then place the
// same burst differently; the vertical offset is drawn first, then the horizontal one.
TEST_F(ParticleSystemTest, AParticlesOffsetsAreDrawnVerticalFirstWhateverTheCompiler) {
    constexpr float kSpread = 20;
    // A seed whose second and third draws put the particle well apart, so the pixels tell which
    // draw moved it.
    uint32_t seed = 1;
    float second = 0, third = 0;
    // Replays the numbers the engine will draw for its first particle: one for the life, one for
    // the vertical offset and one for the horizontal. Draws of 0.1 and 0.6 lie 0.5 * 20 = 10 units
    // apart, which is more than 8, so such a seed would be taken.
    for (; seed < 1000; ++seed) {
        Random random(seed);
        random.nextSigned(); // the lifespan's
        second = random.nextSigned();
        third = random.nextSigned();
        if (std::abs(second - third) * kSpread > 8)
            break;
    }
    // Reaching 1000 means that no seed met the condition, and the pixels could then not tell the
    // two draws apart.
    ASSERT_LT(seed, 1000u);
    scene_.reset();
    // Starting the engine anew with the chosen seed puts its numbers back at the beginning, so the
    // system's first particle gets the very draws found above. The life takes its draw even though
    // its variance is 0.
    startEngine(seed);
    addSystem("offset.plist",
              // 100 a second: the first frame emits one.
              calmEmitter({{"startParticleSize", real(2)},
                           {"sourcePositionVariancex", real(kSpread)},
                           {"sourcePositionVariancey", real(0)}}));
    // One frame at 100 a second is worth about 1.7 particles, so exactly one is out and its place
    // comes from the second and third draws.
    frames(1);
    auto pixels = drawnScene();
    // With no vertical variance the particle stays level with the system, and its square of 2
    // covers the rows on both sides of the middle. Either row counts, so rounding at the edge does
    // not decide the result.
    auto litNear = [&](float x) {
        int column = int(std::lround(32 + x));
        return lit(pixels.get(), column, 31) || lit(pixels.get(), column, 32);
    };
    EXPECT_TRUE(litNear(kSpread * third)) << "the horizontal offset is the third draw";
    EXPECT_FALSE(litNear(kSpread * second)) << "the second draw is the vertical offset's";
    scene_.reset();
}
