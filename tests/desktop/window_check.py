#!/usr/bin/python3
"""Checks that the desktop player's window shows what the player itself saved as its screenshot.

Outside a display this script starts itself again under xvfb-run. Inside, it runs the player on
a script that takes "screenshot player.png" and then keeps the frame on screen for a while;
once the picture appears it captures the X root window, finds the player's window and compares
the two pictures (after scaling to the same size): their mean absolute difference must be small,
and the picture must not be empty. Exit 77 (skipped) when xvfb-run or a capture tool is missing.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

SKIP = 77
SCREEN = "1024x1280x24"
WINDOW_TITLE = "Princess"
MAX_MEAN_DIFFERENCE = 12.0  # of 255, over the three colour channels
MIN_CONTENT = 10.0          # the picture must differ at least this much from plain black


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# --- pictures --------------------------------------------------------------------------------

class Picture:
    """Width, height and a function giving (r, g, b) of a pixel."""

    def __init__(self, width, height, pixel):
        self.width, self.height, self.pixel = width, height, pixel


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    pos, chunks, idat = 8, {}, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if depth != 8 or colour not in (2, 6) or interlace:
        fail("%s: only 8-bit RGB or RGBA PNGs are read here (depth %d, type %d)"
             % (path, depth, colour))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        unfilter(kind, line, previous, channels)
        rows.append(line)
        previous = line

    def pixel(x, y):
        row, i = rows[y], x * channels
        return row[i], row[i + 1], row[i + 2]

    return Picture(width, height, pixel)


def unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        corner = previous[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + predictor) & 0xFF


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = fields[0], fields[1], fields[2]
    width, height, byte_order = fields[4], fields[5], fields[7]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    masks, ncolors = fields[14:17], fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        fail("%s: an X window dump of a kind not read here" % path)
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def pixel(x, y):
        at = start + y * bytes_per_line + x * step
        value = int.from_bytes(data[at:at + step], order)
        return tuple(((value & m) >> s) & 0xFF for m, s in zip(masks, shifts))

    return Picture(width, height, pixel)


class Region(Picture):
    def __init__(self, picture, x, y, width, height):
        super().__init__(width, height, lambda u, v: picture.pixel(x + u, y + v))


def mean_difference(a, b, samples=120):
    """Mean absolute channel difference, b scaled onto a, on a grid of samples x samples."""
    total, count = 0, 0
    for j in range(samples):
        v = (2 * j + 1) * a.height // (2 * samples)
        for i in range(samples):
            u = (2 * i + 1) * a.width // (2 * samples)
            p = a.pixel(u, v)
            q = b.pixel(u * b.width // a.width, v * b.height // a.height)
            total += sum(abs(p[k] - q[k]) for k in range(3))
            count += 3
    return total / count


BLACK = Picture(1, 1, lambda x, y: (0, 0, 0))


# --- the display -----------------------------------------------------------------------------

def capture_root(work):
    path = os.path.join(work, "root.xwd")
    if shutil.which("xwd"):
        with open(path, "wb") as out:
            subprocess.run(["xwd", "-root", "-silent"], stdout=out, check=True, timeout=60)
    else:
        subprocess.run(["import", "-window", "root", "xwd:" + path], check=True, timeout=60)
    return read_xwd(path)


def find_window(root):
    if shutil.which("xwininfo"):
        done = subprocess.run(["xwininfo", "-name", WINDOW_TITLE], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=30)
        text = done.stdout.decode("utf-8", "replace")
        numbers = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            found = re.search(r"^\s*" + key + r":\s*(-?\d+)", text, re.M)
            if found:
                numbers[key] = int(found.group(1))
        if len(numbers) == 4:
            return (numbers["Absolute upper-left X"], numbers["Absolute upper-left Y"],
                    numbers["Width"], numbers["Height"])
    return largest_lit_box(root)


def largest_lit_box(root, step=4):
    """The box around every pixel that is not black: the only window on the virtual screen."""
    xs, ys = [], []
    for y in range(0, root.height, step):
        for x in range(0, root.width, step):
            if sum(root.pixel(x, y)) > 30:
                xs.append(x)
                ys.append(y)
    if not xs:
        fail("the screen is black: no window to be seen")
    return min(xs), min(ys), max(xs) - min(xs) + step, max(ys) - min(ys) + step


# --- the two halves of the test --------------------------------------------------------------

def inner(args):
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shot = os.path.join(work, "player.png")
    player = subprocess.Popen([args.player, "--script", args.script, "--data",
                               os.path.join(work, "data")], cwd=work)
    deadline = time.monotonic() + 240
    while not os.path.exists(shot):
        if player.poll() is not None:
            fail("the player ended (exit %d) before its screenshot" % player.returncode)
        if time.monotonic() > deadline:
            player.kill()
            fail("no screenshot from the player")
        time.sleep(0.05)
    # The screenshot is written beside its name and renamed, so it is complete now; the frame
    # it shows stays on screen while the script waits.
    root = capture_root(work)
    box = find_window(root)
    code = player.wait(timeout=240)
    if code != 0:
        fail("the player ended with exit code %d" % code)

    x, y, width, height = box
    print("window at %d,%d size %dx%d on a %dx%d screen" % (x, y, width, height, root.width,
                                                            root.height))
    if x < 0 or y < 0 or x + width > root.width or y + height > root.height:
        fail("the window is not wholly on the screen")
    window = Region(root, x, y, width, height)
    picture = read_png(shot)
    print("player's screenshot %dx%d" % (picture.width, picture.height))
    content = mean_difference(picture, BLACK)
    difference = mean_difference(picture, window)
    print("screenshot against black: %.2f; window against screenshot: %.2f"
          % (content, difference))
    if content < MIN_CONTENT:
        fail("the screenshot shows next to nothing")
    if difference > MAX_MEAN_DIFFERENCE:
        fail("the window does not show the screenshot's picture")
    print("ok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--inner", action="store_true", help="already on the virtual display")
    args = parser.parse_args()
    if args.inner:
        inner(args)
        return
    if not shutil.which("xvfb-run"):
        print("SKIP: xvfb-run is not installed")
        sys.exit(SKIP)
    if not shutil.which("xwd") and not shutil.which("import"):
        print("SKIP: neither xwd (x11-apps) nor ImageMagick's import is installed")
        sys.exit(SKIP)
    environment = dict(os.environ)
    environment.pop("SDL_VIDEODRIVER", None)  # a real (virtual) display this time
    command = ["xvfb-run", "-a", "-s", "-screen 0 " + SCREEN, sys.executable,
               os.path.abspath(__file__), "--inner", "--player", args.player, "--script",
               args.script, "--work", args.work]
    sys.exit(subprocess.run(command, env=environment, timeout=290).returncode)


if __name__ == "__main__":
    main()
