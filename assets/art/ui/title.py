"""The title screen's pictures (sets 17-19), the load screen (set 4) and the
about picture (987, set 16).

The figure is the game's character drawn big: a small, round, friendly
creature with big eyes, in the palette's character colours. Its overlays
share its box and origin; each one repaints only its own part of the face
(the eyes for the blink overlays, the mouth for the look overlays) from the
very same drawing, clipped, and draws the new part over it, so the pieces
meet the figure without a seam.
"""

import random

import palette as P
from svg import Svg, circle_path, ellipse_path, f, glow_star, lit, rounded_rect_path, shadow, star_path
from widgets import chevron

SET_LOAD = 4
SET_SKY = 16
SET_FIGURE = 17
SET_LOGO = 18
SET_STRIP = 19

FIG_W, FIG_H = 394, 330
BODY = (197, 200, 150, 126)        # cx, cy, rx, ry
BELLY = (197, 258, 96, 66)
EYES = ((146, 160), (248, 160))     # centres
EYE_R = (38, 46)
MOUTH = (197, 226)
MOUTH_REGION = (197, 234, 48, 26)  # the part the look overlays repaint
CHEEKS = ((92, 212), (302, 212))


# --- the character ----------------------------------------------------------------

def body_layers(svg):
    """Everything of the figure under its eyes and mouth."""
    cx, cy, rx, ry = BODY
    # Ears, arms and feet behind and under the round body.
    for x, y, r in ((98, 96, 30), (296, 96, 30)):
        d = circle_path(x, y, r)
        shadow(svg, d, dx=2, dy=3, soft=2)
        lit(svg, d, P.CHARACTER_BODY, (x - r, y - r, 2 * r, 2 * r))
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.7"/>' % (
            f(x + 2), f(y + 3), f(r * 0.5), P.CHARACTER_CHEEK))
    left_arm = ellipse_path(0, 0, 22, 32)
    svg.add('<g transform="translate(56,236) rotate(30)">')
    lit(svg, left_arm, P.CHARACTER_BODY, (-22, -32, 44, 64))
    svg.add('</g>')
    # The right arm waves.
    svg.add('<g transform="translate(346,150) rotate(-35)">')
    lit(svg, left_arm, P.CHARACTER_BODY, (-22, -32, 44, 64))
    svg.add('</g>')
    d = ellipse_path(cx, cy, rx, ry)
    shadow(svg, d, dx=3, dy=4, soft=3)
    lit(svg, d, P.CHARACTER_BODY, (cx - rx, cy - ry, 2 * rx, 2 * ry), width=3)
    bx, by, brx, bry = BELLY
    belly = svg.radial([(0, P.lighten(P.CHARACTER_BELLY, 0.3)), (0.7, P.CHARACTER_BELLY),
                        (1, P.darken(P.CHARACTER_BELLY, 0.06))], user=(bx - 20, by - 30, brx * 1.2))
    svg.add('<path d="%s" fill="%s"/>' % (ellipse_path(bx, by, brx, bry), belly))
    for x, y in CHEEKS:
        blush = svg.radial([(0, P.CHARACTER_CHEEK, 0.85), (1, P.CHARACTER_CHEEK, 0)], user=(x, y, 28))
        svg.add('<ellipse cx="%s" cy="%s" rx="28" ry="18" fill="%s"/>' % (f(x), f(y), blush))
    for x in (136, 258):
        d = ellipse_path(x, 318, 42, 16)
        shadow(svg, d, dx=1, dy=2, soft=1.5)
        lit(svg, d, P.darken(P.CHARACTER_BODY, 0.08), (x - 42, 302, 84, 32), width=2.5)


def eyes_open(svg, look=(0, 0)):
    """Big round eyes; look moves the pupils (x, y) in pixels."""
    for (x, y) in EYES:
        rx, ry = EYE_R
        d = ellipse_path(x, y, rx, ry)
        white = svg.linear([(0, "#ffffff"), (1, "#e6e4f4")], user=(0, y - ry, 0, y + ry))
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (d, white, P.outline(P.CHARACTER_BODY)))
        px, py = x + 4 + look[0], y + 8 + look[1]
        svg.add('<circle cx="%s" cy="%s" r="24" fill="%s"/>' % (f(px), f(py), P.EYE_PUPIL))
        iris = svg.radial([(0, "#4a4fa8", 0), (0.7, "#4a4fa8", 0), (1, "#4a4fa8", 0.9)], user=(px, py, 24))
        svg.add('<circle cx="%s" cy="%s" r="24" fill="%s"/>' % (f(px), f(py), iris))
        svg.add('<circle cx="%s" cy="%s" r="9" fill="#ffffff"/>' % (f(px + 8), f(py - 10)))
        svg.add('<circle cx="%s" cy="%s" r="4" fill="#ffffff" fill-opacity="0.85"/>' % (f(px - 8), f(py + 9)))


def eyes_closed(svg):
    """Happy closed eyes: the body colour over the eyes, and a curved lash."""
    for (x, y) in EYES:
        svg.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            f(x - 28), f(y + 10), f(x), f(y - 18), f(x + 28), f(y + 10), P.EYE_PUPIL))
        for dx in (-30, 30):
            svg.add('<path d="M%s,%s l%s,%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                f(x + dx * 0.9), f(y + 8), f(dx * 0.25), f(6), P.EYE_PUPIL))


def mouth(svg, kind):
    x, y = MOUTH
    ink = P.EYE_PUPIL
    if kind == "smile":
        svg.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            f(x - 26), f(y), f(x), f(y + 22), f(x + 26), f(y), ink))
    elif kind == "laugh":
        d = "M%s,%s Q%s,%s %s,%s Z" % (f(x - 30), f(y - 2), f(x), f(y + 44), f(x + 30), f(y - 2))
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (d, "#7a2140", ink))
        clip = svg.clip('<path d="%s"/>' % d)
        svg.add('<ellipse cx="%s" cy="%s" rx="15" ry="9" fill="%s" clip-path="%s"/>' % (
            f(x), f(y + 22), P.ACCENT_RED, clip))
    elif kind == "oh":
        svg.add('<ellipse cx="%s" cy="%s" rx="11" ry="14" fill="#7a2140" stroke="%s" stroke-width="4"/>' % (
            f(x), f(y + 8), ink))
    elif kind == "tongue":
        svg.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            f(x - 26), f(y), f(x), f(y + 20), f(x + 26), f(y), ink))
        svg.add('<path d="M%s,%s q%s,%s %s,%s q%s,%s %s,%s z" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(x + 2), f(y + 13), f(2), f(16), f(12), f(13), f(6), f(-6), f(1), f(-17), P.ACCENT_RED, ink))
    elif kind == "grin":
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s z" % (f(x - 32), f(y - 4), f(x), f(y + 8), f(x + 32), f(y - 4),
                                                   f(x), f(y + 34), f(x - 32), f(y - 4))
        svg.add('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (d, ink))
        svg.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2" stroke-opacity="0.35"/>' % (
            f(x - 28), f(y + 5), f(x + 28), f(y + 5), ink))


def eye_region():
    return "".join(ellipse_path(x, y, EYE_R[0] + 5, EYE_R[1] + 5) for x, y in EYES)


def mouth_region():
    return ellipse_path(*MOUTH_REGION)


def figure():
    svg = Svg(FIG_W, FIG_H)
    body_layers(svg)
    eyes_open(svg)
    mouth(svg, "smile")
    return svg.text()


def overlay(region, draw):
    """A figure-sized picture that repaints region from the figure and draws
    the new part over it."""
    svg = Svg(FIG_W, FIG_H)
    clip = svg.clip('<path d="%s"/>' % region)
    # The figure's layers are flattened into one picture first (the empty
    # filter does that) and only then clipped: clipping each layer on its
    # own would let the lower ones bleed through along the clip's edge.
    flat = svg.uid("flat")
    svg.defs.append('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                    '<feOffset dx="0" dy="0"/></filter>' % (flat, FIG_W, FIG_H))
    svg.add('<g clip-path="%s"><g filter="url(#%s)">' % (clip, flat))
    body_layers(svg)
    svg.add('</g></g>')
    draw(svg)
    return svg.text()


def figure_pictures(out):
    out.blob(SET_FIGURE, 974, "figure", figure())
    out.blob(SET_FIGURE, 975, "blink_open", overlay(eye_region(), lambda s: eyes_open(s)))
    out.blob(SET_FIGURE, 976, "blink_open_glance", overlay(eye_region(), lambda s: eyes_open(s, (-6, -8))))
    out.blob(SET_FIGURE, 977, "blink_closed", overlay(eye_region(), eyes_closed))
    for blob_id, kind in ((952, "smile"), (953, "laugh"), (954, "oh"), (955, "tongue"), (956, "grin")):
        out.blob(SET_FIGURE, blob_id, "look_" + kind, overlay(mouth_region(), lambda s, k=kind: mouth(s, k)))


# --- tiles, as the board shows them, for the strip and the logo --------------------

SYMBOLS = ("arrow", "spring", "star", "plain", "arrow_left", "gem")


def tile(svg, x, y, s, colour, symbol):
    """A lit stepping stone seen slightly from above: a rounded top face on a
    darker side."""
    side = rounded_rect_path(x, y + s * 0.16, s, s * 0.84, s * 0.2)
    shadow(svg, side, dx=2, dy=4, soft=2, alpha=0.35)
    svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (side, P.darken(colour, 0.3), P.outline(colour)))
    top = rounded_rect_path(x, y, s, s * 0.74, s * 0.2)
    lit(svg, top, colour, (x, y, s, s * 0.74))
    cx, cy = x + s / 2, y + s * 0.37
    mark = P.lighten(colour, 0.75)
    if symbol == "arrow":
        chevron(svg, cx, cy + s * 0.04, s * 0.14, "up", mark)
    elif symbol == "arrow_left":
        chevron(svg, cx, cy, s * 0.12, "left", mark)
    elif symbol == "spring":
        pts = " ".join("%s,%s" % (f(cx + (-1) ** i * s * 0.14), f(cy - s * 0.18 + i * s * 0.09)) for i in range(5))
        svg.add('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                'stroke-linecap="round"/>' % (pts, mark, f(s * 0.07)))
    elif symbol == "star":
        svg.add('<path d="%s" fill="%s"/>' % (star_path(cx, cy, s * 0.2, s * 0.09), mark))
    elif symbol == "gem":
        svg.add('<path d="M%s,%s l%s,%s l%s,%s l%s,%s z" fill="%s"/>' % (
            f(cx), f(cy - s * 0.18), f(s * 0.16), f(s * 0.18), f(-s * 0.16), f(s * 0.18), f(-s * 0.16),
            f(-s * 0.18), mark))


TILE_COLOURS = (P.TILE_PLAIN, P.TILE_PUSH, P.TILE_BOUNCE, P.TILE_SPECIAL, P.TILE_GOAL, P.TILE_CRUMBLE)


# --- the logo --------------------------------------------------------------------------

def logo(svg, x, y, width, size):
    """The game's name in big rounded letters, warm and lit, on a row of
    stepping stones."""
    fill = svg.linear([(0, "#fff3b0"), (0.45, P.ACCENT_GOLD), (1, P.ACCENT_ORANGE)], user=(0, y - size * 0.8, 0, y))
    common = ('x="%s" y="%s" font-family="Comfortaa" font-weight="bold" font-size="%s" textLength="%s" '
              'lengthAdjust="spacingAndGlyphs"' % (f(x), f(y), f(size), f(width)))
    svg.add('<text %s fill="%s" fill-opacity="0.55" stroke="%s" stroke-opacity="0.55" stroke-width="%s" '
            'stroke-linejoin="round" transform="translate(4,6)">Tilehop</text>' % (
                common, P.TEXT_SHADOW, P.TEXT_SHADOW, f(size * 0.16)))
    svg.add('<text %s fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round">Tilehop</text>' % (
        common, P.darken(P.ACCENT_ORANGE, 0.62), f(size * 0.16)))
    svg.add('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">Tilehop</text>' % (
        common, fill, "#fff6d8", f(size * 0.02)))


def logo_picture(width=518, height=170, load=False):
    svg = Svg(width, height)
    s = width / 518.0
    # Stepping stones under the letters, with the hop arc of the character.
    for i, colour in enumerate((P.TILE_PLAIN, P.TILE_PUSH, P.TILE_BOUNCE, P.TILE_SPECIAL, P.TILE_GOAL)):
        tile(svg, (54 + i * 86) * s, (122 + (i % 2) * 6) * s, 46 * s, colour, ("plain", "arrow", "spring", "star",
                                                                              "gem")[i])
    arc = " ".join("M%s,%s Q%s,%s %s,%s" % (f((77 + i * 86) * s), f(118 * s), f((120 + i * 86) * s), f(96 * s),
                                             f((163 + i * 86) * s), f(118 * s)) for i in range(4))
    svg.add('<path d="%s" fill="none" stroke="#fff6d8" stroke-opacity="0.7" stroke-width="%s" '
            'stroke-dasharray="%s %s" stroke-linecap="round"/>' % (arc, f(2.5 * s), f(1 * s), f(7 * s)))
    logo(svg, 18 * s, 108 * s, 478 * s, 118 * s)
    for x, y, r in ((500, 22, 12), (14, 30, 8), (470, 118, 7)):
        glow_star(svg, x * s, y * s, r * s)
    return svg.text()


def load_bar(full):
    svg = Svg(600, 28)
    d = rounded_rect_path(2, 2, 594, 22, 11)
    if full:
        shadow(svg, d, dx=1, dy=2, soft=1)
        lit(svg, d, P.ACCENT_GOLD, (2, 2, 594, 22), gloss_alpha=0.5)
        for i in range(1, 15):
            svg.add('<path d="M%d,4 l10,0 l-8,18 l-10,0 z" fill="#ffffff" fill-opacity="0.12"/>' % (i * 40))
    else:
        from widgets import well
        well(svg, d, (2, 2, 594, 22))
    return svg.text()


# --- the panel, its decoration and the strip --------------------------------------------

def panel():
    svg = Svg(1024, 150)
    d = "M0,150 V34 Q0,14 24,14 H1000 Q1024,14 1024,34 V150 z"
    body = svg.linear([(0, P.PANEL_LIGHT, 0.96), (0.3, P.PANEL, 0.96), (1, P.PANEL_DARK, 0.98)], user=(0, 14, 0, 150))
    glow = svg.linear([(0, P.SKY_GLOW, 0), (1, P.SKY_GLOW, 0.35)], user=(0, 0, 0, 16))
    svg.add('<rect x="0" y="0" width="1024" height="16" fill="%s"/>' % glow)
    svg.add('<path d="%s" fill="%s"/>' % (d, body))
    svg.add('<path d="M0,34 Q0,14 24,14 H1000 Q1024,14 1024,34" fill="none" stroke="%s" stroke-width="3"/>' % P.FRAME)
    svg.add('<path d="M4,36 Q4,19 25,19 H999 Q1020,19 1020,36" fill="none" stroke="#ffffff" stroke-opacity="0.25" '
            'stroke-width="1.5"/>')
    rng = random.Random(5)
    for _ in range(40):
        x, y = rng.uniform(10, 1014), rng.uniform(96, 146)
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>' % (
            f(x), f(y), f(rng.uniform(0.6, 1.4)), P.STAR_DIM, f(rng.uniform(0.2, 0.5))))
    return svg.text()


def decoration():
    """A row of small studs along the panel, in the tile colours."""
    svg = Svg(1022, 24)
    svg.add('<rect x="0" y="11" width="1022" height="2" fill="%s" fill-opacity="0.7"/>' % P.FRAME)
    for i in range(26):
        x = 15 + i * 39.7
        colour = TILE_COLOURS[i % len(TILE_COLOURS)]
        d = "M%s,%s l8,8 l-8,8 l-8,-8 z" % (f(x), 4)
        shadow(svg, d, dx=1, dy=1.5, soft=0.8)
        lit(svg, d, colour, (x - 8, 4, 16, 16), width=1.5)
    return svg.text()


STRIP = (  # blob, width, height, tiles (x, y, size, colour index, symbol)
    (960, 200, 130, ((120, 20, 54, 0, "plain"), (150, 78, 44, 1, "arrow"))),
    (961, 210, 120, ((70, 58, 50, 2, "spring"), (150, 14, 46, 0, "plain"))),
    (962, 250, 126, ((30, 40, 56, 3, "star"), (120, 76, 44, 0, "plain"), (190, 18, 50, 1, "arrow_left"))),
    (963, 160, 120, ((20, 60, 50, 4, "gem"), (96, 16, 48, 2, "spring"))),
    (964, 120, 110, ((30, 34, 54, 0, "plain"),)),
    (965, 200, 128, ((16, 70, 46, 5, "plain"), (90, 20, 56, 3, "star"))),
)


def strip_picture(width, height, tiles, seed):
    svg = Svg(width, height)
    rng = random.Random(seed)
    for x, y, s, c, symbol in tiles:
        halo = svg.radial([(0, P.SKY_GLOW, 0.5), (1, P.SKY_GLOW, 0)], user=(x + s / 2, y + s * 0.9, s * 0.8))
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            f(x + s / 2), f(y + s * 0.95), f(s * 0.8), f(s * 0.3), halo))
        tile(svg, x, y, s, TILE_COLOURS[c], symbol)
    for _ in range(3):
        x, y = rng.uniform(10, width - 10), rng.uniform(8, height - 8)
        glow_star(svg, x, y, rng.uniform(4, 7), P.STAR, 0.8)
    return svg.text()


# --- the about picture ----------------------------------------------------------------

def about_picture():
    svg = Svg(360, 240)
    card = rounded_rect_path(4, 4, 348, 228, 24)
    shadow(svg, card, dx=3, dy=4, soft=2)
    sky = svg.linear([(0, P.SKY_TOP), (0.6, P.SKY_MID), (1, P.SKY_LOW)], user=(0, 4, 0, 232))
    svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (card, sky, P.FRAME))
    clip = svg.clip('<path d="%s"/>' % card)
    svg.add('<g clip-path="%s">' % clip)
    rng = random.Random(9)
    for _ in range(40):
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>' % (
            f(rng.uniform(8, 350)), f(rng.uniform(8, 150)), f(rng.uniform(0.5, 1.3)), P.STAR, f(rng.uniform(0.4, 1))))
    for i, (x, y) in enumerate(((22, 196), (96, 184), (250, 170), (300, 120))):
        tile(svg, x, y, 46, TILE_COLOURS[i], ("plain", "arrow", "spring", "star")[i])
    svg.add('<g transform="translate(128,52) scale(0.42)">')
    body_layers(svg)
    eyes_open(svg, (4, -4))
    mouth(svg, "laugh")
    svg.add('</g>')
    svg.add('<path d="M300,112 Q290,60 240,70" fill="none" stroke="#fff6d8" stroke-opacity="0.7" stroke-width="2.5" '
            'stroke-dasharray="1 7" stroke-linecap="round"/>')
    glow_star(svg, 320, 40, 12)
    glow_star(svg, 40, 50, 8)
    svg.add('</g>')
    return svg.text()


def pictures(out):
    figure_pictures(out)
    out.blob(SET_LOGO, 973, "logo", logo_picture())
    out.blob(SET_LOGO, 959, "panel", panel())
    out.blob(SET_LOGO, 992, "panel_decoration", decoration())
    for i, (blob_id, w, h, tiles) in enumerate(STRIP):
        out.blob(SET_STRIP, blob_id, "strip_%d" % i, strip_picture(w, h, tiles, 100 + i))
    out.blob(SET_LOAD, 257, "load_logo", logo_picture(560, 190))
    out.blob(SET_LOAD, 258, "load_bar_full", load_bar(True))
    out.blob(SET_LOAD, 259, "load_bar_empty", load_bar(False))
    out.blob(SET_SKY, 987, "about", about_picture())
