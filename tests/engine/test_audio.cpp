/*
 * Checks the audio engine twice over: what it reports and passes on, with a silent backend behind
 * it, and what the SDL_mixer backend really plays, on a dummy sound driver. In the first half a
 * call on the engine leaves an "audio" event and changes the backend, and the tests read both
 * sides. In the second half the backend is called directly and SDL_mixer's own functions are asked
 * what is playing. SDL_mixer keeps that state for the whole process, so the channel counts hold
 * only while a single mixer is in use.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/desktop/MixerAudioBackend.h"
#include "engine/base/EventStream.h"
#include "engine/base/Files.h"

#include "services_test_support.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

using engine::AudioEngine;
using engine::Event;
using engine::Files;
using engine::SilentAudioBackend;
using services_test::ScratchDir;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Runs after the members below are built. The bytes are no real sound: with the silent backend
    // the tests only need files that exist under these names.
    AudioTest() {
        content.write("Bg_Music.mp3", "mp3 bytes");
        content.write("sparkle.mp3", "mp3 bytes");
    }

    // The order of these members matters: files is built from content and scratch, and audio from
    // files and engine, so each must come after what it uses.
    ScratchDir scratch;
    ScratchDir content;
    services_test::EngineForLogs engine{scratch};
    Files files{content.path(), scratch.file("data")};
    AudioEngine audio{files, engine.events(), std::make_unique<SilentAudioBackend>()};

    // The cast is unchecked and holds only because the fixture built audio with a
    // SilentAudioBackend.
    SilentAudioBackend& silent() { return static_cast<SilentAudioBackend&>(audio.backend()); }
    // The events so far as JSON text, in the order they were recorded. Comparing text means the
    // order of the fields counts as well as their values.
    std::vector<std::string> audioEvents() {
        std::vector<std::string> out;
        for (const Event& e : engine.events().eventsOfType("audio"))
            out.push_back(e.fields.dump());
        return out;
    }
};

// One row of the table below: a label for failures, the call to make, and the exact event it must
// leave.
struct AudioCall {
    const char* what;
    std::function<void(AudioEngine&)> call;
    const char* event;
};

TEST_F(AudioTest, EveryCallIsReportedAsAnAudioEvent) {
    // The rows share one engine and depend on their order: the first effect gets identifier 1, the
    // looping one 2, and the "stop effect" row then stops 2. A new effect row put before these
    // would shift the numbers.
    const AudioCall cases[] = {
        {"play music", [](AudioEngine& a) { a.playBackgroundMusic("Bg_Music.mp3", true); },
         R"({"op":"playMusic","file":"Bg_Music.mp3","loop":true})"},
        {"pause", [](AudioEngine& a) { a.pauseBackgroundMusic(); }, R"({"op":"pauseMusic"})"},
        {"resume", [](AudioEngine& a) { a.resumeBackgroundMusic(); }, R"({"op":"resumeMusic"})"},
        {"stop", [](AudioEngine& a) { a.stopBackgroundMusic(); }, R"({"op":"stopMusic"})"},
        {"music volume", [](AudioEngine& a) { a.setBackgroundMusicVolume(0.5f); },
         R"({"op":"musicVolume","volume":0.5})"},
        {"effect", [](AudioEngine& a) { a.playEffect("sparkle.mp3"); },
         R"({"op":"playEffect","file":"sparkle.mp3","loop":false,"id":1})"},
        {"looping effect", [](AudioEngine& a) { a.playEffect("sparkle.mp3", true); },
         R"({"op":"playEffect","file":"sparkle.mp3","loop":true,"id":2})"},
        {"stop effect", [](AudioEngine& a) { a.stopEffect(2); }, R"({"op":"stopEffect","id":2})"},
        {"stop all", [](AudioEngine& a) { a.stopAllEffects(); }, R"({"op":"stopAllEffects"})"},
        {"effects volume", [](AudioEngine& a) { a.setEffectsVolume(0.91f); },
         R"({"op":"effectsVolume","volume":0.91})"},
    };
    for (const AudioCall& c : cases) {
        size_t before = audioEvents().size();
        c.call(audio);
        auto events = audioEvents();
        // Exactly one more event, so a call that reports nothing or reports twice fails. It must
        // be an ASSERT, since back() on an empty list would be undefined.
        ASSERT_EQ(events.size(), before + 1) << c.what;
        EXPECT_EQ(events.back(), c.event) << c.what;
    }
    EXPECT_EQ(engine.countLines("is missing"), 0);
}

TEST_F(AudioTest, TheBackendFollowsTheCalls) {
    audio.playBackgroundMusic("Bg_Music.mp3", true);
    // The backend is given the full path of the file, while the event carries the name the game
    // asked for.
    EXPECT_EQ(silent().music(), content.file("Bg_Music.mp3"));
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(silent().musicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(silent().musicPaused());

    unsigned once = audio.playEffect("sparkle.mp3");
    unsigned loopA = audio.playEffect("sparkle.mp3", true);
    unsigned loopB = audio.playEffect("sparkle.mp3", true);
    EXPECT_EQ(silent().loopingEffects(), 2u); // a one-shot effect is over at once
    audio.stopEffect(loopA);
    EXPECT_EQ(silent().loopingEffects(), 1u);
    audio.stopEffect(once); // already over: nothing happens
    EXPECT_EQ(silent().loopingEffects(), 1u);
    audio.stopAllEffects();
    EXPECT_EQ(silent().loopingEffects(), 0u);
    // The second loop got a real identifier, as 0 would mean that nothing was started.
    EXPECT_NE(loopB, 0u);

    audio.stopBackgroundMusic();
    EXPECT_EQ(silent().music(), "");
    // sparkle.mp3 was played three times but is listed once.
    EXPECT_EQ(files.requestedNames(), (std::vector<std::string>{"Bg_Music.mp3", "sparkle.mp3"}));
}

TEST_F(AudioTest, AMissingFileIsReportedLoggedAndSkipped) {
    audio.playBackgroundMusic("Missing_Music.mp3", true);
    unsigned id = audio.playEffect("missing.mp3", true);
    // Identifier 0 stands for an effect that did not start. The event is still written and carries
    // that 0.
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(silent().music(), "");
    EXPECT_EQ(silent().loopingEffects(), 0u);
    EXPECT_EQ(audioEvents(), (std::vector<std::string>{
                                 R"({"op":"playMusic","file":"Missing_Music.mp3","loop":true})",
                                 R"({"op":"playEffect","file":"missing.mp3","loop":true,"id":0})",
                             }));
    EXPECT_EQ(engine.countLines("sound \"Missing_Music.mp3\" is missing"), 1);
    EXPECT_EQ(engine.countLines("sound \"missing.mp3\" is missing"), 1);
    audio.playEffect("missing.mp3");
    EXPECT_EQ(engine.countLines("sound \"missing.mp3\" is missing"), 2); // one line per call
}

// A missing file uses up no number: the calls give 1, then 0 for the missing one, then 2 and 3.
TEST_F(AudioTest, EffectIdentifiersStartAtOneAndIncrease) {
    std::vector<unsigned> ids;
    for (const char* file : {"sparkle.mp3", "missing.mp3", "sparkle.mp3", "sparkle.mp3"})
        ids.push_back(audio.playEffect(file));
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 0, 2, 3}));
}

TEST_F(AudioTest, VolumesAreClampedToZeroToOne) {
    // Each pair is the volume asked for and the one applied. Not-a-number needs its own row,
    // because it compares false with both limits and could slip through a plain clamp; here it
    // must become 0.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f},  {0.0f, 0.0f}, {1.0f, 1.0f},
        {-0.5f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f},
    };
    for (const auto& [asked, applied] : cases) {
        audio.setBackgroundMusicVolume(asked);
        audio.setEffectsVolume(asked);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), applied) << asked;
        EXPECT_EQ(audio.getEffectsVolume(), applied) << asked;
        EXPECT_EQ(silent().musicVolume(), applied) << asked;
        EXPECT_EQ(silent().effectsVolume(), applied) << asked;
        // The newest event comes from setEffectsVolume and must carry the applied volume, not the
        // one asked for: 7 is reported as 1. The applied values 0, 0.5 and 1 are exact as floats,
        // so plain equality is enough.
        EXPECT_EQ(engine.events().events().back().fields["volume"].asNumber(), applied);
    }
}

TEST_F(AudioTest, StartsAtFullVolumeAndFallsBackToSilenceWithoutABackend) {
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    // A null backend is allowed. Effects still get identifiers, and this engine counts from 1 on
    // its own.
    AudioEngine withoutBackend(files, engine.events(), nullptr);
    withoutBackend.playBackgroundMusic("Bg_Music.mp3", false);
    EXPECT_EQ(withoutBackend.playEffect("sparkle.mp3"), 1u);
}

// A short mono 16-bit WAV: SDL_mixer reads it for effects and music alike.
std::string sineWav(int samples) {
    // Appends the lowest bytes of v, least significant first, as WAV wants: 22050 is 0x5622, so
    // four bytes come out as 22 56 00 00.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string wav = "RIFF";
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the head of the data chunk, then two per sample. For 22050 samples that is 44136.
    le(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);     // PCM
    le(wav, 1, 2);     // mono
    le(wav, 22050, 4); // sample rate
    le(wav, 44100, 4); // byte rate
    le(wav, 2, 2);     // block align
    le(wav, 16, 2);    // bits
    wav += "data";
    le(wav, samples * 2, 4);
    // The peak of 8000 stays well inside 16 bits. A step of 0.1 radian gives about 63 samples a
    // wave, near 351 Hz.
    for (int i = 0; i < samples; ++i)
        le(wav, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))), 2);
    return wav;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests never reach for a real sound card; the dummy driver opens everywhere.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        mixer = engine::MixerAudioBackend::create();
        // Skipping in SetUp keeps the test body from running, so the tests can use mixer without
        // checking it for null.
        if (!mixer)
            GTEST_SKIP() << "no audio device, not even the dummy one";
        // 22050 samples at 22050 Hz make one second of sound.
        dir.write("tone.wav", sineWav(22050));
        dir.write("noise.mp3", std::string(3000, 'n'));
    }

    services_test::QuietLog quiet;
    ScratchDir dir;
    // Declared last so that it is destroyed first, while the directory with its sound files still
    // exists.
    std::unique_ptr<engine::MixerAudioBackend> mixer;
};

TEST_F(MixerTest, PlaysAndStopsEffectsByIdentifier) {
    // Both tones loop, so neither can end by itself and upset the counts. Mix_Playing(-1) counts
    // the playing channels.
    ASSERT_TRUE(mixer->playEffect(1, {"tone.wav", dir.file("tone.wav")}, true));
    ASSERT_TRUE(mixer->playEffect(2, {"tone.wav", dir.file("tone.wav")}, true));
    EXPECT_EQ(Mix_Playing(-1), 2);
    mixer->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer->stopEffect(1);  // already stopped
    mixer->stopEffect(99); // never played
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// When an effect's channel has finished and been given to a newer effect, stopping the old one
// must not cut off the new one.
TEST_F(MixerTest, StoppingAFinishedEffectLeavesItsChannelsNewSoundAlone) {
    ASSERT_TRUE(mixer->playEffect(1, {"tone.wav", dir.file("tone.wav")}, true));
    Mix_HaltChannel(-1); // as if effect 1 had come to its end
    // All channels are free again, so this effect can land on the one effect 1 had. If
    // stopEffect(1) went by a remembered channel alone, the count below would drop to 0.
    ASSERT_TRUE(mixer->playEffect(2, {"tone.wav", dir.file("tone.wav")}, true));
    mixer->stopEffect(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer->stopEffect(2);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, MusicPlaysPausesResumesAndStops) {
    ASSERT_TRUE(mixer->playMusic({"tone.wav", dir.file("tone.wav")}, true));
    EXPECT_TRUE(Mix_PlayingMusic());
    mixer->pauseMusic();
    // SDL_mixer still calls paused music playing, so the pause has to be asked for separately.
    EXPECT_TRUE(Mix_PausedMusic());
    mixer->resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    mixer->setMusicVolume(0.5f);
    // An argument of -1 reads the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    mixer->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MixerTest, AFileThatCannotBeDecodedIsRefused) {
    EXPECT_FALSE(mixer->playEffect(1, {"noise.mp3", dir.file("noise.mp3")}, false));
    EXPECT_FALSE(mixer->playMusic({"noise.mp3", dir.file("noise.mp3")}, true));
    // A file that does not exist is refused the same way as one that cannot be decoded, and no
    // channel stays busy after either.
    EXPECT_FALSE(mixer->playEffect(2, {"absent.wav", dir.file("absent.wav")}, false));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, EffectsVolumeAppliesToEveryChannel) {
    mixer->setEffectsVolume(0.5f);
    ASSERT_TRUE(mixer->playEffect(1, {"tone.wav", dir.file("tone.wav")}, true));
    // With -1 for both arguments SDL_mixer gives the average over all channels and sets nothing.
    // Had only the playing channel been turned down, the average would be above half.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);
    mixer->stopAllEffects();
}

} // namespace
