#!/usr/bin/python3
"""Lay the pack's pictures out the way the scenes do, to look at them (needs ImageMagick).

    preview.py --pack DIR --out DIR [--item N]

writes title.png, spa.png, makeup.png, dressup.png and sheet.png (a contact sheet) into the out
directory. Each scene picture stacks the princess and her overlays at the positions the scene
gives them, so a feature that does not line up shows at once. --item N dresses the makeup and
dress-up princesses in item N of every category.
"""

import argparse
import os
import struct
import subprocess
import sys

STAGE = (768, 1024)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG: " + path)
    return struct.unpack(">II", head[16:24])


class Stage:
    """Sprites placed by their centre in coordinates with the y axis up, like the game."""

    def __init__(self, pack, size=STAGE, colour="#444444"):
        self.pack = pack
        self.size = size
        self.colour = colour
        self.layers = []

    def sprite(self, name, x, y, sx=1.0, sy=1.0, parent=None, opacity=1.0):
        """Place name with its centre at (x, y); with parent, (x, y) is in the parent's pixels
        (origin at its lower-left corner). Returns the placement for children."""
        path = os.path.join(self.pack, name)
        w, h = png_size(path)
        if parent is not None:
            px, py, psx, psy, pw, ph = parent
            x = px + (x - pw / 2.0) * psx
            y = py + (y - ph / 2.0) * psy
            sx, sy = sx * psx, sy * psy
        self.layers.append((path, x, y, w * sx, h * sy, opacity))
        return (x, y, sx, sy, w, h)

    def render(self, out):
        command = ["convert", "-size", "%dx%d" % self.size, "xc:" + self.colour]
        for path, x, y, w, h, opacity in self.layers:
            left = x - w / 2.0
            top = self.size[1] - (y + h / 2.0)
            command += ["(", path, "-resize", "%dx%d!" % (max(1, round(w)), max(1, round(h)))]
            if opacity < 1.0:
                command += ["-alpha", "on", "-channel", "A", "-evaluate", "multiply",
                            str(opacity), "+channel"]
            command += [")", "-geometry", "%+d%+d" % (round(left), round(top)), "-composite"]
        command += ["-strip", out]
        subprocess.run(command, check=True)


def title(pack, out):
    s = Stage(pack)
    s.sprite("bg.png", 384, 512, 1, 1.5)
    s.sprite("engl.png", 297, 478 + png_size(os.path.join(pack, "engl.png"))[1] / 2)
    girl = s.sprite("girl.png", 574, 380)
    s.sprite("Eye-Lash.png", 255, 799, parent=girl)
    s.sprite("play-button.png", 274, 320, 1, 0.85)
    s.sprite("multi.png", 75, 211, 1, 0.85)
    s.sprite("Setting.png", 50, 970, 1, 0.8)
    s.render(os.path.join(out, "title.png"))
    blink = Stage(pack, size=(768, 1024))
    girl = blink.sprite("girl.png", 384, 512)
    blink.sprite("Eye-Lash.png", 255, 799, parent=girl)
    blink.sprite("eye.png", 255, 802, parent=girl)
    blink.render(os.path.join(out, "title_blink.png"))


def spa(pack, out):
    s = Stage(pack)
    s.sprite("Background.png", 384, 512)
    s.sprite("i-pad.png", 384, 512)
    s.sprite("masking.png", 371, 552)
    s.sprite("Character_01.png", 373, 440)
    s.sprite("face_blackag.png", 371, 550)
    for name, x, y in [("Spa-Towel2.png", 368, 762), ("Spa-Dress.png", 384, 127),
                       ("Lips_D-Folt.png", 375, 537), ("Eyebrows_D-folt_00.png", 369, 536),
                       ("Eye-wight-Posan.png", 375, 537), ("D-Folt-Eyeball_00.png", 372, 538),
                       ("Eyeliner_D-Fplt.png", 371, 538), ("Eyelash_D-Folt.png", 372, 539)]:
        s.sprite(name, x, y)
    pimples = [(403, 567), (427, 551), (409, 585), (290, 527), (471, 581), (593, 660),
               (298, 582), (431, 536), (311, 530)]
    for i, (x, y) in enumerate(pimples, 1):
        s.sprite("Pimpal_%d.png" % i, x, y)
    hairs = {"ld": [(426, 641), (441, 646), (470, 655), (456, 652), (485, 655), (503, 655),
                    (518, 651)],
             "lu": [(426, 660), (447, 668), (462, 670), (476, 671), (491, 671), (504, 668),
                    (520, 660)],
             "ru": [(301, 666), (283, 671), (266, 674), (253, 675), (239, 671), (229, 667),
                    (211, 660)],
             "rd": [(299, 642), (278, 648), (264, 653), (248, 655), (248, 655), (232, 656),
                    (217, 650)]}
    for group, spots in hairs.items():
        for n, (x, y) in enumerate(spots, 1):
            s.sprite("_ %s(%d).png" % (group, n), x, y)
    s.sprite("hint.png", 351, 729, 0.5, 0.5)
    s.sprite("Panel.png", 382, 50)
    for name, x, y in [("Lotion_01.png", 100, 120), ("Lotion-Aplayer_01.png", 250, 120),
                       ("Panel-Shower.png", 600, 70)]:
        s.sprite(name, x, y)
    s.sprite("Menu.png", 67, 950, 1, 0.85)
    s.sprite("Arrow_Next.png", 716, 950, 1, 0.85)
    s.sprite("Arrow_Next.png", 700, 300)
    s.sprite("red_dot.png", 0, 130)
    s.render(os.path.join(out, "spa.png"))
    # The tools of the other pages, and the held tools next to the face.
    t = Stage(pack)
    t.sprite("Background.png", 384, 512)
    t.sprite("Mask_2.png", 371, 552)
    t.sprite("Eye-wight-Posan.png", 375, 537)
    t.sprite("bigCukumber_01.png", 465, 590)
    t.sprite("bigCukumber_02.png", 268, 590)
    t.sprite("eye_animation.png", 367, 608)
    t.sprite("Panel.png", 382, 50)
    for name, x, y in [("Mask_Lotion_02.png", 100, 120), ("Lotion-Aplayr_02.png", 230, 120),
                       ("Tool_cukumber.png", 389, 120), ("Cukumber_1.png", 421, 149),
                       ("Cukumber_2.png", 356, 149), ("Panel-Shower.png", 650, 70)]:
        t.sprite(name, x, y)
    x, y = 470, 520  # a finger holding the shower over the face
    t.sprite("pipe.png", x + 10, y - 500)
    t.sprite("sounddot.png", x - 100, y + 150)
    t.render(os.path.join(out, "spa_page2.png"))


def makeup(pack, out, item):
    s = Stage(pack)
    s.sprite("BackgroundMakeup.png", 384, 512, 1, 1.5)
    for name, x, y in [("Character_01.png", 373, 440), ("Eye-wight-Posan.png", 375, 537)]:
        s.sprite(name, x, y)
    eyes = "MakeUp_Eyecolor_ (%d).png" % item if item else "D-Folt.png"
    s.sprite(eyes, 273, 595)
    s.sprite(eyes, 468, 595)
    s.sprite("character new.png", 373, 440)
    s.sprite("Hair_ (%d).png" % (item or 10), 386, 470)
    for name, x, y in [("Spa-Dress.png", 384, 127), ("Lips-wight.png", 367, 534),
                       ("Lips_D-Folt.png", 375, 537), ("Eyebrows_D-folt_00.png", 369, 536)]:
        s.sprite(name, x, y)
    if item:
        for name, x, y in [("Lips_ (%d).png", 368, 435), ("Eye Shadow_ (%d).png", 370, 612),
                           ("Makeup_Eyeliner_ (%d).png", 370, 600),
                           ("Makeup_Eyelash_ (%d).png", 367, 603),
                           ("Earring_ (%d).png", 372, 441), ("Blush_ (%d).png", 371, 469),
                           ("Necklace_ (%d).png", 357, 165)]:
            s.sprite(name % item, x, y)
    else:
        s.sprite("Eyeliner_D-Fplt.png", 375, 536)
        s.sprite("Eyelash_D-Folt.png", 375, 538)
    s.sprite("Panel.png", 382, 70)
    s.sprite("Hair_Comb.png", 285, 130)
    s.sprite("Eye Box.png", 455, 130)
    s.sprite("Thumb Panel.png", 677, 627)
    for k, y in enumerate((870, 720, 570, 420), 1):
        s.sprite("thumb_Lips_ (%d).png" % k, 700, y)
    s.sprite("Arrow_down.png", 600, 350)
    s.sprite("Menu.png", 67, 900, 1, 0.85)
    s.sprite("Arrow_Next.png", 67, 722, 1, 0.85)
    s.sprite("Arrow_Next.png", 720, 140)
    s.render(os.path.join(out, "makeup.png"))


def dressup(pack, out, item):
    s = Stage(pack)
    s.sprite("DressUp_Background.png", 384, 512, 1, 1.5)
    c = s.sprite("Character_00.png", 370, 540)
    k = item or None
    table = [
        ("DressUp_Eye-wight-Posan.png", 221, 783, True),
        ("Dressup_Eyecolor_ (%d).png" % (k or 1), 198, 800, True),
        ("Dressup_Eyecolor_ (%d).png" % (k or 1), 248, 800, True),
        ("MakeUp_Character_Body.png", 177, 445, True),
        ("dDressup_Eyeliner_ (%d).png" % (k or 1), 222, 801, bool(k)),
        ("DressUp_Eyeliner_D-Fplt.png", 222, 782, not k),
        ("dressupEye_shadow_ (%d).png" % (k or 1), 221, 804, bool(k)),
        ("DressUp_Eyelash_ (%d).png" % (k or 1), 225, 805, bool(k)),
        ("dressupBlush_ (%d).png" % (k or 1), 223, 768, bool(k)),
        ("Shoes_ (%d).png" % (k or 10), 229, 73, True),
        ("DressUp_Eyelash_D-Folt.png", 221, 783, not k),
        ("DressUp_Eyebrows_D-folt_00.png", 221, 781, True),
        ("Dress_ (%d).png" % (k or 10), 215, 391, True),
        ("DressUp_Necklace_ (%d).png" % (k or 1), 218, 692, bool(k)),
        ("DressUp_Lips-wight.png", 223, 778, True),
        ("DressUp_Lips_D-Folt.png", 222, 782, not k),
        ("dressupLips_ (%d).png" % (k or 1), 222, 759, bool(k)),
        ("DressUp_Hair_ (%d).png" % (k or 10), 219, 775, True),
        ("DressUp_Earring_ (%d).png" % (k or 1), 221, 766, bool(k)),
        ("DressUp_Bow_ (%d).png" % (min(k, 9) if k else 9), 231, 863, bool(k)),
        ("Pures_ (%d).png" % (k or 1), 19, 434, True),
    ]
    for name, x, y, shown in table:
        if shown:
            s.sprite(name, x, y, parent=c)
    for name, y in [("Bow_Button.png", 895), ("Dress_Button.png", 780), ("Earring_Button.png", 665),
                    ("Hair_Button.png", 532), ("Necklace_Button.png", 405),
                    ("Pures_Button.png", 290), ("Shoes_Button.png", 175)]:
        s.sprite(name, 70, y)
    s.sprite("Thumb Panel.png", 675, 500)
    for n, y in enumerate((800, 650, 500, 350, 200), 1):
        s.sprite("thumb_dressup_Dress_ (%d).png" % n, 700, y)
    s.sprite("Arrow_down.png", 600, 220)
    s.sprite("Menu.png", 707, 950, 1, 0.85)
    s.render(os.path.join(out, "dressup.png"))


def sheet(pack, out):
    names = sorted(n for n in os.listdir(pack) if n.endswith(".png"))
    command = ["montage"] + [os.path.join(pack, n) for n in names] + [
        "-geometry", "96x96+4+4", "-tile", "24x", "-background", "#555555", "-strip",
        os.path.join(out, "sheet.png")]
    subprocess.run(command, check=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pack", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--item", type=int, default=0)
    parser.add_argument("--no-sheet", action="store_true")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    title(args.pack, args.out)
    spa(args.pack, args.out)
    makeup(args.pack, args.out, args.item)
    dressup(args.pack, args.out, args.item)
    if not args.no_sheet:
        sheet(args.pack, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
