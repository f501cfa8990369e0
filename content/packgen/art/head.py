"""The princess's head, drawn from simple shapes, and everything that goes on it.

Two heads share these drawings: the close-up of the spa and makeup scenes, whose features sit at
screen positions (the makeup scene puts the pupils at (273, 595) and (468, 595) and the lipstick
at (368, 435)), and the small head of the dressed princess, whose features sit in the dress-up
character's own pixels (pupils at (198, 800) and (248, 800)). A Head holds where each feature
is; every function returns SVG elements in that head's world coordinates.
"""

from dataclasses import dataclass, field

from .. import palette as P
from ..svg import circle, ellipse, path, polygon, heart_path, star_points, group


@dataclass
class Head:
    face: tuple          # centre x, centre y, radius x, radius y of the face oval
    eyes: tuple          # the two eye centres, screen left first
    eye_size: tuple      # eye-white radius x and y
    iris: float          # iris radius
    brows: tuple         # centres of the two brows
    brow_width: float
    mouth: tuple
    mouth_width: float
    cheeks: tuple
    cheek_radius: float
    ears: tuple
    ear_size: tuple
    nose: tuple
    neck: tuple          # left x, right x, bottom y, top y
    line: float          # base line width
    extra: dict = field(default_factory=dict)

    def at(self, u, v):
        """A point of the face frame: (0, 0) the face centre, (+-1, +-1) the oval's extremes."""
        cx, cy, rx, ry = self.face
        return (cx + u * rx, cy + v * ry)

    @property
    def unit(self):
        return self.face[2] / 165.0


# The close-up of the spa and makeup scenes, in screen coordinates: the face fills the middle of
# the screen, above the tool strip.
PORTRAIT = Head(face=(372, 560, 165, 225), eyes=((273, 595), (468, 595)), eye_size=(50, 32),
                iris=24, brows=((256, 690), (473, 690)), brow_width=104, mouth=(368, 435),
                mouth_width=112, cheeks=((263, 483), (476, 483)), cheek_radius=40,
                ears=((203, 548), (541, 548)), ear_size=(24, 46), nose=(370, 506),
                neck=(318, 426, 200, 400), line=4)

# The dressed princess, in the dress-up character picture's own pixels (origin bottom-left).
FIGURE = Head(face=(223, 792, 52, 60), eyes=((198, 800), (248, 800)), eye_size=(15, 10),
              iris=7.5, brows=((197, 817), (249, 817)), brow_width=30, mouth=(222, 759),
              mouth_width=27, cheeks=((190, 771), (256, 771)), cheek_radius=10,
              ears=((170, 790), (276, 790)), ear_size=(7, 13), nose=(223, 780),
              neck=(210, 236, 690, 750), line=1.4)


def _outward(head, index):
    """-1 for the eye on the screen's left, +1 for the other: the side an eye's wing points to."""
    return -1 if index == 0 else 1


# Skin --------------------------------------------------------------------------------------

def neck(head):
    x0, x1, y0, y1 = head.neck
    return [path([("M", x0, y1), ("L", x0, y0), ("L", x1, y0), ("L", x1, y1), ("Z",)],
                 fill=P.SKIN, stroke=P.SKIN_LINE, stroke_width=head.line * 0.6),
            path([("M", x0, y1), ("Q", (x0 + x1) / 2.0, y1 - (x1 - x0) * 0.9, x1, y1)],
                 fill=P.SKIN_SHADE, opacity=0.6)]


def face_skin(head):
    """Ears, the face oval and the nose (the neck is drawn apart, under the shoulders)."""
    cx, cy, rx, ry = head.face
    w = head.line
    out = []
    for (ex, ey) in head.ears:
        erx, ery = head.ear_size
        out.append(ellipse(ex, ey, erx, ery, fill=P.SKIN, stroke=P.SKIN_LINE, stroke_width=w * 0.6))
        out.append(ellipse(ex, ey, erx * 0.5, ery * 0.55, fill=P.SKIN_SHADE))
    # The oval, a little narrower at the chin.
    out.append(path([("M", cx, cy + ry),
                     ("C", cx + rx * 0.6, cy + ry, cx + rx, cy + ry * 0.55,
                      cx + rx, cy + ry * 0.05),
                     ("C", cx + rx, cy - ry * 0.55, cx + rx * 0.5, cy - ry, cx, cy - ry),
                     ("C", cx - rx * 0.5, cy - ry, cx - rx, cy - ry * 0.55,
                      cx - rx, cy + ry * 0.05),
                     ("C", cx - rx, cy + ry * 0.55, cx - rx * 0.6, cy + ry, cx, cy + ry), ("Z",)],
                    fill=P.SKIN, stroke=P.SKIN_LINE, stroke_width=w * 0.6))
    nx, ny = head.nose
    s = head.unit
    out.append(path([("M", nx - 6 * s, ny + 22 * s), ("Q", nx + 10 * s, ny, nx, ny - 8 * s),
                     ("Q", nx - 8 * s, ny - 12 * s, nx - 14 * s, ny - 6 * s)],
                    fill="none", stroke=P.SKIN_LINE, stroke_width=w * 0.8, stroke_linecap="round"))
    return out


def hair_cap(head, colour):
    """Short hair that the towel or the chosen hairstyle covers: the bare head's own hair."""
    return [path(_cap_commands(head, 0.0), fill=colour)]


def _cap_commands(head, bangs):
    """The hair over the top of the head down to the hairline; bangs lowers the fringe."""
    l = head.at(-1.12, 0.45)
    r = head.at(1.12, 0.45)
    top = head.at(0, 1.42)
    fringe = head.at(0, 0.86 - bangs)
    return [("M",) + l,
            ("C",) + head.at(-1.2, 1.2) + head.at(-0.7, 1.45) + top,
            ("C",) + head.at(0.7, 1.45) + head.at(1.2, 1.2) + r,
            ("Q",) + head.at(0.9, 0.62) + head.at(0.55, 0.78 - bangs * 0.6),
            ("Q",) + head.at(0.25, 0.95 - bangs) + fringe,
            ("Q",) + head.at(-0.3, 0.95 - bangs) + head.at(-0.6, 0.76 - bangs * 0.6),
            ("Q",) + head.at(-0.92, 0.62) + l, ("Z",)]


# Eyes --------------------------------------------------------------------------------------

def eye_shape(head, index, grow=0.0):
    ex, ey = head.eyes[index]
    rx, ry = head.eye_size
    return ellipse(ex, ey, rx + grow, ry + grow * 0.7)


def eye_whites(head):
    rx, ry = head.eye_size
    out = []
    for (ex, ey) in head.eyes:
        out.append(ellipse(ex, ey, rx, ry, fill=P.EYE_WHITE, stroke=P.SKIN_LINE,
                           stroke_width=head.line * 0.5))
    return out


def iris(head, cx, cy, colour):
    r = head.iris
    return [circle(cx, cy, r, fill=colour, stroke=P.PUPIL, stroke_width=head.line * 0.45),
            circle(cx, cy, r * 0.62, fill=colour, stroke="#ffffff", stroke_opacity=0.25,
                   stroke_width=head.line * 0.4),
            circle(cx, cy, r * 0.42, fill=P.PUPIL),
            circle(cx - r * 0.32, cy + r * 0.34, r * 0.2, fill="#ffffff"),
            circle(cx + r * 0.3, cy - r * 0.28, r * 0.1, fill="#ffffff", opacity=0.8)]


def upper_lid(head, index, lift=0.0, wing=0.0):
    """Commands of the upper lid line, from the inner to the outer corner (and the wing)."""
    ex, ey = head.eyes[index]
    rx, ry = head.eye_size
    side = _outward(head, index)
    inner = (ex - side * rx, ey)
    outer = (ex + side * rx, ey + ry * 0.1)
    top_in = (ex - side * rx * 0.55, ey + ry * (1.0 + lift))
    top_out = (ex + side * rx * 0.55, ey + ry * (1.0 + lift))
    cmds = [("M",) + inner, ("C",) + top_in + top_out + outer]
    if wing:
        cmds.append(("L", outer[0] + side * rx * 0.28 * wing, outer[1] + ry * 0.45 * wing))
    return cmds


def eyeliner(head, colour, width, wing):
    return [path(upper_lid(head, i, 0.02, wing), fill="none", stroke=colour,
                 stroke_width=width, stroke_linecap="round", stroke_linejoin="round")
            for i in range(2)]


def lashes(head, colour, length, count, width, tip=None):
    """Lashes fanning out from the upper lid, longer towards the outer corner."""
    out = []
    rx, ry = head.eye_size
    for index, (ex, ey) in enumerate(head.eyes):
        side = _outward(head, index)
        out.append(path(upper_lid(head, index, 0.02), fill="none", stroke=P.EYE_LINE,
                        stroke_width=width * 1.1, stroke_linecap="round"))
        for k in range(count):
            t = 0.25 + 0.75 * k / max(1, count - 1)        # along the lid, inner to outer
            x = ex + side * rx * (t * 2 - 1) * 0.92
            y = ey + ry * (1 - (t * 2 - 1) ** 2) ** 0.5 * 0.98
            reach = length * (0.6 + 0.6 * t)
            tip_x = x + side * reach * (0.25 + 0.6 * t)
            tip_y = y + reach * (0.95 - 0.4 * t)
            out.append(path([("M", x, y), ("Q", x + side * reach * 0.1, y + reach * 0.7, tip_x,
                                            tip_y)],
                            fill="none", stroke=colour, stroke_width=width,
                            stroke_linecap="round"))
            if tip:
                out.append(circle(tip_x, tip_y, width * 0.9, fill=tip))
    return out


def closed_eyes(head):
    """Lids over both eyes with the lash line curving down: the princess blinking."""
    rx, ry = head.eye_size
    out = []
    for index, (ex, ey) in enumerate(head.eyes):
        side = _outward(head, index)
        out.append(ellipse(ex, ey, rx + head.line * 1.2, ry + head.line * 1.0, fill=P.SKIN))
        out.append(path([("M", ex - side * rx, ey + ry * 0.1),
                         ("Q", ex, ey - ry * 0.75, ex + side * rx, ey + ry * 0.1)],
                        fill="none", stroke=P.EYE_LINE, stroke_width=head.line * 1.1,
                        stroke_linecap="round"))
        for k in range(4):
            t = 0.3 + 0.2 * k
            x = ex + side * rx * (t * 2 - 1)
            y = ey - ry * 0.75 * (1 - (t * 2 - 1) ** 2) + ry * 0.1
            out.append(path([("M", x, y), ("L", x + side * ry * 0.2, y - ry * 0.35)],
                            fill="none", stroke=P.EYE_LINE, stroke_width=head.line * 0.7,
                            stroke_linecap="round"))
    return out


def brows(head, colour=P.BROW):
    out = []
    w = head.brow_width
    for index, (bx, by) in enumerate(head.brows):
        side = _outward(head, index)
        inner = (bx - side * w * 0.5, by - w * 0.04)
        outer = (bx + side * w * 0.5, by - w * 0.08)
        out.append(path([("M",) + inner, ("Q", bx, by + w * 0.16) + outer,
                         ("Q", bx, by + w * 0.03) + inner, ("Z",)],
                        fill=colour, stroke=colour, stroke_width=head.line * 1.3,
                        stroke_linejoin="round"))
    return out


def eye_shadow(head, colour):
    rx, ry = head.eye_size
    out = []
    for (ex, ey) in head.eyes:
        out.append(path([("M", ex - rx * 1.1, ey + ry * 0.05),
                         ("Q", ex, ey + ry * 2.9, ex + rx * 1.1, ey + ry * 0.05),
                         ("Q", ex, ey + ry * 1.95, ex - rx * 1.1, ey + ry * 0.05), ("Z",)],
                        fill=colour, opacity=0.82))
    return out


# Mouth and cheeks --------------------------------------------------------------------------

def lips(head, colour, grow=0.0, shine=True, outline=None):
    mx, my = head.mouth
    w = head.mouth_width / 2.0 + grow
    h = w * 0.42 + grow * 0.3
    out = [path([("M", mx - w, my),
                 ("C", mx - w * 0.6, my + h * 0.95, mx - w * 0.2, my + h * 1.05, mx, my + h * 0.55),
                 ("C", mx + w * 0.2, my + h * 1.05, mx + w * 0.6, my + h * 0.95, mx + w, my),
                 ("C", mx + w * 0.55, my - h * 1.25, mx - w * 0.55, my - h * 1.25, mx - w, my),
                 ("Z",)], fill=colour, stroke=outline or "none",
                stroke_width=head.line * 0.5)]
    if outline is not None or shine:
        out.append(path([("M", mx - w * 0.92, my), ("Q", mx, my - h * 0.2, mx + w * 0.92, my)],
                        fill="none", stroke="#7a2a3a", stroke_opacity=0.45,
                        stroke_width=head.line * 0.5, stroke_linecap="round"))
    if shine:
        out.append(ellipse(mx - w * 0.35, my - h * 0.45, w * 0.16, h * 0.14, fill="#ffffff",
                           opacity=0.6))
    return out


def blush(drawing, head, colour):
    fill = drawing.radial([(0, colour, 0.75), (0.6, colour, 0.45), (1, colour, 0)])
    r = head.cheek_radius
    return [ellipse(x, y, r * 1.1, r * 0.78, fill=fill) for (x, y) in head.cheeks]


# Jewellery ---------------------------------------------------------------------------------

def earrings(head, n, colour):
    """Earring style n hanging from both lobes."""
    out = []
    erx, ery = head.ear_size
    s = head.ear_size[1] / 46.0
    for (ex, ey) in head.ears:
        lx, ly = ex, ey - ery * 0.82
        kind = (n - 1) % 5
        out.append(circle(lx, ly, 6 * s, fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=1.5 * s))
        if kind == 0:      # drop
            out.append(path([("M", lx, ly - 6 * s), ("C", lx + 20 * s, ly - 36 * s, lx + 14 * s,
                                                      ly - 58 * s, lx, ly - 60 * s),
                             ("C", lx - 14 * s, ly - 58 * s, lx - 20 * s, ly - 36 * s, lx,
                              ly - 6 * s), ("Z",)], fill=colour, stroke="#ffffff",
                            stroke_width=2 * s))
        elif kind == 1:    # hoop
            out.append(circle(lx, ly - 26 * s, 22 * s, fill="none", stroke=colour,
                              stroke_width=6 * s))
        elif kind == 2:    # star
            out.append(polygon(star_points(lx, ly - 30 * s, 22 * s, 9 * s), fill=colour,
                               stroke="#ffffff", stroke_width=2 * s))
        elif kind == 3:    # heart
            out.append(path(heart_path(lx, ly - 28 * s, 38 * s), fill=colour, stroke="#ffffff",
                            stroke_width=2 * s))
        else:              # pearls
            for k in range(3):
                out.append(circle(lx, ly - (14 + 15 * k) * s, (7 + k * 2) * s, fill=colour,
                                  stroke="#ffffff", stroke_width=1.5 * s))
    return out


def necklace(centre_x, top_y, bottom_y, half_width, n, colour, scale):
    """A chain hanging from the neck with pendant n at the bottom."""
    s = scale
    chain = path([("M", centre_x - half_width, top_y),
                  ("Q", centre_x - half_width * 0.7, bottom_y - 6 * s, centre_x, bottom_y),
                  ("Q", centre_x + half_width * 0.7, bottom_y - 6 * s, centre_x + half_width,
                   top_y)], fill="none", stroke=P.GOLD, stroke_width=4 * s,
                 stroke_dasharray="%g %g" % (7 * s, 3 * s))
    px, py = centre_x, bottom_y - 14 * s
    kind = (n - 1) % 5
    if kind == 0:
        pendant = [path(heart_path(px, py, 34 * s), fill=colour, stroke="#ffffff",
                        stroke_width=2 * s)]
    elif kind == 1:
        pendant = [polygon(star_points(px, py, 20 * s, 8 * s), fill=colour, stroke="#ffffff",
                           stroke_width=2 * s)]
    elif kind == 2:
        pendant = [polygon([(px, py + 16 * s), (px + 13 * s, py), (px, py - 18 * s),
                            (px - 13 * s, py)], fill=colour, stroke="#ffffff", stroke_width=2 * s)]
    elif kind == 3:
        pendant = [circle(px + dx * s, py + dy * s, 8 * s, fill=colour, stroke="#ffffff",
                          stroke_width=1.5 * s)
                   for dx, dy in ((0, 9), (9, 0), (0, -9), (-9, 0))] + [
                       circle(px, py, 6 * s, fill=P.GOLD)]
    else:
        pendant = [circle(centre_x + (k - 3) * 14 * s, bottom_y + abs(k - 3) * 4 * s, 6 * s,
                          fill=colour, stroke="#ffffff", stroke_width=1.2 * s) for k in range(7)]
    return [chain] + pendant


# Hair --------------------------------------------------------------------------------------

def hairstyle(head, n, colour=None):
    """Hairstyle n (10 is the princess's own) in the head's world coordinates."""
    colour = colour or P.HAIR[n]
    shade = darker(colour)
    style = HAIRSTYLES[n]
    out = []
    # Locks hang beside the face, behind nothing: they are drawn first.
    for side in (-1, 1):
        out.extend(_lock(head, side, style, colour, shade))
    for extra in style.get("extras", ()):
        out.extend(extra(head, colour, shade))
    out.append(path(_cap_commands(head, style.get("bangs", 0.0)), fill=colour, stroke=shade,
                    stroke_width=head.line * 0.8))
    # A parting line and a shine make the hair read as hair.
    out.append(path([("M",) + head.at(-0.5, 1.3), ("Q",) + head.at(0, 1.45) + head.at(0.5, 1.3)],
                    fill="none", stroke="#ffffff", stroke_opacity=0.35,
                    stroke_width=head.line * 2.2, stroke_linecap="round"))
    return out


def darker(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.72), int(g * 0.72), int(b * 0.72))


def _lock(head, side, style, colour, shade):
    length = style.get("length", 0.0)
    if length <= 0.0:
        return []
    width = style.get("width", 0.42)
    wave = style.get("wave", 0.0)
    top_out = head.at(side * 1.12, 0.45)
    top_in = head.at(side * 0.99, 0.25)
    bottom = -length
    inner_x = side * 0.99
    outer_x = side * (1.0 + width)
    cmds = [("M",) + top_in]
    steps = 6
    for k in range(1, steps + 1):
        v = 0.25 + (bottom - 0.25) * k / steps
        u = inner_x + side * (0.06 * k / steps) + (wave * side * (0.08 if k % 2 else -0.04))
        cmds.append(("L",) + head.at(u, v))
    cmds.append(("Q",) + head.at(side * (1.0 + width * 0.55), bottom - 0.22) +
                head.at(outer_x, bottom + 0.05))
    for k in range(steps, 0, -1):
        v = 0.25 + (bottom - 0.25) * k / steps
        u = outer_x + (wave * side * (0.1 if k % 2 else -0.06))
        cmds.append(("L",) + head.at(u, v))
    cmds += [("Q",) + head.at(side * (1.0 + width * 0.9), 0.9) + top_out, ("Z",)]
    out = [path(cmds, fill=colour, stroke=shade, stroke_width=head.line * 0.8,
                stroke_linejoin="round")]
    if style.get("curls"):
        for k in range(int(length * 3) + 1):
            v = 0.1 - k * 0.34
            out.append(circle(*head.at(outer_x - side * 0.05, v), r=head.face[2] * 0.13,
                              fill=colour, stroke=shade, stroke_width=head.line * 0.6))
    return out


def _bun(head, colour, shade):
    x, y = head.at(0, 1.55)
    r = head.face[2] * 0.42
    return [circle(x, y, r, fill=colour, stroke=shade, stroke_width=head.line * 0.8),
            path([("M", x - r * 0.7, y - r * 0.1), ("Q", x, y + r * 0.5, x + r * 0.7, y - r * 0.1)],
                 fill="none", stroke=shade, stroke_width=head.line)]


def _pigtails(head, colour, shade):
    out = []
    for side in (-1, 1):
        x, y = head.at(side * 1.38, 0.6)
        rx, ry = head.face[2] * 0.3, head.face[3] * 0.6
        out.append(ellipse(x, y - ry * 0.55, rx, ry, fill=colour, stroke=shade,
                           stroke_width=head.line * 0.8))
        out.append(circle(*head.at(side * 1.18, 0.95), r=head.face[2] * 0.14, fill=P.PINK,
                          stroke="#ffffff", stroke_width=head.line * 0.6))
    return out


def _ponytail(head, colour, shade):
    x0, y0 = head.at(0.9, 1.2)
    x1, y1 = head.at(1.75, -0.6)
    w = head.face[2] * 0.28
    return [path([("M", x0 - w, y0),
                  ("C", x0 + w * 5, y0 + w * 2, x1 + w * 1.5, y1 + w * 3, x1, y1),
                  ("C", x1 - w * 0.5, y1 + w * 3, x0 + w * 2, y0, x0 + w, y0 - w * 1.5), ("Z",)],
                 fill=colour, stroke=shade, stroke_width=head.line * 0.8),
            circle(x0 + w * 0.3, y0 - w * 0.5, w * 0.6, fill=P.GOLD)]


def _braid(head, colour, shade):
    out = []
    for k in range(6):
        x, y = head.at(1.3 - k * 0.02, 0.2 - k * 0.38)
        out.append(ellipse(x, y, head.face[2] * 0.22, head.face[3] * 0.2, fill=colour,
                           stroke=shade, stroke_width=head.line * 0.8))
    x, y = head.at(1.27, 0.2 - 6 * 0.38 + 0.12)
    out.append(circle(x, y, head.face[2] * 0.1, fill=P.ITEM[7]))
    return out


def _spikes(head, colour, shade):
    out = []
    for k in range(5):
        u = -0.7 + k * 0.35
        base = head.at(u, 0.8)
        out.append(polygon([head.at(u - 0.17, 0.86), head.at(u + 0.17, 0.86),
                            (base[0], base[1] - head.face[3] * 0.14)], fill=colour))
    return out


HAIRSTYLES = {
    1: {"length": 2.9, "width": 0.42, "bangs": 0.12},
    2: {"length": 1.9, "width": 0.5, "bangs": 0.05, "curls": True},
    3: {"length": 0.0, "bangs": 0.1, "extras": (_pigtails,)},
    4: {"length": 0.55, "width": 0.35, "bangs": 0.2},
    5: {"length": 0.0, "bangs": 0.02, "extras": (_bun,)},
    6: {"length": 2.6, "width": 0.5, "bangs": 0.08, "wave": 1.0},
    7: {"length": 0.3, "width": 0.3, "bangs": 0.1, "extras": (_braid,)},
    8: {"length": 0.0, "bangs": 0.15, "extras": (_ponytail,)},
    9: {"length": 0.0, "bangs": 0.0, "extras": (_spikes,)},
    10: {"length": 2.5, "width": 0.45, "bangs": 0.06},
}


def crown(cx, base_y, width, n, colour):
    """Tiara n: a crown in colour n with gold trim and a gem."""
    w = width / 2.0
    h = width * 0.55
    kind = (n - 1) % 3
    if kind == 0:
        top = [(cx - w, base_y), (cx - w * 1.05, base_y + h * 0.8),
               (cx - w * 0.5, base_y + h * 0.45), (cx, base_y + h),
               (cx + w * 0.5, base_y + h * 0.45), (cx + w * 1.05, base_y + h * 0.8),
               (cx + w, base_y)]
    elif kind == 1:
        top = [(cx - w, base_y)] + [(cx - w + k * w / 3.0, base_y + (h if k % 2 else h * 0.45))
                                    for k in range(1, 6)] + [(cx + w, base_y)]
    else:
        top = [(cx - w, base_y), (cx - w * 0.8, base_y + h * 0.5), (cx, base_y + h * 1.1),
               (cx + w * 0.8, base_y + h * 0.5), (cx + w, base_y)]
    out = [polygon(top, fill=colour, stroke=P.GOLD, stroke_width=width * 0.05,
                   stroke_linejoin="round"),
           path([("M", cx - w, base_y), ("L", cx + w, base_y)], stroke=P.GOLD,
                stroke_width=width * 0.1, stroke_linecap="round")]
    out.append(circle(cx, base_y + h * 0.42, width * 0.1, fill="#ffffff", stroke=P.GOLD,
                      stroke_width=width * 0.03))
    for k in (-1, 1):
        out.append(circle(cx + k * w * 0.55, base_y + h * 0.25, width * 0.055, fill=P.GOLD))
    return out


def all_features(head, drawing, iris_colour=P.IRIS):
    """The whole open-eyed face, for pictures that show the princess in one piece."""
    out = neck(head) + face_skin(head)
    out += eye_whites(head)
    clip = drawing.clip([eye_shape(head, 0), eye_shape(head, 1)])
    irises = []
    for (ex, ey) in head.eyes:
        irises += iris(head, ex, ey - head.eye_size[1] * 0.1, iris_colour)
    out.append(group(irises, clip_path=clip))
    out += eyeliner(head, P.EYE_LINE, head.line * 0.9, 0.0)
    out += brows(head)
    out += lips(head, P.LIP)
    out += blush(drawing, head, P.CHEEK)
    return out
