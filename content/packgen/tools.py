"""The outside programs the pack is made with, found once and run with loud failures."""

import os
import shutil
import subprocess

# Program name -> the Debian package that provides it.
REQUIRED = {
    "rsvg-convert": "librsvg2-bin",
    "espeak-ng": "espeak-ng",
    "sox": "sox",
    "lame": "lame",
}


class ToolError(RuntimeError):
    """A program is missing or failed; the message names it."""


def locate(names=REQUIRED):
    """The full path of every required program; raises ToolError naming each one missing."""
    found, missing = {}, []
    for name, package in names.items():
        where = shutil.which(name)
        if where:
            found[name] = where
        else:
            missing.append("%s (Debian package %s)" % (name, package))
    if missing:
        raise ToolError("required tool not found on PATH: " + ", ".join(missing))
    return found


def locate_fonts(fonts):
    """Checks that fontconfig knows every font family of fonts (family -> Debian package), so no
    picture is drawn with boxes for letters; raises ToolError naming each one missing."""
    lister = shutil.which("fc-list")
    if not lister:
        raise ToolError("required tool not found on PATH: fc-list (Debian package fontconfig)")
    missing = []
    for family, package in sorted(fonts.items()):
        listed = run([lister, ":family=" + family, "family"], what="the font " + family)
        if not listed.strip():
            missing.append("%s (Debian package %s)" % (family, package))
    if missing:
        raise ToolError("required font not installed: " + ", ".join(missing))


def run(command, stdin=None, what=None):
    """Run a program; its standard output as bytes. A failure raises ToolError with the tool's
    name, the file being made and what the tool said."""
    try:
        done = subprocess.run(command, input=stdin, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=False,
                              env=dict(os.environ, LC_ALL="C.UTF-8"))
    except OSError as error:
        raise ToolError("%s could not run%s: %s" % (
            os.path.basename(command[0]), " for " + what if what else "", error)) from error
    if done.returncode != 0:
        said = done.stderr.decode("utf-8", "replace").strip().splitlines()[-5:]
        raise ToolError("%s failed (exit %d)%s: %s" % (
            os.path.basename(command[0]), done.returncode, " making " + what if what else "",
            " | ".join(said) or "no message"))
    return done.stdout
