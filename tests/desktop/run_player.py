#!/usr/bin/python3
"""Runs the desktop player in a fresh directory and checks its exit code, messages and files."""

import argparse
import os
import shlex
import shutil
import subprocess
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--args", default="")
    parser.add_argument("--exit", type=int, default=0)
    parser.add_argument("--unset", action="append", default=[])
    parser.add_argument("--expect-stdout", action="append", default=[])
    parser.add_argument("--expect-stderr", action="append", default=[])
    parser.add_argument("--expect-file", action="append", default=[])
    args = parser.parse_args()

    work = os.path.join(args.work, args.name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    environment = dict(os.environ)
    for name in args.unset:
        environment.pop(name, None)
    command = [args.player, "--data", "data"] + shlex.split(args.args)
    print("running:", " ".join(shlex.quote(c) for c in command), "in", work)
    done = subprocess.run(command, cwd=work, env=environment, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=240)
    out = done.stdout.decode("utf-8", "replace")
    err = done.stderr.decode("utf-8", "replace")
    if done.returncode != args.exit:
        print(out[-2000:])
        print(err[-4000:])
        fail("exit code %d, expected %d" % (done.returncode, args.exit))
    for text in args.expect_stdout:
        if text not in out:
            print(out[-2000:])
            fail("the output does not say " + repr(text))
    for text in args.expect_stderr:
        if text not in err:
            print(err[-4000:])
            fail("the messages do not say " + repr(text))
    for name in args.expect_file:
        if not os.path.exists(os.path.join(work, name)):
            fail("no " + name)
    print("ok")


if __name__ == "__main__":
    main()
