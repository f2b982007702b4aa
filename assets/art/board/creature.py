"""The character: a small round creature with big eyes, drawn by one rig.

rig() draws the creature from its parameters (facing, lift, squash and
stretch, lean, eye and mouth states, arm and foot offsets, scale); every
pose, the life icon and the big level-up picture are calls of it, so every
frame is the same creature.

Blob ids as the game reads them (a pose is its base id plus the facing,
0 up, then clockwise to 7 up-left):
  495 standing, 503 eyes closed, 519 crouch, 527 take-off, 535 rising,
  543 coming down, 551 about to land, 559 carried (powered), 567 coming out
  of the powered hop, 575/583 bumping into an obstacle, 591/599 springing
  back; 607-614 falling (no facing); 615-617 shadows on the ground, of a
  low hop and of a high hop; 494 the big picture of the level-up and
  game-over screens; 440 the life icon; 442-449 dazed stars.
Every pose and shadow shares one box (BOX_W x BOX_H), the creature's feet
at GROUND when it stands: the game draws it at its cell's tile position
less (64, 89), which puts GROUND on the middle of the tile's face.
"""

import math

import palette as P
import svgkit as K

SET_POSES = 11
SET_EXTRAS = 5

BOX_W, BOX_H = 214, 190
GROUND = (107.0, 170.0)
# The creature's size on the board, against the rig's own measures.
BOARD_SCALE = 1.1

# Body measures at scale 1, in pixels; the origin is the ground point.
R_X, R_Y = 29.0, 27.0
FOOT_H = 5.0
BODY_CY = -(R_Y + FOOT_H)

BODY = P.CHARACTER_BODY
BELLY = P.CHARACTER_BELLY
CHEEK = P.CHARACTER_CHEEK
FOOT = P.darken(P.CHARACTER_BODY, 0.16)


def yaw_of(facing):
    """The body's turn for a facing: 0 faces the viewer (facing 4, down the
    screen), positive turns it to the screen's right."""
    return math.radians((4 - facing) * 45.0)


def rig(svg, facing=4, origin=GROUND, scale=1.0, lift=0.0, sx=1.0, sy=1.0, lean=0.0,
        eyes="open", mouth="smile", arms=(0.0, 0.0), feet=(0.0, 0.0), tuck=0.0, aura=False,
        spin=0.0, look=None):
    """The creature at origin (its ground point), facing one of the eight
    facings. lift raises it off the ground; sx, sy squash or stretch it
    about its feet; lean tilts it towards where it faces (degrees); arms
    raise the left and right arm (degrees, 0 hanging); feet moves each foot
    forward along the facing (pixels); tuck draws the feet up under the
    body; aura surrounds it with the power glow; spin turns the whole body
    (degrees) about its middle; look moves the pupils (x, y)."""
    th = yaw_of(facing)
    fx, fy = math.sin(th), math.cos(th)
    if look is None:
        look = (fx * 2.6, fy * 1.4 + 0.6)
    ow = P.OUTLINE_WIDTH * math.sqrt(scale) / scale  # outline weight that grows gently with size

    def at(alpha, radius_k=1.0):
        a = th + alpha
        return R_X * radius_k * math.sin(a), math.cos(a)

    back, front = [], []

    # Ears, behind the head, tipped outward.
    for side in (-1, 1):
        x, z = at(side * 0.78, 0.8)
        tilt = side * 18 + x * 0.3
        ear = K.ellipse(x, BODY_CY - R_Y + 3, 7.5, 10)
        piece = K.filled(ear, BODY, stroke=P.outline(BODY), width=ow)
        if z > 0.15:
            piece += K.filled(K.ellipse(x, BODY_CY - R_Y + 4, 3.8, 6), CHEEK, opacity=0.85)
        back.append(K.group(piece, transform="rotate(%s %s %s)" % (K.fmt(tilt), K.fmt(x), K.fmt(BODY_CY - R_Y + 8))))

    # A curl of fur on the crown.
    cx = R_X * 0.15 * math.sin(th)
    curl = "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s" % (
        K.fmt(cx - 2), K.fmt(BODY_CY - R_Y + 4), K.fmt(cx - 6), K.fmt(BODY_CY - R_Y - 8),
        K.fmt(cx + 8), K.fmt(BODY_CY - R_Y - 12), K.fmt(cx + 7), K.fmt(BODY_CY - R_Y - 4),
        K.fmt(cx + 5), K.fmt(BODY_CY - R_Y), K.fmt(cx + 1), K.fmt(BODY_CY - R_Y - 3),
        K.fmt(cx + 3), K.fmt(BODY_CY - R_Y + 4))
    back.append(K.filled(K.path(curl), P.darken(BODY, 0.08), stroke=P.outline(BODY), width=ow))

    # Feet: under the body, stepping along the facing.
    feet_svg = []
    for i, side in enumerate((-1, 1)):
        x, z = at(side * 0.62, 0.62)
        d = feet[i]
        footx = x + fx * d
        footy = -FOOT_H + 1 + fy * d * 0.45 - tuck
        shape = K.ellipse(footx, footy, 9.5, 5.8)
        feet_svg.append((z, K.filled(shape, FOOT, stroke=P.outline(BODY), width=ow) +
                         K.filled(K.ellipse(footx - 2, footy - 2, 4, 1.8), P.SHINE, opacity=0.3)))
    feet_svg.sort(key=lambda p: p[0])
    back.extend(p[1] for p in feet_svg)

    # Arms: little paws at the sides, raised by their angle.
    for i, side in enumerate((-1, 1)):
        x, z = at(side * 1.25, 0.92)
        raise_by = arms[i]
        y = BODY_CY + 6
        paw = K.ellipse(x, y + 7, 5, 8)
        piece = K.group(K.filled(paw, P.darken(BODY, 0.07), stroke=P.outline(BODY), width=ow),
                        transform="rotate(%s %s %s)" % (K.fmt(-side * raise_by), K.fmt(x), K.fmt(y)))
        (front if z > -0.05 else back).append(piece)

    # The body, lit from the top left, with its belly.
    body_shape = K.ellipse(0, BODY_CY, R_X, R_Y)
    body = [K.lit_body(svg, body_shape, BODY, width=ow, gradient="round")]
    if fy > -0.2:
        bx = R_X * 0.5 * math.sin(th)
        cid = svg.clip(body_shape)
        body.append('<g clip-path="url(#%s)">%s</g>' % (
            cid, K.filled(K.ellipse(bx, BODY_CY + 12, 17 * (0.45 + 0.55 * max(fy, 0)), 13), BELLY, opacity=0.9)))
    # Tail, seen from behind.
    tx, tz = at(math.pi, 0.85)
    if tz > 0.1:
        body.append(K.filled(K.circle(tx, BODY_CY + 14, 6.5), BELLY, stroke=P.outline(BODY), width=ow))

    # The face: eyes, cheeks and mouth where they turn towards the viewer.
    face = []
    for side in (-1, 1):
        x, z = at(side * 0.42, 0.82)
        if z > 0.12:
            face.append(eye(svg, x, BODY_CY - 6, z, eyes, look, side, ow))
    for side in (-1, 1):
        x, z = at(side * 1.0, 0.92)
        if z > 0.2:
            face.append(K.filled(K.ellipse(x, BODY_CY + 6, 5.2 * (0.4 + 0.6 * z), 3.4), CHEEK, opacity=0.75))
    mx, mz = at(0.0, 0.9)
    if mz > 0.2:
        face.append(mouth_of(mx, BODY_CY + 7, mz, mouth, ow))

    creature = "".join(back) + "".join(body) + "".join(face) + "".join(front)

    # Place it: squash and stretch about the feet, tilt, spin, then lift.
    t = "translate(%s %s)" % (K.fmt(origin[0]), K.fmt(origin[1] - lift * scale))
    t += " scale(%s)" % K.fmt(scale)
    if lean:
        t += " rotate(%s)" % K.fmt(lean * fx)
    t += " scale(%s %s)" % (K.fmt(sx), K.fmt(sy))
    if spin:
        t += " rotate(%s 0 %s)" % (K.fmt(spin), K.fmt(BODY_CY))
    out = ""
    if aura:
        out += power_aura(svg, origin, scale, lift, fx, fy)
    return out + K.group(creature, transform=t)


def eye(svg, x, y, z, state, look, side, ow):
    w = 8.6 * (0.38 + 0.62 * z)
    h = 11.0
    dark = P.EYE_PUPIL
    if state == "closed":
        d = "M %s %s Q %s %s %s %s" % (K.fmt(x - w), K.fmt(y + 1), K.fmt(x), K.fmt(y + 6), K.fmt(x + w), K.fmt(y + 1))
        return K.stroked(K.path(d), dark, 2.4)
    if state == "happy":
        d = "M %s %s Q %s %s %s %s" % (K.fmt(x - w), K.fmt(y + 2), K.fmt(x), K.fmt(y - 7), K.fmt(x + w), K.fmt(y + 2))
        return K.stroked(K.path(d), dark, 2.6)
    if state == "squeeze":
        # Screwed shut: a ">" and a "<".
        s = -side
        d = "M %s %s L %s %s L %s %s" % (K.fmt(x - s * w * 0.8), K.fmt(y - 5), K.fmt(x + s * w * 0.7), K.fmt(y),
                                         K.fmt(x - s * w * 0.8), K.fmt(y + 5))
        return K.stroked(K.path(d), dark, 2.6)
    white = K.ellipse(x, y, w, h)
    out = K.filled(white, P.EYE_WHITE, stroke=P.darken(BODY, 0.55), width=ow * 0.8)
    if state == "dazed":
        spiral = "M %s %s " % (K.fmt(x), K.fmt(y))
        for i in range(1, 15):
            a = i * 0.75
            r = 0.55 * i * (w / 8.6)
            spiral += "L %s %s " % (K.fmt(x + r * math.cos(a) * 0.9), K.fmt(y + r * math.sin(a) * 1.1))
        return out + K.stroked(K.path(spiral), dark, 1.6)
    pr = 0.55 if state == "wide" else 0.68
    px = x + look[0] * (0.4 + 0.6 * z)
    py = y + look[1] + 1
    out += K.filled(K.ellipse(px, py, w * pr, h * pr), dark)
    out += K.filled(K.circle(px - w * 0.25, py - h * 0.28, 2.3), P.SHINE)
    out += K.filled(K.circle(px + w * 0.22, py + h * 0.22, 1.0), P.SHINE, opacity=0.8)
    if state == "half":
        # A determined look: the lids come down to the pupils.
        lid = "M %s %s L %s %s L %s %s Q %s %s %s %s Z" % (
            K.fmt(x - w - 1), K.fmt(y - h - 1), K.fmt(x + w + 1), K.fmt(y - h - 1), K.fmt(x + w + 1),
            K.fmt(y - 2 - side * 1.5), K.fmt(x), K.fmt(y - 4), K.fmt(x - w - 1), K.fmt(y - 2 + side * 1.5))
        cid = svg.clip(white)
        out += '<g clip-path="url(#%s)">%s</g>' % (cid, K.filled(K.path(lid), P.darken(BODY, 0.05)))
        out += K.stroked(white, P.darken(BODY, 0.55), ow * 0.8)
    return out


def mouth_of(x, y, z, state, ow):
    w = 6.0 * (0.4 + 0.6 * z)
    dark = P.darken(BODY, 0.65)
    if state == "open":
        return (K.filled(K.ellipse(x, y + 1.5, w * 0.9, 4.5), dark) +
                K.filled(K.ellipse(x, y + 3.6, w * 0.55, 2), CHEEK))
    if state == "o":
        return K.filled(K.ellipse(x, y + 1.5, w * 0.55, 4), dark)
    if state == "grin":
        d = "M %s %s Q %s %s %s %s Z" % (K.fmt(x - w * 1.3), K.fmt(y - 1), K.fmt(x), K.fmt(y + 11),
                                         K.fmt(x + w * 1.3), K.fmt(y - 1))
        return K.filled(K.path(d), dark) + K.filled(K.ellipse(x, y + 4.5, w * 0.6, 2.2), CHEEK)
    if state == "flat":
        d = "M %s %s Q %s %s %s %s Q %s %s %s %s" % (
            K.fmt(x - w), K.fmt(y + 1), K.fmt(x - w / 2), K.fmt(y - 1), K.fmt(x), K.fmt(y + 1),
            K.fmt(x + w / 2), K.fmt(y + 3), K.fmt(x + w), K.fmt(y + 1))
        return K.stroked(K.path(d), dark, 2)
    d = "M %s %s Q %s %s %s %s" % (K.fmt(x - w), K.fmt(y), K.fmt(x), K.fmt(y + 6), K.fmt(x + w), K.fmt(y))
    return K.stroked(K.path(d), dark, 2.2)


def power_aura(svg, origin, scale, lift, fx, fy):
    """The glow of a powered hop, and streaks trailing behind."""
    cx = origin[0]
    cy = origin[1] + (BODY_CY - lift) * scale
    fid = svg.blur(6 * scale)
    out = K.filled(K.ellipse(cx, cy, (R_X + 12) * scale, (R_Y + 12) * scale), P.TILE_SPECIAL, opacity=0.55,
                   extra=' filter="url(#%s)"' % fid)
    for i, offset in enumerate((-14, 0, 14)):
        # Perpendicular to the way it flies.
        px, py = -fy, fx
        sx = cx - fx * (R_X + 8) * scale + px * offset * scale
        sy = cy - fy * (R_Y + 6) * scale + py * offset * scale * 0.8
        length = (22 if i == 1 else 14) * scale
        d = "M %s %s L %s %s" % (K.fmt(sx), K.fmt(sy), K.fmt(sx - fx * length), K.fmt(sy - fy * length * 0.8))
        out += K.stroked(K.path(d), P.lighten(P.TILE_SPECIAL, 0.5), 3 * scale, opacity=0.8)
    return out


# The poses of the board, by base id.
POSES = {
    495: dict(),
    503: dict(eyes="closed"),
    519: dict(sx=1.15, sy=0.86, arms=(-10, -10), eyes="half", mouth="flat"),
    527: dict(lift=10, sx=0.88, sy=1.14, lean=8, arms=(35, 35), feet=(-5, -3), mouth="open"),
    535: dict(lift=36, sx=0.95, sy=1.06, lean=10, arms=(70, 60), tuck=3, mouth="open"),
    543: dict(lift=30, sx=1.02, sy=0.99, lean=-4, arms=(45, 50), feet=(5, 4), mouth="smile"),
    551: dict(lift=9, sx=0.92, sy=1.09, lean=-3, arms=(60, 60), feet=(4, 6), eyes="wide", mouth="o"),
    559: dict(lift=34, sx=1.06, sy=0.94, lean=10, arms=(100, 100), feet=(-7, -7), tuck=2, eyes="half",
              mouth="grin", aura=True),
    567: dict(lift=22, sx=0.96, sy=1.05, lean=4, arms=(70, 70), feet=(3, 4), mouth="open"),
    575: dict(lift=3, sx=0.95, sy=1.05, lean=12, arms=(55, 55), feet=(-4, 2), eyes="wide", mouth="o"),
    583: dict(lift=2, sx=0.84, sy=1.12, lean=4, arms=(80, 80), eyes="squeeze", mouth="o"),
    591: dict(lift=8, sx=0.94, sy=1.07, lean=-12, arms=(95, 85), feet=(4, 6), eyes="squeeze", mouth="open"),
    599: dict(lift=0, sx=1.1, sy=0.91, lean=-4, arms=(20, 25), eyes="open", mouth="flat"),
}


def pose(params, facing):
    svg = K.Svg(BOX_W, BOX_H)
    svg.add(rig(svg, facing=facing, scale=BOARD_SCALE, **params))
    return svg


def falling(frame):
    """Eight frames of the creature tumbling away below the board."""
    t = frame / 7.0
    svg = K.Svg(BOX_W, BOX_H)
    flail = 40 if frame % 2 else 110
    content = rig(svg, facing=4, scale=BOARD_SCALE * (1.0 - 0.72 * t), origin=(GROUND[0], GROUND[1] - 4 + 14 * t),
                  arms=(flail, 150 - flail), eyes="wide", mouth="o", spin=(0, 20, 55, 100, 160, 225, 290, 350)[frame],
                  feet=(3, -3))
    svg.add(K.group(content, opacity=1.0 - 0.45 * t))
    return svg


def shadow(rx, ry, opacity):
    svg = K.Svg(BOX_W, BOX_H)
    svg.add(K.soft_shadow(svg, K.ellipse(GROUND[0], GROUND[1] + 1, rx, ry), opacity=opacity, radius=1.5))
    return svg


def big_picture():
    """The creature cheering on the level-up and game-over screens."""
    svg = K.Svg(300, 300)
    svg.add(K.soft_shadow(svg, K.ellipse(150, 284, 92, 12), opacity=0.4, radius=4))
    svg.add(rig(svg, facing=4, origin=(150, 286), scale=3.3, arms=(135, 35), feet=(2, -2), eyes="happy",
                mouth="grin", look=(0, 0)))
    return svg


def life_icon():
    # Two pixels spare on each side keep the icons of the row apart.
    svg = K.Svg(40, 34)
    svg.add(rig(svg, facing=4, origin=(20, 33), scale=0.47, arms=(10, 10)))
    return svg


def dazed_stars(frame):
    """Three stars circling over the head; eight frames make a third of a
    turn, so the loop has no seam. Drawn 20 px right of and below the
    creature's box corner."""
    svg = K.Svg(174, 110)
    cx, cy = GROUND[0] - 20, GROUND[1] + (BODY_CY - R_Y - 10) * BOARD_SCALE - 20 - 10
    out = []
    stars = []
    for i in range(3):
        a = math.radians(frame * 15.0 + i * 120.0)
        x = cx + 40 * math.cos(a)
        y = cy + 11 * math.sin(a)
        depth = math.sin(a)  # nearer the viewer when below the middle
        stars.append((depth, x, y))
    stars.sort()
    out.append(K.stroked(K.ellipse(cx, cy, 40, 11), P.STAR, 1.2, opacity=0.35))
    for depth, x, y in stars:
        size = 8.5 + 2.5 * depth
        pts = K.star_points(x, y, size, size * 0.45)
        out.append(K.filled(K.polygon(pts), P.ACCENT_GOLD, stroke=P.outline(P.ACCENT_GOLD), width=1.4,
                            opacity=0.8 + 0.2 * depth))
        out.append(K.filled(K.circle(x - size * 0.2, y - size * 0.25, size * 0.18), P.SHINE, opacity=0.7))
    svg.add("".join(out))
    return svg


def pictures():
    for base, params in POSES.items():
        for facing in range(8):
            yield base + facing, SET_POSES, pose(params, facing)
    for frame in range(8):
        yield 607 + frame, SET_POSES, falling(frame)
    yield 615, SET_POSES, shadow(33, 10, 0.5)
    yield 616, SET_POSES, shadow(26, 7.5, 0.38)
    yield 617, SET_POSES, shadow(19, 5.5, 0.26)
    yield 494, SET_EXTRAS, big_picture()
    yield 440, SET_EXTRAS, life_icon()
    for frame in range(8):
        yield 442 + frame, SET_EXTRAS, dazed_stars(frame)
