"""The spa's face extras (pimples, stray brow hairs, masks, towel, gown) and its tools.

Face extras are drawn in screen coordinates, like the close-up princess they lie on. A pimple
picture is placed by the scene at its sprite position, but the tools look for the pimple at its
face point (pimple 1 at (358, 720) while its sprite sits at (403, 567)), so each pimple picture
is cut large enough around its sprite position to show the spot at the face point.

Tools are drawn so that their working end is where the scene's hit tests look: the held page-1
applicator is drawn 180 units below its drag position, so its tip points up and right towards
the eraser brush; the pipe's shower head sits where the shower particles start; the tweezers'
tips point at the invisible tweezer tip 100 units to the right of the picture's centre.
"""

from .. import palette as P
from .. import png
from ..svg import Drawing, circle, ellipse, path, polygon, rect, centred_rect, line, place
from . import icons as I
from .portrait import HEAD

# Sprite position and face point of each pimple, 1 to 9.
PIMPLES = [((403, 567), (358, 720)), ((427, 551), (319, 669)), ((409, 585), (434, 677)),
           ((290, 527), (256, 509)), ((471, 581), (347, 525)), ((593, 660), (522, 526)),
           ((298, 582), (319, 385)), ((431, 536), (484, 444)), ((311, 530), (429, 492))]

MASK_CENTRE = (371, 552)
MASK_SIZE = (340, 460)


def pimples():
    out = {}
    for n, ((sx, sy), (fx, fy)) in enumerate(PIMPLES, 1):
        w = int(2 * abs(fx - sx) + 36)
        h = int(2 * abs(fy - sy) + 36)
        d = Drawing(w, h, centre=(sx, sy))
        out["Pimpal_%d.png" % n] = d.add(
            circle(fx, fy, 10, fill="#f08080", stroke="#d9545f", stroke_width=2),
            circle(fx, fy, 5, fill="#ffe2a8"), circle(fx - 3, fy + 3, 2, fill="#ffffff"))
    d = Drawing(72, 72)
    out["hint.png"] = d.add(
        circle(36, 36, 30, fill="none", stroke="#fff35a", stroke_width=7),
        circle(36, 36, 30, fill="none", stroke="#ff9a2e", stroke_width=2.5,
               stroke_dasharray="8 6"))
    return out


def brow_hairs():
    out = {}
    for group_name, tilt in (("ld", -1), ("lu", 1), ("ru", 1), ("rd", -1)):
        for n in range(1, 8):
            bend = (n % 3 - 1) * 3
            d = Drawing(12, 22)
            out["_ %s(%d).png" % (group_name, n)] = d.add(
                path([("M", 6 - bend, 3), ("Q", 6 + bend * 1.5, 11, 6 + tilt * 2, 19)],
                     fill="none", stroke=P.BROW, stroke_width=2.1, stroke_linecap="round"))
    return out


def _mask(drawing, colour, dots):
    cx, cy, rx, ry = HEAD.face
    holes = "".join(_ellipse(ex, ey, HEAD.eye_size[0] + 6, HEAD.eye_size[1] + 6)
                    for (ex, ey) in HEAD.eyes)
    mx, my = HEAD.mouth
    holes += _ellipse(mx, my, HEAD.mouth_width / 2 + 10, 26)
    face = _ellipse(cx, cy + 4, rx - 4, ry - 8)
    art = ['<path d="%s%s" fill="%s" fill-rule="evenodd" opacity="0.95"/>' % (face, holes, colour)]
    for (x, y) in dots:
        art.append(circle(x, y, 9, fill="#ffffff", opacity=0.35))
    return art


def _ellipse(cx, cy, rx, ry):
    return "M%g %g a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z " % (
        cx - rx, -cy, rx, ry, 2 * rx, rx, ry, -2 * rx)


def face_layers():
    out = {}
    dots = [(300, 700), (420, 720), (250, 460), (500, 470), (372, 360), (330, 520), (440, 540)]
    for name, colour in (("masking.png", "#9fe3c7"), ("Mask_1.png", "#8fd67a"),
                         ("Mask_2.png", "#f7b6d2")):
        d = Drawing(*MASK_SIZE, centre=MASK_CENTRE)
        out[name] = d.add(_mask(d, colour, dots))
    # Blackheads and blotches, washed away when the first page is done.
    d = Drawing(*MASK_SIZE, centre=(371, 550))
    spots = [(340, 500), (360, 488), (392, 492), (405, 505), (350, 470), (395, 470),
             (300, 480), (445, 478), (320, 700), (410, 705), (372, 740), (260, 530),
             (485, 530), (372, 380), (350, 395), (395, 398), (240, 470), (505, 460)]
    art = []
    for k, (x, y) in enumerate(spots):
        art.append(circle(x, y, 3 + k % 3, fill="#6b4a3a", opacity=0.75))
    art += [ellipse(282, 505, 32, 20, fill="#c98a70", opacity=0.35),
            ellipse(462, 505, 32, 20, fill="#c98a70", opacity=0.35)]
    out["face_blackag.png"] = d.add(art)

    # The towel wraps the top of the head; its lower edge follows the hairline, above the brows.
    d = Drawing(470, 290, centre=(368, 762))
    out["Spa-Towel2.png"] = d.add(
        path([("M", 140, 640), ("Q", 372, 860, 604, 640), ("C", 640, 760, 560, 905, 372, 905),
              ("C", 184, 905, 104, 760, 140, 640), ("Z",)], fill="#ffffff", stroke="#f0a8c8",
             stroke_width=5),
        path([("M", 150, 690), ("Q", 372, 880, 594, 690)], fill="none", stroke=P.PINK,
             stroke_width=8, opacity=0.7),
        path([("M", 170, 760), ("Q", 372, 915, 574, 760)], fill="none", stroke=P.PINK,
             stroke_width=8, opacity=0.7),
        circle(470, 860, 38, fill="#ffffff", stroke="#f0a8c8", stroke_width=5))
    # A spa gown with a wide V neck, over the shoulders.
    d = Drawing(730, 262, centre=(384, 127))
    out["Spa-Dress.png"] = d.add(
        path([("M", 20, -10), ("L", 22, 150), ("C", 50, 236, 170, 250, 262, 258), ("L", 372, 110),
              ("L", 482, 258), ("C", 574, 250, 696, 236, 724, 150), ("L", 726, -10), ("Z",)],
             fill="#ffffff", stroke="#f0a8c8", stroke_width=5),
        path([("M", 262, 258), ("L", 372, 110), ("L", 482, 258)], fill="none", stroke=P.PINK,
             stroke_width=12, stroke_linejoin="round"),
        circle(372, 60, 10, fill=P.PINK), circle(372, 20, 10, fill=P.PINK))
    return out


def dots():
    """Dots drawn directly: the eraser brush and shower sensor, the brush dot, the red dots."""
    return {
        "sounddot.png": png.raster(60, 60, lambda x, y: 0.35 * png.disc(0.92)(x, y),
                                   (255, 255, 255)),
        "dot.png": png.raster(40, 40, png.soft_dot, (255, 255, 255)),
        "red_dot.png": png.raster(20, 20, png.disc(0.9), (232, 40, 60)),
        "Pink_Brush.png": png.raster(34, 34, png.disc(0.85), (255, 110, 180)),
    }


def _spatula(loaded, cream):
    """The page-1 applicator: a spatula from lower left to its tip 60 right and 40 up."""
    out = [line(-58, -50, 40, 26, stroke="#c98a4a", stroke_width=12, stroke_linecap="round"),
           line(-58, -50, -30, -28, stroke=P.PINK_DARK, stroke_width=14, stroke_linecap="round"),
           ellipse(52, 36, 22, 13, fill="#e8e8f0", stroke="#a0a0b8", stroke_width=2,
                   transform=None)]
    if loaded:
        out.append(ellipse(56, 40, 20, 12, fill=cream, stroke="#ffffff", stroke_width=2))
    return out


def _flat_brush(loaded, cream):
    """The page-2 applicator: a flat brush pointing right, its tip 45 right of the centre."""
    out = [rect(-56, -6, 60, 12, r=5, fill=P.PINK_DARK), rect(2, -9, 16, 18, fill=P.GOLD),
           path([("M", 18, -12), ("L", 44, -8), ("Q", 52, 0, 44, 8), ("L", 18, 12), ("Z",)],
                fill="#f4e2c8")]
    if loaded:
        out.append(path([("M", 26, -11), ("L", 46, -8), ("Q", 54, 0, 46, 8), ("L", 26, 11), ("Z",)],
                        fill=cream))
    return out


def _tweezers(open_tips):
    """Tweezers from the hinge at the left to the tips 100 right and 20 up of the centre."""
    spread = 14 if open_tips else 2
    arms = []
    for sign in (1, -1):
        arms.append(polygon([(-104, 20 + sign * 9), (-104, 20 + sign * 1),
                             (98, 20 + sign * spread * 0.4), (100, 20 + sign * (spread + 6))],
                            fill="#c8ccd8", stroke="#7a8094", stroke_width=2,
                            stroke_linejoin="round"))
    arms.append(circle(-100, 20, 7, fill="#7a8094"))
    arms.append(circle(100, 20, 3, fill="#ff5a5a"))
    return arms


def _remover_hand():
    """The pimple remover in use: its loop 65 left and 58 up of the centre (turned by 125
    degrees in the scene, that lands on the remover tip)."""
    return [line(60, -52, -52, 46, stroke="#9aa4b8", stroke_width=9, stroke_linecap="round"),
            line(60, -52, 20, -17, stroke="#6a4ad0", stroke_width=14, stroke_linecap="round"),
            circle(-62, 56, 10, fill="none", stroke="#7a8094", stroke_width=4)]


def tools():
    out = {}
    green, pink, powder = "#8fd67a", "#f7b6d2", "#ffe6d0"

    def picture(w, h, elements):
        return Drawing(w, h, centre=(0, 0)).add(elements)

    out["Lotion_01.png"] = picture(110, 110, I.at(I.jar("#37b24d", green, "1"), 0, 0, 108))
    out["Mask_Lotion_02.png"] = picture(110, 110, I.at(I.jar(P.PINK_DARK, pink, "2"), 0, 0, 108))
    out["Lotion_03.png"] = picture(110, 110, I.at(I.jar("#c8942a", powder, "3"), 0, 0, 108))
    out["Lotion-Aplayer_01.png"] = picture(150, 130, _spatula(False, green))
    out["Lotion-Character-Aplayer_01.png"] = picture(150, 130, _spatula(True, green))
    out["Lotion-Aplayr_02.png"] = picture(124, 40, _flat_brush(False, pink))
    out["Lotion-Character-Aplayr_02.png"] = picture(124, 40, _flat_brush(True, pink))
    out["Lotion-Aplayer.png"] = picture(104, 76, [
        ellipse(0, -4, 48, 30, fill="#fff0f6", stroke="#f0a8c8", stroke_width=4),
        ellipse(0, 8, 30, 12, fill=P.PINK, opacity=0.8)])
    out["Panel-Shower.png"] = picture(112, 112, I.at(I.shower_head(), 0, 0, 110))
    out["Tool_cukumber.png"] = picture(210, 96, [
        ellipse(0, -6, 100, 38, fill="#ffffff", stroke="#9fd3f0", stroke_width=6),
        ellipse(0, -2, 74, 24, fill="#e8f6ff")])
    out["Cukumber_1.png"] = picture(66, 66, I.at(I.cucumber(), 0, 0, 64))
    out["Cukumber_2.png"] = picture(66, 66, I.at(I.cucumber(0.95), 0, 0, 64))
    out["bigCukumber_01.png"] = picture(126, 114, place(I.cucumber(), scale=1.4))
    out["bigCukumber_02.png"] = picture(126, 114, place(I.cucumber(0.95), scale=1.4))
    out["Pimple-Remover.png"] = picture(56, 150, [
        line(0, -62, 0, 54, stroke="#9aa4b8", stroke_width=9, stroke_linecap="round"),
        line(0, -62, 0, -20, stroke="#6a4ad0", stroke_width=14, stroke_linecap="round"),
        circle(0, 62, 10, fill="none", stroke="#7a8094", stroke_width=4)])
    out["Pimple-Remover-Character-Aplayer.png"] = picture(176, 156, _remover_hand())
    out["New_Tweezer_01.png"] = picture(150, 60, place(_tweezers(True), dy=-20, scale=0.7))
    out["testing.png"] = picture(224, 84, _tweezers(True))
    out["testing1.png"] = picture(224, 84, _tweezers(False))
    out["Steemer.png"] = Drawing(140, 150).add(
        centred_rect(60, 40, 100, 70, r=16, fill="#ffffff", stroke="#9fb4c8", stroke_width=5),
        centred_rect(60, 40, 60, 30, r=8, fill="#bfe6ff"),
        path([("M", 60, 75), ("Q", 60, 130, 80, 138)], fill="none", stroke="#9fb4c8",
             stroke_width=14, stroke_linecap="round"),
        circle(80, 138, 9, fill="#6d8296"), circle(30, 16, 6, fill="#ff6f91"))
    # The shower hose held by the finger: the head at the top, where the water starts.
    d = Drawing(80, 1400)
    out["pipe.png"] = d.add(
        path([("M", 52, 0), ("L", 52, 1280), ("Q", 52, 1320, 36, 1330)], fill="none",
             stroke="#c8d4e0", stroke_width=14),
        path([("M", 52, 0), ("L", 52, 1280)], fill="none", stroke="#9fb4c8", stroke_width=4,
             stroke_dasharray="10 10"),
        ellipse(30, 1345, 30, 18, fill="#9fb4c8", stroke="#6d8296", stroke_width=3),
        ellipse(30, 1332, 24, 6, fill="#6d8296"))
    return out


def pictures():
    out = {}
    for part in (pimples(), brow_hairs(), face_layers(), dots(), tools()):
        out.update(part)
    return out
