"""Small icons drawn in a 100 x 100 box centred on (0, 0), y up; place() sizes them."""

import math

from .. import palette as P
from ..svg import (circle, ellipse, path, polygon, polyline, rect, centred_rect, line, text,
                   heart_path, star_points, place)


def at(elements, x, y, size):
    """An icon's elements drawn size units across, centred on (x, y)."""
    return place(elements, dx=x, dy=y, scale=size / 100.0)


def house(colour=P.WHITE):
    return [polygon([(-42, 2), (0, 40), (42, 2)], fill=colour),
            rect(-30, -36, 60, 42, fill=colour), rect(-9, -36, 18, 26, fill=P.PINK_DARK),
            rect(18, 20, 10, 18, fill=colour)]


def arrow(direction, colour=P.WHITE):
    """A thick arrow pointing right, left, up or down."""
    shape = [(-36, 12), (2, 12), (2, 34), (40, 0), (2, -34), (2, -12), (-36, -12)]
    turn = {"right": 0, "up": 90, "left": 180, "down": 270}[direction]
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    return [polygon([(x * c - y * s, x * s + y * c) for x, y in shape], fill=colour,
                    stroke_linejoin="round")]


def triangle(colour=P.WHITE):
    return [polygon([(-22, 32), (36, 0), (-22, -32)], fill=colour, stroke=colour, stroke_width=8,
                    stroke_linejoin="round")]


def gear(colour=P.WHITE):
    out = []
    for k in range(8):
        a = math.radians(k * 45)
        out.append(polygon([(math.cos(a - 0.22) * 30, math.sin(a - 0.22) * 30),
                            (math.cos(a - 0.16) * 44, math.sin(a - 0.16) * 44),
                            (math.cos(a + 0.16) * 44, math.sin(a + 0.16) * 44),
                            (math.cos(a + 0.22) * 30, math.sin(a + 0.22) * 30)], fill=colour))
    out += [circle(0, 0, 33, fill=colour), circle(0, 0, 13, fill=P.PINK_DARK)]
    return out


def speaker(on, colour=P.WHITE):
    out = [polygon([(-38, -14), (-20, -14), (2, -34), (2, 34), (-20, 14), (-38, 14)],
                   fill=colour)]
    if on:
        for r in (16, 30):
            out.append(path([("M", 10, r * 0.8), ("Q", 10 + r * 0.9, 0, 10, -r * 0.8)],
                            fill="none", stroke=colour, stroke_width=7, stroke_linecap="round"))
    else:
        out += [line(12, 16, 40, -16, stroke="#ff4a4a", stroke_width=9, stroke_linecap="round"),
                line(12, -16, 40, 16, stroke="#ff4a4a", stroke_width=9, stroke_linecap="round")]
    return out


def share(colour=P.WHITE):
    dots = [(-26, 0), (24, 26), (24, -26)]
    out = [polyline([dots[1], dots[0], dots[2]], stroke=colour, stroke_width=8)]
    out += [circle(x, y, 13, fill=colour) for x, y in dots]
    return out


def globe(colour=P.WHITE):
    return [circle(0, 0, 38, fill="none", stroke=colour, stroke_width=7),
            ellipse(0, 0, 16, 38, fill="none", stroke=colour, stroke_width=6),
            line(-38, 0, 38, 0, stroke=colour, stroke_width=6),
            path([("M", -32, 20), ("Q", 0, 28, 32, 20)], fill="none", stroke=colour,
                 stroke_width=5),
            path([("M", -32, -20), ("Q", 0, -28, 32, -20)], fill="none", stroke=colour,
                 stroke_width=5)]


def cross(colour=P.WHITE):
    return [line(-26, -26, 26, 26, stroke=colour, stroke_width=14, stroke_linecap="round"),
            line(-26, 26, 26, -26, stroke=colour, stroke_width=14, stroke_linecap="round")]


def comb(colour="#b07ad8"):
    out = [rect(-44, 6, 88, 22, r=8, fill=colour)]
    out += [rect(-40 + k * 9.5, -28, 5, 36, r=2, fill=colour) for k in range(9)]
    return out


def lens_case(colour="#4fb3e8"):
    return [centred_rect(0, 0, 92, 40, r=8, fill="#ffffff", stroke=colour, stroke_width=5),
            circle(-24, 0, 16, fill=colour), circle(24, 0, 16, fill=P.EYE[3]),
            circle(-29, 5, 4, fill="#ffffff"), circle(19, 5, 4, fill="#ffffff")]


def palette_box(colours, frame="#333a4a"):
    out = [centred_rect(0, 0, 92, 70, r=10, fill=frame)]
    for k, colour in enumerate(colours[:6]):
        x = -28 + (k % 3) * 28
        y = 14 if k < 3 else -14
        out.append(ellipse(x, y, 12, 10, fill=colour, stroke="#ffffff", stroke_width=2))
    return out


def compact(colour):
    return [circle(0, 0, 42, fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=4),
            circle(0, 0, 32, fill=colour), ellipse(-10, 10, 10, 6, fill="#ffffff", opacity=0.6)]


def mascara(colour=P.INK):
    return [rect(-7, -46, 14, 58, r=5, fill=colour), rect(-9, 8, 18, 10, fill=P.GOLD),
            rect(-2, 18, 4, 18, fill="#777777"), centred_rect(0, 42, 12, 18, r=5, fill="#222222")]


def pen(colour):
    return [polygon([(-6, -46), (6, -46), (6, 26), (0, 44), (-6, 26)], fill=colour,
                    stroke="#222222", stroke_width=2),
            rect(-6, -46, 12, 16, fill=P.GOLD)]


def brush(colour):
    return [rect(-6, -48, 12, 60, r=5, fill="#a0683a"), rect(-8, 8, 16, 10, fill=P.GOLD),
            path([("M", -10, 18), ("Q", -16, 44, 0, 50), ("Q", 16, 44, 10, 18), ("Z",)],
                 fill=colour)]


def lipstick(colour):
    return [rect(-16, -46, 32, 40, r=4, fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=3),
            rect(-12, -6, 24, 16, fill="#d8d8e8"),
            polygon([(-11, 10), (11, 10), (11, 34), (-11, 46)], fill=colour)]


def earring(colour, kind=0):
    out = [circle(0, 30, 8, fill=P.GOLD)]
    if kind % 2 == 0:
        out.append(path([("M", 0, 24), ("C", 26, -4, 18, -36, 0, -38), ("C", -18, -36, -26, -4, 0,
                                                                          24), ("Z",)],
                        fill=colour, stroke="#ffffff", stroke_width=3))
    else:
        out.append(circle(0, -6, 28, fill="none", stroke=colour, stroke_width=9))
    return out


def necklace(colour):
    return [path([("M", -38, 36), ("Q", -30, -22, 0, -26), ("Q", 30, -22, 38, 36)], fill="none",
                 stroke=P.GOLD, stroke_width=6, stroke_dasharray="9 4"),
            path(heart_path(0, -30, 30), fill=colour, stroke="#ffffff", stroke_width=3)]


def crown(colour=P.GOLD):
    return [polygon([(-40, -26), (-44, 24), (-20, 2), (0, 36), (20, 2), (44, 24), (40, -26)],
                    fill=colour, stroke=P.GOLD_DARK, stroke_width=4, stroke_linejoin="round"),
            circle(0, -8, 8, fill=P.ITEM[1]), circle(-24, -12, 5, fill=P.ITEM[6]),
            circle(24, -12, 5, fill=P.ITEM[4])]


def gown(colour):
    return [path([("M", -14, 40), ("L", 14, 40), ("L", 10, 8), ("L", 40, -42), ("L", -40, -42),
                  ("L", -10, 8), ("Z",)], fill=colour, stroke="#ffffff", stroke_width=3,
                 stroke_linejoin="round"),
            rect(-12, 2, 24, 8, fill="#ffffff")]


def hair_head(colour):
    return [path([("M", -34, 30), ("C", -30, 50, 30, 50, 34, 30), ("L", 40, -40), ("L", 22, -40),
                  ("L", 22, 10), ("L", -22, 10), ("L", -22, -40), ("L", -40, -40), ("Z",)],
                 fill=colour),
            ellipse(0, 0, 22, 28, fill=P.SKIN), path([("M", -24, 18), ("Q", 0, 40, 26, 16),
                                                      ("Q", 8, 22, -24, 18)], fill=colour)]


def shoe(colour):
    """A heeled shoe, toe to the left."""
    return [path([("M", -44, -20), ("Q", -46, 8, -18, 8), ("L", 6, 8), ("Q", 20, 10, 26, 28),
                  ("L", 42, 28), ("L", 42, -42), ("L", 35, -42), ("L", 31, -20), ("Z",)],
                 fill=colour, stroke="#ffffff", stroke_width=3, stroke_linejoin="round"),
            path([("M", -30, -20), ("L", 31, -20)], stroke=_dark(colour), stroke_width=5),
            circle(-16, 10, 8, fill="#ffffff")]


def _dark(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.7), int(g * 0.7), int(b * 0.7))


def handbag(colour):
    return [path([("M", -22, 10), ("Q", -20, 44, 0, 44), ("Q", 20, 44, 22, 10)], fill="none",
                 stroke=colour, stroke_width=6),
            path([("M", -38, 12), ("L", 38, 12), ("L", 32, -36), ("L", -32, -36), ("Z",)],
                 fill=colour, stroke="#ffffff", stroke_width=3),
            circle(0, 0, 6, fill=P.GOLD)]


def jar(lid, cream, label=None):
    out = [centred_rect(0, -10, 76, 62, r=14, fill="#ffffff", stroke="#c8c8dc", stroke_width=3),
           centred_rect(0, -12, 60, 30, r=6, fill=cream),
           centred_rect(0, 30, 82, 22, r=8, fill=lid)]
    if label:
        out.append(text(0, -12, label, 16, fill="#ffffff"))
    return out


def shower_head(colour="#9fb4c8"):
    out = [path([("M", 30, 44), ("Q", 40, 10, 12, 4)], fill="none", stroke=colour,
                stroke_width=12, stroke_linecap="round"),
           ellipse(-4, -4, 34, 18, fill=colour, stroke="#6d8296", stroke_width=3)]
    for k in range(5):
        out.append(circle(-20 + k * 8, -10, 2.6, fill="#3d6b9a"))
    for k in range(4):
        out.append(line(-16 + k * 10, -26, -20 + k * 10, -42, stroke="#6ec6ff", stroke_width=4,
                        stroke_linecap="round"))
    return out


def cucumber(size=1.0):
    r = 40 * size
    out = [circle(0, 0, r, fill="#3e9b3a"), circle(0, 0, r * 0.85, fill="#c9ef9a"),
           circle(0, 0, r * 0.55, fill="#e2f8c4")]
    for k in range(8):
        a = math.radians(k * 45)
        out.append(ellipse(math.cos(a) * r * 0.45, math.sin(a) * r * 0.45, r * 0.07, r * 0.12,
                           fill="#9ccc70"))
    return out


def spa_towel():
    return [centred_rect(0, 0, 80, 60, r=10, fill="#ffffff", stroke=P.PINK, stroke_width=4),
            line(-40, 10, 40, 10, stroke=P.PINK, stroke_width=5),
            line(-40, -10, 40, -10, stroke=P.PINK, stroke_width=5)]


def star(colour=P.GOLD):
    return [polygon(star_points(0, 0, 44, 18), fill=colour, stroke="#ffffff", stroke_width=3)]


def heart(colour=P.PINK):
    return [path(heart_path(0, 0, 80), fill=colour, stroke="#ffffff", stroke_width=3)]
