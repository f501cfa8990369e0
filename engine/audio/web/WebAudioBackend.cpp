#include "engine/audio/web/WebAudioBackend.h"

#include "engine/base/Log.h"

#include <emscripten.h>

// The page's side lives in one object, Module["princessAudio"], made by the first backend:
//   context          the AudioContext, shared by every player
//   players          the players by number, each with
//     musicGain, effectsGain   where its music and its effects play, at their volumes
//     buffers        its files by path: the decoded buffer, or failed, with what waits for it
//     music          the music: its file, looping or not, its source while it sounds, where it
//                    was paused
//     effects        its effects by the engine's identifier
//     failures       decodes that failed, [path, reason], until the backend has logged them
// The functions below return 1 when the sound was taken, 0 when its file cannot be read (the
// first time: the backend logs it) and -1 when the file is known to be broken (already logged).
// Everything here is joined into one line of JavaScript, so every statement ends in a semicolon.
// The bodies are JavaScript, which the formatter would take for C++.
// clang-format off
EM_JS(int, princess_audio_install, (), {
    var audio = Module["princessAudio"];
    if (audio) {
        return audio.context ? 1 : 0;
    }
    audio = {context: null, players: {}, nextPlayer: 1};
    Module["princessAudio"] = audio;
    var Context = null;
    if (typeof AudioContext !== "undefined") {
        Context = AudioContext;
    } else if (typeof webkitAudioContext !== "undefined") {
        Context = webkitAudioContext;
    }
    if (!Context) {
        return 0;
    }
    try {
        audio.context = new Context();
    } catch (error) {
        audio.context = null;
        return 0;
    }
    var context = audio.context;

    audio.running = function() {
        return context.state === "running";
    };

    // A user gesture is what lets the browser unlock the audio; the listeners stay, since some
    // browsers lock it again when the page goes to the background.
    var unlock = function() {
        if (context.state !== "running") {
            var resumed = context.resume();
            if (resumed && resumed.catch) {
                resumed.catch(function() {});
            }
        }
    };
    if (typeof document !== "undefined") {
        ["pointerdown", "touchend", "keydown"].forEach(
            function(type) { document.addEventListener(type, unlock, true); });
    }
    // Unlocked: what waited for it starts, the music and the looping effects.
    context.addEventListener("statechange", function() {
        if (!audio.running()) {
            return;
        }
        Object.keys(audio.players).forEach(function(handle) {
            var player = audio.players[handle];
            if (player.music) {
                audio.startMusic(player, player.music);
            }
            Object.keys(player.effects).forEach(function(id) {
                audio.startEffect(player, id, player.effects[id]);
            });
        });
    });

    audio.callBack = function(pointer, argument) {
        var call = typeof getWasmTableEntry === "function" ? getWasmTableEntry(pointer)
                                                            : wasmTable.get(pointer);
        call(argument);
    };

    audio.createPlayer = function(report, backend) {
        var player = {
            alive: true,
            musicGain: context.createGain(),
            effectsGain: context.createGain(),
            buffers: {},
            music: null,
            effects: {},
            failures: [],
            report: report,
            backend: backend
        };
        player.musicGain.connect(context.destination);
        player.effectsGain.connect(context.destination);
        var handle = audio.nextPlayer++;
        audio.players[handle] = player;
        return handle;
    };

    audio.destroyPlayer = function(handle) {
        var player = audio.players[handle];
        if (!player) {
            return;
        }
        audio.stopMusic(player);
        audio.stopAllEffects(player);
        player.alive = false;
        player.musicGain.disconnect();
        player.effectsGain.disconnect();
        delete audio.players[handle];
    };

    audio.failed = function(player, path, error) {
        var entry = player.buffers[path];
        entry.failed = true;
        entry.waiting = [];
        if (!player.alive) {
            return;
        }
        var reason = error ? (error.message || String(error)) : "the browser cannot decode it";
        player.failures.push([path, reason]);
        audio.callBack(player.report, player.backend);
    };

    // The file of a path, decoded once per player; null when it cannot be read.
    audio.load = function(player, path) {
        var entry = player.buffers[path];
        if (entry) {
            return entry;
        }
        var bytes = null;
        try {
            bytes = typeof FS !== "undefined" ? FS.readFile(path) : null;
        } catch (error) {
            bytes = null;
        }
        if (!bytes) {
            player.buffers[path] = {buffer: null, failed: true, waiting: []};
            return null;
        }
        entry = {buffer: null, failed: false, waiting: []};
        player.buffers[path] = entry;
        // The decoder takes its buffer over; the copy FS.readFile made is ours to give.
        var first = bytes.byteOffset, last = first + bytes.byteLength;
        var whole = first === 0 && last === bytes.buffer.byteLength;
        var data = whole ? bytes.buffer : bytes.buffer.slice(first, last);
        var decoded = function(buffer) {
            entry.buffer = buffer;
            var waiting = entry.waiting;
            entry.waiting = [];
            if (player.alive) {
                waiting.forEach(function(start) { start(); });
            }
        };
        var failed = function(error) {
            if (!entry.failed) {
                audio.failed(player, path, error);
            }
        };
        try {
            var promise = context.decodeAudioData(data, decoded, failed);
            if (promise && promise.catch) {
                promise.catch(function() {});
            }
        } catch (error) {
            failed(error);
        }
        return entry;
    };

    // What the functions below answer for a file that is not taken: 0 the first time it cannot be
    // read (load gave nothing, and remembers it as failed), -1 once it is known to be broken.
    audio.refusal = function(entry) {
        return entry ? -1 : 0;
    };

    // Runs start once the voice's file is decoded; false while it is not.
    audio.whenDecoded = function(voice, start) {
        if (voice.entry.buffer) {
            return true;
        }
        if (!voice.entry.failed && !voice.queued) {
            voice.queued = true;
            voice.entry.waiting.push(function() {
                voice.queued = false;
                start();
            });
        }
        return false;
    };

    audio.source = function(voice, gain) {
        var source = context.createBufferSource();
        source.buffer = voice.entry.buffer;
        source.loop = voice.loop;
        source.connect(gain);
        return source;
    };

    audio.silence = function(voice) {
        var source = voice.source;
        voice.source = null;
        if (source) {
            try {
                source.stop();
            } catch (error) {
            }
            source.disconnect();
        }
    };

    // Starts the music where it was paused, unless it was stopped, changed or paused meanwhile;
    // while the audio is locked it waits for the unlock.
    audio.startMusic = function(player, music) {
        if (player.music !== music || music.paused || music.source) {
            return;
        }
        if (!audio.whenDecoded(
                music, function() { audio.startMusic(player, music); }) ||
            !audio.running()) {
            return;
        }
        var duration = music.entry.buffer.duration;
        var offset = music.loop && duration > 0 ? music.offset % duration : music.offset;
        if (offset >= duration) {
            player.music = null;
            return;
        }
        var source = audio.source(music, player.musicGain);
        source.onended = function() {
            if (player.music === music && music.source === source && !music.loop) {
                player.music = null;
            }
        };
        source.start(0, offset);
        music.source = source;
        music.startedAt = context.currentTime - offset;
    };

    audio.playMusic = function(handle, path, loop) {
        var player = audio.players[handle];
        audio.stopMusic(player);
        var entry = audio.load(player, path);
        if (!entry || entry.failed) {
            return audio.refusal(entry);
        }
        player.music = {entry: entry, loop: loop, source: null, offset: 0, paused: false};
        audio.startMusic(player, player.music);
        return 1;
    };

    audio.pauseMusic = function(handle) {
        var music = audio.players[handle].music;
        if (!music || music.paused) {
            return;
        }
        if (music.source) {
            music.offset = context.currentTime - music.startedAt;
        }
        music.paused = true;
        audio.silence(music);
    };

    audio.resumeMusic = function(handle) {
        var player = audio.players[handle];
        if (player.music && player.music.paused) {
            player.music.paused = false;
            audio.startMusic(player, player.music);
        }
    };

    audio.stopMusic = function(player) {
        if (player.music) {
            audio.silence(player.music);
            player.music = null;
        }
    };

    // Starts an effect unless it was stopped meanwhile. A one-shot effect whose file was decoded
    // while the audio was locked has missed its moment and is dropped.
    audio.startEffect = function(player, id, effect) {
        if (player.effects[id] !== effect || effect.source) {
            return;
        }
        if (!audio.whenDecoded(
                effect, function() { audio.startEffect(player, id, effect); })) {
            return;
        }
        if (!audio.running()) {
            if (!effect.loop) {
                delete player.effects[id];
            }
            return;
        }
        var source = audio.source(effect, player.effectsGain);
        source.onended = function() {
            if (player.effects[id] === effect && effect.source === source) {
                delete player.effects[id];
            }
        };
        source.start(0);
        effect.source = source;
    };

    audio.playEffect = function(handle, id, path, loop) {
        var player = audio.players[handle];
        var entry = audio.load(player, path);
        if (!entry || entry.failed) {
            return audio.refusal(entry);
        }
        audio.stopEffect(player, id);
        // Locked: a one-shot effect is dropped (its file still decodes, for the next time).
        if (!loop && !audio.running()) {
            return 1;
        }
        var effect = {entry: entry, loop: loop, source: null};
        player.effects[id] = effect;
        audio.startEffect(player, id, effect);
        return 1;
    };

    audio.stopEffect = function(player, id) {
        var effect = player.effects[id];
        if (effect) {
            delete player.effects[id];
            audio.silence(effect);
        }
    };

    audio.stopAllEffects = function(player) {
        Object.keys(player.effects).forEach(function(id) { audio.stopEffect(player, id); });
    };

    return 1;
});

// EM_JS takes each parameter's name as the last word of its declaration: a function pointer's
// type needs a name of its own.
typedef void (*PrincessAudioReport)(void* backend);

EM_JS(int, princess_audio_create_player, (PrincessAudioReport report, void* backend),
      { return Module["princessAudio"].createPlayer(report, backend); });

EM_JS(void, princess_audio_destroy_player, (int player),
      { Module["princessAudio"].destroyPlayer(player); });

EM_JS(int, princess_audio_play_music, (int player, const char* path, bool loop),
      { return Module["princessAudio"].playMusic(player, UTF8ToString(path), !!loop); });

EM_JS(void, princess_audio_pause_music, (int player),
      { Module["princessAudio"].pauseMusic(player); });

EM_JS(void, princess_audio_resume_music, (int player),
      { Module["princessAudio"].resumeMusic(player); });

EM_JS(void, princess_audio_stop_music, (int player), {
    var audio = Module["princessAudio"];
    audio.stopMusic(audio.players[player]);
});

EM_JS(int, princess_audio_play_effect, (int player, unsigned id, const char* path, bool loop),
      { return Module["princessAudio"].playEffect(player, id, UTF8ToString(path), !!loop); });

EM_JS(void, princess_audio_stop_effect, (int player, unsigned id), {
    var audio = Module["princessAudio"];
    audio.stopEffect(audio.players[player], id);
});

EM_JS(void, princess_audio_stop_all_effects, (int player), {
    var audio = Module["princessAudio"];
    audio.stopAllEffects(audio.players[player]);
});

// which: 0 the music, 1 the effects.
EM_JS(void, princess_audio_set_volume, (int player, int which, float volume), {
    var found = Module["princessAudio"].players[player];
    (which ? found.effectsGain : found.musicGain).gain.value = volume;
});

// Moves the oldest failed decode into the buffers (cut to their sizes); 0 when there is none.
EM_JS(int, princess_audio_take_failure,
      (int player, char* path, int pathSize, char* reason, int reasonSize), {
          var failures = Module["princessAudio"].players[player].failures;
          if (!failures.length) {
              return 0;
          }
          var failure = failures.shift();
          stringToUTF8(failure[0], path, pathSize);
          stringToUTF8(failure[1], reason, reasonSize);
          return 1;
      });

// clang-format on

namespace engine {

namespace {

constexpr int kTaken = 1, kUnreadable = 0;
constexpr int kMusic = 0, kEffects = 1;

float clampedVolume(float volume) {
    if (!(volume > 0)) // also NaN
        return 0;
    return volume > 1 ? 1 : volume;
}

} // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::create() {
    if (!princess_audio_install()) {
        log("audio: this browser has no Web Audio; playing silently");
        return nullptr;
    }
    std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend(0));
    backend->player_ =
        princess_audio_create_player(&WebAudioBackend::logFailedDecodes, backend.get());
    return backend;
}

WebAudioBackend::~WebAudioBackend() {
    princess_audio_destroy_player(player_);
}

void WebAudioBackend::logFailedDecodes(void* backend) {
    const int player = static_cast<WebAudioBackend*>(backend)->player_;
    char path[1024], reason[256];
    while (princess_audio_take_failure(player, path, sizeof path, reason, sizeof reason))
        log("audio: could not decode \"%s\": %s", path, reason);
}

bool WebAudioBackend::accepted(int outcome, const std::string& path) const {
    if (outcome == kUnreadable)
        log("audio: could not read \"%s\"", path.c_str());
    return outcome == kTaken;
}

bool WebAudioBackend::playMusic(const SoundFile& file, bool loop) {
    const std::string& path = file.path;
    return accepted(princess_audio_play_music(player_, path.c_str(), loop), path);
}

void WebAudioBackend::pauseMusic() {
    princess_audio_pause_music(player_);
}

void WebAudioBackend::resumeMusic() {
    princess_audio_resume_music(player_);
}

void WebAudioBackend::stopMusic() {
    princess_audio_stop_music(player_);
}

void WebAudioBackend::setMusicVolume(float volume) {
    princess_audio_set_volume(player_, kMusic, clampedVolume(volume));
}

bool WebAudioBackend::playEffect(unsigned id, const SoundFile& file, bool loop) {
    const std::string& path = file.path;
    return accepted(princess_audio_play_effect(player_, id, path.c_str(), loop), path);
}

void WebAudioBackend::stopEffect(unsigned id) {
    princess_audio_stop_effect(player_, id);
}

void WebAudioBackend::stopAllEffects() {
    princess_audio_stop_all_effects(player_);
}

void WebAudioBackend::setEffectsVolume(float volume) {
    princess_audio_set_volume(player_, kEffects, clampedVolume(volume));
}

} // namespace engine
