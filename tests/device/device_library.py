#!/usr/bin/env python3
"""Holds a built libprincess.so to what an Android application can ship.

Every library it needs must be one an Android device has (EGL, GL ES 2, zlib, the C library,
libm, libdl, the C++ runtime; Android's log library only in a build for Android), and every
loadable segment must sit on 16 KB pages, which newer devices use and older ones accept.

    device_library.py [--android] --readelf READELF LIBRARY
    device_library.py [--android] --readelf-output FILE     (what `readelf -dlW` printed)

Prints one line for each thing refused and exits 1 if there is any.
"""

import argparse
import re
import subprocess
import sys

# What every device has, by soname; the numbers after ".so" are the version a desktop system
# gives the same library.
DEVICE_LIBRARIES = [
    r"libEGL\.so(\.1)?",
    r"libGLESv2\.so(\.2)?",
    r"libz\.so(\.1)?",
    r"libm\.so(\.6)?",
    r"libdl\.so(\.2)?",
    r"libc\.so(\.6)?",
    # The C++ runtime: the NDK's, or the compiler's own where the build is tried on a desktop.
    r"libc\+\+_shared\.so",
    r"libstdc\+\+\.so(\.6)?",
    r"libgcc_s\.so(\.1)?",
]
ANDROID_ONLY_LIBRARIES = [r"liblog\.so"]
# Where the build is tried on a desktop, glibc's dynamic loader holds the thread-local storage
# that Android's C library holds itself.
TRIAL_ONLY_LIBRARIES = [r"ld-linux(-[a-z0-9_-]+)?\.so\.[0-9]+"]
PAGE_SIZE = 16384

NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")
LOAD = re.compile(r"^\s*LOAD\s+(?:\S+\s+){5}.*?(0x[0-9a-fA-F]+)\s*$")


def needed_libraries(readelf_text):
    return NEEDED.findall(readelf_text)


def load_alignments(readelf_text):
    return [int(m.group(1), 16) for m in map(LOAD.match, readelf_text.splitlines()) if m]


def refusals(readelf_text, android):
    allowed = DEVICE_LIBRARIES + (ANDROID_ONLY_LIBRARIES if android else TRIAL_ONLY_LIBRARIES)
    found = []
    needed = needed_libraries(readelf_text)
    if not needed:
        found.append("no NEEDED entries: this is not the output of readelf -d on a library")
    for name in needed:
        if not any(re.fullmatch(pattern, name) for pattern in allowed):
            found.append(f"{name}: not a library an Android device has")
    alignments = load_alignments(readelf_text)
    if not alignments:
        found.append("no LOAD segments: this is not the output of readelf -l on a library")
    for alignment in alignments:
        if alignment < PAGE_SIZE or alignment % PAGE_SIZE:
            found.append(f"a LOAD segment aligned to {alignment:#x}, not to 16 KB pages")
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--android", action="store_true",
                        help="the library is built for Android, which has its log library")
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--readelf", metavar="READELF")
    source.add_argument("--readelf-output", metavar="FILE")
    parser.add_argument("library", nargs="?")
    args = parser.parse_args(argv)
    if args.readelf:
        if not args.library:
            parser.error("--readelf needs the library")
        run = subprocess.run([args.readelf, "-dlW", args.library], capture_output=True,
                             text=True, check=False)
        if run.returncode != 0:
            print(f"{args.readelf} failed: {run.stderr.strip()}", file=sys.stderr)
            return 2
        text = run.stdout
    else:
        with open(args.readelf_output, encoding="utf-8") as f:
            text = f.read()
    found = refusals(text, args.android)
    for line in found:
        print(line)
    if not found:
        print("needs only " + ", ".join(needed_libraries(text)) + "; every segment on 16 KB pages")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
