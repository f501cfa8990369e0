"""The close-up princess of the spa and makeup scenes and everything laid over her.

Both scenes show "Character_01.png" centred at (373, 440). It is 710 x 880, so that the spa's
erasable face texture, which has the character's size and sits at (355, 440), lines up with the
screen. Every overlay is drawn in screen coordinates and cut out around the position where the
scene places it, so features meet: the makeup scene's pupils at (273, 595) and (468, 595) sit in
the eye whites of "Eye-wight-Posan.png" at (375, 537), its lipstick at (368, 435) on the lips of
"Lips_D-Folt.png", and so on.
"""

from .. import palette as P
from ..svg import Drawing, group, path
from . import head as H

HEAD = H.PORTRAIT
CHARACTER = (373, 440, 710, 880)     # centre and size of "Character_01.png"
FEATURES = (440, 360)                # size of the face-sized feature overlays


def _window(centre, size):
    return Drawing(size[0], size[1], centre=centre)


def _body(drawing):
    """Shoulders and chest under the neck; the spa gown covers most of them."""
    x0, x1, _, top = HEAD.neck
    return [path([("M", 10, -10), ("L", 10, 170), ("C", 40, 250, 170, 262, x0 - 6, 272),
                  ("L", x1 + 6, 272), ("C", 576, 262, 706, 250, 736, 170), ("L", 736, -10),
                  ("Z",)], fill=P.SKIN, stroke=P.SKIN_LINE, stroke_width=3)]


def character(drawing, eye_holes=False):
    """The bare princess: skin, ears, neck and shoulders, a short cap of her own hair."""
    art = H.neck(HEAD) + _body(drawing) + H.face_skin(HEAD) + H.hair_cap(HEAD, P.HAIR[10])
    if not eye_holes:
        return art
    # The makeup scene draws this copy over the pupils, so they show only inside the eyes.
    cx, cy, w, h = CHARACTER
    outline = ("M%s %s h%d v%d h-%d Z " % (cx - w / 2 - 5, -(cy + h / 2 + 5), w + 10, h + 10,
                                             w + 10))
    holes = "".join(_ellipse_path(ex, ey, *HEAD.eye_size) for (ex, ey) in HEAD.eyes)
    clip = drawing.clip(['<path d="%s%s"/>' % (outline, holes)], evenodd=True)
    return [group(art, clip_path=clip)]


def _ellipse_path(cx, cy, rx, ry):
    return "M%g %g a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z " % (
        cx - rx, -cy, rx, ry, 2 * rx, rx, ry, -2 * rx)


def pictures():
    out = {}
    cx, cy, w, h = CHARACTER

    d = Drawing(w, h, centre=(cx, cy))
    out["Character_01.png"] = d.add(character(d))
    d = Drawing(w, h, centre=(cx, cy))
    out["character new.png"] = d.add(character(d, eye_holes=True))

    d = _window((375, 537), FEATURES)
    out["Eye-wight-Posan.png"] = d.add(H.eye_whites(HEAD))

    # The spa's eyeballs: both irises, trimmed to the eye whites.
    d = _window((372, 538), FEATURES)
    clip = d.clip([H.eye_shape(HEAD, 0), H.eye_shape(HEAD, 1)])
    irises = []
    for (ex, ey) in HEAD.eyes:
        irises += H.iris(HEAD, ex, ey - 3, P.IRIS)
    out["D-Folt-Eyeball_00.png"] = d.add(group(irises, clip_path=clip))

    # One pupil picture, used for both eyes of the makeup scene.
    size = int(HEAD.iris * 2 + 8)
    ex, ey = HEAD.eyes[0]
    d = _window((ex, ey), (size, size))
    out["D-Folt.png"] = d.add(H.iris(HEAD, ex, ey, P.IRIS))
    for n in range(1, 11):
        d = _window((ex, ey), (size, size))
        out["MakeUp_Eyecolor_ (%d).png" % n] = d.add(H.iris(HEAD, ex, ey, P.EYE[n]))

    d = _window((371, 538), FEATURES)
    out["Eyeliner_D-Fplt.png"] = d.add(H.eyeliner(HEAD, P.EYE_LINE, 3.5, 0.0))
    d = _window((372, 539), FEATURES)
    out["Eyelash_D-Folt.png"] = d.add(H.lashes(HEAD, P.EYE_LINE, 14, 4, 3.2))
    d = _window((369, 536), FEATURES)
    out["Eyebrows_D-folt_00.png"] = d.add(H.brows(HEAD))
    d = _window((375, 537), FEATURES)
    out["Lips_D-Folt.png"] = d.add(H.lips(HEAD, P.LIP))
    d = _window((367, 534), FEATURES)
    out["Lips-wight.png"] = d.add(H.lips(HEAD, P.LIP_PALE, grow=5, shine=False))

    d = _window((367, 608), (400, 120))
    out["eye_animation.png"] = d.add(H.closed_eyes(HEAD))

    for n in range(1, 11):
        colour = P.ITEM[n]
        d = _window((370, 612), (400, 110))
        out["Eye Shadow_ (%d).png" % n] = d.add(H.eye_shadow(HEAD, colour))
        d = _window((370, 600), (400, 100))
        out["Makeup_Eyeliner_ (%d).png" % n] = d.add(H.eyeliner(HEAD, colour, 6.5, 1.0))
        d = _window((367, 603), (420, 120))
        out["Makeup_Eyelash_ (%d).png" % n] = d.add(
            H.lashes(HEAD, P.EYE_LINE, 26, 6, 3.6, tip=colour))
        d = _window((371, 469), (340, 120))
        out["Blush_ (%d).png" % n] = d.add(H.blush(d, HEAD, colour))
        d = _window((368, 435), (140, 80))
        out["Lips_ (%d).png" % n] = d.add(
            H.lips(HEAD, colour, grow=2, outline=H.darker(colour)))
        d = _window((372, 441), (440, 180))
        out["Earring_ (%d).png" % n] = d.add(H.earrings(HEAD, n, colour))
        d = _window((357, 165), (260, 220))
        out["Necklace_ (%d).png" % n] = d.add(H.necklace(372, 272, 222, 56, n, colour, 1.4))
        d = _window((386, 470), (680, 960))
        out["Hair_ (%d).png" % n] = d.add(H.hairstyle(HEAD, n))
    return out

