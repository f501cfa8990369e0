"""Particle systems in the common particle property-list format, and their pictures.

Every file carries the full set of keys a design tool writes. Bursts are short (0.3 to 1.5 s);
the shower, the steam and the powder run for as long as their tool is held (duration -1). A few
files also carry their picture inside (textureImageData: base64 of a gzip-compressed PNG), as
design tools do, while still naming the picture file.
"""

import base64
import gzip
import plistlib

from . import png

GRAVITY, RADIUS = 0, 1
ADDITIVE = (770, 1)          # source alpha, one: glows add up
NORMAL = (770, 771)          # source alpha, one minus source alpha

# Particle pictures: white shapes, tinted by each system's colours.
TEXTURES = {
    "particle_dot.png": (32, png.soft_dot),
    "particle_star.png": (32, png.star()),
    "particle_heart.png": (32, png.heart),
    "particle_bubble.png": (32, png.ring),
    "particle_sparkle.png": (32, png.sparkle),
    "particle_drop.png": (24, png.drop),
    "particle_puff.png": (48, png.puff),
}


def texture(name):
    size, shape = TEXTURES[name]
    return png.raster(size, size, shape)


def rgba(hex_colour, alpha=1.0):
    return tuple(int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5)) + (alpha,)


def emitter(texture_name, duration, count, life, colour, finish, *, kind=GRAVITY, blend=ADDITIVE,
            angle=90.0, spread=180.0, speed=150.0, speed_spread=60.0, gravity=(0.0, 0.0),
            size=24.0, size_spread=10.0, end_size=8.0, area=(10.0, 10.0), radial=0.0,
            tangential=0.0, spin=(0.0, 360.0), radius=(0.0, 0.0), turn=0.0,
            colour_spread=(0.1, 0.1, 0.1, 0.0), embed=False):
    """The keys of one particle system, in the design tool's names and types."""
    keys = {
        "configName": texture_name.replace(".png", ""),
        "maxParticles": float(count),
        "duration": float(duration),
        "emitterType": float(kind),
        "particleLifespan": float(life),
        "particleLifespanVariance": round(life * 0.3, 3),
        "angle": float(angle),
        "angleVariance": float(spread),
        "speed": float(speed),
        "speedVariance": float(speed_spread),
        "gravityx": float(gravity[0]),
        "gravityy": float(gravity[1]),
        "radialAcceleration": float(radial),
        "radialAccelVariance": 0.0,
        "tangentialAcceleration": float(tangential),
        "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0,
        "sourcePositiony": 0.0,
        "sourcePositionVariancex": float(area[0]),
        "sourcePositionVariancey": float(area[1]),
        "startParticleSize": float(size),
        "startParticleSizeVariance": float(size_spread),
        "finishParticleSize": float(end_size),
        "finishParticleSizeVariance": 0.0,
        "rotationStart": float(spin[0]),
        "rotationStartVariance": 0.0,
        "rotationEnd": float(spin[1]),
        "rotationEndVariance": 0.0,
        "maxRadius": float(radius[0]),
        "maxRadiusVariance": 0.0,
        "minRadius": float(radius[1]),
        "minRadiusVariance": 0.0,
        "rotatePerSecond": float(turn),
        "rotatePerSecondVariance": 0.0,
        "blendFuncSource": blend[0],
        "blendFuncDestination": blend[1],
        "textureFileName": texture_name,
        "textureImageData": "",
    }
    for prefix, value, spread_values in (("startColor", colour, colour_spread),
                                         ("finishColor", finish, (0.0, 0.0, 0.0, 0.0))):
        for channel, v, s in zip(("Red", "Green", "Blue", "Alpha"), value, spread_values):
            keys[prefix + channel] = round(v, 3)
            keys[prefix + "Variance" + channel] = float(s)
    if embed:
        # gzip with a fixed time stamp, so the file is the same on every run
        keys["textureImageData"] = base64.b64encode(
            gzip.compress(texture(texture_name), compresslevel=9, mtime=0)).decode("ascii")
    return keys


def _burst(texture_name, duration, count, colour, finish=None, **more):
    finish = finish or colour[:3] + (0.0,)
    more.setdefault("speed", 180.0)
    return emitter(texture_name, duration, count, more.pop("life", 0.7), colour, finish, **more)


SYSTEMS = {
    # Title play button, level tiles, completion.
    "myscene1.plist": _burst("particle_star.png", 0.5, 80, rgba("#ffd84a"), rgba("#ff5fb4", 0),
                             size=30, end_size=6, embed=True),
    "Explosion.plist": _burst("particle_sparkle.png", 0.6, 120, rgba("#ffffff"),
                              rgba("#ff8fc4", 0), speed=260, size=36, end_size=4),
    "PhaseCompleteParticle.plist": _burst(
        "particle_heart.png", 1.5, 260, rgba("#ff5fb4"), rgba("#ffd84a", 0), life=1.6,
        area=(300.0, 380.0), speed=90, gravity=(0.0, -60.0), size=34, end_size=14,
        colour_spread=(0.3, 0.4, 0.4, 0.0), embed=True),
    # Spa.
    "showerOver.plist": _burst("particle_bubble.png", 1.0, 90, rgba("#bfe6ff"),
                               rgba("#ffffff", 0), blend=NORMAL, area=(120.0, 60.0), speed=90,
                               gravity=(0.0, 60.0), size=28, end_size=18, life=1.0),
    "facial.plist": _burst("particle_sparkle.png", 1.0, 110, rgba("#fff3a0"),
                           rgba("#ffffff", 0), area=(140.0, 180.0), speed=60, size=30,
                           end_size=6),
    "newpip.plist": _burst("particle_dot.png", 0.4, 30, rgba("#ff9aa8"), rgba("#ffffff", 0),
                           speed=120, size=14, end_size=2, life=0.4),
    "eyebrowcut.plist": _burst("particle_dot.png", 0.3, 16, rgba("#5b3a26"), rgba("#5b3a26", 0),
                               blend=NORMAL, angle=270.0, spread=60.0, speed=60,
                               gravity=(0.0, -400.0), size=6, end_size=3, life=0.5),
    "shower_view1_particle.plist": emitter(
        "particle_drop.png", -1, 160, 0.7, rgba("#8fd0ff", 0.9), rgba("#d8f0ff", 0.2),
        blend=NORMAL, angle=270.0, spread=12.0, speed=320.0, speed_spread=60.0,
        gravity=(0.0, -500.0), size=16, size_spread=4, end_size=10, area=(26.0, 4.0),
        spin=(0.0, 0.0)),
    "steaming.plist": emitter(
        "particle_puff.png", -1, 60, 1.6, rgba("#ffffff", 0.55), rgba("#ffffff", 0.0),
        blend=NORMAL, angle=90.0, spread=18.0, speed=70.0, speed_spread=20.0,
        gravity=(0.0, 20.0), size=26, size_spread=8, end_size=80, area=(10.0, 4.0),
        spin=(0.0, 90.0)),
    "pawder2.plist": emitter(
        "particle_puff.png", -1, 50, 0.9, rgba("#ffe6d0", 0.8), rgba("#ffd0e0", 0.0),
        blend=NORMAL, angle=270.0, spread=70.0, speed=40.0, speed_spread=20.0,
        gravity=(0.0, -40.0), size=18, size_spread=6, end_size=40, area=(18.0, 8.0)),
    # Makeup.
    "hairparticle.plist": _burst("particle_sparkle.png", 0.8, 100, rgba("#ffe066"),
                                 rgba("#ff8fc4", 0), area=(160.0, 60.0), speed=120, size=28),
    "eyes.plist": _burst("particle_sparkle.png", 0.6, 50, rgba("#bfe6ff"), rgba("#ffffff", 0),
                         kind=RADIUS, radius=(60.0, 0.0), turn=180.0, size=20, end_size=4,
                         life=0.6),
    "eyedshadow.plist": _burst("particle_star.png", 0.6, 50, rgba("#c9a7f2"),
                               rgba("#ff8fc4", 0), speed=90, size=18, end_size=4),
    "newlinw.plist": _burst("particle_sparkle.png", 0.5, 40, rgba("#8fb4ff"), rgba("#ffffff", 0),
                            speed=80, size=18, end_size=4, life=0.5),
    "blushparticle.plist": _burst("particle_heart.png", 0.8, 40, rgba("#ff9aa8"),
                                  rgba("#ffd0e0", 0), speed=70, gravity=(0.0, 60.0), size=22,
                                  end_size=8),
    "lips.plist": _burst("particle_heart.png", 0.8, 50, rgba("#ff4a7a"), rgba("#ff9ac0", 0),
                         speed=110, gravity=(0.0, 80.0), size=24, end_size=8),
    "earingParticle.plist": _burst("particle_star.png", 0.6, 40, rgba("#ffd84a"),
                                   rgba("#ffffff", 0), speed=90, size=20, end_size=4),
    "neckm.plist": _burst("particle_sparkle.png", 0.8, 70, rgba("#ffffff"), rgba("#ffd84a", 0),
                          kind=RADIUS, radius=(110.0, 10.0), turn=120.0, size=22, end_size=6,
                          life=0.8),
    # Dress-up.
    "bow.plist": _burst("particle_star.png", 0.8, 70, rgba("#ffd84a"), rgba("#ff8a1f", 0),
                        speed=140, size=26, end_size=6),
    "dressup_dress.plist": _burst("particle_sparkle.png", 1.2, 200, rgba("#ffffff"),
                                  rgba("#ff5fb4", 0), area=(110.0, 220.0), speed=80, size=30,
                                  end_size=6, life=1.0, colour_spread=(0.2, 0.3, 0.3, 0.0)),
    "successMiniGame.plist": _burst("particle_star.png", 1.0, 120, rgba("#fff3a0"),
                                    rgba("#9b59e0", 0), speed=200, size=30, end_size=6,
                                    colour_spread=(0.2, 0.4, 0.4, 0.0), embed=True),
    "NeckleasChange.plist": _burst("particle_sparkle.png", 0.8, 80, rgba("#bfe6ff"),
                                   rgba("#ffffff", 0), speed=100, size=24, end_size=4),
    "dressup_purse.plist": _burst("particle_heart.png", 0.6, 40, rgba("#ff8fc4"),
                                  rgba("#ffffff", 0), speed=100, size=22, end_size=6),
    "dressup_shoes.plist": _burst("particle_star.png", 0.6, 50, rgba("#8fd0ff"),
                                  rgba("#ffd84a", 0), angle=90.0, spread=70.0, speed=140,
                                  gravity=(0.0, -200.0), size=20, end_size=6),
}


def document(name):
    """The XML property list of one particle file."""
    return plistlib.dumps(SYSTEMS[name], fmt=plistlib.FMT_XML, sort_keys=True)


def pictures_named():
    """Every picture that some particle file names."""
    return sorted({keys["textureFileName"] for keys in SYSTEMS.values()})
