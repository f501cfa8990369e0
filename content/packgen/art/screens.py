"""Backgrounds, logos, buttons, panels and tiles of every scene.

Sizes follow how the scenes show them: full-screen pictures are 768 x 1024, except those the
scenes stretch by 1.5 vertically (title, level screen, makeup and dress-up backgrounds), which are
768 x 683 and drawn squashed so they look right once stretched. Buttons are 90 to 160 units across
so a finger finds them; the tool strips' buttons sit on the 768-wide strip panels.
"""

from .. import palette as P
from ..svg import (Drawing, circle, ellipse, path, polygon, rect, centred_rect, text, group,
                   place, star_points, heart_path)
from . import icons as I

TALL = (768, 1024)
STRETCHED = (768, 683)   # shown at vertical scale 1.5


def _background(size, top, bottom, decorate, stretched=False):
    d = Drawing(*size)
    sky = d.linear([(0, top), (1, bottom)])
    art = [rect(0, 0, 768, 1024, fill=sky)] + decorate(d)
    if stretched:
        # Drawn in a 768 x 1024 world and squashed: the scene stretches it back by 1.5.
        return d.add(group(art, transform="scale(1 %s)" % (size[1] / 1024.0)))
    return d.add(art)


def _sparkles(count, seed, colour="#ffffff", opacity=0.7):
    out = []
    x, y = 97 * seed % 768, 211 * seed % 1024
    for k in range(count):
        x = (x * 37 + 191) % 768
        y = (y * 53 + 347) % 1024
        size = 6 + (k * 7) % 12
        out.append(polygon(star_points(x, y, size, size * 0.4, 4), fill=colour, opacity=opacity))
    return out


def _hills(colour, y, bump):
    return [path([("M", 0, 0), ("L", 0, y), ("Q", 192, y + bump, 384, y),
                  ("Q", 576, y - bump, 768, y), ("L", 768, 0), ("Z",)], fill=colour)]


def _castle(x, y, s, colour="#f3d7ff"):
    body = [rect(x - 90 * s, y, 180 * s, 140 * s, fill=colour)]
    for dx in (-90, 50):
        body.append(rect(x + dx * s, y, 40 * s, 220 * s, fill=colour))
        body.append(polygon([(x + (dx - 8) * s, y + 220 * s), (x + (dx + 20) * s, y + 290 * s),
                             (x + (dx + 48) * s, y + 220 * s)], fill=P.PINK))
    body.append(path([("M", x - 24 * s, y), ("L", x - 24 * s, y + 50 * s),
                      ("Q", x, y + 80 * s, x + 24 * s, y + 50 * s), ("L", x + 24 * s, y),
                      ("Z",)], fill="#b48ad8"))
    return body


def backgrounds():
    out = {}
    out["splash_vendalux_portarit.png"] = _splash()
    out["bg.png"] = _background(STRETCHED, "#ffd3ec", "#c9b5ff", lambda d: (
        _sparkles(30, 3) + _castle(600, 360, 1.3) + _hills("#b9e6a8", 300, 60)
        + _hills("#9fd98e", 190, -50)), stretched=True)
    out["LevelBG.png"] = _background(STRETCHED, "#bfe9ff", "#ffd9f2", lambda d: (
        _sparkles(24, 5) + [circle(650, 900, 60, fill="#fff6b0")]
        + _hills("#c7efb4", 260, 70)), stretched=True)
    out["Background.png"] = _background(TALL, "#e5f7ff", "#ffe6f4", _spa_room)
    out["BackgroundMakeup.png"] = _background(STRETCHED, "#ffe1f1", "#f2d4ff", _dressing_room,
                                              stretched=True)
    out["DressUp_Background.png"] = _background(STRETCHED, "#fff0d9", "#ffd0e6", _wardrobe,
                                                stretched=True)
    d = Drawing(*TALL)
    out["PopUp_Bg.png"] = d.add(rect(0, 0, 768, 1024, fill="#2a1540", opacity=0.55))
    out["i-pad.png"] = _frame()
    return out


def _splash():
    d = Drawing(*TALL)
    sky = d.linear([(0, "#2b2160"), (1, "#7b4fb8")])
    art = [rect(0, 0, 768, 1024, fill=sky)] + _sparkles(40, 7, opacity=0.8)
    art += [circle(384, 640, 150, fill="#fff3c4"), circle(440, 690, 130, fill="#3b2c76")]
    for k in range(6):
        art.append(place([path(heart_path(0, 0, 60), fill=P.PINK, opacity=0.9)],
                         dx=250 + k * 55, dy=430 + (k % 2) * 30, scale=0.8 + (k % 3) * 0.15))
    art += [text(384, 340, "Moonpetal", 92, fill="#ffffff", font_family="DejaVu Serif"),
            text(384, 270, "presents", 40, fill="#ffe3f5", font_weight="normal")]
    return d.add(art)


def _spa_room(d):
    out = [rect(0, 0, 768, 300, fill="#cdeffa")]
    for k in range(9):
        out.append(rect(k * 90 - 10, 0, 4, 300, fill="#ffffff", opacity=0.6))
    for k in range(4):
        out.append(rect(0, k * 75, 768, 4, fill="#ffffff", opacity=0.6))
    out += [rect(0, 296, 768, 10, fill="#ffffff")]
    out += [circle(90 + k * 150, 930 - (k % 2) * 40, 28 + (k % 3) * 10, fill="#ffffff",
                   opacity=0.55) for k in range(5)]
    out += [ellipse(80, 700, 40, 80, fill="#9fdc8c"), ellipse(690, 720, 40, 90, fill="#9fdc8c"),
            centred_rect(80, 600, 60, 60, r=8, fill="#f2b6cf"),
            centred_rect(690, 610, 60, 60, r=8, fill="#f2b6cf")]
    return out


def _dressing_room(d):
    out = [rect(0, 0, 768, 1024, fill="#ffe9f5", opacity=0.3)]
    for k in range(8):
        out.append(rect(k * 100 + 20, 0, 40, 1024, fill="#ffffff", opacity=0.25))
    out += [ellipse(384, 560, 300, 420, fill="#fff8fd", stroke=P.GOLD, stroke_width=16)]
    out += _sparkles(20, 11, colour=P.GOLD, opacity=0.6)
    return out


def _wardrobe(d):
    out = [rect(0, 0, 768, 140, fill="#e8b98c")]
    out += [rect(200, 140, 368, 800, r=30, fill="#fff8ee", stroke="#e3b3c8", stroke_width=12)]
    out += [path([("M", 200, 900), ("Q", 384, 1000, 568, 900)], fill="none", stroke="#ff9cc9",
                 stroke_width=18)]
    out += _sparkles(18, 13, colour="#ffffff", opacity=0.8)
    return out


def _frame():
    d = Drawing(*TALL)
    art = [rect(6, 6, 756, 1012, r=36, fill="none", stroke="#ffffff", stroke_width=12,
                opacity=0.8),
           rect(22, 22, 724, 980, r=28, fill="none", stroke=P.PINK, stroke_width=4,
                opacity=0.7)]
    for (x, y) in ((40, 40), (728, 40), (40, 984), (728, 984)):
        art.append(polygon(star_points(x, y, 22, 9), fill=P.GOLD))
    return d.add(art)


# Logos -------------------------------------------------------------------------------------

LOGO_LANGUAGES = {
    "chi.png": "Chinese", "Ger.png": "Deutsch", "Spanish.png": "Español",
    "Russian.png": "Русский", "Korean.png": "Korean", "Japan.png": "Japanese",
    "Du.png": "Nederlands", "arab.png": "Arabic", "Hind.png": "Hindi", "engl.png": "English",
}


def logos():
    out = {}
    for name, language in LOGO_LANGUAGES.items():
        d = Drawing(420, 250)
        art = [path([("M", 20, 60), ("Q", 210, 0, 400, 60), ("L", 400, 190),
                     ("Q", 210, 250, 20, 190), ("Z",)], fill="#ffffff", stroke=P.PINK_DARK,
                    stroke_width=8),
               text(210, 160, "Moonpetal", 64, fill=P.PINK_DARK, font_family="DejaVu Serif"),
               text(210, 100, "Princess Spa", 34, fill="#8e44e0"),
               centred_rect(210, 36, 220, 44, r=22, fill="#8e44e0"),
               text(210, 36, language, 26, fill="#ffffff")]
        art.append(I.at(I.crown(), 210, 214, 60))
        out[name] = d.add(art)
    return out


# Buttons -----------------------------------------------------------------------------------

def round_button(size, colour, icon, ring="#ffffff", label=None):
    d = Drawing(size, size)
    c = size / 2.0
    fill = d.radial([(0, "#ffffff", 1), (0.25, colour, 1), (1, _deep(colour), 1)], cx=0.4, cy=0.35,
                    r=0.7)
    art = [circle(c, c - size * 0.02, c - 3, fill="#000000", opacity=0.18),
           circle(c, c + size * 0.01, c - 5, fill=fill, stroke=ring, stroke_width=size * 0.05)]
    if icon:
        art.append(I.at(icon, c, c + (size * 0.06 if label else 0), size * (0.5 if label else 0.6)))
    if label:
        art.append(text(c, c - size * 0.27, label, size * 0.15, fill="#ffffff"))
    return d.add(art)


def _deep(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.7), int(g * 0.7), int(b * 0.7))


def pill_button(width, height, colour, label):
    d = Drawing(width, height)
    fill = d.linear([(0, "#ffffff"), (0.35, colour), (1, _deep(colour))])
    art = [centred_rect(width / 2, height / 2 - 3, width - 8, height - 10, r=(height - 10) / 2,
                        fill="#000000", opacity=0.2),
           centred_rect(width / 2, height / 2 + 2, width - 10, height - 12, r=(height - 12) / 2,
                        fill=fill, stroke="#ffffff", stroke_width=5),
           I.at(I.triangle(), width * 0.22, height / 2 + 2, height * 0.45),
           text(width * 0.58, height / 2 + 2, label, height * 0.38, fill="#ffffff")]
    return d.add(art)


def buttons():
    pink, purple, blue, green = "#ff5fa8", "#9b59e0", "#3d8bf0", "#35b55a"
    out = {
        "play_portrait.png": pill_button(240, 110, green, "PLAY"),
        "play-button.png": round_button(170, pink, I.triangle(), label="PLAY"),
        "multi.png": round_button(104, blue, I.globe()),
        "back button.png": round_button(104, purple, I.arrow("left")),
        "Menu.png": round_button(104, pink, I.house()),
        "Arrow_Next.png": round_button(96, green, I.arrow("right")),
        "Arrow_Back.png": round_button(96, green, I.arrow("left")),
        "Arrow_down.png": round_button(84, purple, I.arrow("down")),
        "Arrow_up.png": round_button(84, purple, I.arrow("up")),
        "Setting.png": round_button(100, purple, I.gear()),
        "Sound_On.png": round_button(100, blue, I.speaker(True)),
        "Sound_Off.png": round_button(100, "#8a8aa0", I.speaker(False)),
        "sound-on-button.png": round_button(100, blue, I.speaker(True)),
        "sound-off-button.png": round_button(100, "#8a8aa0", I.speaker(False)),
        "Share.png": round_button(100, "#ff9a2e", I.share()),
        "PopUp_Close.png": round_button(96, "#ff4a5a", I.cross()),
    }
    # The dress-up category buttons, stacked down the left edge.
    for name, icon, colour in [("Bow_Button.png", I.crown(), "#ffb02e"),
                               ("Dress_Button.png", I.gown(P.ITEM[8]), "#ff7ab8"),
                               ("Earring_Button.png", I.earring(P.ITEM[6]), "#5bc2f0"),
                               ("Hair_Button.png", I.hair_head(P.HAIR[10]), "#c48adf"),
                               ("Necklace_Button.png", I.necklace(P.ITEM[1]), "#7fd37a"),
                               ("Pures_Button.png", I.handbag(P.ITEM[7]), "#ff9a6e"),
                               ("Shoes_Button.png", I.shoe(P.ITEM[1]), "#6fa8ff")]:
        out[name] = _card_button(112, colour, icon)
    return out


def _card_button(size, colour, icon):
    d = Drawing(size, size)
    c = size / 2.0
    art = [centred_rect(c, c - 3, size - 8, size - 8, r=22, fill="#000000", opacity=0.18),
           centred_rect(c, c + 1, size - 10, size - 10, r=22, fill="#ffffff", stroke=colour,
                        stroke_width=7),
           I.at(icon, c, c + 1, size * 0.62)]
    return d.add(art)


# Panels, popup, language buttons, tiles -------------------------------------------------------

def panels():
    out = {}
    d = Drawing(768, 250)
    fill = d.linear([(0, "#fbe3ff"), (1, "#d9b8f2")])
    out["Panel.png"] = d.add(
        rect(-10, -10, 788, 250, r=40, fill=fill, stroke="#ffffff", stroke_width=6),
        path([("M", 20, 222), ("L", 748, 222)], fill="none", stroke=P.PINK, stroke_width=4,
             stroke_dasharray="14 10"))
    d = Drawing(176, 760)
    out["Thumb Panel.png"] = d.add(
        centred_rect(88, 380, 166, 750, r=34, fill="#ffffff", opacity=0.85, stroke=P.PINK,
                     stroke_width=6))
    d = Drawing(640, 720)
    out["PopUp_Box.png"] = d.add(
        centred_rect(320, 360, 630, 710, r=40, fill="#fff4fb", stroke=P.PINK_DARK, stroke_width=8),
        centred_rect(320, 660, 360, 70, r=35, fill="#9b59e0"),
        text(320, 660, "Language", 40, fill="#ffffff"))
    for index, (code, word, font) in enumerate(LANGUAGE_BUTTONS):
        out["Language_%d.png" % index] = language_button(index, code, word, font)
    out.update(_tiles())
    return out


# Language index order of the popup: Chinese, French, German, Spanish, Russian, Korean, Japanese,
# Dutch, Arabic, Hindi, English. Each button names its language in the language's own words and
# script, in a font that has its letters (Debian's Noto fonts; the Latin and Cyrillic names in
# the pack's usual face).
LATIN = "DejaVu Sans"
LANGUAGE_BUTTONS = [("ZH", "中文", "Noto Sans CJK SC"), ("FR", "Français", LATIN),
                    ("DE", "Deutsch", LATIN), ("ES", "Español", LATIN),
                    ("RU", "Русский", LATIN), ("KO", "한국어", "Noto Sans CJK KR"),
                    ("JA", "日本語", "Noto Sans CJK JP"), ("NL", "Nederlands", LATIN),
                    ("AR", "العربية", "Noto Sans Arabic"), ("HI", "हिन्दी", "Noto Sans Devanagari"),
                    ("EN", "English", LATIN)]
# The fonts the pack's pictures need beyond its usual face, and the Debian package of each.
FONTS = {"Noto Sans CJK SC": "fonts-noto-cjk", "Noto Sans CJK KR": "fonts-noto-cjk",
         "Noto Sans CJK JP": "fonts-noto-cjk", "Noto Sans Arabic": "fonts-noto-core",
         "Noto Sans Devanagari": "fonts-noto-core"}


def language_button(index, code, word, font=LATIN):
    d = Drawing(260, 150)
    return d.add(
        centred_rect(130, 75, 250, 140, r=30, fill=P.ITEM_LIGHT[index % 10 + 1],
                     stroke=P.ITEM[index % 10 + 1], stroke_width=8),
        text(130, 92, code, 56, fill=P.ITEM[index % 10 + 1]),
        text(130, 36, word, 28, fill=P.INK, **({} if font == LATIN else {"font_family": font})))


def _tiles():
    out = {}
    for name, label, colour, icon in [
            ("tile_SPA.png", "SPA", "#4fc3d8", I.spa_towel()),
            ("MAKEUP.png", "MAKEUP", "#ff6fae", I.lipstick(P.ITEM[1])),
            ("tile_DRESSUP.png", "DRESS UP", "#9b59e0", I.gown(P.ITEM[8]))]:
        d = Drawing(300, 300)
        fill = d.linear([(0, "#ffffff"), (1, colour)])
        art = [centred_rect(150, 146, 280, 280, r=40, fill="#000000", opacity=0.2),
               centred_rect(150, 152, 280, 280, r=40, fill=fill, stroke="#ffffff",
                            stroke_width=10),
               I.at(icon, 150, 180, 150),
               centred_rect(150, 50, 230, 56, r=28, fill="#ffffff"),
               text(150, 50, label, 36, fill=colour)]
        out[name] = d.add(art)
    return out


def makeup_tools():
    """The twelve tool buttons of the makeup strip."""
    tools = {
        "Hair_Comb.png": (I.comb(), "#c48adf"),
        "Eye Box.png": (I.lens_case(), "#5bc2f0"),
        "Eyeshadow BOX.png": (I.palette_box([P.ITEM[k] for k in (6, 7, 8, 5, 4, 2)]), "#9b59e0"),
        "Eyelash Box.png": (I.palette_box([P.INK, "#4a2a5a", P.ITEM[7], P.INK, P.ITEM[6],
                                           "#222222"], frame="#ff9cc9"), "#ff7ab8"),
        "Eyelash Pen.png": (I.mascara(), "#ff7ab8"),
        "Eyeliner Box.png": (I.palette_box([P.ITEM[k] for k in (10, 6, 7, 4, 9, 1)],
                                           frame="#5a4a7a"), "#6f8bf0"),
        "Eyeliner pen.png": (I.pen(P.ITEM[10]), "#6f8bf0"),
        "Blush Box.png": (I.compact(P.CHEEK), "#ff9a9a"),
        "Blush Brush.png": (I.brush(P.CHEEK), "#ff9a9a"),
        "Lipstick.png": (I.lipstick(P.ITEM[1]), "#ff5f7e"),
        "Earring Icon.png": (I.earring(P.ITEM[6]), "#5bc2f0"),
        "Necklace_Icon.png": (I.necklace(P.ITEM[1]), "#7fd37a"),
    }
    out = {}
    for name, (icon, colour) in tools.items():
        narrow = name in ("Eyelash Pen.png", "Eyeliner pen.png", "Blush Brush.png")
        w, h = (56, 130) if narrow else (126, 126)
        d = Drawing(w, h)
        art = []
        if not narrow:
            art.append(centred_rect(w / 2, h / 2, w - 8, h - 8, r=26, fill="#ffffff",
                                    stroke=colour, stroke_width=7))
        art.append(I.at(icon, w / 2, h / 2, 120 if narrow else 92))
        out[name] = d.add(art)
    return out


def pictures():
    out = {}
    for part in (backgrounds(), logos(), buttons(), panels(), makeup_tools()):
        out.update(part)
    return out
