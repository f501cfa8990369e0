#!/usr/bin/python3
"""Runs princess-sim on a script in a fresh directory and checks what came out.

The trace must be JSON Lines, every line an object with t, frame and type, t being frame / 60
and frames never going back. Further checks are asked for on the command line.
"""

import argparse
import json
import os
import shlex
import shutil
import struct
import subprocess
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_once(args, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    command = [args.sim, "--data", "data", "--trace", "trace.jsonl", "--script", args.script]
    command += shlex.split(args.args)
    print("running:", " ".join(shlex.quote(c) for c in command), "in", work)
    done = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=240)
    stderr = done.stderr.decode("utf-8", "replace")
    if done.returncode != args.exit:
        print(stderr[-4000:])
        fail("exit code %d, expected %d" % (done.returncode, args.exit))
    trace_path = os.path.join(work, "trace.jsonl")
    trace = b""
    if os.path.exists(trace_path):
        with open(trace_path, "rb") as f:
            trace = f.read()
    return trace, stderr


def check_trace(trace):
    events = []
    last_frame = 0
    for number, line in enumerate(trace.decode("utf-8").splitlines(), 1):
        try:
            event = json.loads(line)
        except ValueError as error:
            fail("trace line %d is not JSON (%s): %s" % (number, error, line[:200]))
        if not isinstance(event, dict):
            fail("trace line %d is not an object" % number)
        for key in ("t", "frame", "type"):
            if key not in event:
                fail("trace line %d has no %s" % (number, key))
        if abs(event["t"] - event["frame"] / 60.0) > 1e-9:
            fail("trace line %d: t %r is not frame %r / 60" % (number, event["t"], event["frame"]))
        if event["frame"] < last_frame:
            fail("trace line %d goes back from frame %d" % (number, last_frame))
        last_frame = event["frame"]
        events.append(event)
    return events


def check_png(work, wanted):
    name, size = wanted.split("=")
    width, height = (int(n) for n in size.split("x"))
    path = os.path.join(work, name)
    if not os.path.exists(path):
        fail("no screenshot " + name)
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(name + " is not a PNG")
    got = struct.unpack(">II", head[16:24])
    if got != (width, height):
        fail("%s is %dx%d, expected %dx%d" % (name, got[0], got[1], width, height))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--args", default="")
    parser.add_argument("--exit", type=int, default=0)
    parser.add_argument("--twice", action="store_true", help="a second run gives the same trace")
    parser.add_argument("--expect-type", action="append", default=[])
    parser.add_argument("--expect-log", action="append", default=[])
    parser.add_argument("--expect-stderr", action="append", default=[])
    parser.add_argument("--empty-trace", action="store_true")
    parser.add_argument("--png", action="append", default=[])
    args = parser.parse_args()

    work = os.path.join(args.work, args.name)
    trace, stderr = run_once(args, work)
    for text in args.expect_stderr:
        if text not in stderr:
            print(stderr[-4000:])
            fail("stderr does not say " + repr(text))
    if args.empty_trace:
        if trace:
            fail("the trace is not empty: nothing should have run")
        return
    events = check_trace(trace)
    types = {e["type"] for e in events}
    for wanted in args.expect_type:
        if wanted not in types:
            fail("no %s event in the trace" % wanted)
    logs = [e.get("text", "") for e in events if e["type"] == "log"]
    for wanted in args.expect_log:
        if not any(wanted in line for line in logs):
            fail("no log line saying " + repr(wanted))
    for wanted in args.png:
        check_png(work, wanted)
    if args.twice:
        again, _ = run_once(args, work)
        if again != trace:
            fail("a second run of the same script gave a different trace")
    print("ok: %d events" % len(events))


if __name__ == "__main__":
    main()
