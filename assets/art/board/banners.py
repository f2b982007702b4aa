"""The banners shown in the middle of the screen, three frames each that
the game plays 0, 1, 2, 1 as a pulse. They carry pictures, not words, so
that they read the same in every language of the game:
  458-460 the mini game is won (the cake)
  461-463 the mini game is lost (the creature, dazed, an empty plate)
  464-466 a timed level is complete (three stars and a tick)
  467-469 a timed level slides in (a stopwatch and the way up the board)
Every frame of a banner shares its box (BANNER_W x BANNER_H), which the
game centres on the screen.
"""

import math

import palette as P
import svgkit as K
import creature
import items

SET_MINI = 14
SET_GAME = 7   # only the game screen draws these

BANNER_W, BANNER_H = 560, 220
CX, CY = BANNER_W / 2.0, BANNER_H / 2.0


def plaque(svg, fill, pulse):
    """The ribbon every banner is drawn on: a lit plaque with folded tails,
    a gold rim that glows brighter as the banner pulses."""
    out = []
    w, h = 420, 150
    x0, y0 = CX - w / 2, CY - h / 2
    for side in (-1, 1):
        tail = [(CX + side * (w / 2 - 20), y0 + 34), (CX + side * (w / 2 + 50), y0 + 34),
                (CX + side * (w / 2 + 28), y0 + 78), (CX + side * (w / 2 + 50), y0 + 122),
                (CX + side * (w / 2 - 20), y0 + 122)]
        out.append(K.lit_body(svg, K.polygon(tail), P.darken(fill, 0.25)))
    out.append(K.soft_shadow(svg, K.rect(x0 + 5, y0 + 7, w, h, 26), opacity=0.5, radius=5))
    out.append(K.glow(svg, K.rect(x0, y0, w, h, 26), P.ACCENT_GOLD, radius=4 + 3 * pulse, width=6 + 4 * pulse,
                      opacity=0.45 + 0.25 * pulse))
    out.append(K.lit_body(svg, K.rect(x0, y0, w, h, 26), fill, width=3))
    out.append(K.stroked(K.rect(x0 + 8, y0 + 8, w - 16, h - 16, 20), P.ACCENT_GOLD, 3, opacity=0.9))
    return "".join(out)


def sparkles(pulse, frame, count=6, spread=1.0):
    out = []
    for i in range(count):
        a = math.radians(i * 360.0 / count + frame * 20 + 15)
        x = CX + math.cos(a) * 255 * spread
        y = CY + math.sin(a) * 95 * spread
        out.append(K.twinkle(x, y, 7 + 5 * ((i + frame) % 3 == 0) + 3 * pulse, opacity=0.75 + 0.25 * pulse))
    return "".join(out)


def banner(fill, draw, frame):
    svg = K.Svg(BANNER_W, BANNER_H)
    pulse = frame / 2.0
    scale = 1.0 + 0.035 * frame
    content = plaque(svg, fill, pulse) + draw(svg, frame, pulse)
    svg.add(K.group(content, transform=K.scaled_about(CX, CY, scale * 0.96)))
    svg.add(sparkles(pulse, frame))
    return svg


def scaled(markup, x, y, s):
    return K.group(markup, transform="translate(%s %s) scale(%s)" % (K.fmt(x), K.fmt(y), K.fmt(s)))


def won(svg, frame, pulse):
    out = K.glow(svg, K.circle(CX, CY, 46), P.ACCENT_GOLD, radius=10, width=30, opacity=0.35 + 0.2 * pulse)
    out += scaled(items.cake(svg, 0, 0), CX, CY + 2, 2.0)
    for i, x in enumerate((CX - 130, CX + 130)):
        out += K.lit_body(svg, K.polygon(K.star_points(x, CY + 4, 26 + 3 * pulse, 11, turn=-90 + 8 * (i * 2 - 1))),
                          P.ACCENT_GOLD)
    return out


def lost(svg, frame, pulse):
    out = scaled(creature.rig(svg, facing=4, origin=(0, 0), eyes="dazed", mouth="o", arms=(25, 25)), CX - 60,
                 CY + 52, 1.55)
    # The dazed stars circle its head.
    for i in range(3):
        a = math.radians(frame * 40 + i * 120)
        x = CX - 60 + 52 * math.cos(a)
        y = CY - 58 + 12 * math.sin(a)
        out += K.filled(K.polygon(K.star_points(x, y, 10, 4.5)), P.ACCENT_GOLD, stroke=P.outline(P.ACCENT_GOLD),
                        width=1.4)
    # An empty plate with crumbs: the cake is gone.
    out += K.filled(K.ellipse(CX + 80, CY + 34, 56, 14), P.darken(P.TEXT_DIM, 0.35))
    out += K.lit_body(svg, K.ellipse(CX + 80, CY + 28, 56, 16), P.SHINE)
    out += K.stroked(K.ellipse(CX + 80, CY + 28, 38, 9), P.TEXT_DIM, 2)
    for dx, dy in ((-14, 26), (6, 30), (20, 25), (-2, 24)):
        out += K.filled(K.circle(CX + 80 + dx, CY + dy, 2.5), P.SPONGE, stroke=P.darken(P.SPONGE, 0.4), width=1)
    return out


def complete(svg, frame, pulse):
    out = ""
    for i, (dx, dy, r) in enumerate(((-110, 10, 30), (-20, -6, 40), (70, 10, 30))):
        lit = 1.0 if i <= frame else 0.8
        star = K.polygon(K.star_points(CX + dx - 30, CY + dy, r * lit + 2 * pulse, r * 0.45 * lit))
        out += K.lit_body(svg, star, P.ACCENT_GOLD)
    tick_x, tick_y = CX + 135, CY + 4
    out += K.lit_body(svg, K.circle(tick_x, tick_y, 30), P.TILE_BOUNCE)
    tick = "M %s %s L %s %s L %s %s" % (K.fmt(tick_x - 14), K.fmt(tick_y + 1), K.fmt(tick_x - 4),
                                        K.fmt(tick_y + 12), K.fmt(tick_x + 15), K.fmt(tick_y - 12))
    out += K.stroked(K.path(tick), P.outline(P.TILE_BOUNCE), 10) + K.stroked(K.path(tick), P.SHINE, 6)
    return out


def ready(svg, frame, pulse):
    out = scaled(items.stopwatch(svg, 0, 0), CX - 110, CY - 4, 2.3)
    # The way up the board: chevrons that light one after another.
    for i in range(3):
        x = CX + 10 + i * 52
        on = i <= frame
        fill = P.ACCENT_GOLD if on else P.darken(P.BUTTON, 0.2)
        chevron = K.polygon([(x - 16, CY - 34), (x + 2, CY - 34), (x + 30, CY), (x + 2, CY + 34), (x - 16, CY + 34),
                             (x + 12, CY)])
        if on:
            out += K.glow(svg, chevron, P.ACCENT_GOLD, radius=4, width=6, opacity=0.6)
        out += K.lit_body(svg, chevron, fill)
    return out


def pictures():
    for f in range(3):
        yield 458 + f, SET_MINI, banner(P.TILE_BOUNCE, won, f)
    for f in range(3):
        yield 461 + f, SET_MINI, banner(P.TILE_BLOCK, lost, f)
    for f in range(3):
        yield 464 + f, SET_GAME, banner(P.PANEL_LIGHT, complete, f)
    for f in range(3):
        yield 467 + f, SET_GAME, banner(P.BUTTON, ready, f)
