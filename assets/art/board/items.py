"""The bonuses that lie on tiles, and the sparkle of a tile turning plain.

Bonus blob ids by what they show (kind: points). Kinds 1-9 and 13 are the
fruits, so each must read as its own fruit by shape, not only by colour:
  788 cherries (1: 2500)     797 strawberry (2: 2500)  796 grapes (3: 2500)
  800 apple (4: 4000)        804 pear (5: 4000)        805 orange (6: 4000)
  801 banana (7: 5000)       798 lemon (8: 5000)       789 plum (9: 5000)
  806 gold coin (10: 5000)   808 golden bell (10, the alternate bonus)
  807 gem (11: 10000)        790 gold star (12: 10000) 799 pineapple (13: 25000)
  791 crown (14: 25000)      792 stopwatch (15: more time)
  793 heart (16: a life)     795 cake (17: the big one, 30000)
A bonus is drawn 8 px left of its tile and 27 px above the tile's face
top, so its box (BONUS_W x BONUS_H) is centred over the stone; the item
floats over the face with its shadow on it. 794, 802 and 803 are unused.

The sparkle (450-457, SPARK_W x SPARK_H) is drawn 78 px left of and 22 px
above its tile, which centres it on the tile's face.
"""

import math

import palette as P
import svgkit as K

SET_ITEMS = 13
SET_SPARKLE = 12

BONUS_W, BONUS_H = 102, 96
ICX, ICY = 51.0, 44.0          # the item's middle in its box
SHADOW_Y = 76.0                # its shadow on the tile's face

SPARK_W, SPARK_H = 242, 206
SPARK_CX, SPARK_CY = 121.0, 103.0

RED = P.ACCENT_RED
GOLD = P.ACCENT_GOLD
LEAF = P.TILE_BOUNCE


def body(svg, shape, fill):
    return K.lit_body(svg, shape, fill, gradient="round")


def shine(x, y, rx, ry, opacity=0.6):
    return K.filled(K.ellipse(x, y, rx, ry), P.SHINE, opacity=opacity)


def leaf(svg, x, y, angle, size=1.0):
    d = "M 0 0 C %s %s %s %s %s 0 C %s %s %s %s 0 0 Z" % (
        K.fmt(6 * size), K.fmt(-7 * size), K.fmt(16 * size), K.fmt(-6 * size), K.fmt(20 * size),
        K.fmt(14 * size), K.fmt(7 * size), K.fmt(5 * size), K.fmt(6 * size))
    return K.group(K.lit_body(svg, K.path(d), LEAF, width=1.6) +
                   K.stroked(K.path("M %s 0 L %s 0" % (K.fmt(3 * size), K.fmt(16 * size))), P.darken(LEAF, 0.45), 1),
                   transform="translate(%s %s) rotate(%s)" % (K.fmt(x), K.fmt(y), K.fmt(angle)))


def outline_at(x, y, start, curves):
    """A closed path of cubic curves, its points given from (x, y)."""
    d = "M %s %s" % (K.fmt(x + start[0]), K.fmt(y + start[1]))
    for curve in curves:
        d += " C " + " ".join("%s %s" % (K.fmt(x + px), K.fmt(y + py)) for px, py in curve)
    return K.path(d + " Z")


def stalk(x0, y0, x1, y1, bend=3.0):
    """A short brown stalk from a fruit's top, slightly bent."""
    d = K.path("M %s %s Q %s %s %s %s" % (K.fmt(x0), K.fmt(y0), K.fmt((x0 + x1) / 2 + bend), K.fmt((y0 + y1) / 2),
                                         K.fmt(x1), K.fmt(y1)))
    return K.stroked(d, P.outline(P.STALK), 5) + K.stroked(d, P.STALK, 2.6)


def cherries(svg, x, y):
    stem = P.darken(LEAF, 0.3)
    return (K.stroked(K.path("M %s %s Q %s %s %s %s" % (K.fmt(x - 10), K.fmt(y + 6), K.fmt(x - 6), K.fmt(y - 12),
                                                         K.fmt(x + 3), K.fmt(y - 20))), P.outline(stem), 4) +
            K.stroked(K.path("M %s %s Q %s %s %s %s" % (K.fmt(x + 11), K.fmt(y + 9), K.fmt(x + 10), K.fmt(y - 8),
                                                         K.fmt(x + 3), K.fmt(y - 20))), P.outline(stem), 4) +
            K.stroked(K.path("M %s %s Q %s %s %s %s" % (K.fmt(x - 10), K.fmt(y + 6), K.fmt(x - 6), K.fmt(y - 12),
                                                         K.fmt(x + 3), K.fmt(y - 20))), stem, 2) +
            K.stroked(K.path("M %s %s Q %s %s %s %s" % (K.fmt(x + 11), K.fmt(y + 9), K.fmt(x + 10), K.fmt(y - 8),
                                                         K.fmt(x + 3), K.fmt(y - 20))), stem, 2) +
            leaf(svg, x + 3, y - 20, -20, 0.8) +
            body(svg, K.circle(x - 10, y + 10, 11), RED) + shine(x - 14, y + 6, 3.5, 2.5) +
            body(svg, K.circle(x + 11, y + 13, 11), RED) + shine(x + 7, y + 9, 3.5, 2.5))


def strawberry(svg, x, y):
    d = "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        K.fmt(x), K.fmt(y + 24), K.fmt(x - 26), K.fmt(y + 4), K.fmt(x - 20), K.fmt(y - 14), K.fmt(x), K.fmt(y - 12),
        K.fmt(x + 20), K.fmt(y - 14), K.fmt(x + 26), K.fmt(y + 4), K.fmt(x), K.fmt(y + 24))
    out = body(svg, K.path(d), RED)
    for sx_, sy_ in ((-9, -2), (0, -4), (9, -2), (-12, 7), (-3, 6), (6, 6), (13, 6), (-6, 14), (4, 14), (0, 20)):
        out += K.filled(K.ellipse(x + sx_, y + sy_, 1.3, 2), GOLD)
    for angle in (-150, -110, -70, -30):
        out += leaf(svg, x, y - 12, angle, 0.6)
    return out + shine(x - 9, y - 5, 4, 2.5)


def orange(svg, x, y):
    fill = P.ACCENT_ORANGE
    out = body(svg, K.circle(x, y + 2, 21), fill)
    for dx, dy in ((-8, -4), (6, -8), (10, 6), (-4, 10), (0, 0), (-12, 6)):
        out += K.filled(K.circle(x + dx, y + 2 + dy, 1.1), P.darken(fill, 0.25), opacity=0.6)
    out += K.filled(K.circle(x + 2, y - 17, 2.5), P.darken(LEAF, 0.3))
    return out + leaf(svg, x + 2, y - 18, -35, 0.85) + shine(x - 8, y - 7, 5, 3.5)


def grapes(svg, x, y):
    # A bunch narrowing to one grape at the bottom; the upper rows are drawn
    # first so that every lower grape sits in front of the ones above it.
    out = stalk(x, y - 16, x + 2, y - 29, bend=-2) + leaf(svg, x + 1, y - 24, -25, 0.8)
    for row, xs in ((-13, (-15, -5, 5, 15)), (-2, (-10, 0, 10)), (9, (-5, 5)), (20, (0,))):
        for gx in xs:
            out += body(svg, K.circle(x + gx, y + row, 7.5), P.GRAPE) + shine(x + gx - 2.5, y + row - 3, 2, 1.4)
    return out


def apple(svg, x, y):
    fill = RED
    shape = outline_at(x, y + 2, (0, -14), [((8, -22), (24, -20), (24, -2)), ((24, 14), (14, 24), (6, 22)),
                                            ((3, 21), (-3, 21), (-6, 22)), ((-14, 24), (-24, 14), (-24, -2)),
                                            ((-24, -20), (-8, -22), (0, -14))])
    out = stalk(x, y - 10, x + 3, y - 24) + body(svg, shape, fill)
    out += leaf(svg, x + 2, y - 18, -30, 0.8)
    return out + shine(x - 11, y - 5, 4.5, 6, 0.55)


def pear(svg, x, y):
    fill = P.PEAR
    shape = outline_at(x, y, (0, -22), [((6, -22), (9, -14), (9, -6)), ((10, 1), (22, 6), (21, 15)),
                                        ((19, 27), (-19, 27), (-21, 15)), ((-22, 6), (-10, 1), (-9, -6)),
                                        ((-9, -14), (-6, -22), (0, -22))])
    out = stalk(x, y - 20, x + 3, y - 32) + body(svg, shape, fill)
    for dx, dy in ((-10, 10), (6, 4), (11, 14), (-3, 18), (1, -8)):
        out += K.filled(K.circle(x + dx, y + dy, 1.1), P.darken(fill, 0.3), opacity=0.6)
    out += leaf(svg, x + 3, y - 28, -20, 0.7)
    return out + shine(x - 12, y + 8, 3.5, 5, 0.5) + shine(x - 4, y - 12, 2, 3.5, 0.5)


def banana(svg, x, y):
    fill = P.BANANA
    # A crescent lying on its back: the stalk end up at the left, the tip
    # up at the right, the ridge along its length.
    shape = outline_at(x, y, (-23, -14), [((-22, 14), (6, 27), (28, -1)), ((29, -3), (28, -5), (25, -4)),
                                          ((6, 6), (-9, 0), (-14, -14))])
    out = K.filled(K.polygon([(x - 23, y - 13), (x - 15, y - 15), (x - 16, y - 24), (x - 21, y - 24)]),
                   P.lighten(P.STALK, 0.3), stroke=P.outline(P.STALK))
    out += body(svg, shape, fill)
    out += K.stroked(K.path("M %s %s C %s %s %s %s %s %s" % (
        K.fmt(x - 19), K.fmt(y - 10), K.fmt(x - 16), K.fmt(y + 9), K.fmt(x + 4), K.fmt(y + 16), K.fmt(x + 25),
        K.fmt(y - 2))), P.darken(fill, 0.3), 1.3, opacity=0.7)
    out += K.filled(K.circle(x + 27, y - 3, 2.2), P.STALK)
    return out + shine(x - 12, y + 2, 2.2, 6, 0.5)


def lemon(svg, x, y):
    fill = P.LEMON
    # Pointed at both ends and turned a little, so it never reads as a
    # yellow orange.
    shape = outline_at(x, y, (-27, 0), [((-23, -3), (-20, -17), (0, -17)), ((20, -17), (23, -3), (27, 0)),
                                        ((23, 3), (20, 17), (0, 17)), ((-20, 17), (-23, 3), (-27, 0))])
    inner = body(svg, shape, fill)
    for dx, dy in ((-10, -5), (4, -8), (12, 4), (-4, 7), (-14, 5), (6, 10)):
        inner += K.filled(K.circle(x + dx, y + dy, 1.1), P.darken(fill, 0.3), opacity=0.55)
    inner += shine(x - 8, y - 8, 6, 2.5, 0.55)
    out = K.group(inner, transform="rotate(-25 %s %s)" % (K.fmt(x), K.fmt(y + 2)))
    return out + leaf(svg, x + 20, y - 12, -50, 0.6)


def plum(svg, x, y):
    fill = P.PLUM
    # Taller than wide, with the crease down one side that a plum has and
    # an apple has not.
    shape = outline_at(x, y + 2, (0, -20), [((14, -24), (22, -10), (20, 4)), ((18, 18), (8, 22), (0, 22)),
                                            ((-10, 22), (-20, 16), (-20, 2)), ((-20, -12), (-12, -22), (0, -20))])
    out = stalk(x, y - 17, x + 2, y - 28, bend=2) + body(svg, shape, fill)
    out += K.stroked(K.path("M %s %s C %s %s %s %s %s %s" % (
        K.fmt(x + 1), K.fmt(y - 17), K.fmt(x + 9), K.fmt(y - 8), K.fmt(x + 9), K.fmt(y + 10), K.fmt(x + 3),
        K.fmt(y + 22))), P.darken(fill, 0.35), 1.6, opacity=0.8)
    out += leaf(svg, x + 2, y - 23, -160, 0.7)
    return out + shine(x - 9, y - 6, 3.5, 6, 0.45)


def pineapple(svg, x, y):
    fill = P.PINEAPPLE
    crown_back = P.darken(LEAF, 0.2)
    out = ""
    # The leaves: pointed blades fanning up from the top of the fruit.
    for angle, length, colour in ((-40, 15, crown_back), (40, 15, crown_back), (-20, 20, LEAF), (20, 20, LEAF),
                                  (0, 24, LEAF)):
        a = math.radians(angle)
        tip = (x + length * math.sin(a), y - 12 - length * math.cos(a))
        half = (4.5 * math.cos(a), 4.5 * math.sin(a))
        blade = [(x - half[0], y - 12 - half[1]), tip, (x + half[0], y - 12 + half[1])]
        out += K.lit_body(svg, K.polygon(blade), colour, width=1.6)
    out += body(svg, K.ellipse(x, y + 8, 16, 19), fill)
    cid = svg.clip(K.ellipse(x, y + 8, 15, 18))
    hatch = ""
    for o in range(-30, 31, 9):
        hatch += K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x + o - 20), K.fmt(y - 12), K.fmt(x + o + 20),
                                                        K.fmt(y + 28))), P.darken(fill, 0.35), 1.2, opacity=0.8)
        hatch += K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x + o + 20), K.fmt(y - 12), K.fmt(x + o - 20),
                                                        K.fmt(y + 28))), P.darken(fill, 0.35), 1.2, opacity=0.8)
    out += '<g clip-path="url(#%s)">%s</g>' % (cid, hatch)
    return out + shine(x - 7, y + 1, 3, 5, 0.45)


def gem(svg, x, y):
    # Pink rather than blue: a blue stone vanishes on the plain tile it
    # mostly lies on.
    fill = P.GEM_PINK
    outline = [(x - 14, y - 16), (x + 14, y - 16), (x + 22, y - 6), (x, y + 22), (x - 22, y - 6)]
    facets = [((x - 14, y - 16), (x - 6, y - 6)), ((x + 14, y - 16), (x + 6, y - 6)),
              ((x - 22, y - 6), (x + 22, y - 6)), ((x - 6, y - 6), (x, y + 22)), ((x + 6, y - 6), (x, y + 22))]
    out = K.lit_body(svg, K.polygon(outline), fill)
    out += "".join(K.stroked(K.path("M %s %s L %s %s" % (K.fmt(a[0]), K.fmt(a[1]), K.fmt(b[0]), K.fmt(b[1]))),
                             P.lighten(fill, 0.55), 1.4, opacity=0.8) for a, b in facets)
    return out + K.twinkle(x - 8, y - 9, 6, opacity=0.9)


def coin(svg, x, y):
    out = K.filled(K.ellipse(x + 2, y + 2, 20, 20), P.darken(GOLD, 0.35), stroke=P.outline(GOLD))
    out += body(svg, K.circle(x, y, 20), GOLD)
    out += K.stroked(K.circle(x, y, 14.5), P.darken(GOLD, 0.3), 1.6)
    out += K.filled(K.polygon(K.star_points(x, y, 9, 4)), P.lighten(GOLD, 0.4), stroke=P.darken(GOLD, 0.4), width=1.3)
    return out + shine(x - 8, y - 9, 4, 2.5)


def bell(svg, x, y):
    d = "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        K.fmt(x - 20), K.fmt(y + 14), K.fmt(x - 14), K.fmt(y + 6), K.fmt(x - 20), K.fmt(y - 22), K.fmt(x), K.fmt(y - 22),
        K.fmt(x + 20), K.fmt(y - 22), K.fmt(x + 14), K.fmt(y + 6), K.fmt(x + 20), K.fmt(y + 14))
    out = K.stroked(K.circle(x, y - 25, 4), P.outline(GOLD), 2.5)
    out += K.filled(K.circle(x, y + 16, 5), P.darken(GOLD, 0.3), stroke=P.outline(GOLD))
    out += body(svg, K.path(d), GOLD)
    out += K.filled(K.rect(x - 21, y + 11, 42, 6, 3), P.darken(GOLD, 0.15), stroke=P.outline(GOLD))
    return out + shine(x - 8, y - 10, 3.5, 6, 0.5)


def crown(svg, x, y):
    pts = [(x - 22, y + 14), (x - 24, y - 12), (x - 11, y), (x, y - 18), (x + 11, y), (x + 24, y - 12), (x + 22, y + 14)]
    out = K.lit_body(svg, K.polygon(pts), GOLD)
    out += K.filled(K.rect(x - 23, y + 8, 46, 9, 3), P.darken(GOLD, 0.1), stroke=P.outline(GOLD))
    for gx, colour in ((-12, RED), (0, P.TILE_PLAIN), (12, LEAF)):
        out += K.filled(K.circle(x + gx, y + 12.5, 3.2), colour, stroke=P.outline(colour), width=1.2)
    for bx, by in ((-24, -12), (0, -18), (24, -12)):
        out += K.filled(K.circle(x + bx, y + by, 3.5), P.lighten(GOLD, 0.4), stroke=P.outline(GOLD), width=1.4)
    return out


def big_star(svg, x, y):
    out = K.glow(svg, K.polygon(K.star_points(x, y, 24, 11)), GOLD, radius=3, width=6, opacity=0.7)
    out += K.lit_body(svg, K.polygon(K.star_points(x, y + 1, 24, 11)), GOLD)
    out += K.filled(K.ellipse(x - 5, y - 1, 2, 3.2), P.EYE_PUPIL) + K.filled(K.ellipse(x + 5, y - 1, 2, 3.2), P.EYE_PUPIL)
    out += K.stroked(K.path("M %s %s Q %s %s %s %s" % (K.fmt(x - 4), K.fmt(y + 5), K.fmt(x), K.fmt(y + 8), K.fmt(x + 4),
                                                         K.fmt(y + 5))), P.EYE_PUPIL, 1.6)
    return out


def stopwatch(svg, x, y):
    case = P.TILE_PLAIN
    out = K.filled(K.rect(x - 4, y - 26, 8, 7, 2), P.darken(case, 0.2), stroke=P.outline(case))
    out += K.filled(K.rect(x - 7, y - 30, 14, 5, 2), case, stroke=P.outline(case))
    out += K.group(K.filled(K.rect(x + 12, y - 21, 7, 5, 2), P.darken(case, 0.2), stroke=P.outline(case)),
                   transform="rotate(40 %s %s)" % (K.fmt(x + 15), K.fmt(y - 18)))
    out += body(svg, K.circle(x, y + 2, 21), case)
    out += K.filled(K.circle(x, y + 2, 15.5), P.SHINE, stroke=P.darken(case, 0.4), width=1.5)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 12.5 if i % 3 else 10.5
        out += K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x + r0 * math.cos(a)), K.fmt(y + 2 + r0 * math.sin(a)),
                                                      K.fmt(x + 14 * math.cos(a)), K.fmt(y + 2 + 14 * math.sin(a)))),
                         P.TEXT_DIM, 1.3)
    out += K.filled(K.path("M %s %s L %s %s A 12 12 0 0 1 %s %s Z" % (K.fmt(x), K.fmt(y + 2), K.fmt(x), K.fmt(y - 10),
                                                                       K.fmt(x + 12), K.fmt(y + 2))),
                    P.TILE_BOUNCE, opacity=0.55)
    out += K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x), K.fmt(y + 2), K.fmt(x + 7), K.fmt(y - 6))), P.EYE_PUPIL, 2.4)
    return out + K.filled(K.circle(x, y + 2, 2.2), P.ACCENT_RED)


def heart(svg, x, y):
    d = "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        K.fmt(x), K.fmt(y + 22), K.fmt(x - 34), K.fmt(y), K.fmt(x - 18), K.fmt(y - 28), K.fmt(x), K.fmt(y - 12),
        K.fmt(x + 18), K.fmt(y - 28), K.fmt(x + 34), K.fmt(y), K.fmt(x), K.fmt(y + 22))
    out = K.glow(svg, K.path(d), P.ACCENT_PINK, radius=3, width=5, opacity=0.6)
    out += K.lit_body(svg, K.path(d), RED)
    plus = K.polygon([(x - 3, y - 9), (x + 3, y - 9), (x + 3, y - 3), (x + 9, y - 3), (x + 9, y + 3), (x + 3, y + 3),
                      (x + 3, y + 9), (x - 3, y + 9), (x - 3, y + 3), (x - 9, y + 3), (x - 9, y - 3), (x - 3, y - 3)])
    out += K.filled(plus, P.SHINE, stroke=P.darken(RED, 0.3), width=1.5)
    return out + shine(x - 12, y - 10, 4, 3)


def cake(svg, x, y):
    sponge = P.SPONGE
    icing = P.ACCENT_PINK
    out = K.filled(K.ellipse(x, y + 22, 30, 6), P.SHINE, stroke=P.TEXT_DIM, width=1.5)
    out += K.lit_body(svg, K.rect(x - 26, y, 52, 22, 6), sponge)
    out += K.filled(K.rect(x - 26, y + 8, 52, 4), P.ACCENT_RED, opacity=0.7)
    out += K.lit_body(svg, K.rect(x - 17, y - 16, 34, 18, 5), sponge)
    drip = "M %s %s L %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        K.fmt(x - 27), K.fmt(y + 4), K.fmt(x - 27), K.fmt(y - 1), K.fmt(x + 27), K.fmt(y - 1),
        K.fmt(x + 27), K.fmt(y + 9), K.fmt(x + 16), K.fmt(y + 5), K.fmt(x + 8), K.fmt(y + 10), K.fmt(x), K.fmt(y + 5),
        K.fmt(x - 10), K.fmt(y + 10), K.fmt(x - 16), K.fmt(y + 5), K.fmt(x - 22), K.fmt(y + 9), K.fmt(x - 27),
        K.fmt(y + 4))
    out += K.filled(K.path(drip), icing, stroke=P.outline(icing), width=1.5)
    out += K.filled(K.rect(x - 18, y - 17, 36, 7, 3.5), icing, stroke=P.outline(icing), width=1.5)
    out += K.filled(K.rect(x - 2, y - 29, 4, 12, 1.5), P.TILE_PLAIN, stroke=P.outline(P.TILE_PLAIN), width=1.2)
    out += K.glow(svg, K.ellipse(x, y - 33, 3, 5), GOLD, radius=2, width=4, opacity=0.8)
    out += K.filled(K.ellipse(x, y - 33, 3, 5), GOLD, stroke=P.ACCENT_ORANGE, width=1)
    out += body(svg, K.circle(x + 10, y - 21, 4.5), RED)
    return out + shine(x - 18, y + 5, 3, 5, 0.35)


BONUSES = {
    788: cherries, 797: strawberry, 796: grapes,
    800: apple, 804: pear, 805: orange,
    801: banana, 798: lemon, 789: plum,
    806: coin, 808: bell, 807: gem, 790: big_star, 799: pineapple, 791: crown,
    792: stopwatch, 793: heart, 795: cake,
}


def bonus(draw):
    svg = K.Svg(BONUS_W, BONUS_H)
    svg.add(K.soft_shadow(svg, K.ellipse(ICX, SHADOW_Y, 20, 6), opacity=0.45, radius=2))
    svg.add(draw(svg, ICX, ICY))
    return svg


def sparkle(frame):
    """A tile turning plain: a flash, then a ring of sparkles that widens
    and fades."""
    svg = K.Svg(SPARK_W, SPARK_H)
    t = frame / 7.0
    out = []
    flash = max(0.0, 1.0 - t * 1.6)
    if flash > 0:
        fid = svg.blur(10)
        out.append(K.filled(K.circle(SPARK_CX, SPARK_CY, 30 + 40 * t), P.STAR, opacity=0.7 * flash,
                            extra=' filter="url(#%s)"' % fid))
    ring = 24 + 70 * t ** 0.8
    fade = 1.0 - t ** 1.6 * 0.85
    for i in range(10):
        a = math.radians(i * 36 + 12 * t * 10)
        r = ring * (1.0 if i % 2 == 0 else 0.72)
        x = SPARK_CX + r * math.cos(a)
        y = SPARK_CY + r * math.sin(a) * 0.85
        size = (11 if i % 2 == 0 else 7) * (1.0 - 0.4 * t)
        colour = (P.STAR, GOLD, P.lighten(P.TILE_SPECIAL, 0.4))[i % 3]
        out.append(K.twinkle(x, y, size, fill=colour, opacity=fade))
    out.append(K.twinkle(SPARK_CX, SPARK_CY, 18 * (1.0 - t) + 4, opacity=max(0.15, 1.0 - t)))
    svg.add("".join(out))
    return svg


def pictures():
    for blob_id in sorted(BONUSES):
        yield blob_id, SET_ITEMS, bonus(BONUSES[blob_id])
    for frame in range(8):
        yield 450 + frame, SET_SPARKLE, sparkle(frame)
