#!/usr/bin/python3
"""Generate the placeholder content pack: every picture, particle file and sound the game reads.

    generate.py --out DIR [--jobs N]

Writes the pack into DIR (created if needed) and DIR/manifest.txt, the sorted list of the pack's
files, last. The same sources give the same bytes on every run. Needs rsvg-convert, espeak-ng, sox
and lame on PATH; a missing or failing tool stops the run with a message naming it.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches the build would watch
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from packgen import build, tools  # noqa: E402  (after the path is set)

MOST_JOBS = 16


def main(argv):
    parser = argparse.ArgumentParser(description="Generate the placeholder content pack.")
    parser.add_argument("--out", required=True, help="directory to write the pack into")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, MOST_JOBS),
                        help="files made at once (default: the number of processors, at most %d)"
                        % MOST_JOBS)
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")
    try:
        build.generate(os.path.abspath(args.out), args.jobs)
    except tools.ToolError as error:
        sys.stderr.write("content: %s\n" % error)
        return 1
    except (RuntimeError, OSError) as error:
        sys.stderr.write("content: could not make the pack: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
