"""The dressed princess of the dress-up scene, and the title scene's princess drawn from her.

The dress-up scene shows "Character_00.png" and places every body, makeup and outfit sprite on
it in the character picture's own pixels (origin bottom-left): pupils at (198, 800) and
(248, 800), the dress at (215, 391), the shoes at (229, 73), the purse at (19, 434) and so on.
Each of those pictures is drawn here in those same pixel coordinates and cut out around its
position, so they all meet on the character.

The title princess "girl.png" is the same figure, larger: her blinking overlay "eye.png" sits at
(255, 802) and the lashes "Eye-Lash.png" at (255, 799) in her own pixels.
"""

from .. import palette as P
from ..svg import Drawing, circle, ellipse, path, polygon, polyline, text, place, group
from ..svg import heart_path, star_points
from . import head as H

HEAD = H.FIGURE
CHARACTER_SIZE = (440, 920)

LEFT_HAND = (24, 488)
RIGHT_HAND = (306, 476)
FEET = ((204, 70), (242, 70))

# The title princess: the figure scaled up about her eyes and moved onto "girl.png"'s eyes.
GIRL_SIZE = (510, 1000)
GIRL_SCALE = 1.25
GIRL_EYES = (255, 801)


def _badge(x, y, n, colour, r):
    return [circle(x, y, r, fill="#ffffff", stroke=colour, stroke_width=r * 0.18),
            text(x, y, str(n), r * 1.2, fill=colour)]


def body():
    """Arms, legs and the white slip under every dress."""
    out = []
    for top, bottom in (((206, 420), FEET[0]), ((240, 420), FEET[1])):
        out.append(polyline([top, (bottom[0], bottom[1] + 6)], stroke=P.SKIN, stroke_width=19,
                            stroke_linecap="round"))
        out.append(ellipse(bottom[0], bottom[1], 13, 7, fill=P.SKIN, stroke=P.SKIN_LINE,
                           stroke_width=1))
    for shoulder, elbow, hand in (((172, 696), (112, 596), LEFT_HAND),
                                  ((274, 696), (322, 590), RIGHT_HAND)):
        out.append(polyline([shoulder, elbow, hand], stroke=P.SKIN_LINE, stroke_width=19,
                            stroke_linecap="round", stroke_linejoin="round"))
        out.append(polyline([shoulder, elbow, hand], stroke=P.SKIN, stroke_width=16.5,
                            stroke_linecap="round", stroke_linejoin="round"))
        out.append(circle(hand[0], hand[1], 10, fill=P.SKIN, stroke=P.SKIN_LINE, stroke_width=1))
    out.append(path([("M", 168, 708), ("L", 278, 708), ("L", 252, 560), ("L", 266, 420),
                     ("L", 272, 380), ("L", 174, 380), ("L", 180, 420), ("L", 194, 560), ("Z",)],
                    fill="#f7f0ff", stroke="#c9b6e8", stroke_width=1.5))
    return out


def character():
    """The head and neck the dress-up scene hangs everything on."""
    return H.neck(HEAD) + H.face_skin(HEAD) + H.hair_cap(HEAD, P.HAIR[10])


def dress(n, colour=None, numbered=True):
    colour = colour or P.ITEM[n]
    light = P.ITEM_LIGHT.get(n, "#ffffff")
    shade = H.darker(colour)
    kind = (n - 1) % 5
    out = []
    # Skirt: flared from the waist to a wavy hem.
    hem = [("M", 194, 566), ("L", 252, 566), ("C", 300, 420, 350, 230, 372, 104)]
    for k in range(6, -1, -1):
        x = 74 + k * 49.7
        hem.append(("Q", x + 24.8, 86 if k % 2 else 96, x, 104))
    hem += [("C", 96, 230, 146, 420, 194, 566), ("Z",)]
    out.append(path(hem, fill=colour, stroke=shade, stroke_width=2.5, stroke_linejoin="round"))
    if kind == 1:  # tiers of frills
        for y, half in ((420, 90), (280, 120)):
            out.append(path([("M", 223 - half, y), ("Q", 223, y - 26, 223 + half, y)],
                            fill="none", stroke=light, stroke_width=7, stroke_linecap="round"))
    # Bodice and puffed sleeves.
    out.append(path([("M", 170, 710), ("L", 276, 710), ("L", 254, 560), ("L", 192, 560), ("Z",)],
                    fill=colour, stroke=shade, stroke_width=2.5, stroke_linejoin="round"))
    out.append(path([("M", 198, 710), ("Q", 223, 684, 248, 710)], fill=P.SKIN))
    for x in (170, 276):
        out.append(ellipse(x, 692, 21, 17, fill=light, stroke=shade, stroke_width=2))
    # Pattern on the skirt, one of five, so items differ in shape as well as colour.
    spots = [(150, 170), (223, 150), (296, 170), (172, 300), (274, 300), (200, 430), (246, 430),
             (120, 240), (326, 240)]
    for (x, y) in spots:
        if kind == 0:
            out.append(circle(x, y, 8, fill=light))
        elif kind == 2:
            out.append(polygon(star_points(x, y, 12, 5), fill=light))
        elif kind == 3:
            out.append(path(heart_path(x, y, 18), fill=light))
        elif kind == 4:
            out.extend(circle(x + dx, y + dy, 4.5, fill=light)
                       for dx, dy in ((0, 6), (6, 0), (0, -6), (-6, 0)))
            out.append(circle(x, y, 3.5, fill=P.GOLD))
    # Sash with a bow at the waist.
    out.append(path([("M", 190, 556), ("L", 256, 556), ("L", 256, 574), ("L", 190, 574), ("Z",)],
                    fill=light, stroke=shade, stroke_width=1.5))
    out.append(path([("M", 223, 565), ("L", 203, 578), ("L", 203, 552), ("Z",)], fill=light,
                    stroke=shade, stroke_width=1.5))
    out.append(path([("M", 223, 565), ("L", 243, 578), ("L", 243, 552), ("Z",)], fill=light,
                    stroke=shade, stroke_width=1.5))
    out.append(circle(223, 565, 5, fill=shade))
    if numbered:
        out += _badge(223, 230, n, colour, 17)
    return out


def shoes(n, colour=None):
    colour = colour or P.ITEM[n]
    shade = H.darker(colour)
    out = []
    for (fx, fy) in FEET:
        out.append(path([("M", fx - 17, fy - 2), ("Q", fx - 17, fy + 11, fx, fy + 10),
                         ("Q", fx + 17, fy + 9, fx + 17, fy - 4), ("L", fx - 17, fy - 6), ("Z",)],
                        fill=colour, stroke=shade, stroke_width=1.5))
        out.append(path([("M", fx + 10, fy - 5), ("L", fx + 14, fy - 16), ("L", fx + 18, fy - 16),
                         ("L", fx + 17, fy - 4), ("Z",)], fill=shade))
        kind = (n - 1) % 3
        if kind == 0:
            out.append(circle(fx - 4, fy + 7, 4.5, fill="#ffffff", stroke=shade, stroke_width=1))
        elif kind == 1:
            out.append(path([("M", fx - 12, fy + 6), ("L", fx + 12, fy + 6)], stroke="#ffffff",
                            stroke_width=2.5, stroke_linecap="round"))
        else:
            out.append(polygon(star_points(fx - 3, fy + 5, 6, 2.5), fill=P.GOLD))
    return out


def purse(n, colour=None):
    colour = colour or P.ITEM[n]
    shade = H.darker(colour)
    hx, hy = LEFT_HAND
    cx, cy = 20, 420
    kind = (n - 1) % 4
    out = [path([("M", cx - 18, cy + 20), ("Q", cx - 16, hy + 16, hx, hy + 4),
                 ("Q", cx + 16, hy + 16, cx + 18, cy + 20)], fill="none", stroke=shade,
                stroke_width=4, stroke_linecap="round")]
    if kind == 0:
        out.append(path([("M", cx - 32, cy + 22), ("L", cx + 32, cy + 22), ("L", cx + 26, cy - 24),
                         ("Q", cx, cy - 30, cx - 26, cy - 24), ("Z",)], fill=colour, stroke=shade,
                        stroke_width=2))
    elif kind == 1:
        out.append(path(heart_path(cx, cy - 2, 70), fill=colour, stroke=shade, stroke_width=2))
    elif kind == 2:
        out.append(circle(cx, cy - 2, 29, fill=colour, stroke=shade, stroke_width=2))
    else:
        out.append(path([("M", cx - 34, cy + 20), ("L", cx + 34, cy + 20), ("L", cx + 34, cy - 16),
                         ("L", cx - 34, cy - 16), ("Z",)], fill=colour, stroke=shade,
                        stroke_width=2))
        out.append(path([("M", cx - 34, cy + 20), ("L", cx, cy), ("L", cx + 34, cy + 20)],
                        fill="none", stroke=shade, stroke_width=2))
    out.append(circle(cx, cy + 14, 4, fill=P.GOLD))
    out += _badge(cx, cy - 8, n, colour, 11)
    return out


def girl_place(elements):
    """Figure elements moved onto the title princess."""
    between = ((HEAD.eyes[0][0] + HEAD.eyes[1][0]) / 2.0, HEAD.eyes[0][1])
    return place(elements, dx=GIRL_EYES[0] - between[0], dy=GIRL_EYES[1] - between[1],
                 scale=GIRL_SCALE, about=between)


def girl(drawing):
    """The title princess in her pink gown and crown, eyes open, lashes drawn apart."""
    art = H.neck(HEAD) + body() + dress(8, P.PINK, numbered=False)
    art += H.face_skin(HEAD) + H.eye_whites(HEAD)
    # Clip shapes cannot be groups, so the clip goes on a group inside the placed one.
    clip = drawing.clip([H.eye_shape(HEAD, 0), H.eye_shape(HEAD, 1)])
    irises = []
    for (ex, ey) in HEAD.eyes:
        irises += H.iris(HEAD, ex, ey - 1, P.IRIS)
    art += H.brows(HEAD) + H.lips(HEAD, P.LIP) + H.blush(drawing, HEAD, P.CHEEK)
    art += H.hairstyle(HEAD, 10) + H.crown(226, 866, 62, 1, P.PINK)
    art += H.necklace(223, 724, 698, 14, 1, P.ITEM[8], 0.35)
    return [girl_place(art + [group(irises, clip_path=clip)])]


def pictures():
    out = {}
    w, h = CHARACTER_SIZE
    out["Character_00.png"] = Drawing(w, h).add(character())
    out["MakeUp_Character_Body.png"] = Drawing(354, 770, centre=(177, 445)).add(body())

    def at(centre, size):
        return Drawing(size[0], size[1], centre=centre)

    out["DressUp_Eye-wight-Posan.png"] = at((221, 783), (110, 70)).add(H.eye_whites(HEAD))
    out["DressUp_Eyeliner_D-Fplt.png"] = at((222, 782), (110, 60)).add(
        H.eyeliner(HEAD, P.EYE_LINE, 1.3, 0.0))
    out["DressUp_Eyelash_D-Folt.png"] = at((221, 783), (110, 70)).add(
        H.lashes(HEAD, P.EYE_LINE, 4.5, 4, 1.1))
    out["DressUp_Eyebrows_D-folt_00.png"] = at((221, 781), (110, 90)).add(H.brows(HEAD))
    out["DressUp_Lips-wight.png"] = at((223, 778), (60, 60)).add(
        H.lips(HEAD, P.LIP_PALE, grow=1.5, shine=False))
    out["DressUp_Lips_D-Folt.png"] = at((222, 782), (60, 70)).add(H.lips(HEAD, P.LIP))
    size = int(HEAD.iris * 2 + 6)
    ex, ey = HEAD.eyes[0]
    for n in range(1, 11):
        colour = P.ITEM[n]
        out["Dressup_Eyecolor_ (%d).png" % n] = at((ex, ey), (size, size)).add(
            H.iris(HEAD, ex, ey, P.EYE[n]))
        out["dDressup_Eyeliner_ (%d).png" % n] = at((222, 801), (110, 40)).add(
            H.eyeliner(HEAD, colour, 2.4, 1.0))
        out["dressupEye_shadow_ (%d).png" % n] = at((221, 804), (110, 40)).add(
            H.eye_shadow(HEAD, colour))
        out["DressUp_Eyelash_ (%d).png" % n] = at((225, 805), (110, 40)).add(
            H.lashes(HEAD, P.EYE_LINE, 7.5, 5, 1.2, tip=colour))
        d = at((223, 768), (110, 30))
        out["dressupBlush_ (%d).png" % n] = d.add(H.blush(d, HEAD, colour))
        out["dressupLips_ (%d).png" % n] = at((222, 759), (44, 26)).add(
            H.lips(HEAD, colour, grow=0.8, outline=H.darker(colour)))
        out["DressUp_Hair_ (%d).png" % n] = at((219, 775), (270, 380)).add(H.hairstyle(HEAD, n))
        out["DressUp_Earring_ (%d).png" % n] = at((221, 766), (140, 50)).add(
            H.earrings(HEAD, n, colour))
        out["DressUp_Necklace_ (%d).png" % n] = at((218, 692), (100, 70)).add(
            H.necklace(223, 724, 698, 14, n, colour, 0.35))
        out["Dress_ (%d).png" % n] = at((215, 391), (330, 650)).add(dress(n))
        out["Shoes_ (%d).png" % n] = at((229, 73), (170, 64)).add(shoes(n))
        out["Pures_ (%d).png" % n] = at((19, 434), (130, 120)).add(purse(n))
        if n <= 9:
            out["DressUp_Bow_ (%d).png" % n] = at((231, 863), (130, 84)).add(
                H.crown(226, 864, 64, n, colour))

    d = Drawing(*GIRL_SIZE)
    out["girl.png"] = d.add(girl(d))
    out["Eye-Lash.png"] = Drawing(170, 56, centre=(255, 799)).add(
        girl_place(H.lashes(HEAD, P.EYE_LINE, 4.5, 4, 1.1)))
    out["eye.png"] = Drawing(170, 56, centre=(255, 802)).add(girl_place(H.closed_eyes(HEAD)))
    return out
