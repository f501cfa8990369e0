"""A small PNG writer and rasteriser for simple white-on-transparent shapes.

Particle pictures and the tiny dots are cheaper to draw here than to start a renderer for each.
Shapes are coverage functions over the unit square (x and y from -1 to 1, y up); the raster
averages a few samples per pixel so edges stay soft. Output carries no time or text chunks, so the
same shape always gives the same bytes.
"""

import math
import struct
import zlib

SAMPLES = 4  # samples per pixel along each axis


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_rgba(width, height, rgba):
    """PNG bytes of 8-bit RGBA pixels given row by row, top row first."""
    if len(rgba) != width * height * 4:
        raise ValueError("pixel data does not match %dx%d" % (width, height))
    stride = width * 4
    raw = bytearray()
    for row in range(height):
        raw.append(0)  # no filter
        raw.extend(rgba[row * stride:(row + 1) * stride])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def raster(width, height, coverage, colour=(255, 255, 255), samples=SAMPLES):
    """PNG bytes of a shape: coverage(x, y) in [0, 1] over x, y in [-1, 1] (y up) gives alpha."""
    r, g, b = colour
    out = bytearray()
    for row in range(height):
        for col in range(width):
            total = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = ((col + (sx + 0.5) / samples) / width) * 2.0 - 1.0
                    y = 1.0 - ((row + (sy + 0.5) / samples) / height) * 2.0
                    total += max(0.0, min(1.0, coverage(x, y)))
            alpha = int(round(255 * total / (samples * samples)))
            out.extend((r, g, b, alpha))
    return encode_rgba(width, height, bytes(out))


# Coverage functions -------------------------------------------------------------------------

def soft_dot(x, y):
    d = math.hypot(x, y)
    return (1.0 - d) ** 1.6 if d < 1.0 else 0.0


def disc(radius=0.9):
    return lambda x, y: 1.0 if math.hypot(x, y) <= radius else 0.0


def ring(x, y):
    d = math.hypot(x, y)
    body = 0.25 if d < 0.78 else 0.0
    edge = max(0.0, 1.0 - abs(d - 0.84) / 0.1)
    shine = 1.0 if math.hypot(x + 0.35, y - 0.35) < 0.16 else 0.0
    return max(body, edge, shine)


def _inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star(points=5, inner=0.42):
    corners = []
    for i in range(points * 2):
        radius = 0.95 if i % 2 == 0 else 0.95 * inner
        angle = math.pi / 2 + i * math.pi / points
        corners.append((radius * math.cos(angle), radius * math.sin(angle)))
    return lambda x, y: 1.0 if _inside_polygon(x, y, corners) else 0.0


def heart(x, y):
    u, v = x * 1.25, (y + 0.12) * 1.25
    return 1.0 if (u * u + v * v - 1.0) ** 3 - u * u * v ** 3 <= 0.0 else 0.0


def sparkle(x, y):
    """A four-pointed glint with a soft glow."""
    ax, ay = abs(x), abs(y)
    arms = max(0.0, 1.0 - (math.sqrt(ax) + math.sqrt(ay)) / 1.0)
    glow = 0.35 * soft_dot(x * 1.6, y * 1.6)
    return min(1.0, arms * 1.8 + glow)


def drop(x, y):
    """A water drop, pointed at the top."""
    if y > 0.95 or y < -0.9:
        return 0.0
    if y <= -0.2:
        return 1.0 if math.hypot(x, y + 0.2) <= 0.7 else 0.0
    half_width = 0.7 * (0.95 - y) / 1.15
    return 1.0 if abs(x) <= half_width else 0.0


def puff(x, y):
    """A soft cloud of three overlapping blobs."""
    blobs = ((-0.35, -0.1, 0.55), (0.3, -0.05, 0.6), (0.0, 0.3, 0.55))
    best = 0.0
    for bx, by, br in blobs:
        d = math.hypot(x - bx, y - by) / br
        if d < 1.0:
            best = max(best, (1.0 - d) ** 0.8)
    return best * 0.85
