"""The bonuses that lie on tiles, and the sparkle of a tile turning plain.

Bonus blob ids by what they show (kind: points):
  788 cherries (1: 2500)     797 strawberry (2: 2500)  796 orange (3: 2500)
  800 wrapped sweet (4: 4000) 804 lollipop (5: 4000)   805 ice cream (6: 4000)
  801 sapphire (7: 5000)     798 emerald (8: 5000)     789 amethyst (9: 5000)
  806 gold coin (10: 5000)   808 golden bell (10, the alternate bonus)
  807 crown (11: 10000)      790 cup (12: 10000)       799 diamond (13: 25000)
  791 golden star (14: 25000) 792 stopwatch (15: more time)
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
CREAM = P.CHARACTER_BELLY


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


def sweet(svg, x, y):
    fill = P.ACCENT_PINK
    wrap_l = K.polygon([(x - 14, y), (x - 30, y - 12), (x - 27, y), (x - 30, y + 12)])
    wrap_r = K.polygon([(x + 14, y), (x + 30, y - 12), (x + 27, y), (x + 30, y + 12)])
    out = body(svg, wrap_l, fill) + body(svg, wrap_r, fill)
    out += body(svg, K.ellipse(x, y, 17, 14), fill)
    cid = svg.clip(K.ellipse(x, y, 16, 13))
    stripes = "".join(K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x + o - 10), K.fmt(y - 16), K.fmt(x + o + 6),
                                                             K.fmt(y + 16))), P.SHINE, 3.5, opacity=0.7)
                      for o in (-12, 0, 12))
    out += '<g clip-path="url(#%s)">%s</g>' % (cid, stripes)
    return out + shine(x - 7, y - 6, 4, 2.5)


def lollipop(svg, x, y):
    stick = K.rect(x - 2.5, y + 8, 5, 22, 2)
    out = K.filled(stick, P.SHINE, stroke=P.TEXT_DIM, width=1.5)
    out += body(svg, K.circle(x, y - 4, 18), P.ACCENT_PINK)
    spiral = "M %s %s " % (K.fmt(x), K.fmt(y - 4))
    for i in range(1, 40):
        a = i * 0.42
        r = i * 0.42
        spiral += "L %s %s " % (K.fmt(x + r * math.cos(a)), K.fmt(y - 4 + r * math.sin(a)))
    out += K.stroked(K.path(spiral), P.SHINE, 3, opacity=0.9)
    return out + shine(x - 7, y - 12, 4, 2.5)


def ice_cream(svg, x, y):
    cone = K.polygon([(x - 14, y + 2), (x + 14, y + 2), (x, y + 30)])
    tan = P.WAFER
    out = K.lit_body(svg, cone, tan)
    cid = svg.clip(cone)
    hatch = "".join(K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x + o), K.fmt(y), K.fmt(x + o + 14), K.fmt(y + 30))),
                              P.darken(tan, 0.35), 1.2) +
                    K.stroked(K.path("M %s %s L %s %s" % (K.fmt(x - o), K.fmt(y), K.fmt(x - o - 14), K.fmt(y + 30))),
                              P.darken(tan, 0.35), 1.2) for o in (-14, -6, 2, 10))
    out += '<g clip-path="url(#%s)">%s</g>' % (cid, hatch)
    out += body(svg, K.circle(x, y - 2, 14), CREAM)
    out += body(svg, K.circle(x + 1, y - 16, 12), P.ACCENT_PINK)
    out += K.filled(K.circle(x + 3, y - 28, 4), RED, stroke=P.outline(RED), width=1.5)
    return out + shine(x - 4, y - 20, 3.5, 2)


def gem(svg, x, y, fill, shape):
    if shape == "cut":
        outline = [(x - 14, y - 16), (x + 14, y - 16), (x + 22, y - 6), (x, y + 22), (x - 22, y - 6)]
        facets = [((x - 14, y - 16), (x - 6, y - 6)), ((x + 14, y - 16), (x + 6, y - 6)),
                  ((x - 22, y - 6), (x + 22, y - 6)), ((x - 6, y - 6), (x, y + 22)), ((x + 6, y - 6), (x, y + 22))]
    elif shape == "emerald":
        outline = [(x - 10, y - 18), (x + 10, y - 18), (x + 18, y - 10), (x + 18, y + 10), (x + 10, y + 18),
                   (x - 10, y + 18), (x - 18, y + 10), (x - 18, y - 10)]
        facets = [((x - 10, y - 10), (x + 10, y - 10)), ((x + 10, y - 10), (x + 10, y + 10)),
                  ((x + 10, y + 10), (x - 10, y + 10)), ((x - 10, y + 10), (x - 10, y - 10)),
                  ((x - 10, y - 18), (x - 10, y - 10)), ((x + 18, y - 10), (x + 10, y - 10)),
                  ((x + 10, y + 18), (x + 10, y + 10)), ((x - 18, y + 10), (x - 10, y + 10))]
    else:
        outline = [(x + 20 * math.cos(math.radians(a)), y + 20 * math.sin(math.radians(a))) for a in range(-90, 270, 45)]
        facets = [((x, y), p) for p in outline[::2]]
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


def cup(svg, x, y):
    bowl = "M %s %s L %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        K.fmt(x - 17), K.fmt(y - 20), K.fmt(x + 17), K.fmt(y - 20), K.fmt(x + 17), K.fmt(y - 2), K.fmt(x + 10),
        K.fmt(y + 6), K.fmt(x), K.fmt(y + 6), K.fmt(x - 10), K.fmt(y + 6), K.fmt(x - 17), K.fmt(y - 2), K.fmt(x - 17),
        K.fmt(y - 20))
    out = K.stroked(K.path("M %s %s C %s %s %s %s %s %s" % (K.fmt(x - 16), K.fmt(y - 16), K.fmt(x - 30), K.fmt(y - 16),
                                                             K.fmt(x - 26), K.fmt(y + 2), K.fmt(x - 12), K.fmt(y))),
                    P.outline(GOLD), 6)
    out += K.stroked(K.path("M %s %s C %s %s %s %s %s %s" % (K.fmt(x + 16), K.fmt(y - 16), K.fmt(x + 30), K.fmt(y - 16),
                                                              K.fmt(x + 26), K.fmt(y + 2), K.fmt(x + 12), K.fmt(y))),
                     P.outline(GOLD), 6)
    out += K.stroked(K.path("M %s %s C %s %s %s %s %s %s" % (K.fmt(x - 16), K.fmt(y - 16), K.fmt(x - 30), K.fmt(y - 16),
                                                              K.fmt(x - 26), K.fmt(y + 2), K.fmt(x - 12), K.fmt(y))),
                     GOLD, 3)
    out += K.stroked(K.path("M %s %s C %s %s %s %s %s %s" % (K.fmt(x + 16), K.fmt(y - 16), K.fmt(x + 30), K.fmt(y - 16),
                                                              K.fmt(x + 26), K.fmt(y + 2), K.fmt(x + 12), K.fmt(y))),
                     GOLD, 3)
    out += K.filled(K.rect(x - 4, y + 4, 8, 12), P.darken(GOLD, 0.15), stroke=P.outline(GOLD))
    out += K.lit_body(svg, K.rect(x - 13, y + 14, 26, 9, 3), P.darken(GOLD, 0.05))
    out += K.lit_body(svg, K.path(bowl), GOLD)
    out += K.filled(K.polygon(K.star_points(x, y - 8, 7, 3)), P.lighten(GOLD, 0.45), stroke=P.darken(GOLD, 0.4), width=1)
    return out + shine(x - 10, y - 12, 2.5, 5, 0.5)


def diamond(svg, x, y):
    fill = P.GEM_WHITE
    return gem(svg, x, y, fill, "cut") + K.twinkle(x + 14, y - 18, 8) + K.twinkle(x - 18, y + 8, 5, opacity=0.8)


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
    788: cherries, 797: strawberry, 796: orange,
    800: sweet, 804: lollipop, 805: ice_cream,
    801: lambda s, x, y: gem(s, x, y, P.GEM_BLUE, "cut"),
    798: lambda s, x, y: gem(s, x, y, P.GEM_GREEN, "emerald"),
    789: lambda s, x, y: gem(s, x, y, P.TILE_SPECIAL, "round"),
    806: coin, 808: bell, 807: crown, 790: cup, 799: diamond, 791: big_star,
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
