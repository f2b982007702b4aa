"""The trophy pictures 993-1022 (trophies 0-29) and the locked trophy 1023,
all 88x88 in set 15: a round medal on a ribbon, each with a symbol of its
own and a rim colour from a small set, so that no two look alike and each
still reads without its colour. The locked picture is the same medal in
slate with a padlock.
"""

import palette as P
from svg import Svg, circle_path, f, lit, rounded_rect_path, shadow, star_path
from widgets import chevron, trophy_cup

SET_TROPHIES = 15
SIZE = 88
CX, CY, R = 43, 40, 31

RIMS = (P.ACCENT_GOLD, "#c9d2e8", "#d99a5b", P.TILE_PLAIN, P.TILE_SPECIAL, P.TILE_BOUNCE)


def ribbon(svg, colour):
    for dx, lean in ((-14, -1), (14, 1)):
        x = CX + dx
        d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s z" % (
            f(x - 8), f(CY + 14), f(x + 8), f(CY + 14), f(x + 8 + lean * 4), f(86), f(x + lean * 4), f(80),
            f(x - 8 + lean * 4), f(86))
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % (
            d, colour, P.outline(colour)))


def medal(svg, rim, face):
    ribbon(svg, P.ACCENT_RED if rim != P.TILE_BLOCK else P.darken(P.TILE_BLOCK, 0.2))
    d = circle_path(CX, CY, R)
    shadow(svg, d, dx=2, dy=3, soft=1.5)
    lit(svg, d, rim, (CX - R, CY - R, 2 * R, 2 * R))
    inner = circle_path(CX, CY, R - 7)
    lit(svg, inner, face, (CX - R + 7, CY - R + 7, 2 * R - 14, 2 * R - 14), gloss=False, width=1.5)


def ink(colour):
    return 'fill="%s" stroke="%s" stroke-width="1.6" stroke-linejoin="round"' % (colour, P.outline(colour))


def line(svg, d, colour=P.TEXT, width=4):
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, P.TEXT_SHADOW, f(width + 2.4)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, colour, f(width)))


def number(svg, text, size=22):
    svg.add('<text x="%s" y="%s" font-family="Comfortaa" font-weight="bold" font-size="%s" text-anchor="middle" '
            'fill="%s" stroke="%s" stroke-width="3" paint-order="stroke" stroke-linejoin="round">%s</text>' % (
                f(CX), f(CY + size * 0.36), f(size), P.TEXT, P.TEXT_SHADOW, text))


# Each symbol draws on the medal's face around (CX, CY).
def s_star(svg):
    svg.add('<path d="%s" %s/>' % (star_path(CX, CY + 1, 17, 7.5), ink(P.ACCENT_GOLD)))


def s_two_stars(svg):
    svg.add('<path d="%s" %s/>' % (star_path(CX - 8, CY + 4, 11, 5), ink(P.ACCENT_GOLD)))
    svg.add('<path d="%s" %s/>' % (star_path(CX + 9, CY - 5, 9, 4), ink(P.STAR)))


def s_three_stars(svg):
    for x, y, r in ((-11, 6, 7), (0, -7, 9), (11, 6, 7)):
        svg.add('<path d="%s" %s/>' % (star_path(CX + x, CY + y, r, r * 0.45), ink(P.ACCENT_GOLD)))


def s_crown(svg):
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s z" % (
        f(CX - 16), f(CY + 10), f(CX - 18), f(CY - 8), f(CX - 8), f(CY), f(CX), f(CY - 14), f(CX + 8), f(CY),
        f(CX + 18), f(CY - 8), f(CX + 16), f(CY + 10))
    svg.add('<path d="%s" %s/>' % (d, ink(P.ACCENT_GOLD)))
    for x in (-18, 0, 18):
        svg.add('<circle cx="%s" cy="%s" r="3" %s/>' % (f(CX + x), f(CY - 9 - (5 if x == 0 else 0)), ink(P.ACCENT_RED)))


def s_bolt(svg):
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s z" % (
        f(CX + 4), f(CY - 19), f(CX - 11), f(CY + 3), f(CX - 1), f(CY + 3), f(CX - 5), f(CY + 19), f(CX + 11),
        f(CY - 4), f(CX + 1), f(CY - 4))
    svg.add('<path d="%s" %s/>' % (d, ink(P.ACCENT_GOLD)))


def s_heart(svg):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s z" % (
        f(CX), f(CY + 16), f(CX - 26), f(CY - 2), f(CX - 10), f(CY - 22), f(CX), f(CY - 8), f(CX + 10), f(CY - 22),
        f(CX + 26), f(CY - 2), f(CX), f(CY + 16))
    svg.add('<path d="%s" %s/>' % (d, ink(P.ACCENT_RED)))


def s_hourglass(svg):
    d = "M%s,%s H%s L%s,%s L%s,%s H%s L%s,%s z" % (
        f(CX - 11), f(CY - 16), f(CX + 11), f(CX + 2), f(CY), f(CX + 11), f(CY + 16), f(CX - 11), f(CX - 2), f(CY))
    svg.add('<path d="%s" %s/>' % (d, ink("#fff3c4")))
    svg.add('<path d="M%s,%s L%s,%s L%s,%s z M%s,%s H%s L%s,%s z" fill="%s"/>' % (
        f(CX - 7), f(CY - 12), f(CX + 7), f(CY - 12), f(CX), f(CY - 3), f(CX - 8), f(CY + 14), f(CX + 8), f(CX),
        f(CY + 7), P.ACCENT_ORANGE))


def s_arrow_up(svg):
    chevron(svg, CX, CY - 5, 9, "up", P.TEXT)
    chevron(svg, CX, CY + 9, 9, "up", P.TEXT_DIM)


def s_spring(svg):
    pts = " ".join("%s,%s" % (f(CX + (-1) ** i * 12), f(CY - 16 + i * 6.4)) for i in range(6))
    line(svg, "M" + pts.replace(" ", " L"), P.TILE_BOUNCE, 4)


def s_flame(svg):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s z" % (
        f(CX), f(CY + 18), f(CX - 20), f(CY + 14), f(CX - 10), f(CY - 6), f(CX - 2), f(CY - 20), f(CX + 4),
        f(CY - 6), f(CX + 22), f(CY + 6), f(CX), f(CY + 18))
    svg.add('<path d="%s" %s/>' % (d, ink(P.ACCENT_ORANGE)))
    svg.add('<ellipse cx="%s" cy="%s" rx="6" ry="8" fill="%s"/>' % (f(CX), f(CY + 9), P.ACCENT_GOLD))


def s_moon(svg):
    d = "M%s,%s A17,17 0 1 0 %s,%s A13,13 0 1 1 %s,%s z" % (f(CX + 6), f(CY - 16), f(CX + 14), f(CY + 10),
                                                          f(CX + 6), f(CY - 16))
    svg.add('<path d="%s" %s/>' % (d, ink(P.STAR)))


def s_sun(svg):
    for i in range(8):
        svg.add('<rect x="%s" y="%s" width="4" height="8" rx="2" transform="rotate(%d %s %s)" %s/>' % (
            f(CX - 2), f(CY - 20), i * 45, f(CX), f(CY), ink(P.ACCENT_GOLD)))
    svg.add('<circle cx="%s" cy="%s" r="10" %s/>' % (f(CX), f(CY), ink(P.ACCENT_GOLD)))


def s_gem(svg):
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s z" % (
        f(CX - 16), f(CY - 5), f(CX - 8), f(CY - 14), f(CX + 8), f(CY - 14), f(CX + 16), f(CY - 5), f(CX), f(CY + 16))
    svg.add('<path d="%s" %s/>' % (d, ink(P.TILE_SPECIAL)))
    svg.add('<path d="M%s,%s H%s M%s,%s L%s,%s L%s,%s" fill="none" stroke="#ffffff" stroke-opacity="0.6" '
            'stroke-width="1.5"/>' % (f(CX - 16), f(CY - 5), f(CX + 16), f(CX - 8), f(CY - 14), f(CX), f(CY + 16),
                                      f(CX + 8), f(CY - 14)))


def s_cake(svg):
    body = rounded_rect_path(CX - 15, CY - 2, 30, 16, 3)
    svg.add('<path d="%s" %s/>' % (body, ink(P.ACCENT_PINK)))
    svg.add('<path d="M%s,%s h30 v5 q-5,4 -10,0 q-5,4 -10,0 q-5,4 -10,0 z" fill="#ffffff"/>' % (f(CX - 15), f(CY - 2)))
    svg.add('<rect x="%s" y="%s" width="4" height="10" rx="1.5" %s/>' % (f(CX - 2), f(CY - 13), ink(P.STAR_DIM)))
    svg.add('<ellipse cx="%s" cy="%s" rx="3" ry="4.5" fill="%s"/>' % (f(CX), f(CY - 17), P.ACCENT_ORANGE))


def s_clover(svg):
    for dx, dy in ((0, -8), (-8, 0), (8, 0), (0, 8)):
        svg.add('<circle cx="%s" cy="%s" r="7.5" %s/>' % (f(CX + dx), f(CY + dy - 2), ink(P.TILE_BOUNCE)))
    line(svg, "M%s,%s q4,8 8,12" % (f(CX), f(CY + 4)), P.TILE_BOUNCE, 3)


def s_shield(svg):
    d = "M%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s z" % (
        f(CX), f(CY - 17), f(CX + 15), f(CY - 11), f(CX + 15), f(CY - 1), f(CX + 15), f(CY + 9), f(CX + 6),
        f(CY + 15), f(CX), f(CY + 18), f(CX - 6), f(CY + 15), f(CX - 15), f(CY + 9), f(CX - 15), f(CY - 1))
    svg.add('<path d="%s L%s,%s z" %s/>' % (d, f(CX - 15), f(CY - 11), ink(P.TILE_PLAIN)))
    svg.add('<path d="%s" fill="#ffffff" fill-opacity="0.9"/>' % star_path(CX, CY, 7, 3))


def s_key(svg):
    svg.add('<circle cx="%s" cy="%s" r="8" fill="none" stroke="%s" stroke-width="7"/>' % (
        f(CX - 8), f(CY - 6), P.TEXT_SHADOW))
    svg.add('<circle cx="%s" cy="%s" r="8" fill="none" stroke="%s" stroke-width="4"/>' % (
        f(CX - 8), f(CY - 6), P.ACCENT_GOLD))
    line(svg, "M%s,%s L%s,%s M%s,%s l5,-5 M%s,%s l4,-4" % (
        f(CX - 2), f(CY), f(CX + 14), f(CY + 16), f(CX + 8), f(CY + 10), f(CX + 12), f(CY + 14)), P.ACCENT_GOLD, 4)


def s_bell(svg):
    d = "M%s,%s C%s,%s %s,%s %s,%s L%s,%s H%s L%s,%s C%s,%s %s,%s %s,%s z" % (
        f(CX), f(CY - 16), f(CX - 11), f(CY - 16), f(CX - 11), f(CY - 4), f(CX - 11), f(CY + 4), f(CX - 15),
        f(CY + 10), f(CX + 15), f(CX + 11), f(CY + 4), f(CX + 11), f(CY - 4), f(CX + 11), f(CY - 16), f(CX),
        f(CY - 16))
    svg.add('<path d="%s" %s/>' % (d, ink(P.ACCENT_GOLD)))
    svg.add('<circle cx="%s" cy="%s" r="4" %s/>' % (f(CX), f(CY + 13), ink(P.ACCENT_ORANGE)))


def s_note(svg):
    line(svg, "M%s,%s V%s L%s,%s V%s" % (f(CX - 6), f(CY + 10), f(CY - 14), f(CX + 12), f(CY - 18), f(CY + 6)),
         P.TEXT, 3.5)
    for x, y in ((CX - 10, CY + 11), (CX + 8, CY + 7)):
        svg.add('<ellipse cx="%s" cy="%s" rx="6" ry="4.5" transform="rotate(-20 %s %s)" %s/>' % (
            f(x), f(y), f(x), f(y), ink(P.TEXT)))


def s_target(svg):
    for r, c in ((17, P.ACCENT_RED), (12, "#ffffff"), (7, P.ACCENT_RED), (3, "#ffffff")):
        svg.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(CX), f(CY), f(r), ink(c)))


def s_check(svg):
    line(svg, "M%s,%s L%s,%s L%s,%s" % (f(CX - 13), f(CY), f(CX - 3), f(CY + 11), f(CX + 14), f(CY - 11)),
         P.TILE_BOUNCE, 6)


def s_infinity(svg):
    line(svg, "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s z" % (
        f(CX), f(CY), f(CX + 8), f(CY - 13), f(CX + 22), f(CY - 2), f(CX + 16), f(CY + 6), f(CX + 8), f(CY + 13),
        f(CX - 8), f(CY - 13), f(CX - 16), f(CY - 6)) + " C%s,%s %s,%s %s,%s" % (
        f(CX - 22), f(CY + 2), f(CX - 8), f(CY + 13), f(CX), f(CY)), P.TILE_PLAIN, 3.5)


def s_mountain(svg):
    d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s z" % (
        f(CX - 19), f(CY + 12), f(CX - 6), f(CY - 10), f(CX + 1), f(CY), f(CX + 7), f(CY - 6), f(CX + 19), f(CY + 12))
    svg.add('<path d="%s" %s/>' % (d, ink(P.TILE_BLOCK)))
    svg.add('<path d="M%s,%s l-4,5 l4,-1 l4,1 z" fill="#ffffff"/>' % (f(CX - 6), f(CY - 10)))
    svg.add('<path d="%s" %s/>' % (star_path(CX + 12, CY - 13, 5, 2.2), ink(P.ACCENT_GOLD)))


def s_tile(svg):
    d = rounded_rect_path(CX - 14, CY - 12, 28, 22, 5)
    lit(svg, rounded_rect_path(CX - 14, CY - 7, 28, 22, 5), P.darken(P.TILE_PUSH, 0.3), (CX - 14, CY - 7, 28, 22))
    lit(svg, d, P.TILE_PUSH, (CX - 14, CY - 12, 28, 22))
    chevron(svg, CX, CY - 1, 5, "up", "#fff3d0")


def s_cup(svg):
    trophy_cup(svg, CX, CY + 1, 34)


def s_stopwatch(svg):
    svg.add('<circle cx="%s" cy="%s" r="14" %s/>' % (f(CX), f(CY + 3), ink("#ffffff")))
    svg.add('<rect x="%s" y="%s" width="6" height="5" rx="1.5" %s/>' % (f(CX - 3), f(CY - 17), ink(P.ACCENT_RED)))
    line(svg, "M%s,%s V%s L%s,%s" % (f(CX), f(CY + 3), f(CY - 6), f(CX), f(CY - 6)), P.EYE_PUPIL, 2.5)
    line(svg, "M%s,%s L%s,%s" % (f(CX), f(CY + 3), f(CX + 7), f(CY + 7)), P.ACCENT_RED, 2.5)


def s_footprints(svg):
    for x, y, rot in ((-8, 6, -12), (8, -6, 12)):
        svg.add('<ellipse cx="%s" cy="%s" rx="5.5" ry="8" transform="rotate(%d %s %s)" %s/>' % (
            f(CX + x), f(CY + y), rot, f(CX + x), f(CY + y), ink(P.CHARACTER_BODY)))
        for k in (-4, 0, 4):
            svg.add('<circle cx="%s" cy="%s" r="2" fill="%s"/>' % (f(CX + x + k), f(CY + y - 11), P.CHARACTER_BODY))


def numbered(text):
    def draw(svg):
        number(svg, text, 22 if len(text) < 3 else 18)
    return draw


SYMBOLS = (s_star, s_two_stars, s_three_stars, s_crown, s_bolt, s_heart, s_hourglass, s_arrow_up, s_spring,
           s_flame, s_moon, s_sun, s_gem, s_cake, s_clover, s_shield, s_key, s_bell, s_note, s_target, s_check,
           s_infinity, s_mountain, s_tile, s_cup, s_stopwatch, s_footprints, numbered("10"), numbered("50"),
           numbered("100"))


def trophy(i):
    svg = Svg(SIZE, SIZE)
    rim = RIMS[i % len(RIMS)]
    medal(svg, rim, P.lighten(P.PANEL, 0.12))
    SYMBOLS[i](svg)
    return svg.text()


def locked():
    svg = Svg(SIZE, SIZE)
    medal(svg, P.TILE_BLOCK, P.darken(P.PANEL, 0.2))
    shackle = "M%s,%s V%s A8,8 0 0 1 %s,%s V%s" % (f(CX - 8), f(CY), f(CY - 7), f(CX + 8), f(CY - 7), f(CY))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="7"/>' % (shackle, P.TEXT_SHADOW))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="4"/>' % (shackle, P.lighten(P.TILE_BLOCK, 0.3)))
    body = rounded_rect_path(CX - 13, CY - 2, 26, 19, 4)
    lit(svg, body, P.lighten(P.TILE_BLOCK, 0.15), (CX - 13, CY - 2, 26, 19))
    svg.add('<circle cx="%s" cy="%s" r="3" fill="%s"/>' % (f(CX), f(CY + 6), P.TEXT_SHADOW))
    svg.add('<rect x="%s" y="%s" width="2.4" height="6" fill="%s"/>' % (f(CX - 1.2), f(CY + 7), P.TEXT_SHADOW))
    return svg.text()


def pictures(out):
    assert len(SYMBOLS) == 30
    for i in range(30):
        out.blob(SET_TROPHIES, 993 + i, "trophy_%02d" % i, trophy(i))
    out.blob(SET_TROPHIES, 1023, "trophy_locked", locked())
