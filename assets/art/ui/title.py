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
# The board's character at title size: its body, ears, crown curl, eyes,
# cheeks, belly, paws and feet keep the proportions the board draws it with.
S = 4.6                             # title pixels per board pixel
BODY = (197, 179, 29 * S, 27 * S)   # cx, cy, rx, ry
BELLY = (197, 179 + 12 * S, 17 * S, 13 * S)
EYES = ((197 - 9.6 * S, 179 - 6 * S), (197 + 9.6 * S, 179 - 6 * S))
EYE_R = (8.6 * S, 11 * S)
MOUTH = (197, 214)
MOUTH_REGION = (197, 234, 56, 28)   # the part the look overlays repaint: below the eyes, inside the cheeks
CHEEKS = ((197 - 22.4 * S, 179 + 6 * S), (197 + 22.4 * S, 179 + 6 * S))
GROUND = 326
OUTLINE = 4.0
INK = P.darken(P.CHARACTER_BODY, 0.65)
PAW = P.darken(P.CHARACTER_BODY, 0.07)
FOOT = P.darken(P.CHARACTER_BODY, 0.16)
STROKE = P.outline(P.CHARACTER_BODY)


# --- the character ----------------------------------------------------------------

def filled(svg, d, fill, opacity=1.0, stroke=STROKE, width=OUTLINE, transform=""):
    svg.add('<path d="%s" fill="%s" fill-opacity="%s" stroke="%s" stroke-width="%s" %s/>' % (
        d, fill, f(opacity), stroke, f(width), 'transform="%s"' % transform if transform else ""))


def body_layers(svg):
    """Everything of the figure under its eyes and mouth."""
    cx, cy, rx, ry = BODY
    top = cy - ry
    # Ears behind the head, tipped outward, pink inside.
    for side in (-1, 1):
        x, y = cx + side * 16.3 * S, top + 3 * S
        t = "rotate(%s %s %s)" % (f(side * 18), f(x), f(y + 5 * S))
        filled(svg, ellipse_path(x, y, 7.5 * S, 10 * S), P.CHARACTER_BODY, transform=t)
        svg.add('<path d="%s" fill="%s" fill-opacity="0.85" transform="%s"/>' % (
            ellipse_path(x, y + S, 3.8 * S, 6 * S), P.CHARACTER_CHEEK, t))
    # A curl of fur on the crown.
    u = S
    curl = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s" % (
        f(cx - 2 * u), f(top + 4 * u), f(cx - 6 * u), f(top - 8 * u), f(cx + 8 * u), f(top - 12 * u), f(cx + 7 * u),
        f(top - 4 * u), f(cx + 5 * u), f(top), f(cx + u), f(top - 3 * u), f(cx + 3 * u), f(top + 4 * u))
    filled(svg, curl, P.darken(P.CHARACTER_BODY, 0.08))
    # Feet under the body.
    for side in (-1, 1):
        x, y = cx + side * 10.4 * S, GROUND - 4 * S
        d = ellipse_path(x, y, 9.5 * S, 5.8 * S)
        shadow(svg, d, dx=2, dy=3, soft=2)
        filled(svg, d, FOOT)
        svg.add('<path d="%s" fill="#ffffff" fill-opacity="0.3"/>' % ellipse_path(x - 2 * S, y - 2 * S, 4 * S, 1.8 * S))
    # The body, lit from the top left, with its belly.
    d = ellipse_path(cx, cy, rx, ry)
    shadow(svg, d, dx=3, dy=4, soft=3)
    lit(svg, d, P.CHARACTER_BODY, (cx - rx, cy - ry, 2 * rx, 2 * ry), width=OUTLINE)
    clip = svg.clip('<path d="%s"/>' % d)
    bx, by, brx, bry = BELLY
    svg.add('<path d="%s" fill="%s" fill-opacity="0.9" clip-path="%s"/>' % (
        ellipse_path(bx, by, brx, bry), P.CHARACTER_BELLY, clip))
    for x, y in CHEEKS:
        svg.add('<path d="%s" fill="%s" fill-opacity="0.75"/>' % (ellipse_path(x, y, 4.8 * S, 3.4 * S),
                                                                   P.CHARACTER_CHEEK))
    # Paws at the sides: the left one waves high, the right one a little.
    for side, raise_by in ((-1, 135), (1, 35)):
        x, y = cx + side * 25.4 * S, cy + 6 * S
        filled(svg, ellipse_path(x, y + 7 * S, 5 * S, 8 * S), PAW,
               transform="rotate(%s %s %s)" % (f(-side * raise_by), f(x), f(y)))


def eyes_open(svg, look=(0, 0)):
    """Big round eyes; look moves the pupils (x, y) in pixels. The shine sits
    at the top left, where the light comes from."""
    for (x, y) in EYES:
        w, h = EYE_R
        filled(svg, ellipse_path(x, y, w, h), P.EYE_WHITE, stroke=P.darken(P.CHARACTER_BODY, 0.55), width=3.2)
        px, py = x + look[0], y + 1 * S + look[1]
        svg.add('<path d="%s" fill="%s"/>' % (ellipse_path(px, py, w * 0.68, h * 0.68), P.EYE_PUPIL))
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (f(px - w * 0.25), f(py - h * 0.28), f(2.3 * S)))
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="0.8"/>' % (
            f(px + w * 0.22), f(py + h * 0.22), f(1.0 * S)))


def eyes_closed(svg):
    """Closed eyes: a happy upward arc each, as the board's character shows
    when it is pleased."""
    for (x, y) in EYES:
        w = EYE_R[0] * 0.8
        svg.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(x - w), f(y + 2 * S), f(x), f(y - 7 * S), f(x + w), f(y + 2 * S), P.EYE_PUPIL, f(2.6 * S)))


def mouth(svg, kind):
    x, y = MOUTH
    w = 5.2 * S
    if kind == "smile":
        svg.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(x - w), f(y), f(x), f(y + 6 * S), f(x + w), f(y), INK, f(2.0 * S)))
    elif kind == "laugh":
        d = "M%s,%s Q%s,%s %s,%s Z" % (f(x - w * 1.3), f(y - 1), f(x), f(y + 12 * S), f(x + w * 1.3), f(y - 1))
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (d, INK, INK))
        clip = svg.clip('<path d="%s"/>' % d)
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" clip-path="%s"/>' % (
            f(x), f(y + 5 * S), f(w * 0.65), f(2.4 * S), P.CHARACTER_CHEEK, clip))
    elif kind == "oh":
        svg.add('<path d="%s" fill="%s"/>' % (ellipse_path(x, y + 2 * S, w * 0.55, 4 * S), INK))
    elif kind == "tongue":
        svg.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(x - w), f(y), f(x), f(y + 6 * S), f(x + w), f(y), INK, f(2.0 * S)))
        svg.add('<path d="M%s,%s q%s,%s %s,%s q%s,%s %s,%s z" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
            f(x + 3), f(y + 12), f(2), f(14), f(12), f(12), f(5), f(-5), f(1), f(-15), P.ACCENT_RED, INK))
    elif kind == "grin":
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s z" % (f(x - w * 1.3), f(y - 2), f(x), f(y + 6), f(x + w * 1.3),
                                                   f(y - 2), f(x), f(y + 9 * S), f(x - w * 1.3), f(y - 2))
        svg.add('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (d, INK))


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
    common = ('x="%s" y="%s" font-family="Comfortaa" font-weight="bold" font-size="%s" text-anchor="middle"' % (
        f(x + width / 2), f(y), f(size)))
    svg.add('<text %s fill="%s" fill-opacity="0.55" stroke="%s" stroke-opacity="0.55" stroke-width="%s" '
            'stroke-linejoin="round" transform="translate(4,6)">Tilehop</text>' % (
                common, P.TEXT_SHADOW, P.TEXT_SHADOW, f(size * 0.16)))
    svg.add('<text %s fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round">Tilehop</text>' % (
        common, P.darken(P.ACCENT_ORANGE, 0.62), f(size * 0.16)))
    svg.add('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">Tilehop</text>' % (
        common, fill, "#fff6d8", f(size * 0.02)))


def logo_picture(width=518, height=170):
    """The name with a glow of the sky behind it and a few stars about it;
    the stepping stones of the strip below carry on from it."""
    svg = Svg(width, height)
    s = width / 518.0
    halo = svg.radial([(0, P.SKY_GLOW, 0.55), (0.6, P.SKY_GLOW, 0.18), (1, P.SKY_GLOW, 0)])
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
        f(259 * s), f(90 * s), f(255 * s), f(80 * s), halo))
    logo(svg, 22 * s, 118 * s, 474 * s, 112 * s)
    for x, y, r in ((498, 26, 13), (16, 40, 9), (486, 150, 7), (40, 148, 6)):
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


# The strip's stepping stones, placed on the screen (x, y from the strip's
# top at y 180, size, colour, symbol): a path that hops across under the
# logo. Each belongs to the strip picture whose box holds it, so the path
# lights up from left to right as the pictures fade in.
STRIP_X = (-110, -34, 197, 513, 700, 839)
STRIP_BOXES = ((960, 200, 130), (961, 210, 120), (962, 250, 126), (963, 160, 120), (964, 120, 110),
               (965, 200, 128))
STRIP_TILES = (
    (0, (14, 44, 50, 0, "plain")),
    (1, (104, 74, 46, 1, "arrow")),
    (2, (212, 30, 54, 2, "spring")),
    (2, (300, 74, 44, 0, "plain")),
    (2, (378, 34, 50, 3, "star")),
    (3, (532, 70, 48, 4, "gem")),
    (3, (604, 22, 46, 0, "plain")),
    (4, (722, 52, 52, 1, "arrow_left")),
    (5, (858, 76, 44, 2, "spring")),
    (5, (938, 26, 54, 5, "plain")),
)


def strip_picture(index, seed):
    blob_id, width, height = STRIP_BOXES[index]
    x0 = STRIP_X[index]
    svg = Svg(width, height)
    rng = random.Random(seed)
    for owner, (sx, y, s, c, symbol) in STRIP_TILES:
        if owner != index:
            continue
        x = sx - x0
        halo = svg.radial([(0, P.SKY_GLOW, 0.5), (1, P.SKY_GLOW, 0)], user=(x + s / 2, y + s * 0.9, s * 0.8))
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            f(x + s / 2), f(y + s * 0.95), f(s * 0.8), f(s * 0.3), halo))
        tile(svg, x, y, s, TILE_COLOURS[c], symbol)
    for _ in range(2):
        x, y = rng.uniform(max(10, -x0 + 10), width - 10), rng.uniform(8, height - 8)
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
    for i, (blob_id, _, _) in enumerate(STRIP_BOXES):
        out.blob(SET_STRIP, blob_id, "strip_%d" % i, strip_picture(i, 100 + i))
    out.blob(SET_LOAD, 257, "load_logo", logo_picture(560, 190))
    out.blob(SET_LOAD, 258, "load_bar_full", load_bar(True))
    out.blob(SET_LOAD, 259, "load_bar_empty", load_bar(False))
    out.blob(SET_SKY, 987, "about", about_picture())
