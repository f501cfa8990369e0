"""A small SVG builder that draws in world coordinates with the y axis up.

The game places sprites by their centre in coordinates whose origin is the lower-left corner and
whose y axis points up, while picture rows run downwards. Every drawing here therefore names a
window onto a "world" (the screen of the makeup scene, the dress-up princess's own pixels, ...):
the picture's centre and size in that world. Shapes are given in world coordinates and land in the
picture wherever the window puts them, so an overlay drawn at the world position of an eye shows
on the eye once the game places the overlay at its sprite position.

In the SVG itself a world point (x, y) is written as (x, -y); the viewBox does the rest.
"""


def num(value):
    """A number as short, stable SVG text."""
    text = "%.2f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pt(x, y):
    return "%s,%s" % (num(x), num(-y))


def _style(style):
    parts = []
    for key in sorted(style):
        value = style[key]
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (name, num(value) if isinstance(value, (int, float)) else value))
    return (" " + " ".join(parts)) if parts else ""


def circle(cx, cy, r, **style):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (num(cx), num(-cy), num(r), _style(style))


def ellipse(cx, cy, rx, ry, **style):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        num(cx), num(-cy), num(rx), num(ry), _style(style))


def rect(x, y, w, h, r=0, **style):
    """A rectangle with its lower-left corner at (x, y)."""
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (
        num(x), num(-(y + h)), num(w), num(h), num(r), _style(style))


def centred_rect(cx, cy, w, h, r=0, **style):
    return rect(cx - w / 2, cy - h / 2, w, h, r, **style)


def path_data(commands):
    """SVG path data from commands such as ("M", x, y), ("Q", cx, cy, x, y), ("Z",)."""
    out = []
    for command in commands:
        letter, coords = command[0], command[1:]
        if letter in "MLQCT":
            points = [pt(coords[i], coords[i + 1]) for i in range(0, len(coords), 2)]
            out.append(letter + " ".join(points))
        elif letter == "A":  # rx ry rotation large sweep x y; sweep 1 turns clockwise as seen
            rx, ry, rot, large, sweep, x, y = coords
            out.append("A%s %s %s %d %d %s" % (num(rx), num(ry), num(rot), large, sweep,
                                               pt(x, y)))
        elif letter == "Z":
            out.append("Z")
        else:
            raise ValueError("unknown path command " + letter)
    return " ".join(out)


def path(commands, **style):
    return '<path d="%s"%s/>' % (path_data(commands), _style(style))


def polygon(points, **style):
    return '<polygon points="%s"%s/>' % (" ".join(pt(x, y) for x, y in points), _style(style))


def polyline(points, **style):
    style.setdefault("fill", "none")
    return '<polyline points="%s"%s/>' % (" ".join(pt(x, y) for x, y in points), _style(style))


def line(x1, y1, x2, y2, **style):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
        num(x1), num(-y1), num(x2), num(-y2), _style(style))


def text(x, y, words, size, **style):
    """Text centred on (x, y)."""
    style.setdefault("font_family", "DejaVu Sans")
    style.setdefault("font_weight", "bold")
    style.setdefault("text_anchor", "middle")
    escaped = words.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return '<text x="%s" y="%s" font-size="%s"%s>%s</text>' % (
        num(x), num(-(y - size * 0.36)), num(size), _style(style), escaped)


def group(elements, transform=None, **style):
    if transform:
        style["transform"] = transform
    return "<g%s>%s</g>" % (_style(style), "".join(elements))


def place(elements, dx=0.0, dy=0.0, scale=1.0, about=(0.0, 0.0)):
    """World elements moved by (dx, dy) after scaling by scale about the world point about."""
    ax, ay = about
    # In SVG coordinates: p' = (a + (p - a) * s) + d, with y negated.
    tx = ax - ax * scale + dx
    ty = -ay + ay * scale - dy
    return group(elements, transform="translate(%s %s) scale(%s)" % (num(tx), num(ty), num(scale)))


def star_points(cx, cy, outer, inner, count=5, turn=90.0):
    import math
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180.0 / count)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def heart_path(cx, cy, size):
    """A heart whose width is about size, centred on (cx, cy)."""
    s = size / 2.0
    return [("M", cx, cy - s * 0.9),
            ("C", cx - s * 1.35, cy - s * 0.05, cx - s * 0.75, cy + s * 1.05, cx, cy + s * 0.45),
            ("C", cx + s * 0.75, cy + s * 1.05, cx + s * 1.35, cy - s * 0.05, cx, cy - s * 0.9),
            ("Z",)]


class Drawing:
    """A picture of width x height pixels showing the world window centred on centre."""

    def __init__(self, width, height, centre=None):
        self.width = int(width)
        self.height = int(height)
        self.centre = centre if centre is not None else (width / 2.0, height / 2.0)
        self.elements = []
        self.defs = []
        self._ids = 0

    def add(self, *elements):
        for element in elements:
            if isinstance(element, (list, tuple)):
                self.elements.extend(element)
            else:
                self.elements.append(element)
        return self

    def new_id(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        """A radial gradient from stops [(offset, colour, opacity)]; returns its url."""
        ident = self.new_id("r")
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
            ident, num(cx), num(cy), num(r), _stops(stops)))
        return "url(#%s)" % ident

    def linear(self, stops, vertical=True):
        """A linear gradient, top to bottom (or left to right); returns its url."""
        ident = self.new_id("l")
        x2, y2 = ("0", "1") if vertical else ("1", "0")
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s'
                         '</linearGradient>' % (ident, x2, y2, _stops(stops)))
        return "url(#%s)" % ident

    def clip(self, elements, evenodd=False):
        """A clip path made of world elements; returns its url."""
        ident = self.new_id("c")
        rule = ' clip-rule="evenodd"' if evenodd else ""
        self.defs.append('<clipPath id="%s"%s>%s</clipPath>' % (ident, rule, "".join(elements)))
        return "url(#%s)" % ident

    def svg(self):
        cx, cy = self.centre
        left = cx - self.width / 2.0
        top = -(cy + self.height / 2.0)
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="%s %s %d %d">' % (self.width, self.height, num(left), num(top),
                                             self.width, self.height))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return (head + defs + "".join(self.elements) + "</svg>\n").encode("utf-8")


def _stops(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = stop[2] if len(stop) > 2 else 1
        out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (
            num(offset), colour, num(opacity)))
    return "".join(out)
