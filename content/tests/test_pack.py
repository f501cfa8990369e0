"""Checks of the placeholder content pack.

The pack checked is the one in PRINCESS_PACK_DIR (the build's pack) when that holds a manifest;
otherwise one is generated into a temporary directory. The determinism check always generates a
second pack and compares it byte for byte.
"""

import base64
import gzip
import os
import plistlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True
CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, CONTENT)

import catalogue  # noqa: E402

GENERATE = os.path.join(CONTENT, "generate.py")
PYTHON = sys.executable or "/usr/bin/python3"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def generate(out):
    done = subprocess.run([PYTHON, GENERATE, "--out", out], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    if done.returncode != 0:
        raise AssertionError("generate.py failed: " + done.stderr.decode("utf-8", "replace"))


def setUpModule():
    global PACK, SCRATCH
    SCRATCH = tempfile.mkdtemp(prefix="princess-pack-test-")
    built = os.environ.get("PRINCESS_PACK_DIR")
    if built and os.path.isfile(os.path.join(built, catalogue.MANIFEST)):
        PACK = built
    else:
        PACK = os.path.join(SCRATCH, "pack")
        generate(PACK)


def tearDownModule():
    shutil.rmtree(SCRATCH, ignore_errors=True)


def read(name, directory=None):
    with open(os.path.join(directory or PACK, name), "rb") as f:
        return f.read()


def chunks(data):
    at = len(PNG_SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def png_header(data):
    """Width, height, bit depth and colour type from the IHDR chunk."""
    kind, body = next(chunks(data))
    if kind != b"IHDR":
        raise AssertionError("first chunk is %r, not IHDR" % kind)
    width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    return width, height, depth, colour


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def png_pixels(data):
    """The unfiltered rows of an 8-bit PNG, and its samples per pixel."""
    width, height, depth, colour = png_header(data)
    if depth != 8:
        raise AssertionError("expected 8-bit samples, got %d" % depth)
    step = CHANNELS[colour]
    raw = zlib.decompress(b"".join(body for kind, body in chunks(data) if kind == b"IDAT"))
    stride = width * step
    if len(raw) != height * (stride + 1):
        raise AssertionError("image data has %d bytes, expected %d" % (len(raw),
                                                                        height * (stride + 1)))
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = prior[i]
            corner = prior[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else
                                    corner)) & 255
            elif kind != 0:
                raise AssertionError("unknown filter %d" % kind)
        rows.append(row)
        prior = row
    return rows, step


def alpha_at(name, centre, point):
    """The alpha of picture name, placed with its centre at centre, at the world point point
    (both with the y axis up, as the scenes place sprites)."""
    data = read(name)
    width, height, _, colour = png_header(data)
    rows, step = png_pixels(data)
    col = int(round(point[0] - (centre[0] - width / 2.0)))
    row = int(round((centre[1] + height / 2.0) - point[1]))
    if not (0 <= col < width and 0 <= row < height):
        raise AssertionError("%s does not reach %r from %r" % (name, point, centre))
    return rows[row][col * step + step - 1] if colour in (4, 6) else 255


class CatalogueTest(unittest.TestCase):

    def test_every_name_is_in_the_pack(self):
        missing = [n for n in catalogue.names() if not os.path.isfile(os.path.join(PACK, n))]
        self.assertEqual(missing, [])

    def test_manifest_lists_the_pack_sorted(self):
        with open(os.path.join(PACK, catalogue.MANIFEST), encoding="utf-8") as f:
            listed = f.read().splitlines()
        self.assertEqual(listed, sorted(listed))
        self.assertEqual(listed, catalogue.names())

    def test_patterns_cover_their_ranges(self):
        cases = [("Language_%d.png", 0, 10), ("Lips_ (%d).png", 1, 10),
                 ("dressupLips_ (%d).png", 1, 10), ("Hair_ (%d).png", 1, 10),
                 ("thumb_Hair_ (%d).png", 1, 9), ("DressUp_Bow_ (%d).png", 1, 9),
                 ("Pures_ (%d).png", 1, 10), ("Pimpal_%d.png", 1, 9), ("_ rd(%d).png", 1, 7)]
        names = set(catalogue.names())
        for pattern, first, last in cases:
            with self.subTest(pattern=pattern):
                expanded = {pattern.replace("%d", str(n)) for n in range(first, last + 1)}
                self.assertLessEqual(expanded, names)
                self.assertNotIn(pattern.replace("%d", str(last + 1)), names)

    def test_pack_is_small(self):
        total = sum(os.path.getsize(os.path.join(PACK, n)) for n in catalogue.names())
        self.assertLess(total, 40 * 1000 * 1000)


# The last row (from the top) that the dress-up scene keeps of each hair card: y + height of its
# crop rectangle.
HAIR_CROP_BOTTOM = {1: 90, 2: 135, 3: 140, 4: 140, 5: 120, 6: 115, 7: 115, 8: 105, 9: 105}


class PictureTest(unittest.TestCase):

    def test_every_picture_decodes(self):
        for name in catalogue.names():
            if not name.endswith(".png"):
                continue
            with self.subTest(name=name):
                data = read(name)
                self.assertEqual(data[:8], PNG_SIGNATURE)
                width, height, _, _ = png_header(data)
                self.assertGreater(width, 0)
                self.assertGreater(height, 0)
                png_pixels(data)
                self.assertEqual(list(chunks(data))[-1][0], b"IEND")

    def test_sizes_the_scenes_rely_on(self):
        cases = {
            "Character_01.png": (710, 880),     # twice the spa face texture's position
            "character new.png": (710, 880),
            "Background.png": (768, 1024),
            "splash_vendalux_portarit.png": (768, 1024),
            "PopUp_Bg.png": (768, 1024),
            "bg.png": (768, 683),               # shown at vertical scale 1.5
            "LevelBG.png": (768, 683),
            "BackgroundMakeup.png": (768, 683),
            "DressUp_Background.png": (768, 683),
        }
        for name, size in cases.items():
            with self.subTest(name=name):
                self.assertEqual(png_header(read(name))[:2], size)

    def test_buttons_and_tools_fit_a_finger(self):
        names = ["play-button.png", "multi.png", "Menu.png", "Arrow_Next.png", "Setting.png",
                 "Share.png", "PopUp_Close.png", "Lotion_01.png", "Panel-Shower.png",
                 "Steemer.png", "Hair_Comb.png", "Lipstick.png", "Bow_Button.png",
                 "thumb_Lips_ (1).png", "thumb_dressup_Dress_ (1).png", "back button.png"]
        for name in names:
            with self.subTest(name=name):
                width, height = png_header(read(name))[:2]
                self.assertTrue(80 <= max(width, height) <= 180, (width, height))

    def test_hair_thumbnails_survive_their_crop(self):
        # the dress-up scene cuts hair card n to a band of rows ending at most 140 from the top
        for n in range(1, 10):
            with self.subTest(n=n):
                self.assertGreaterEqual(png_header(read("thumb_dressup_Hair_ (%d).png" % n))[1],
                                        HAIR_CROP_BOTTOM[n])

    def test_overlays_line_up_with_the_princess(self):
        # (picture, where the scene puts its centre, a point that must be covered or clear)
        covered = [
            ("Character_01.png", (373, 440), (372, 560)),
            ("Eye-wight-Posan.png", (375, 537), (273, 595)),
            ("Eye-wight-Posan.png", (375, 537), (468, 595)),
            ("D-Folt-Eyeball_00.png", (372, 538), (468, 592)),
            ("D-Folt.png", (273, 595), (273, 595)),
            ("Lips_D-Folt.png", (375, 537), (368, 446)),
            ("Lips_ (3).png", (368, 435), (368, 446)),
            ("eye_animation.png", (367, 608), (273, 595)),
            ("Blush_ (2).png", (371, 469), (263, 483)),
            ("Pimpal_1.png", (403, 567), (358, 720)),
            ("Pimpal_6.png", (593, 660), (522, 526)),
            ("Mask_1.png", (371, 550), (332 + 5, 663 + 5)),
            ("Mask_1.png", (371, 550), (274 + 5, 495 + 5)),
            ("Mask_1.png", (371, 550), (455 + 5, 483 + 5)),
            ("DressUp_Eye-wight-Posan.png", (221, 783), (198, 800)),
            ("DressUp_Eye-wight-Posan.png", (221, 783), (248, 800)),
            ("Dress_ (10).png", (215, 391), (223, 400)),
            ("Shoes_ (10).png", (229, 73), (204, 72)),
            ("Pures_ (1).png", (19, 434), (20, 418)),
            ("eye.png", (255, 802), (224, 801)),
            ("eye.png", (255, 802), (286, 801)),
            ("girl.png", (255, 500), (255, 780)),
        ]
        clear = [
            ("Pimpal_1.png", (403, 567), (403, 567)),
            ("Mask_1.png", (371, 550), (273, 595)),        # the mask leaves the eyes free
            ("Hair_ (10).png", (386, 470), (372, 560)),    # hair never covers the face
            ("Spa-Towel2.png", (368, 762), (374, 700)),    # nor does the towel the brows
            ("character new.png", (373, 440), (273, 595)),  # pupils show through
        ]
        for name, centre, point in covered:
            with self.subTest(name=name, point=point):
                self.assertGreater(alpha_at(name, centre, point), 128)
        for name, centre, point in clear:
            with self.subTest(name=name, point=point):
                self.assertLess(alpha_at(name, centre, point), 20)


class ParticleTest(unittest.TestCase):
    NUMBERS = ["maxParticles", "duration", "emitterType", "particleLifespan", "angle",
               "angleVariance", "speed", "gravityx", "gravityy", "sourcePositionVariancex",
               "sourcePositionVariancey", "startParticleSize", "finishParticleSize",
               "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
               "finishColorAlpha", "maxRadius", "minRadius", "rotatePerSecond"]
    WHILE_HELD = {"steaming.plist", "shower_view1_particle.plist", "pawder2.plist"}

    def systems(self):
        for name in catalogue.particles():
            with open(os.path.join(PACK, name), "rb") as f:
                yield name, plistlib.load(f)

    def test_every_file_has_the_main_keys(self):
        for name, keys in self.systems():
            with self.subTest(name=name):
                for key in self.NUMBERS:
                    self.assertIsInstance(keys[key], (int, float), key)
                self.assertIn(keys["emitterType"], (0, 1))
                self.assertGreater(keys["maxParticles"], 0)
                self.assertGreater(keys["particleLifespan"], 0)
                for key in ("blendFuncSource", "blendFuncDestination"):
                    self.assertIsInstance(keys[key], int)
                    self.assertIn(keys[key], (0, 1, 770, 771, 774, 772))
                self.assertTrue(os.path.isfile(os.path.join(PACK, keys["textureFileName"])))
                self.assertIsInstance(keys["textureImageData"], str)

    def test_bursts_are_short_and_held_tools_keep_running(self):
        for name, keys in self.systems():
            with self.subTest(name=name):
                if name in self.WHILE_HELD:
                    self.assertEqual(keys["duration"], -1)
                else:
                    self.assertTrue(0.3 <= keys["duration"] <= 1.5, keys["duration"])

    def test_embedded_pictures_decode(self):
        embedded = 0
        for name, keys in self.systems():
            if keys["textureImageData"]:
                embedded += 1
                with self.subTest(name=name):
                    data = gzip.decompress(base64.b64decode(keys["textureImageData"]))
                    self.assertEqual(data[:8], PNG_SIGNATURE)
                    self.assertEqual(data, read(keys["textureFileName"]))
        self.assertGreaterEqual(embedded, 1)


class SoundTest(unittest.TestCase):

    def test_every_sound_is_an_mp3(self):
        for name in catalogue.sounds():
            with self.subTest(name=name):
                data = read(name)
                starts_with_tag = data[:3] == b"ID3"
                starts_with_frame = data[0] == 0xFF and (data[1] & 0xE0) == 0xE0
                self.assertTrue(starts_with_tag or starts_with_frame)
                self.assertLess(len(data), 400 * 1000)

    def test_music_loops_last_a_few_seconds(self):
        for name in catalogue.MUSIC:
            with self.subTest(name=name):
                # 32 kbit/s: 4 kB a second
                self.assertTrue(4 * 3000 < len(read(name)) < 4 * 20000)

    def test_voice_lines_say_their_name(self):
        sys.path.insert(0, CONTENT)
        from packgen import sounds
        self.assertEqual(sounds.phrase("apply the face mask.mp3"), "apply the face mask")
        self.assertEqual(sounds.phrase("can you selest a nice crown for me _.mp3"),
                         "can you select a nice crown for me")
        self.assertEqual(sounds.phrase("wow i'm blushing.mp3"), "wow i'm blushing")
        self.assertEqual(sounds.kind("shower.mp3"), "effect")
        self.assertEqual(sounds.kind("MAIN SCREEN.mp3"), "music")


class LanguageButtonTest(unittest.TestCase):
    """Every language button names its language in the language's own words and script, drawn
    with real letters: a font that has them, ink where the word stands, and not the English name
    the pack once wrote there."""

    NATIVE = {0: ("中文", "Chinese"), 5: ("한국어", "Korean"), 6: ("日本語", "Japanese"),
              8: ("العربية", "Arabic"), 9: ("हिन्दी", "Hindi")}
    # The rows of a 260 x 150 button where its word is written (centred 36 above the bottom).
    WORD_ROWS = range(94, 136)

    @classmethod
    def setUpClass(cls):
        from packgen.art import screens
        cls.screens = screens

    def word_band(self, data):
        rows, step = png_pixels(data)
        return [rows[y][x * step:x * step + 3] for y in self.WORD_ROWS for x in range(260)]

    def test_each_button_is_labelled_in_its_own_language(self):
        for index, (native, _) in self.NATIVE.items():
            with self.subTest(index=index):
                self.assertEqual(self.screens.LANGUAGE_BUTTONS[index][1], native)
        self.assertEqual([w for _, w, _ in self.screens.LANGUAGE_BUTTONS if w.isascii()],
                         ["Deutsch", "Nederlands", "English"])

    def test_every_letter_of_a_label_has_a_font(self):
        for index, (native, _) in self.NATIVE.items():
            family = self.screens.LANGUAGE_BUTTONS[index][2]
            for letter in native:
                with self.subTest(index=index, letter=letter):
                    listed = subprocess.run(
                        ["fc-list", ":family=%s:charset=%x" % (family, ord(letter)), "family"],
                        stdout=subprocess.PIPE, check=True).stdout.decode()
                    self.assertIn(family, listed)

    def test_the_word_is_drawn_with_ink_and_is_not_the_english_name(self):
        ink = tuple(int(self.screens.P.INK[i:i + 2], 16) for i in (1, 3, 5))
        for index, (native, english) in self.NATIVE.items():
            with self.subTest(index=index):
                button = self.word_band(read("Language_%d.png" % index))
                inked = sum(1 for p in button if all(abs(p[c] - ink[c]) < 60 for c in range(3)))
                self.assertGreater(inked, 150)
                code = self.screens.LANGUAGE_BUTTONS[index][0]
                drawing = self.screens.language_button(index, code, english)
                rendered = subprocess.run([shutil.which("rsvg-convert"), "--format", "png"],
                                          input=drawing.svg(), stdout=subprocess.PIPE,
                                          check=True).stdout
                english_band = self.word_band(rendered)
                differ = sum(1 for a, b in zip(button, english_band) if a != b)
                self.assertGreater(differ, len(button) // 20)


class GeneratorTest(unittest.TestCase):

    def test_second_run_gives_the_same_bytes(self):
        again = os.path.join(SCRATCH, "again")
        generate(again)
        different = [n for n in catalogue.names() if read(n) != read(n, again)]
        self.assertEqual(different, [])

    def test_missing_tool_stops_the_run_naming_it(self):
        bare = os.path.join(SCRATCH, "bin")
        os.makedirs(bare, exist_ok=True)
        out = os.path.join(SCRATCH, "never")
        done = subprocess.run([PYTHON, GENERATE, "--out", out], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env={"PATH": bare,
                                                           "PYTHONDONTWRITEBYTECODE": "1"})
        self.assertNotEqual(done.returncode, 0)
        message = done.stderr.decode()
        for tool in ("rsvg-convert", "espeak-ng", "sox", "lame"):
            self.assertIn(tool, message)
        self.assertFalse(os.path.exists(os.path.join(out, catalogue.MANIFEST)))

    def test_missing_font_stops_the_run_naming_it(self):
        # fontconfig is told of no fonts at all: the labels would be boxes, so nothing is made.
        empty = os.path.join(SCRATCH, "no-fonts")
        os.makedirs(empty, exist_ok=True)
        config = os.path.join(empty, "fonts.conf")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?><fontconfig><dir>%s</dir>'
                    '<cachedir>%s</cachedir></fontconfig>' % (empty, empty))
        out = os.path.join(SCRATCH, "fontless")
        done = subprocess.run([PYTHON, GENERATE, "--out", out], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE,
                              env=dict(os.environ, FONTCONFIG_FILE=config,
                                       PYTHONDONTWRITEBYTECODE="1"))
        self.assertNotEqual(done.returncode, 0)
        message = done.stderr.decode()
        self.assertIn("Noto Sans CJK SC (Debian package fonts-noto-cjk)", message)
        self.assertIn("Noto Sans Arabic (Debian package fonts-noto-core)", message)
        self.assertFalse(os.path.exists(os.path.join(out, catalogue.MANIFEST)))

    def test_failing_tool_leaves_no_complete_pack(self):
        # Every tool is there, but the encoder fails: the run stops, says which tool failed on
        # which file, and the directory holds no manifest (so nobody takes it for a pack).
        tools = os.path.join(SCRATCH, "failing-bin")
        os.makedirs(tools, exist_ok=True)
        for tool in ("rsvg-convert", "espeak-ng", "sox"):
            target = shutil.which(tool)
            self.assertIsNotNone(target, tool)
            link = os.path.join(tools, tool)
            if not os.path.exists(link):
                os.symlink(target, link)
        lame = os.path.join(tools, "lame")
        with open(lame, "w") as f:
            f.write("#!/bin/sh\necho 'encoder is broken' >&2\nexit 3\n")
        os.chmod(lame, 0o755)
        out = os.path.join(SCRATCH, "half")
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, catalogue.MANIFEST), "w") as f:
            f.write("left from an earlier run\n")
        done = subprocess.run([PYTHON, GENERATE, "--out", out, "--jobs", "2"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              env={"PATH": tools + os.pathsep + "/bin",
                                   "PYTHONDONTWRITEBYTECODE": "1"})
        self.assertNotEqual(done.returncode, 0)
        message = done.stderr.decode()
        self.assertIn("lame failed", message)
        self.assertIn(".mp3", message)
        self.assertIn("encoder is broken", message)
        self.assertFalse(os.path.exists(os.path.join(out, catalogue.MANIFEST)))
        self.assertEqual([n for n in os.listdir(out) if n.startswith(".partial-")], [])


if __name__ == "__main__":
    unittest.main()
