"""Making the whole pack: one job per file, run in parallel, each file written atomically.

The pack directory may hold other files (the build tree keeps its own files there), so nothing
is swapped wholesale: each file is written under a hidden temporary name and renamed into place,
the old manifest is removed first and the new one is written last. A run that stops half way
therefore never leaves a pack that looks complete, and the next run starts clean.
"""

import concurrent.futures
import os
import shutil
import tempfile

import catalogue
from . import particles, sounds, tools
from .art import figure, portrait, screens, spa, thumbs

PARTIAL = ".partial-"


def recipes():
    """Every file of the pack: name -> function(workdir, programs) giving the file's bytes."""
    out = {}
    for module in (portrait, figure, screens, spa, thumbs):
        for name, drawing in module.pictures().items():
            if name in out:
                raise RuntimeError("two drawings for " + name)
            out[name] = _picture(name, drawing)
    for name in catalogue.PARTICLE_PICTURES:
        out[name] = _constant(particles.texture(name))
    for name in particles.SYSTEMS:
        out[name] = _constant(particles.document(name))
    for name in catalogue.sounds():
        out[name] = _sound(name)
    return out


def _picture(name, drawing):
    if isinstance(drawing, bytes):
        return _constant(drawing)

    def render(workdir, programs):
        return tools.run([programs["rsvg-convert"], "--format", "png"], stdin=drawing.svg(),
                         what=name)
    return render


def _constant(data):
    return lambda workdir, programs: data


def _sound(name):
    return lambda workdir, programs: sounds.make(name, workdir, programs)


def check(plan):
    """The recipes make exactly the catalogue's files, and the particle files' pictures exist."""
    wanted = set(catalogue.names())
    made = set(plan)
    problems = []
    if wanted - made:
        problems.append("no recipe for: " + ", ".join(sorted(wanted - made)))
    if made - wanted:
        problems.append("not in the catalogue: " + ", ".join(sorted(made - wanted)))
    named = set(particles.pictures_named()) - set(catalogue.PARTICLE_PICTURES)
    if named:
        problems.append("particle pictures missing from the catalogue: " + ", ".join(named))
    if problems:
        raise RuntimeError("; ".join(problems))


def _write(directory, name, data):
    temporary = os.path.join(directory, PARTIAL + name)
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, os.path.join(directory, name))


def _clean_partials(directory):
    for entry in os.listdir(directory):
        if entry.startswith(PARTIAL):
            os.remove(os.path.join(directory, entry))


def _old_manifest(directory):
    path = os.path.join(directory, catalogue.MANIFEST)
    try:
        with open(path, encoding="utf-8") as f:
            names = [line.rstrip("\n") for line in f if line.strip()]
    except FileNotFoundError:
        return []
    os.remove(path)
    return names


def generate(directory, jobs, report=print):
    """Write the whole pack into directory with up to jobs files made at once."""
    programs = tools.locate()
    tools.locate_fonts(screens.FONTS)
    plan = recipes()
    check(plan)
    os.makedirs(directory, exist_ok=True)
    old = _old_manifest(directory)
    _clean_partials(directory)
    scratch = tempfile.mkdtemp(prefix="princess-content-")
    try:
        pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)
        try:
            futures = []
            for index, (name, recipe) in enumerate(sorted(plan.items())):
                workdir = os.path.join(scratch, str(index))
                os.mkdir(workdir)
                futures.append(pool.submit(_make, directory, name, recipe, workdir, programs))
            for future in concurrent.futures.as_completed(futures):
                future.result()  # the first failure stops the run
        finally:
            # On a failure or an interrupt the files not yet started are dropped; those under
            # way finish, so no half-written file is left behind.
            pool.shutdown(wait=True, cancel_futures=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    names = sorted(plan)
    for stale in set(old) - set(names):
        path = os.path.join(directory, stale)
        if os.path.isfile(path):
            os.remove(path)
    _write(directory, catalogue.MANIFEST, "".join(n + "\n" for n in names).encode("utf-8"))
    size = sum(os.path.getsize(os.path.join(directory, n)) for n in names)
    report("content: %d files, %.1f MB in %s" % (len(names), size / 1e6, directory))
    return names


def _make(directory, name, recipe, workdir, programs):
    data = recipe(workdir, programs)
    if not data:
        raise tools.ToolError("nothing was made for " + name)
    _write(directory, name, data)
