"""Colours of the placeholder art: one bright colour per item number, and the princess's own."""

# Item n of every category wears ITEM[n]: ten colours a child tells apart at a glance.
ITEM = {
    1: "#e8344e",   # red
    2: "#ff8a1f",   # orange
    3: "#f2c200",   # yellow
    4: "#37b24d",   # green
    5: "#15b8c4",   # turquoise
    6: "#3d7bf0",   # blue
    7: "#8e44e0",   # purple
    8: "#ff5fb4",   # pink
    9: "#9b5a2b",   # brown
    10: "#3a3f7a",  # navy
}

# Lighter partners for highlights and card backgrounds.
ITEM_LIGHT = {
    1: "#ffd0d6", 2: "#ffe1c2", 3: "#fff3b0", 4: "#d3f5d9", 5: "#c8f3f6",
    6: "#d6e4ff", 7: "#ead9ff", 8: "#ffd9ee", 9: "#f0dcc8", 10: "#d9dcf5",
}

# Hair comes in hair colours; item 10 is the princess's own brown.
HAIR = {
    1: "#f4cf63",   # golden blonde
    2: "#d2532b",   # copper red
    3: "#ff7fbf",   # candy pink
    4: "#2b2330",   # black
    5: "#7a4a2a",   # chestnut
    6: "#9d6ee8",   # lilac
    7: "#c9a06a",   # honey
    8: "#4fb5e8",   # sky blue
    9: "#f2f0ea",   # silver white
    10: "#6b3f22",  # brown
}

# Eye colours (lenses): colour 1 is also the dressed princess's own eyes.
EYE = {
    1: "#4a90e2",   # sky blue
    2: "#2fae5a",   # green
    3: "#9b59d0",   # violet
    4: "#e0a21c",   # amber
    5: "#18b7b0",   # turquoise
    6: "#ff6fae",   # pink
    7: "#8c96a6",   # grey
    8: "#a0662e",   # hazel
    9: "#2c3fc0",   # royal blue
    10: "#d8342c",  # ruby
}

SKIN = "#ffd9c2"
SKIN_SHADE = "#f4b99c"
SKIN_LINE = "#d9967a"
CHEEK = "#ff9aa8"
LIP = "#e5737f"
LIP_PALE = "#f3b4b0"
EYE_WHITE = "#ffffff"
EYE_LINE = "#4a2a2a"
IRIS = "#7a5230"  # the princess's own brown eyes
PUPIL = "#1e1a2e"
BROW = "#5b3a26"
GOLD = "#f5c542"
GOLD_DARK = "#c8942a"
INK = "#3b2a4a"
WHITE = "#ffffff"
PINK = "#ff8fc4"
PINK_DARK = "#e0609e"
LILAC = "#c9a7f2"
MINT = "#9fe3c7"
SKY = "#bfe6ff"
CREAM = "#fff6e8"
SHADOW = "#5a3a6a"
