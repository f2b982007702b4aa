"""The tiles: every cell type's stone in eight variants, the symbols drawn
over them, a crumble tile breaking and every type's fall.

Blob ids as the board reads them:
  623-630 plain        631-638 push         639-646 safe
  647-654 bounce       655-662 power bounce 663-670 blocker
  671-678 power push   679-686 push arrows, facing 0-7
  687-689 safe emblem and its shimmer       690 spring   691 power spring
  692 wall with its lock                    693-700 power arrows, facing 0-7
  701-707 crumble tile breaking (701 is the whole crumble tile)
  708-787 falls, ten frames each: plain, push, safe, bounce, power bounce,
          blocker, power push, crumble
Every picture is one tile box (svgkit.TILE_W x TILE_H) drawn at the tile's
position, so overlays and sequences line up with their stone.
"""

import palette as P
import svgkit as K
from svgkit import FACE_CX as CX, FACE_CY as CY

# The stones; the symbols over them and the breaking crumble tile; the
# falls in two halves (every set is loaded at start, and smaller atlases
# suit more graphics chips).
SET_TILES = 9
SET_SYMBOLS = 21
SET_FALLS = (10, 20)

# Screen direction of each facing: 0 up, then clockwise.
FACING_ANGLE = [-90, -45, 0, 45, 90, 135, 180, -135]


def new():
    return K.Svg(K.TILE_W, K.TILE_H)


# Marks cut into a stone's face -------------------------------------------

def socket(svg, fill):
    """The round hollow a push tile's arrow sits in."""
    hollow = K.circle(CX, CY, 25)
    return (K.filled(hollow, P.darken(fill, 0.22), stroke=P.outline(fill), width=1.5) +
            K.stroked(K.circle(CX + 1, CY + 1, 23), P.lighten(fill, 0.45), 1.5, opacity=0.7) +
            K.stroked(K.circle(CX - 1, CY - 1, 23), P.darken(fill, 0.45), 1.5, opacity=0.45))


def cracks(fill, strength=1.0):
    dark = P.darken(fill, 0.6)
    lines = [
        "M 14 58 L 26 66 L 24 76 L 36 84 L 34 96",
        "M 36 84 L 50 82 L 58 92 L 70 96",
        "M 50 82 L 56 70 L 68 62 L 76 54",
        "M 24 76 L 12 84",
        "M 58 92 L 56 108",
    ]
    out = "".join(K.stroked(K.path(d), dark, 2.2 * strength) for d in lines)
    out += "".join(K.stroked(K.path(d), P.lighten(fill, 0.4), 1.0, opacity=0.6,
                             extra=' transform="translate(1 1)"') for d in lines[:3])
    return out


def emblem(svg, fill):
    """The safe tiles' star, pressed into the stone."""
    star = K.polygon(K.star_points(CX, CY, 16, 7))
    return (K.filled(star, P.darken(fill, 0.3), extra=' transform="translate(1.5 1.5)"') +
            K.filled(star, P.lighten(fill, 0.6), stroke=P.darken(fill, 0.5), width=2))


def shimmer(svg, fill, position):
    """A band of light sweeping over the safe stone's face."""
    cid = svg.clip(K.face_shape(1))
    x = K.FACE_X + position * K.FACE_W
    band = K.polygon([(x - 10, K.FACE_Y - 4), (x + 6, K.FACE_Y - 4), (x - 14, K.FACE_Y + K.FACE_H + 4),
                      (x - 30, K.FACE_Y + K.FACE_H + 4)])
    fid = svg.blur(2.0)
    return '<g clip-path="url(#%s)">%s</g>' % (
        cid, K.filled(band, P.SHINE, opacity=0.55, extra=' filter="url(#%s)"' % fid))


# Symbols standing on a stone --------------------------------------------

# The push arrow, pointing right before it is turned to its facing; a
# power push's arrow carries a second head, for the second cell.
ARROW = [(-19, -6), (3, -6), (3, -15), (21, 0), (3, 15), (3, 6), (-19, 6)]
POWER_ARROW = [(-21, -5), (-9, -5), (-9, -13), (1, -3), (1, -13), (21, 0), (1, 13), (1, 3), (-9, 13), (-9, 5),
               (-21, 5)]


def arrow(svg, facing, power):
    light = P.lighten(P.TILE_PUSH, 0.82)
    edge = P.darken(P.TILE_PUSH, 0.55)
    turn = "rotate(%s %s %s)" % (K.fmt(FACING_ANGLE[facing]), K.fmt(CX), K.fmt(CY))
    points = POWER_ARROW if power else ARROW
    placed = K.polygon([(CX + x, CY + y) for x, y in points])
    shape = placed[:-2] + ' transform="%s"/>' % turn
    out = []
    if power:
        out.append(K.glow(svg, shape, P.TILE_SPECIAL, radius=2.5, width=6, opacity=0.95))
    # Shadow and highlight are offset on the screen, not along the arrow, so
    # the light falls from the top left whichever way the arrow points.
    out.append(K.group(K.soft_shadow(svg, shape, opacity=0.5, radius=1.2), transform="translate(2 2)"))
    out.append(K.filled(shape, light, stroke=edge, width=2))
    out.append(K.group(K.stroked(shape, P.SHINE, 1.0, opacity=0.5), transform="translate(-0.6 -0.6)"))
    return "".join(out)


def spring(svg, power):
    """A coil standing on the stone with a round pad on top."""
    metal = P.FRAME
    pad = P.TILE_SPECIAL if power else P.lighten(P.TILE_BOUNCE, 0.15)
    out = []
    if power:
        out.append(K.glow(svg, K.ellipse(CX, CY - 12, 20, 27), P.TILE_SPECIAL, radius=4, width=7, opacity=0.9))
    out.append(K.soft_shadow(svg, K.ellipse(CX + 2, CY + 13, 20, 7), opacity=0.5, radius=2))
    out.append(K.filled(K.ellipse(CX, CY + 11, 17, 6), P.darken(metal, 0.35), stroke=P.outline(metal), width=1.5))
    rings = [CY + 8, CY - 1, CY - 10, CY - 19]
    for y in rings:
        back = "M %s %s A 15 5 0 0 1 %s %s" % (K.fmt(CX - 15), K.fmt(y), K.fmt(CX + 15), K.fmt(y))
        out.append(K.stroked(K.path(back), P.darken(metal, 0.4), 4))
    for i, y in enumerate(rings):
        nxt = y - 9 if i + 1 < len(rings) else y - 7
        front = "M %s %s C %s %s %s %s %s %s" % (
            K.fmt(CX + 15), K.fmt(y), K.fmt(CX + 12), K.fmt(y + 7), K.fmt(CX - 12), K.fmt(y + 5),
            K.fmt(CX - 15), K.fmt(nxt))
        out.append(K.stroked(K.path(front), P.darken(metal, 0.5), 5.5))
        out.append(K.stroked(K.path(front), P.lighten(metal, 0.35), 3))
    top = CY - 30
    out.append(K.filled(K.ellipse(CX, top + 4, 21, 8), P.darken(pad, 0.35), stroke=P.outline(pad), width=1.5))
    out.append(K.lit_body(svg, K.ellipse(CX, top, 21, 8), pad))
    out.append(K.filled(K.ellipse(CX - 6, top - 2, 7, 2.5), P.SHINE, opacity=0.45))
    return "".join(out)


def wall(svg):
    """A block of stone rising from the tile, with a lock on its front."""
    fill = P.TILE_BLOCK
    x0, x1 = 12, 74
    top0, top1, bottom = 22, 48, 106
    out = [K.soft_shadow(svg, K.rect(x0 + 3, bottom - 14, x1 - x0, 18, 6), opacity=0.5, radius=2.5)]
    front = K.rect(x0, top1 - 8, x1 - x0, bottom - top1 + 8, 7)
    out.append(K.filled(front, P.darken(fill, 0.3), stroke=P.outline(fill)))
    # Courses of the wall.
    for y in (64, 84):
        out.append(K.stroked(K.path("M %d %d L %d %d" % (x0 + 3, y, x1 - 3, y)), P.darken(fill, 0.5), 1.5, opacity=0.7))
    for x, y0, y1 in ((30, 48, 64), (56, 48, 64), (43, 64, 84), (24, 84, 104), (62, 84, 104)):
        out.append(K.stroked(K.path("M %d %d L %d %d" % (x, y0, x, y1)), P.darken(fill, 0.5), 1.5, opacity=0.7))
    out.append(K.lit_body(svg, K.rect(x0, top0, x1 - x0, top1 - top0 + 4, 7), P.lighten(fill, 0.12)))
    # The lock.
    lx, ly = CX, 76
    gold = P.ACCENT_GOLD
    out.append(K.stroked(K.path("M %s %s L %s %s A 9 9 0 0 1 %s %s L %s %s" % (
        K.fmt(lx - 9), K.fmt(ly - 2), K.fmt(lx - 9), K.fmt(ly - 10), K.fmt(lx + 9), K.fmt(ly - 10),
        K.fmt(lx + 9), K.fmt(ly - 2))), P.outline(gold), 6.5))
    out.append(K.stroked(K.path("M %s %s L %s %s A 9 9 0 0 1 %s %s L %s %s" % (
        K.fmt(lx - 9), K.fmt(ly - 2), K.fmt(lx - 9), K.fmt(ly - 10), K.fmt(lx + 9), K.fmt(ly - 10),
        K.fmt(lx + 9), K.fmt(ly - 2))), P.lighten(P.FRAME, 0.3), 3.5))
    out.append(K.lit_body(svg, K.rect(lx - 14, ly - 4, 28, 22, 5), gold))
    out.append(K.filled(K.circle(lx, ly + 4, 3.2), P.darken(gold, 0.65)))
    out.append(K.filled(K.rect(lx - 1.5, ly + 5, 3, 8, 1.5), P.darken(gold, 0.65)))
    return "".join(out)


# The looks of each type -------------------------------------------------

def plain(svg, variant):
    return K.stone(svg, P.TILE_PLAIN, seed=("plain", variant))


def push_stone(svg, variant, power):
    return K.stone(svg, P.TILE_PUSH, seed=("push", power, variant), power=power,
                   marks=socket(svg, P.TILE_PUSH))


def safe(svg, variant):
    return K.stone(svg, P.TILE_GOAL, seed=("safe", variant))


def bounce_stone(svg, variant, power):
    return K.stone(svg, P.TILE_BOUNCE, seed=("bounce", power, variant), power=power)


def blocker_stone(svg, variant):
    return K.stone(svg, P.TILE_BLOCK, seed=("blocker", variant))


def crumble(svg):
    return K.stone(svg, P.TILE_CRUMBLE, seed=("crumble", 0), marks=cracks(P.TILE_CRUMBLE))


def picture(draw):
    svg = new()
    svg.add(draw(svg))
    return svg


# The crumble tile breaks along its cracks into these pieces.
SHARDS = [
    ([(0, 40), (44, 40), (50, 82), (36, 84), (24, 76), (26, 66), (14, 58), (0, 52)], (-1.0, -0.4)),
    ([(44, 40), (86, 40), (86, 50), (76, 54), (68, 62), (56, 70), (50, 82)], (1.0, -0.6)),
    ([(0, 52), (14, 58), (26, 66), (24, 76), (12, 84), (0, 84)], (-1.2, 0.3)),
    ([(0, 84), (12, 84), (24, 76), (36, 84), (34, 96), (30, 132), (0, 132)], (-0.8, 1.0)),
    ([(36, 84), (50, 82), (58, 92), (56, 108), (56, 132), (30, 132), (34, 96)], (0.0, 1.2)),
    ([(50, 82), (56, 70), (68, 62), (76, 54), (86, 50), (86, 96), (70, 96), (58, 92)], (1.2, 0.2)),
    ([(58, 92), (70, 96), (86, 96), (86, 132), (56, 132), (56, 108)], (0.9, 1.1)),
]


def breaking(frame):
    """Frame 0 is the whole crumble tile; then its pieces part, drop and
    fade."""
    svg = new()
    whole = crumble(svg)
    if frame == 0:
        svg.add(whole)
        return svg
    t = frame / 6.0
    for i, (points, (dx, dy)) in enumerate(SHARDS):
        cid = svg.clip(K.polygon(points))
        cx = sum(x for x, _ in points) / len(points)
        cy = sum(y for _, y in points) / len(points)
        spin = (14 if i % 2 else -14) * t
        scale = 1.0 - 0.45 * t
        move = K.scaled_about(cx, cy, scale, dx=dx * 14 * t, dy=dy * 10 * t + 26 * t * t, rotate=spin)
        svg.add(K.group('<g clip-path="url(#%s)">%s</g>' % (cid, whole), transform=move,
                        opacity=1.0 - 0.9 * t ** 1.4))
    return svg


def falling(draw, frame, turn):
    """One of ten frames of a stone dropping away into the sky: a shiver
    first, then it shrinks, sinks, tilts and fades."""
    svg = new()
    content = draw(svg)
    if frame == 0:
        svg.add(K.group(content, transform="translate(0 1)"))
        return svg
    if frame == 1:
        svg.add(K.group(content, transform="translate(-1.5 1)"))
        return svg
    t = (frame - 1) / 8.0
    scale = 1.0 - 0.62 * t ** 1.2
    move = K.scaled_about(CX, CY + 10, scale, dy=24 * t ** 1.5, rotate=turn * 10 * t)
    # The last frame keeps a trace, so that no frame of the fall is empty.
    svg.add(K.group(content, transform=move, opacity=1.0 - 0.9 * t ** 2.2))
    return svg


def pictures():
    bases = [
        (623, plain),
        (631, lambda s, v: push_stone(s, v, False)),
        (639, safe),
        (647, lambda s, v: bounce_stone(s, v, False)),
        (655, lambda s, v: bounce_stone(s, v, True)),
        (663, blocker_stone),
        (671, lambda s, v: push_stone(s, v, True)),
    ]
    for first, draw in bases:
        for v in range(8):
            yield first + v, SET_TILES, picture(lambda s, v=v, draw=draw: draw(s, v))
    for k in range(8):
        yield 679 + k, SET_SYMBOLS, picture(lambda s, k=k: arrow(s, k, False))
    yield 687, SET_SYMBOLS, picture(lambda s: emblem(s, P.TILE_GOAL))
    yield 688, SET_SYMBOLS, picture(lambda s: emblem(s, P.TILE_GOAL) + shimmer(s, P.TILE_GOAL, 0.45))
    yield 689, SET_SYMBOLS, picture(lambda s: emblem(s, P.TILE_GOAL) + shimmer(s, P.TILE_GOAL, 1.05))
    yield 690, SET_SYMBOLS, picture(lambda s: spring(s, False))
    yield 691, SET_SYMBOLS, picture(lambda s: spring(s, True))
    yield 692, SET_SYMBOLS, picture(wall)
    for k in range(8):
        yield 693 + k, SET_SYMBOLS, picture(lambda s, k=k: arrow(s, k, True))
    for f in range(7):
        yield 701 + f, SET_SYMBOLS, breaking(f)

    falls = [
        (708, lambda s: plain(s, 0), 1),
        (718, lambda s: push_stone(s, 0, False), -1),
        (728, lambda s: safe(s, 0) + emblem(s, P.TILE_GOAL), 1),
        (738, lambda s: bounce_stone(s, 0, False) + spring(s, False), -1),
        (748, lambda s: bounce_stone(s, 0, True) + spring(s, True), 1),
        (758, lambda s: blocker_stone(s, 0) + wall(s), -1),
        (768, lambda s: push_stone(s, 0, True), 1),
        (778, crumble, -1),
    ]
    for i, (first, draw, turn) in enumerate(falls):
        for f in range(10):
            yield first + f, SET_FALLS[i * 2 // len(falls)], falling(draw, f, turn)
