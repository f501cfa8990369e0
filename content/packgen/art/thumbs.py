"""Thumbnails: cards that show item n in its colour, with its number in the corner.

The makeup column's cards are 124 x 124 (slots 150 apart); the dress-up panel's are 130 x 140.
The dress-up scene cuts each hair card down to a band of rows between 10 and 140 pixels from its
top (item 1 keeps only rows 10 to 90), so hair cards keep their picture and number inside rows 20
to 90.
"""

from .. import palette as P
from ..svg import Drawing, circle, ellipse, centred_rect, text, place
from . import head as H
from . import icons as I
from . import figure as F

MAKEUP_CARD = (124, 124)
DRESSUP_CARD = (130, 140)

# A small head to show hairstyles and face items on.
MINI = H.Head(face=(0, -6, 22, 27), eyes=((-9, -2), (9, -2)), eye_size=(6, 4), iris=3,
              brows=((-9, 7), (9, 7)), brow_width=11, mouth=(0, -19), mouth_width=11,
              cheeks=((-12, -12), (12, -12)), cheek_radius=4, ears=((-22, -4), (22, -4)),
              ear_size=(3, 6), nose=(0, -8), neck=(-6, 6, -40, -28), line=0.8)

# A large eye to show eye colours, liners and lashes on.
EYE = H.Head(face=(0, 0, 80, 80), eyes=((0, -6), (400, 0)), eye_size=(34, 22), iris=16,
             brows=((0, 40), (400, 40)), brow_width=60, mouth=(0, -200), mouth_width=40,
             cheeks=((0, -200), (400, -200)), cheek_radius=1, ears=((0, -200), (0, -200)),
             ear_size=(1, 1), nose=(0, -200), neck=(0, 0, 0, 0), line=2.5)


# Two ears close together, to show a pair of earrings at full size.
EARS = H.Head(face=(0, 0, 40, 40), eyes=((0, 0), (0, 0)), eye_size=(1, 1), iris=1,
              brows=((0, 0), (0, 0)), brow_width=1, mouth=(0, 0), mouth_width=1,
              cheeks=((0, 0), (0, 0)), cheek_radius=1, ears=((-27, 40), (27, 40)),
              ear_size=(24, 46), nose=(0, 0), neck=(0, 0, 0, 0), line=4)


def card(size, n, content, badge_at=None, band=None):
    w, h = size
    d = Drawing(w, h, centre=(0, 0))
    colour, light = P.ITEM[n], P.ITEM_LIGHT[n]
    art = [centred_rect(0, 0, w - 6, h - 6, r=20, fill=light, stroke=colour, stroke_width=6)]
    art += content(d) if callable(content) else content
    bx, by = badge_at or (-w / 2 + 22, h / 2 - 22)
    art += [circle(bx, by, 15, fill=colour, stroke="#ffffff", stroke_width=3),
            text(bx, by, str(n), 17, fill="#ffffff")]
    return d.add(art)


def makeup_cards():
    out = {}
    size = MAKEUP_CARD
    for n in range(1, 11):
        colour = P.ITEM[n]
        if n <= 9:
            out["thumb_Hair_ (%d).png" % n] = card(size, n, [place(
                H.neck(MINI) + H.face_skin(MINI) + H.hairstyle(MINI, n), dy=2, scale=1.25)])
        out["thumb_Eyecolor_ (%d).png" % n] = card(size, n, [place(
            [ellipse(0, -6, 34, 22, fill="#ffffff", stroke=P.SKIN_LINE, stroke_width=2)]
            + H.iris(EYE, 0, -6, P.EYE[n]), dy=-6)])
        out["thumb_Eye Shadow Box_ (%d).png" % n] = card(size, n, [
            I.at(I.palette_box([colour, P.ITEM_LIGHT[n], colour, P.ITEM_LIGHT[n], colour,
                                colour]), 6, -6, 92)])
        out["thumb_Eyelash_ (%d).png" % n] = card(size, n, [place(
            [ellipse(0, -6, 34, 22, fill="#ffffff")] + H.iris(EYE, 0, -8, P.IRIS)
            + H.lashes(EYE, P.EYE_LINE, 18, 5, 3, tip=colour), dy=-10)])
        out["thumb_Eyeliner_ (%d).png" % n] = card(size, n, [place(
            [ellipse(0, -6, 34, 22, fill="#ffffff")] + H.iris(EYE, 0, -8, P.IRIS)
            + H.eyeliner(EYE, colour, 6, 1.0), dy=-8)])
        out["thumb_Blush Box_ (%d).png" % n] = card(size, n, [I.at(I.compact(colour), 6, -6, 92)])
        out["thumb_Lips_ (%d).png" % n] = card(size, n, [place(
            H.lips(H.PORTRAIT, colour, grow=2, outline=H.darker(colour)), dx=-368, dy=-441,
            scale=0.8, about=(368, 435))])
        out["thumb_Earring_ (%d).png" % n] = card(size, n, [place(
            H.earrings(EARS, n, colour), dy=-28, scale=0.95)])
        out["thumb_Necklace_ (%d).png" % n] = card(size, n, [place(
            H.necklace(0, 40, -20, 40, n, colour, 1.0), dy=0, scale=1.0)])
    return out


def dressup_cards():
    out = {}
    size = DRESSUP_CARD
    for n in range(1, 11):
        colour = P.ITEM[n]
        if n <= 9:
            out["thumb_dressup_Bow_ (%d).png" % n] = card(size, n, [place(
                H.crown(226, 864, 64, n, colour), dx=-226, dy=-880, scale=1.3, about=(226, 880))])
            out["thumb_dressup_Dress_ (%d).png" % n] = card(size, n, [place(
                F.dress(n, numbered=False), dx=-223, dy=-404, scale=0.18, about=(223, 404))])
            out["thumb_dressup_Shoes_ (%d).png" % n] = card(size, n, [place(
                F.shoes(n), dx=-223, dy=-72, scale=1.5, about=(223, 72))])
            # Hair cards are cut to rows 10-90 at the least: picture and number stay inside.
            out["thumb_dressup_Hair_ (%d).png" % n] = card(size, n, [place(
                H.neck(MINI) + H.face_skin(MINI) + H.hairstyle(MINI, n), dx=8, dy=20,
                scale=0.95)], badge_at=(-42, 32))
        out["thumb_dressup_Earring_ (%d).png" % n] = card(size, n, [place(
            H.earrings(EARS, n, colour), dy=-28)])
        out["thumb_dressup_Necklace_ (%d).png" % n] = card(size, n, [place(
            H.necklace(0, 40, -20, 40, n, colour, 1.0), dy=-4)])
        out["thumb_dressup_Pures_ (%d).png" % n] = card(size, n, [place(
            F.purse(n), dx=-22, dy=-446, scale=1.2, about=(22, 446))])
    return out


def pictures():
    out = makeup_cards()
    out.update(dressup_cards())
    return out
