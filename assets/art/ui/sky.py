"""The night sky: the backgrounds (images 0-5) and what moves in them, the
twinkles (473-484), the shooting star (485) and the game-over sparkles
(470-472).

Every background is drawn twice side by side by the game, so everything
that crosses the left or right edge is drawn again one width over, and the
hills are made of waves whose periods divide the width.
"""

import math
import random

import palette as P
from svg import Svg, f, glow_star, sparkle_path

W, H = 1024, 768
SET_SKY = 16


def wrapped(x, reach):
    """The x positions at which a thing reaching reach pixels either side of
    x is drawn so that the picture wraps."""
    xs = [x]
    if x - reach < 0:
        xs.append(x + W)
    if x + reach > W:
        xs.append(x - W)
    return xs


def gradient(svg, stops):
    g = svg.linear(stops, user=(0, 0, 0, H))
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, g))


def clouds(svg, rng, colours, count, y0, y1, alpha):
    """Soft bands of light: ellipses wider than high, fading out from their
    middle. A radial gradient, not a blur: a blur near the edge would fade
    where the picture meets its other copy."""
    for _ in range(count):
        cx = rng.uniform(0, W)
        cy = rng.uniform(y0, y1)
        rx = rng.uniform(200, 380)
        ry = rng.uniform(60, 120)
        colour = rng.choice(colours)
        soft = svg.radial([(0, colour, alpha), (0.45, colour, alpha * 0.6), (1, colour, 0)])
        for x in wrapped(cx, rx):
            svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(cy), f(rx), f(ry), soft))


def stars(svg, rng, count, y1, glows=10, tint=P.STAR):
    for _ in range(count):
        x = rng.uniform(0, W)
        # More stars high up, fewer near the glow of the horizon.
        y = y1 * (rng.random() ** 1.6)
        r = rng.choice((0.6, 0.8, 0.9, 1.1, 1.3, 1.6))
        colour = rng.choice((P.STAR, P.STAR_DIM, P.STAR_DIM, tint))
        a = rng.uniform(0.45, 1.0)
        for xx in wrapped(x, 3):
            svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>' % (
                f(xx), f(y), f(r), colour, f(a)))
    for _ in range(glows):
        x, y = rng.uniform(0, W), y1 * (rng.random() ** 1.3)
        r = rng.uniform(6, 12)
        for xx in wrapped(x, r):
            glow_star(svg, xx, y, r, rng.choice((P.STAR, P.STAR_DIM)), rng.uniform(0.6, 0.95))


def hills(svg, base, waves, fill, top_colour, alpha=1.0):
    """A horizon of soft hills; each wave (amplitude, repeats, phase) repeats a
    whole number of times across the width, so the line meets itself."""
    pts = []
    for i in range(0, W + 1, 8):
        y = base
        for amp, k, ph in waves:
            y -= amp * math.sin(2 * math.pi * k * i / W + ph)
        pts.append("%s,%s" % (f(i), f(y)))
    d = "M0,%d L%s L%d,%d z" % (H, " L".join(pts), W, H)
    top = base - sum(a for a, _, _ in waves)
    g = svg.linear([(0, top_colour), (1, fill)], user=(0, top, 0, H))
    svg.add('<path d="%s" fill="%s" fill-opacity="%s"/>' % (d, g, f(alpha)))
    # The rim catches a little of the sky's glow.
    svg.add('<path d="M%s" fill="none" stroke="%s" stroke-opacity="0.35" stroke-width="2"/>' % (
        " L".join(pts), P.lighten(top_colour, 0.3)))


def sky(seed, stops, cloud_colours, cloud_alpha, hill_layers, star_count=260, top_band=None, tint=P.STAR):
    rng = random.Random(seed)
    svg = Svg(W, H)
    gradient(svg, stops)
    clouds(svg, rng, cloud_colours, 9, 120, 560, cloud_alpha)
    stars(svg, rng, star_count, 620, tint=tint)
    for layer in hill_layers:
        hills(svg, *layer)
    if top_band:
        band = svg.linear([(0, "#000000", top_band), (1, "#000000", 0)], user=(0, 0, 0, 150))
        svg.add('<rect width="%d" height="150" fill="%s"/>' % (W, band))
    return svg.text()


def backgrounds():
    night = [(0, P.SKY_TOP), (0.45, P.SKY_MID), (0.8, P.SKY_LOW), (1, P.SKY_GLOW)]
    far = P.darken(P.SKY_LOW, 0.35)
    near = P.darken(P.SKY_MID, 0.45)
    yield 0, "sky_title", sky(
        11, night, (P.SKY_GLOW, P.BUTTON_FOCUS, P.ACCENT_PINK), 0.16,
        [(650, [(26, 2, 0.4), (14, 5, 1.3)], far, P.darken(P.SKY_GLOW, 0.25), 0.9),
         (700, [(20, 3, 2.1), (9, 7, 0.2)], near, P.darken(P.SKY_LOW, 0.4))])
    yield 1, "sky_minigame", sky(
        23, [(0, P.SKY_TOP), (0.4, "#2a1f63"), (0.78, "#5a3088"), (1, "#a05a9a")],
        (P.ACCENT_PINK, P.ACCENT_ORANGE, P.SKY_GLOW), 0.14,
        [(690, [(22, 2, 1.0), (10, 6, 0.7)], P.darken("#5a3088", 0.45), P.darken("#a05a9a", 0.3))])
    yield 2, "sky_game_blue", sky(
        37, [(0, P.SKY_TOP), (0.5, P.SKY_MID), (0.9, "#2c3a8a"), (1, "#45549e")],
        (P.BUTTON, P.FRAME, P.SKY_GLOW), 0.12,
        [(720, [(18, 2, 0.9), (8, 6, 2.0)], P.darken(P.SKY_MID, 0.5), P.darken("#45549e", 0.35))])
    yield 3, "sky_game_violet", sky(
        41, [(0, "#120c33"), (0.5, "#2a1d66"), (0.88, P.SKY_LOW), (1, P.SKY_GLOW)],
        (P.TILE_SPECIAL, P.SKY_GLOW, P.BUTTON_FOCUS), 0.14,
        [(716, [(20, 3, 0.3), (10, 5, 1.7)], P.darken(P.SKY_LOW, 0.55), P.darken(P.SKY_GLOW, 0.35))],
        tint=P.ACCENT_PINK)
    yield 4, "sky_game_deep", sky(
        53, [(0, "#05071a"), (0.3, P.SKY_TOP), (0.75, P.SKY_MID), (1, P.SKY_LOW)],
        (P.BUTTON, P.SKY_GLOW), 0.10,
        [(726, [(16, 2, 2.4), (7, 8, 0.5)], P.darken(P.SKY_MID, 0.55), P.darken(P.SKY_LOW, 0.4))],
        star_count=320, top_band=0.45)
    yield 5, "sky_game_plain", sky(
        67, [(0, P.SKY_TOP), (0.55, "#1a2260"), (1, "#31307a")],
        (P.BUTTON, P.SKY_GLOW), 0.08,
        [(730, [(14, 2, 1.2), (6, 5, 0.1)], P.darken(P.SKY_MID, 0.5), P.darken("#31307a", 0.35))],
        star_count=200)


def twinkle(frame, colour):
    """Frame 0-5 of a star that flares and fades, centred in its box."""
    scale = (0.3, 0.6, 1.0, 0.8, 0.5, 0.25)[frame]
    alpha = (0.55, 0.8, 1.0, 0.9, 0.7, 0.45)[frame]
    svg = Svg(32, 32)
    r = 15 * scale
    halo = svg.radial([(0, colour, 0.6 * alpha), (1, colour, 0)], user=(16, 16, max(r, 2)))
    svg.add('<circle cx="16" cy="16" r="%s" fill="%s"/>' % (f(max(r, 2)), halo))
    svg.add('<path d="%s" fill="%s" fill-opacity="%s"/>' % (sparkle_path(16, 16, max(r, 1.5), 0.16), colour,
                                                           f(alpha)))
    svg.add('<path d="%s" fill="%s" fill-opacity="%s" transform="rotate(45 16 16)"/>' % (
        sparkle_path(16, 16, max(r * 0.5, 1), 0.2), colour, f(alpha * 0.7)))
    svg.add('<circle cx="16" cy="16" r="%s" fill="#ffffff" fill-opacity="%s"/>' % (f(max(1, r * 0.15)), f(alpha)))
    return svg.text()


def shooting_star():
    """The star moves left and down: its head at the bottom left, its tail
    thinning out towards the top right."""
    svg = Svg(160, 80)
    hx, hy = 14, 66
    tail = svg.linear([(0, P.STAR, 0.95), (0.35, P.STAR_DIM, 0.5), (1, P.STAR_DIM, 0)], user=(hx, hy, 156, 6))
    angle = math.atan2(6 - hy, 156 - hx)
    nx, ny = -math.sin(angle), math.cos(angle)
    w = 5.0
    d = "M%s,%s L%s,%s L156,6 z" % (f(hx + nx * w), f(hy + ny * w), f(hx - nx * w), f(hy - ny * w))
    svg.add('<path d="%s" fill="%s" filter="%s"/>' % (d, tail, svg.blur(1.2)))
    svg.add('<path d="M%s,%s L150,9" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.2"/>' % (f(hx), f(hy)))
    glow_star(svg, hx, hy, 12, P.STAR, 1.0)
    return svg.text()


def sparkle(kind):
    svg = Svg(40, 40)
    colours = (P.ACCENT_GOLD, "#ffffff", P.ACCENT_PINK)
    c = colours[kind]
    halo = svg.radial([(0, c, 0.7), (1, c, 0)], user=(20, 20, 19))
    svg.add('<circle cx="20" cy="20" r="19" fill="%s"/>' % halo)
    if kind == 0:
        svg.add('<path d="%s" fill="%s"/>' % (sparkle_path(20, 20, 18, 0.16), c))
    elif kind == 1:
        svg.add('<path d="%s" fill="%s"/>' % (sparkle_path(20, 20, 14, 0.2), c))
        svg.add('<path d="%s" fill="%s" transform="rotate(45 20 20)"/>' % (sparkle_path(20, 20, 18, 0.1), c))
    else:
        svg.add('<path d="%s" fill="%s"/>' % (sparkle_path(14, 15, 11, 0.18), c))
        svg.add('<path d="%s" fill="%s"/>' % (sparkle_path(28, 27, 8, 0.18), P.ACCENT_GOLD))
    svg.add('<circle cx="20" cy="20" r="2.5" fill="#ffffff"/>')
    return svg.text()


def pictures(out):
    for image_id, name, text in backgrounds():
        out.image(image_id, name, text)
    for i in range(3):
        out.blob(SET_SKY, 470 + i, "sparkle_%d" % i, sparkle(i))
    for i in range(6):
        out.blob(SET_SKY, 473 + i, "twinkle_violet_%d" % i, twinkle(i, P.ACCENT_PINK))
        out.blob(SET_SKY, 479 + i, "twinkle_blue_%d" % i, twinkle(i, P.STAR))
    out.blob(SET_SKY, 485, "shooting_star", shooting_star())
