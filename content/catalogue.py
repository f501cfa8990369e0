#!/usr/bin/python3
"""Every file name the game reads from its content directory, grouped by scene.

This is the one list of names of the placeholder pack: the generator makes exactly these files
(plus the particle pictures that the particle files name), and tests can import it to check that
every file the game asks for is in the pack.

    import sys; sys.path.insert(0, "content")
    import catalogue
    catalogue.names()          # every file of the pack, sorted (pictures, particles, sounds)
    catalogue.SCENES           # scene name -> Scene(pictures, particles, sounds)

Run as a program it prints the names, one a line (`--scene NAME` for one scene's names, `--game`
for only the names the game's scenes ask for, without the pack's particle pictures).

Names are kept exactly as the game spells them, odd spellings, spaces and capitals included
("Eyeliner_D-Fplt.png", "dDressup_Eyeliner_ (3).png", "can you selest a nice crown for me _.mp3").
"""

from collections import namedtuple
import sys

Scene = namedtuple("Scene", "pictures particles sounds")


def numbered(pattern, first, last):
    """The names a "%d" pattern gives for every number from first to last."""
    return [pattern.replace("%d", str(n)) for n in range(first, last + 1)]


# Launch starts the level music before the first scene exists; the splash swaps it for the title
# music when the player taps play.
LAUNCH = Scene(pictures=[], particles=[], sounds=["LEVEL SCREEN.mp3"])

SPLASH = Scene(
    pictures=["splash_vendalux_portarit.png", "play_portrait.png"],
    particles=[],
    sounds=["MAIN SCREEN.mp3"],
)

# The title logo comes in the player's language, one picture per language index.
TITLE_LOGOS = ["chi.png", "Ger.png", "Spanish.png", "Russian.png", "Korean.png", "Japan.png",
               "Du.png", "arab.png", "Hind.png", "engl.png"]

TITLE = Scene(
    pictures=["bg.png"] + TITLE_LOGOS + ["girl.png", "Eye-Lash.png", "eye.png", "play-button.png",
                                         "multi.png"],
    particles=["myscene1.plist"],
    sounds=["moonpetal.mp3", "Play Button.mp3", "Partical.mp3"],
)

SETTINGS_PANEL = Scene(
    pictures=["Setting.png", "Sound_On.png", "Sound_Off.png", "sound-on-button.png",
              "sound-off-button.png", "Share.png"],
    particles=[],
    sounds=["other button.mp3"],
)

LANGUAGE_POPUP = Scene(
    pictures=["PopUp_Bg.png", "PopUp_Box.png", "PopUp_Close.png"]
    + numbered("Language_%d.png", 0, 10),
    particles=[],
    sounds=["Play Button.mp3", "setting button.mp3"],
)

LEVEL_SCREEN = Scene(
    pictures=["LevelBG.png", "back button.png", "multi.png", "tile_SPA.png", "MAKEUP.png",
              "tile_DRESSUP.png"],
    particles=["Explosion.plist"],
    sounds=["Play Button.mp3", "Partical.mp3"],
)

# The 28 stray eyebrow hairs of the spa, seven in each of four groups.
BROW_HAIR_GROUPS = ["ld", "lu", "ru", "rd"]
BROW_HAIRS = [f"_ {group}({n}).png" for group in BROW_HAIR_GROUPS for n in range(1, 8)]

SPA = Scene(
    pictures=[
        "Background.png", "Character_01.png", "hint.png", "sounddot.png", "dot.png",
        "masking.png", "face_blackag.png", "Mask_1.png", "Mask_2.png", "i-pad.png",
        "Spa-Towel2.png", "Spa-Dress.png", "Lips-wight.png", "Lips_D-Folt.png",
        "Eyebrows_D-folt_00.png", "Eye-wight-Posan.png", "D-Folt-Eyeball_00.png",
        "Eyeliner_D-Fplt.png", "Eyelash_D-Folt.png", "eye_animation.png", "Panel.png",
        "Pink_Brush.png", "red_dot.png", "Menu.png", "Arrow_Next.png", "Arrow_Back.png",
        "Pimple-Remover-Character-Aplayer.png",
        # page 1
        "Lotion_01.png", "Lotion-Aplayer_01.png", "Lotion-Character-Aplayer_01.png",
        "Panel-Shower.png", "pipe.png",
        # page 2
        "Mask_Lotion_02.png", "Lotion-Aplayr_02.png", "Lotion-Character-Aplayr_02.png",
        "Tool_cukumber.png", "Cukumber_1.png", "Cukumber_2.png", "bigCukumber_01.png",
        "bigCukumber_02.png",
        # page 3
        "Pimple-Remover.png", "New_Tweezer_01.png", "testing.png", "testing1.png",
        # page 4
        "Lotion_03.png", "Lotion-Aplayer.png", "Steemer.png",
    ]
    + numbered("Pimpal_%d.png", 1, 9) + BROW_HAIRS,
    particles=["steaming.plist", "shower_view1_particle.plist", "showerOver.plist",
               "facial.plist", "newpip.plist", "eyebrowcut.plist", "pawder2.plist",
               "PhaseCompleteParticle.plist"],
    sounds=[
        "hey i wana get ready today.mp3", "apply the face mask.mp3", "shower plz.mp3",
        "can i have the mask.mp3", "aha the eye mask.mp3", "remove the pimples.mp3",
        "remove the unwanted hair.mp3", "looking beautiful.mp3", "can i have the steam.mp3",
        "Play Button.mp3", "brus.mp3", "Partical.mp3", "shower.mp3", "Cucumber pik.mp3",
        "Cucumber pik out.mp3", "pimple pik.mp3", "Scissor.mp3", "powder sponge.mp3",
        "stram mashine.mp3",
    ],
)

# Makeup items: the picture on the princess for item n and its thumbnail. Hair 10 is the default
# hairstyle; the dress-up scene also writes hair, earrings and necklace numbers that the makeup
# scene shows through these same patterns.
MAKEUP_ITEMS = [
    # (category, picture pattern, last picture, thumbnail pattern, last thumbnail)
    ("hair", "Hair_ (%d).png", 10, "thumb_Hair_ (%d).png", 9),
    ("eye colour", "MakeUp_Eyecolor_ (%d).png", 10, "thumb_Eyecolor_ (%d).png", 10),
    ("eye shadow", "Eye Shadow_ (%d).png", 10, "thumb_Eye Shadow Box_ (%d).png", 10),
    ("eyelashes", "Makeup_Eyelash_ (%d).png", 10, "thumb_Eyelash_ (%d).png", 10),
    ("eyeliner", "Makeup_Eyeliner_ (%d).png", 10, "thumb_Eyeliner_ (%d).png", 10),
    ("blush", "Blush_ (%d).png", 10, "thumb_Blush Box_ (%d).png", 10),
    ("lipstick", "Lips_ (%d).png", 10, "thumb_Lips_ (%d).png", 10),
    ("earrings", "Earring_ (%d).png", 10, "thumb_Earring_ (%d).png", 10),
    ("necklace", "Necklace_ (%d).png", 10, "thumb_Necklace_ (%d).png", 10),
]

MAKEUP_TOOLS = ["Hair_Comb.png", "Eye Box.png", "Eyeshadow BOX.png", "Eyelash Box.png",
                "Eyelash Pen.png", "Eyeliner Box.png", "Eyeliner pen.png", "Blush Box.png",
                "Blush Brush.png", "Lipstick.png", "Earring Icon.png", "Necklace_Icon.png"]

MAKEUP = Scene(
    pictures=[
        "BackgroundMakeup.png", "Character_01.png", "Eye-wight-Posan.png", "D-Folt.png",
        "character new.png", "Spa-Dress.png", "Lips-wight.png", "Lips_D-Folt.png",
        "Eyebrows_D-folt_00.png", "Eyeliner_D-Fplt.png", "Eyelash_D-Folt.png", "Panel.png",
        "Thumb Panel.png", "Menu.png", "Arrow_Next.png", "Arrow_Back.png", "Arrow_down.png",
        "Arrow_up.png",
    ]
    + MAKEUP_TOOLS
    + [name for _, pic, last, _, _ in MAKEUP_ITEMS for name in numbered(pic, 1, last)]
    + [name for _, _, _, thumb, last in MAKEUP_ITEMS for name in numbered(thumb, 1, last)],
    particles=["hairparticle.plist", "eyes.plist", "eyedshadow.plist", "newlinw.plist",
               "blushparticle.plist", "lips.plist", "earingParticle.plist", "neckm.plist",
               "PhaseCompleteParticle.plist"],
    sounds=[
        # intro and the category prompts
        "hey i wana get ready today.mp3", "i want to look defferent.mp3",
        "plz do a nice hairstyle.mp3", "change the colour lenses plz.mp3",
        "i wish to have a eye shadow.mp3", "i wish to have acolorfull eyelashes.mp3",
        "I WISH TO HAVE A COLOURFUL EYE LINER.mp3", "aply some blush on me.mp3",
        "can i have anice lipstic.mp3", "can i have a nice pair of earrings.mp3",
        "i wish to have a maching necklace.mp3",
        # praise lines
        "hey this hairstyle look so good.mp3", "amazing.mp3", "wow they are so cool.mp3",
        "awesome.mp3", "wow amazing.mp3", "wow i'm blushing.mp3", "so preety.mp3",
        "i just loved it.mp3", "that makes me look beautiful.mp3", "that's stunning.mp3",
        "that's marvelous.mp3", "lovely selection.mp3", "wonderful.mp3", "super cool.mp3",
        "great work.mp3",
        # taps and clicks
        "Play Button.mp3", "Partical.mp3", "3.sparcle for eyeshadow.mp3",
        "4.sparcle for eyelases.mp3", "eye sparcle tap.mp3", "view_touch 2.mp3",
        "view_touch 3.mp3", "view_touch 7.mp3",
    ],
)

# Dress-up: makeup carried over onto the dressed princess (value ranges of the makeup items),
# outfit items with their defaults (dress, hair and shoes 10, purse 1, bow 9), and thumbnails.
DRESSUP_WORN = [
    ("eye colour", "Dressup_Eyecolor_ (%d).png", 10),
    ("eyeliner", "dDressup_Eyeliner_ (%d).png", 10),
    ("eye shadow", "dressupEye_shadow_ (%d).png", 10),
    ("eyelashes", "DressUp_Eyelash_ (%d).png", 10),
    ("lipstick", "dressupLips_ (%d).png", 10),
    ("blush", "dressupBlush_ (%d).png", 10),
    ("hair", "DressUp_Hair_ (%d).png", 10),
    ("earrings", "DressUp_Earring_ (%d).png", 10),
    ("necklace", "DressUp_Necklace_ (%d).png", 10),
    ("dress", "Dress_ (%d).png", 10),
    ("purse", "Pures_ (%d).png", 10),
    ("shoes", "Shoes_ (%d).png", 10),
    ("bow", "DressUp_Bow_ (%d).png", 9),
]

DRESSUP_THUMBS = [
    ("bow", "thumb_dressup_Bow_ (%d).png", 9),
    ("dress", "thumb_dressup_Dress_ (%d).png", 9),
    ("earrings", "thumb_dressup_Earring_ (%d).png", 10),
    ("hair", "thumb_dressup_Hair_ (%d).png", 9),
    ("necklace", "thumb_dressup_Necklace_ (%d).png", 10),
    ("purse", "thumb_dressup_Pures_ (%d).png", 10),
    ("shoes", "thumb_dressup_Shoes_ (%d).png", 9),
]

DRESSUP_BUTTONS = ["Bow_Button.png", "Dress_Button.png", "Earring_Button.png", "Hair_Button.png",
                   "Necklace_Button.png", "Pures_Button.png", "Shoes_Button.png"]

DRESSUP = Scene(
    pictures=[
        "DressUp_Background.png", "Character_00.png", "DressUp_Eye-wight-Posan.png",
        "MakeUp_Character_Body.png", "DressUp_Eyeliner_D-Fplt.png", "DressUp_Eyelash_D-Folt.png",
        "DressUp_Eyebrows_D-folt_00.png", "DressUp_Lips-wight.png", "DressUp_Lips_D-Folt.png",
        "Menu.png", "Thumb Panel.png", "Arrow_down.png", "Arrow_up.png",
    ]
    + DRESSUP_BUTTONS
    + [name for _, pattern, last in DRESSUP_WORN for name in numbered(pattern, 1, last)]
    + [name for _, pattern, last in DRESSUP_THUMBS for name in numbered(pattern, 1, last)],
    particles=["bow.plist", "dressup_dress.plist", "earingParticle.plist",
               "successMiniGame.plist", "NeckleasChange.plist", "dressup_purse.plist",
               "dressup_shoes.plist", "PhaseCompleteParticle.plist"],
    sounds=[
        "i want to look defferent.mp3", "can you selest a nice crown for me _.mp3",
        "I WISH TO WEAR A GOWN OF YOUR CHOICE.mp3", "can i have a nice pair of earrings.mp3",
        "plz do a nice hairstyle.mp3", "i wish to have a maching necklace.mp3",
        "select a nice hand bag for me.mp3", "can i have a pair of shoes please.mp3",
        "Play Button.mp3",
        "hey this hairstyle look so good.mp3", "amazing.mp3", "wow they are so cool.mp3",
        "awesome.mp3", "that makes me look beautiful.mp3", "that's stunning.mp3",
        "wonderful.mp3", "super cool.mp3", "i just loved it.mp3", "that's marvelous.mp3",
        "lovely selection.mp3", "great work.mp3",
        "Partical.mp3", "3.sparcle for eyeshadow.mp3", "view_touch 2.mp3", "view_touch 3.mp3",
        "eye sparcle tap.mp3", "view_touch 7.mp3",
    ],
)

SCENES = {
    "launch": LAUNCH,
    "splash": SPLASH,
    "title": TITLE,
    "settings panel": SETTINGS_PANEL,
    "language popup": LANGUAGE_POPUP,
    "level screen": LEVEL_SCREEN,
    "spa": SPA,
    "makeup": MAKEUP,
    "dress-up": DRESSUP,
}

# Pictures that no scene asks for by name but the particle files do (their textureFileName).
PARTICLE_PICTURES = ["particle_dot.png", "particle_star.png", "particle_heart.png",
                     "particle_bubble.png", "particle_sparkle.png", "particle_drop.png",
                     "particle_puff.png"]

# The two background music loops; every other sound is a voice line or an effect.
MUSIC = ["MAIN SCREEN.mp3", "LEVEL SCREEN.mp3"]

# The file the pack writes to list itself; it is not one of the pack's own files.
MANIFEST = "manifest.txt"


def _unique_sorted(names):
    return sorted(set(names))


def pictures():
    """Every picture a scene reads, sorted (without the particle pictures)."""
    return _unique_sorted(n for scene in SCENES.values() for n in scene.pictures)


def particles():
    """Every particle property list a scene reads, sorted."""
    return _unique_sorted(n for scene in SCENES.values() for n in scene.particles)


def sounds():
    """Every sound a scene plays, sorted."""
    return _unique_sorted(n for scene in SCENES.values() for n in scene.sounds)


def game_names():
    """Every file the game's scenes ask for by name, sorted."""
    return _unique_sorted(pictures() + particles() + sounds())


def names():
    """Every file of the pack, sorted: the game's names and the particle pictures."""
    return _unique_sorted(game_names() + PARTICLE_PICTURES)


def scene_names(scene):
    """The names one scene asks for, sorted."""
    s = SCENES[scene]
    return _unique_sorted(s.pictures + s.particles + s.sounds)


def main(argv):
    if len(argv) == 3 and argv[1] == "--scene" and argv[2] in SCENES:
        listed = scene_names(argv[2])
    elif len(argv) == 2 and argv[1] == "--game":
        listed = game_names()
    elif len(argv) == 1:
        listed = names()
    else:
        sys.stderr.write("usage: catalogue.py [--game | --scene NAME]  (scenes: %s)\n"
                         % ", ".join(SCENES))
        return 2
    sys.stdout.write("".join(n + "\n" for n in listed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
