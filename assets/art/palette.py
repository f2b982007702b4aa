"""The game's one palette and the shared look of every picture.

Every picture generator imports this module; no picture names a colour or a
stroke weight of its own. The world is a calm night sky in deep blues and
violets; tiles are lit stepping stones, lit from the top left.
"""

# Sky and backgrounds, from the zenith down to the horizon glow.
SKY_TOP = "#0b0f2e"
SKY_MID = "#1c1e5a"
SKY_LOW = "#3a2a78"
SKY_GLOW = "#6a4a9e"
STAR = "#fff6d8"
STAR_DIM = "#b9c3ff"

# Tile colours: saturated, far apart in hue and lightness so that they stay
# distinct for colour-blind players (each tile type also has its own symbol).
TILE_PLAIN = "#5fa8e8"      # sky blue stepping stone
TILE_PUSH = "#f2a93b"       # amber: arrows
TILE_BOUNCE = "#5ed17a"     # green: springs
TILE_BLOCK = "#8a8fa8"      # slate: locks and walls
TILE_CRUMBLE = "#c98a5a"    # clay: cracks
TILE_SPECIAL = "#d45fb8"    # magenta: power variants and specials
TILE_GOAL = "#ffe066"       # gold: finish and cake

# Warm accents: bonuses, the character, highlights of success.
ACCENT_GOLD = "#ffcf40"
ACCENT_ORANGE = "#ff8a3d"
ACCENT_RED = "#ff5a5f"
ACCENT_PINK = "#ff9ecf"
CHARACTER_BODY = "#ffb347"
CHARACTER_BELLY = "#ffe3b0"
CHARACTER_CHEEK = "#ff8f8f"
EYE_WHITE = "#ffffff"
EYE_PUPIL = "#1b1a33"

# Cool neutrals: frames, panels, buttons, text.
PANEL = "#252a63"
PANEL_LIGHT = "#3b4290"
PANEL_DARK = "#161a42"
FRAME = "#7d86d8"
BUTTON = "#4a56c4"
BUTTON_PRESSED = "#3441a0"
BUTTON_FOCUS = "#6c79ea"
TEXT = "#ffffff"
TEXT_SHADOW = "#10123a"
TEXT_DIM = "#aab2e8"

# Shared pieces of every picture.
OUTLINE_WIDTH = 2.0          # px at 1024x768
OUTLINE_DARKEN = 0.45        # outline = fill darkened by this much, never black
HIGHLIGHT_ALPHA = 0.35       # soft highlight at the top left
SHADOW_ALPHA = 0.30          # soft shadow at the bottom right
LIGHT_DIRECTION = (-1, -1)   # light comes from the top left
CORNER_RADIUS = 8.0          # rounded corners of tiles, buttons and panels


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)


def _hex(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))


def darken(hex_colour, amount=OUTLINE_DARKEN):
    r, g, b = _rgb(hex_colour)
    return _hex(r * (1 - amount), g * (1 - amount), b * (1 - amount))


def lighten(hex_colour, amount=0.35):
    r, g, b = _rgb(hex_colour)
    return _hex(r + (255 - r) * amount, g + (255 - g) * amount, b + (255 - b) * amount)


def outline(hex_colour):
    """The outline colour of a fill: the same hue, darker, never black."""
    return darken(hex_colour, OUTLINE_DARKEN)


# Warm buttons: the bottom "done" button and the title's trophies button,
# the one action of a screen that leads on.
BUTTON_WARM = "#f0962e"
BUTTON_WARM_PRESSED = "#c9741c"
BUTTON_WARM_FOCUS = "#ffb454"
# The glow ring of a focused control.
FOCUS_RING = "#ffe9a8"
# Wells: the sunken insides of text fields, slider tracks and spinners.
WELL = "#0f1236"

# Board art: the few colours bonuses need beyond the accents above, and the
# white of glints and highlights on any picture.
GEM_BLUE = "#4f8fe8"
GEM_GREEN = "#3fc47a"
GEM_WHITE = "#bfefff"
WAFER = "#e0a55a"
SPONGE = "#f7d9a0"
SHINE = "#ffffff"
# Fruit skins and a gem the colours above do not cover, and the brown of
# fruit stalks.
GRAPE = "#7e5ad6"
PLUM = "#9a3a86"
GEM_PINK = "#e05fc0"
PEAR = "#b9d444"
BANANA = "#ffdd4a"
LEMON = "#f4ea3c"
PINEAPPLE = "#eaa636"
STALK = "#7a5230"
