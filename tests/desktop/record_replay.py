#!/usr/bin/python3
"""A play in the desktop player's window, recorded, plays again in princess-sim to the same game.

Outside a display this script starts itself again under xvfb-run (exit 77, skipped, without it).
Inside, the player plays a script in its window at real speed with --record and --trace; then
princess-sim plays the recording on a fresh data folder, and the scene, audio, settings and java
events of both traces must be the same, frame for frame. Then --reset: the player starts again
from a fresh install in a new folder beside the usual one, says so, and leaves the usual one as
it was.
"""

import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys

SKIP = 77
SCREEN = "1024x1280x24"
COMPARED = ("scene", "audio", "settings", "java")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def under_a_display(argv):
    if os.environ.get("DISPLAY"):
        return
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("skipped: no display and no xvfb-run")
        sys.exit(SKIP)
    os.execv(xvfb, [xvfb, "-a", "-s", "-screen 0 " + SCREEN, sys.executable] + argv)


def run(command, cwd, quiet=True):
    environment = dict(os.environ)
    environment.pop("SDL_VIDEODRIVER", None)
    environment.update({"SDL_AUDIODRIVER": "dummy", "PRINCESS_QUIET": "1" if quiet else "0"})
    done = subprocess.run(command, cwd=cwd, env=environment, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=240)
    if done.returncode != 0:
        print(done.stdout.decode("utf-8", "replace")[-2000:])
        print(done.stderr.decode("utf-8", "replace")[-4000:])
        fail("%s exited %d" % (os.path.basename(command[0]), done.returncode))
    return done.stderr.decode("utf-8", "replace")


def compared_events(path):
    with open(path, encoding="utf-8") as trace:
        events = [json.loads(line) for line in trace if line.strip()]
    return [event for event in events if event.get("type") in COMPARED]


def first_difference(played, replayed):
    for i in range(max(len(played), len(replayed))):
        a = played[i] if i < len(played) else None
        b = replayed[i] if i < len(replayed) else None
        if a != b:
            return "event %d of %d/%d: the window's %s, the replay's %s" % (
                i + 1, len(played), len(replayed), json.dumps(a), json.dumps(b))
    return None


def check_recording(args, work):
    run([args.player, "--data", "data", "--lang", "en", "--script", args.script,
         "--record", "recorded.sim", "--trace", "window.jsonl"], work)
    with open(os.path.join(work, "recorded.sim"), encoding="utf-8") as recording:
        commands = [line.split()[0] for line in recording
                    if line.strip() and not line.startswith("#")]
    for needed in ("launch", "down", "move", "up", "back", "background", "foreground", "java"):
        if needed not in commands:
            fail("the recording has no %s: %s" % (needed, sorted(set(commands))))
    run([args.sim, "--data", "replay-data", "--lang", "en", "--script", "recorded.sim",
         "--trace", "replay.jsonl"], work)
    played = compared_events(os.path.join(work, "window.jsonl"))
    replayed = compared_events(os.path.join(work, "replay.jsonl"))
    if not any(event["type"] == "scene" for event in played):
        fail("the window's play shows no scene")
    difference = first_difference(played, replayed)
    if difference:
        fail("the replay of the recording differs from the play: " + difference)
    print("ok: %d scene, audio, settings and java events the same in the window and the replay"
          % len(played))


def check_reset(args, work):
    usual = os.path.join(work, "data", "settings.sqlite")
    kept = os.path.join(work, "settings-before-reset.sqlite")
    shutil.copyfile(usual, kept)
    said = run([args.player, "--data", "data", "--lang", "en", "--reset", "--script",
                args.script], work, quiet=False)
    fresh = os.path.join(work, "data.fresh-1")
    expected = "data: starting from a fresh install in " + fresh
    if expected not in said:
        print(said[-4000:])
        fail("the player does not say " + repr(expected))
    if not os.path.exists(os.path.join(fresh, "settings.sqlite")):
        fail("no settings in the fresh data folder " + fresh)
    if not filecmp.cmp(usual, kept, shallow=False):
        fail("--reset changed the usual data folder's settings")
    print("ok: --reset played in %s and left data/ as it was" % fresh)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    under_a_display(sys.argv)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    check_recording(args, work)
    check_reset(args, work)


if __name__ == "__main__":
    main()
