"""Voices, effects and music, each made into a small mono MP3.

- Voice lines are spoken by espeak-ng from the phrase in the file's name ("apply the face
  mask.mp3" says "apply the face mask"); a few names are spelt the way the recording sounds
  ("plz", "wana"), so the speaker is told the intended word.
- Effects are synthesised with sox, chosen by name: clicks, sparkles, pops, snips, brush and
  powder rustles, and two loops (the shower and the steam machine).
- The two music loops are short melodies synthesised here and written as WAV.
Everything goes through lame at a low bit rate; sox runs in its repeatable mode, so noise is the
same on every run.
"""

import array
import math
import os
import re
import sys
import wave

from catalogue import MUSIC
from .tools import run

RATE = 22050
LAME = ["--quiet", "--noreplaygain", "-m", "m", "-b", "32", "--resample", "22.05"]

# How the speaker should say the names' own spellings.
SPOKEN = {
    "plz": "please", "wana": "wanna", "acolorfull": "a colourful", "anice": "a nice",
    "lipstic": "lipstick", "preety": "pretty", "defferent": "different", "maching": "matching",
    "selest": "select", "aply": "apply", "moonpetal": "moon petal",
}

# Effects by file name: a short description of the sound, as sox arguments after "synth".
# Each entry is a list of pieces played one after the other; a piece is (seconds, synth args,
# extra effects).
PLUCK_UP = [(0.09, "pluck %s" % note, "") for note in ("E6", "G6", "B6", "E7")]
EFFECTS = {
    "Play Button.mp3": [(0.12, "sine 520-1040", "fade q 0.004 0.12 0.08")],
    "other button.mp3": [(0.07, "sine 880", "fade q 0.003 0.07 0.05"),
                         (0.09, "sine 1320", "fade q 0.003 0.09 0.07")],
    "setting button.mp3": [(0.25, "pluck C6", ""), (0.35, "pluck G6", "")],
    "Partical.mp3": PLUCK_UP + [(0.3, "pluck C7", "")],
    "3.sparcle for eyeshadow.mp3": [(0.08, "pluck %s" % n, "") for n in ("C7", "A6", "F6")]
    + [(0.3, "pluck C7", "")],
    "4.sparcle for eyelases.mp3": [(0.08, "pluck %s" % n, "") for n in ("D6", "F#6", "A6")]
    + [(0.3, "pluck D7", "")],
    "eye sparcle tap.mp3": [(0.06, "pluck B6", ""), (0.3, "pluck E7", "")],
    "view_touch 2.mp3": [(0.3, "sine 1174", "fade q 0.005 0.3 0.27 tremolo 18 40")],
    "view_touch 3.mp3": [(0.3, "sine 1318", "fade q 0.005 0.3 0.27 tremolo 18 40")],
    "view_touch 7.mp3": [(0.3, "sine 1568", "fade q 0.005 0.3 0.27 tremolo 18 40")],
    "Cucumber pik.mp3": [(0.16, "sine 420-160", "fade q 0.005 0.16 0.1")],
    "Cucumber pik out.mp3": [(0.16, "sine 160-520", "fade q 0.005 0.16 0.1")],
    "pimple pik.mp3": [(0.08, "sine 1400-300", "fade q 0.002 0.08 0.05")],
    "Scissor.mp3": [(0.05, "whitenoise", "highpass 3000 fade q 0.002 0.05 0.04"),
                    (0.06, "sine 0", ""),
                    (0.05, "whitenoise", "highpass 3500 fade q 0.002 0.05 0.04")],
    "brus.mp3": [(0.4, "pinknoise", "bandpass 2500 1500 tremolo 7 70 fade q 0.05 0.4 0.15")],
    "powder sponge.mp3": [(0.3, "brownnoise", "lowpass 1800 fade q 0.02 0.3 0.2")],
    "shower.mp3": [(2.0, "pinknoise", "highpass 500 lowpass 7000 tremolo 11 15 vol 0.6")],
    "stram mashine.mp3": [(2.0, "whitenoise", "highpass 2500 tremolo 4 30 vol 0.35")],
}


def phrase(name):
    """The words a voice file says: its name without extension or odd characters."""
    words = os.path.splitext(name)[0].lower()
    words = re.sub(r"[^a-z' ]+", " ", words)
    spoken = [SPOKEN.get(word, word) for word in words.split()]
    return " ".join(spoken)


def kind(name):
    if name in MUSIC:
        return "music"
    if name in EFFECTS:
        return "effect"
    return "voice"


def make(name, workdir, programs):
    """The MP3 bytes of one sound; workdir is a private scratch folder."""
    wav = os.path.join(workdir, "sound.wav")
    what = kind(name)
    if what == "voice":
        # f4 has no breath noise: the breathy voices draw it from espeak-ng's random source,
        # which does not always start the same way, and the pack must be the same on every run.
        run([programs["espeak-ng"], "-v", "en-us+f4", "-p", "72", "-s", "150", "-a", "160",
             "-w", wav, phrase(name)], what=name)
    elif what == "effect":
        _effect(name, wav, programs["sox"])
    else:
        _music(name, wav)
    mp3 = os.path.join(workdir, "sound.mp3")
    run([programs["lame"]] + LAME + [wav, mp3], what=name)
    with open(mp3, "rb") as f:
        return f.read()


def _effect(name, wav, sox):
    pieces = []
    for seconds, synth, effects in EFFECTS[name]:
        pieces.append('|%s -R -n -r %d -c 1 -b 16 -p synth %s %s %s' % (
            sox, RATE, seconds, synth, effects))
    run([sox, "-R"] + pieces + ["-r", str(RATE), "-c", "1", "-b", "16", wav, "norm", "-3"],
        what=name)


# Music ---------------------------------------------------------------------------------------

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def _frequency(note):
    letter, octave = note[0], int(note[-1])
    semitone = NOTE[letter] + (1 if "#" in note else 0) - (1 if note[1:2] == "b" else 0)
    return 440.0 * 2 ** ((semitone - 9) / 12.0 + (octave - 4))


# (melody, bass, beats per minute): melody notes as (note or "-", beats).
SONGS = {
    "MAIN SCREEN.mp3": (
        [("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1), ("A5", 1), ("F5", 1), ("D5", 2),
         ("E5", 1), ("G5", 1), ("E5", 1), ("C5", 1), ("D5", 1), ("G4", 1), ("C5", 2)],
        [("C3", 4), ("F3", 2), ("G3", 2), ("C3", 2), ("A2", 2), ("G2", 2), ("C3", 2)],
        132),
    "LEVEL SCREEN.mp3": (
        [("A4", 1), ("C5", 1), ("E5", 1), ("D5", 2), ("C5", 1), ("B4", 1), ("G4", 1), ("B4", 1),
         ("C5", 3), ("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1), ("B4", 1), ("A4", 2)],
        [("A2", 3), ("F2", 3), ("G2", 3), ("C3", 3), ("F2", 3), ("E2", 1), ("A2", 2)],
        120),
}


def _render(notes, bpm, volume, brightness, length):
    out = [0.0] * length
    beat = 60.0 / bpm
    start = 0.0
    for note, beats in notes:
        seconds = beats * beat
        if note != "-":
            f = _frequency(note)
            first = int(start * RATE)
            count = min(int(seconds * RATE * 1.1), length - first)
            for i in range(count):
                t = i / float(RATE)
                envelope = min(1.0, t / 0.01) * math.exp(-3.0 * t / seconds)
                w = 2 * math.pi * f * t
                out[first + i] += volume * envelope * (math.sin(w) + brightness * math.sin(2 * w)
                                                       + brightness * 0.4 * math.sin(3 * w))
        start += seconds
    return out


def _music(name, wav):
    melody, bass, bpm = SONGS[name]
    beats = sum(b for _, b in melody)
    length = int(beats * 60.0 / bpm * RATE)
    tune = _render(melody, bpm, 0.32, 0.35, length)
    low = _render(bass, bpm, 0.26, 0.15, length)
    samples = array.array("h", (int(max(-1.0, min(1.0, a + b)) * 30000) for a, b in zip(tune, low)))
    if sys.byteorder == "big":
        samples.byteswap()  # WAV samples are little-endian
    with wave.open(wav, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())
