"""The pictures of the gadgets and menus (set 3, and the bottom button's
left cap 150 in set 0): buttons, check boxes, sliders, text fields, scroll
arrows, spinners, keys, frames, bars, the message box, the transfer
spinner and the title's trophies button. assets/art/README.md lists every
id by its role.

Pictures made of pieces (caps and tiles, corners and edges) are drawn whole
once and cut with view boxes; their light only changes from top to bottom,
so every middle tile and edge repeats without a seam.
"""

import math

import palette as P
from svg import Svg, circle_path, f, lit, lit_flat, rounded_rect_path, shadow, star_path

SET_FONT0 = 0
SET_UI = 3


def cut(svg, rects):
    return [svg.text(view=r, width=r[2], height=r[3]) for r in rects]


def caps_rects(total, height, cap, mid):
    """Left cap, a middle tile from the centre, right cap."""
    mx = (total - mid) // 2
    return [(0, 0, cap, height), (mx, 0, mid, height), (total - cap, 0, cap, height)]


def frame_rects(n, corner, edge):
    """The eight pieces of a frame drawn in an n x n picture, in the order
    top-left, top, top-right, right, bottom-right, bottom, bottom-left, left."""
    c, e = corner, edge
    m = (n - e) // 2
    return [(0, 0, c, c), (m, 0, e, c), (n - c, 0, c, c), (n - c, m, c, e),
            (n - c, n - c, c, c), (m, n - c, e, c), (0, n - c, c, c), (0, m, c, e)]


# --- buttons ------------------------------------------------------------------

def button_drawing(height, cap, mid, fill, state, radius=None):
    """A whole pill of one look; state is "normal", "pressed" or "focus"."""
    total = cap * 2 + mid * 4
    svg = Svg(total, height)
    drop = 2 if state == "pressed" else 0
    body_h = height - 8
    r = radius if radius is not None else body_h * 0.42
    x, y, w = 3, 2 + drop, total - 6
    d = rounded_rect_path(x, y, w, body_h, r)
    if state == "focus":
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.85" stroke-width="5"/>' % (
            rounded_rect_path(x, y, w, body_h, r), P.FOCUS_RING))
    shadow(svg, d, dx=0, dy=1 if state == "pressed" else 3, soft=1.5)
    lit_flat(svg, d, fill, (x, y, w, body_h), gloss_alpha=0.2 if state == "pressed" else P.HIGHLIGHT_ALPHA)
    # A thin bright rim just under the top edge: the lip that catches the light.
    svg.add('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="%s" stroke-width="1.2" '
            'clip-path="%s"/>' % (rounded_rect_path(x + 2, y + 2, w - 4, body_h - 4, max(0, r - 2)),
                                  "0.12" if state == "pressed" else "0.28",
                                  svg.clip('<rect x="0" y="0" width="%d" height="%s"/>' % (total, f(y + body_h * 0.45)))))
    return svg, total


def button_set(out, set_of, ids, prefix, height, cap, mid, fills):
    """Nine pieces: normal, pressed and focus, each left cap, middle, right."""
    k = 0
    for state, fill in zip(("normal", "pressed", "focus"), fills):
        svg, total = button_drawing(height, cap, mid, fill, state)
        for part, text in zip(("l", "m", "r"), cut(svg, caps_rects(total, height, cap, mid))):
            blob_id = ids[k]
            out.blob(set_of(blob_id), blob_id, "%s_%s_%s" % (prefix, state, part), text)
            k += 1


# --- check boxes, radio buttons, switches ---------------------------------------

def check_mark(svg, cx, cy, s, colour=P.TILE_BOUNCE):
    d = "M%s,%s L%s,%s L%s,%s" % (f(cx - s * 0.55), f(cy + s * 0.02), f(cx - s * 0.15), f(cy + s * 0.42),
                                   f(cx + s * 0.6), f(cy - s * 0.45))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round" transform="translate(1,2)" stroke-opacity="0.5"/>' % (d, P.TEXT_SHADOW, f(s * 0.42)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, P.outline(colour), f(s * 0.42)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, P.lighten(colour, 0.2), f(s * 0.26)))


def well(svg, d, box, fill=P.WELL):
    """A sunken field: dark, with its shade at the top where the light is cut
    off and a bright lip along its lower edge."""
    x, y, w, h = box
    g = svg.linear([(0, P.darken(fill, 0.3)), (0.35, fill), (1, P.lighten(fill, 0.08))], user=(0, y, 0, y + h))
    svg.add('<path d="%s" fill="%s"/>' % (d, g))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, P.FRAME, f(P.OUTLINE_WIDTH)))
    lip = svg.clip('<rect x="%s" y="%s" width="%s" height="%s"/>' % (f(x - 4), f(y + h * 0.6), f(w + 8), f(h)))
    svg.add('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="1.2" clip-path="%s" '
            'transform="translate(0,1)"/>' % (d, lip))


def box_picture(kind, state):
    """kind "check" or "radio"; state "off", "on" or "focus"."""
    svg = Svg(44, 44)
    if kind == "check":
        d = rounded_rect_path(5, 5, 32, 32, 9)
    else:
        d = circle_path(21, 21, 16.5)
    if state == "focus":
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-opacity="0.85"/>' % (d, P.FOCUS_RING))
    shadow(svg, d, dx=1.5, dy=2.5, soft=1.2)
    lit(svg, d, P.PANEL_LIGHT, (5, 5, 32, 32), stroke=P.FRAME)
    inner = rounded_rect_path(11, 11, 20, 20, 5) if kind == "check" else circle_path(21, 21, 10)
    well(svg, inner, (11, 11, 20, 20))
    if state == "on":
        if kind == "check":
            check_mark(svg, 22, 20, 19)
        else:
            dot = circle_path(21, 21, 7.5)
            lit(svg, dot, P.ACCENT_GOLD, (13.5, 13.5, 15, 15))
    return svg.text()


def switch_pictures(window_w, height, knob_r):
    """The window (frame) and the strip that slides under it: the strip is
    the on colour, the knob, then the off colour, so that resting at either
    end it shows the knob at the window's far side."""
    strip_w = window_w * 2 - height - 4
    frame = Svg(window_w, height)
    r = height / 2 - 2
    d = rounded_rect_path(1.5, 1.5, window_w - 3, height - 3, r)
    # The window's corners are filled so that no strip shows outside its
    # rounded outline while the strip slides.
    corner = "M0,0 H%d V%d H0 z " % (window_w, height) + d
    frame.add('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (corner, P.PANEL))
    frame.add('<path d="%s" fill="none" stroke="%s" stroke-width="3"/>' % (d, P.outline(P.FRAME)))
    frame.add('<path d="%s" fill="none" stroke="%s" stroke-width="1.2" stroke-opacity="0.7"/>' % (
        rounded_rect_path(3.5, 3.5, window_w - 7, height - 7, r - 2), P.FRAME))
    strip = Svg(strip_w, height)
    knob_x = window_w - height / 2
    on = strip.linear([(0, P.lighten(P.TILE_BOUNCE, 0.1)), (1, P.darken(P.TILE_BOUNCE, 0.25))], user=(0, 0, 0, height))
    off = strip.linear([(0, P.darken(P.TILE_BLOCK, 0.35)), (1, P.darken(P.TILE_BLOCK, 0.1))], user=(0, 0, 0, height))
    strip.add('<rect x="0" y="0" width="%s" height="%d" fill="%s"/>' % (f(knob_x), height, on))
    strip.add('<rect x="%s" y="0" width="%s" height="%d" fill="%s"/>' % (f(knob_x), f(strip_w - knob_x), height, off))
    kd = circle_path(knob_x, height / 2, knob_r)
    shadow(strip, kd, dx=1, dy=2, soft=1)
    lit(strip, kd, "#eef0ff", (knob_x - knob_r, height / 2 - knob_r, 2 * knob_r, 2 * knob_r), stroke=P.FRAME)
    return frame.text(), strip.text()


# --- sliders --------------------------------------------------------------------

def slider_track(focus):
    svg = Svg(320, 20)
    d = rounded_rect_path(2, 4, 316, 12, 6)
    if focus:
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-opacity="0.8"/>' % (d, P.FOCUS_RING))
    well(svg, d, (2, 4, 316, 12))
    # Small ticks at the quarters help the eye.
    for i in range(1, 4):
        x = 2 + 316 * i / 4
        svg.add('<rect x="%s" y="8" width="2" height="4" rx="1" fill="%s" fill-opacity="0.7"/>' % (f(x - 1), P.FRAME))
    return svg.text()


def knob(size=40, fill=P.ACCENT_GOLD):
    svg = Svg(size, size)
    r = size / 2 - 4
    d = circle_path(size / 2 - 1, size / 2 - 1, r)
    shadow(svg, d, dx=1.5, dy=2.5, soft=1.3)
    lit(svg, d, fill, (size / 2 - 1 - r, size / 2 - 1 - r, 2 * r, 2 * r))
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.5"/>' % (
        f(size / 2 - 1), f(size / 2 - 1), f(r * 0.3), P.outline(fill)))
    return svg.text()


def speaker(state, on):
    svg = Svg(44, 44)
    bg = circle_path(21, 21, 18)
    if state == "focus":
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-opacity="0.85"/>' % (bg, P.FOCUS_RING))
    shadow(svg, bg, dx=1.5, dy=2.5, soft=1.2)
    fill = P.BUTTON_PRESSED if state == "pressed" else P.BUTTON_FOCUS if state == "focus" else P.BUTTON
    lit(svg, bg, fill, (3, 3, 36, 36))
    body = "M10,17 H15 L22,11 V31 L15,25 H10 z"
    svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % (
        body, P.TEXT, P.TEXT_SHADOW))
    if on:
        for r, a in ((6, 1), (11, 0.8)):
            svg.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-opacity="%s" '
                    'stroke-width="2.6" stroke-linecap="round"/>' % (
                        f(24 + r * 0.5), f(21 - r * 0.85), f(r), f(r), f(24 + r * 0.5), f(21 + r * 0.85), P.TEXT, f(a)))
    else:
        svg.add('<path d="M26,16 L34,26 M34,16 L26,26" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            P.TEXT_SHADOW))
        svg.add('<path d="M26,16 L34,26 M34,16 L26,26" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
            P.ACCENT_RED))
    return svg.text()


def audio_track(state):
    """The audio slider's track: a tile and its rounded end, cut from one
    drawing; pressed is a little darker, focus a little lit."""
    svg = Svg(64, 20)
    fill = P.darken(P.WELL, 0.2) if state == "pressed" else P.lighten(P.WELL, 0.12) if state == "focus" else P.WELL
    d = rounded_rect_path(-20, 4, 82, 12, 6)
    well(svg, d, (-20, 4, 82, 12), fill)
    tile, end = cut(svg, [(24, 0, 8, 20), (52, 0, 12, 20)])
    return tile, end


# --- text entry, divider, arrows, spinner, keys -----------------------------------

def text_field(state):
    total = 16 * 2 + 8 * 4
    svg = Svg(total, 48)
    d = rounded_rect_path(3, 4, total - 6, 40, 10)
    if state == "focus":
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-opacity="0.85"/>' % (d, P.FOCUS_RING))
    well(svg, d, (3, 4, total - 6, 40))
    return cut(svg, caps_rects(total, 48, 16, 8))


def cursor():
    svg = Svg(3, 30)
    svg.add('<rect x="0" y="0" width="3" height="30" rx="1.5" fill="%s"/>' % P.ACCENT_GOLD)
    return svg.text()


def divider():
    total = 12 * 2 + 8 * 4
    svg = Svg(total, 6)
    fade = svg.linear([(0, P.FRAME, 0), (0.2, P.FRAME, 1), (0.8, P.FRAME, 1), (1, P.FRAME, 0)])
    dark = svg.linear([(0, P.TEXT_SHADOW, 0), (0.2, P.TEXT_SHADOW, 1), (0.8, P.TEXT_SHADOW, 1), (1, P.TEXT_SHADOW, 0)])
    # The fade sits inside the end caps only; the middle stays full.
    svg.add('<rect x="0" y="1" width="12" height="2" fill="%s"/>' % svg.linear(
        [(0, P.TEXT_SHADOW, 0), (1, P.TEXT_SHADOW, 1)]))
    svg.add('<rect x="12" y="1" width="%d" height="2" fill="%s"/>' % (total - 24, P.TEXT_SHADOW))
    svg.add('<rect x="%d" y="1" width="12" height="2" fill="%s"/>' % (total - 12, svg.linear(
        [(0, P.TEXT_SHADOW, 1), (1, P.TEXT_SHADOW, 0)])))
    svg.add('<rect x="0" y="3" width="12" height="2" fill="%s"/>' % svg.linear([(0, P.FRAME, 0), (1, P.FRAME, 1)]))
    svg.add('<rect x="12" y="3" width="%d" height="2" fill="%s"/>' % (total - 24, P.FRAME))
    svg.add('<rect x="%d" y="3" width="12" height="2" fill="%s"/>' % (total - 12, svg.linear(
        [(0, P.FRAME, 1), (1, P.FRAME, 0)])))
    del fade, dark
    return cut(svg, caps_rects(total, 6, 12, 8))


def chevron(svg, cx, cy, s, direction, colour=P.TEXT):
    """A rounded arrow head pointing up, down, left or right."""
    pts = {"up": ((-1, 0.45), (0, -0.45), (1, 0.45)), "down": ((-1, -0.45), (0, 0.45), (1, -0.45)),
           "left": ((0.45, -1), (-0.45, 0), (0.45, 1)), "right": ((-0.45, -1), (0.45, 0), (-0.45, 1))}[direction]
    d = "M" + " L".join("%s,%s" % (f(cx + px * s), f(cy + py * s)) for px, py in pts)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, P.TEXT_SHADOW, f(s * 0.75)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, colour, f(s * 0.42)))


def round_button(size, fill, state, icon):
    svg = Svg(size, size)
    drop = 2 if state == "pressed" else 0
    r = size / 2 - 4
    cx, cy = size / 2 - 1, size / 2 - 1.5 + drop
    d = circle_path(cx, cy, r)
    shadow(svg, d, dx=1, dy=1 if state == "pressed" else 2.5, soft=1.2)
    lit(svg, d, fill, (cx - r, cy - r, 2 * r, 2 * r), gloss_alpha=0.2 if state == "pressed" else P.HIGHLIGHT_ALPHA)
    icon(svg, cx, cy, r)
    return svg.text()


def arrow_button(direction, state):
    fill = P.BUTTON_PRESSED if state == "pressed" else P.BUTTON
    return round_button(36, fill, state, lambda svg, cx, cy, r: chevron(svg, cx, cy, r * 0.42, direction))


def spinner_gadget(state):
    """A strip of a step-down button, a field for the value and a step-up
    button; the field's middle is the tiled piece."""
    total = 48 * 2 + 8 * 4
    svg = Svg(total, 48)
    field = rounded_rect_path(20, 6, total - 40, 36, 8)
    well(svg, field, (20, 6, total - 40, 36))
    drop = 2 if state == "pressed" else 0
    fill = {"normal": P.BUTTON, "pressed": P.BUTTON_PRESSED, "focus": P.BUTTON_FOCUS}[state]
    for cx, direction in ((22, "left"), (total - 24, "right")):
        d = circle_path(cx, 22 + drop, 19)
        if state == "focus":
            svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-opacity="0.85"/>' % (d, P.FOCUS_RING))
        shadow(svg, d, dx=1, dy=1 if state == "pressed" else 2.5, soft=1.2)
        lit(svg, d, fill, (cx - 19, 3 + drop, 38, 38))
        chevron(svg, cx, 22 + drop, 8, direction)
    return cut(svg, caps_rects(total, 48, 48, 8))


def key(width, state):
    svg = Svg(width, 56)
    drop = 2 if state == "pressed" else 0
    d = rounded_rect_path(3, 2 + drop, width - 7, 48, 10)
    if state == "focus":
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-opacity="0.85"/>' % (d, P.FOCUS_RING))
    shadow(svg, d, dx=1, dy=1 if state == "pressed" else 3, soft=1.4)
    fill = {"normal": P.PANEL_LIGHT, "pressed": P.PANEL, "focus": P.BUTTON_FOCUS}[state]
    lit(svg, d, fill, (3, 2 + drop, width - 7, 48), stroke=P.FRAME if state != "pressed" else None)
    return svg.text()


# --- frames and bars ---------------------------------------------------------------

def frame_drawing(n, corner, rim, inside, rim_colour, radius, shade=4):
    """A panel whose border (corner pixels thick) is drawn and whose inside
    is the flat colour the form fills its body with."""
    svg = Svg(n, n)
    o = 1.5
    outer = rounded_rect_path(o, o, n - 2 * o - shade * 0.5, n - 2 * o - shade * 0.5, radius)
    shadow(svg, outer, dx=shade * 0.5, dy=shade * 0.6, soft=shade * 0.5, alpha=0.4)
    svg.add('<path d="%s" fill="%s"/>' % (outer, rim_colour))
    # The rim is lit along its top and shaded along its bottom, the same all
    # along each edge.
    top_light = svg.clip('<rect x="0" y="0" width="%d" height="%s"/>' % (n, f(corner)))
    svg.add('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2" clip-path="%s"/>' % (
        rounded_rect_path(o + 2, o + 2, n - 2 * o - 4 - shade * 0.5, n - 2 * o - 4 - shade * 0.5, radius - 2), top_light))
    bottom_dark = svg.clip('<rect x="0" y="%s" width="%d" height="%s"/>' % (f(n - corner), n, f(corner)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.45" stroke-width="3" clip-path="%s"/>' % (
        rounded_rect_path(o + 1.5, o + 1.5, n - 2 * o - 3 - shade * 0.5, n - 2 * o - 3 - shade * 0.5, radius - 1.5),
        P.darken(rim_colour, 0.5), bottom_dark))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (outer, P.outline(rim_colour),
                                                                          f(P.OUTLINE_WIDTH)))
    ir = max(2, radius - rim)
    inner = rounded_rect_path(o + rim, o + rim, n - 2 * (o + rim) - shade * 0.5, n - 2 * (o + rim) - shade * 0.5, ir)
    svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5"/>' % (inner, inside, P.darken(rim_colour, 0.35)))
    return svg


def frame_pieces(n, corner, edge, rim, inside, rim_colour, radius, shade=4):
    # The inside colour must reach the pieces' inner edges, so the inner
    # outline sits inside the corner square and the edges are cut across it.
    svg = frame_drawing(n, corner, rim, inside, rim_colour, radius, shade)
    return cut(svg, frame_rects(n, corner, edge))


def band(width, height, top, bottom, line_at, line_colour, line_alpha):
    svg = Svg(width, height)
    g = svg.linear([(0, top), (1, bottom)], user=(0, 0, 0, height))
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (width, height, g))
    svg.add('<rect x="0" y="%s" width="%d" height="2" fill="%s" fill-opacity="%s"/>' % (
        f(line_at), width, line_colour, f(line_alpha)))
    return svg


def title_strip():
    svg = band(8, 56, P.PANEL_LIGHT, P.PANEL, 54, P.FRAME, 0.9)
    svg.add('<rect x="0" y="0" width="8" height="2" fill="#ffffff" fill-opacity="0.18"/>')
    svg.add('<rect x="0" y="52" width="8" height="2" fill="%s" fill-opacity="0.8"/>' % P.PANEL_DARK)
    return svg.text()


def bottom_strip():
    svg = band(8, 40, P.PANEL, P.PANEL_DARK, 0, P.FRAME, 0.9)
    svg.add('<rect x="0" y="2" width="8" height="1" fill="#ffffff" fill-opacity="0.2"/>')
    return svg.text()


def body_tile(alpha=1.0):
    """A quiet pattern of small diamonds that tiles in both directions."""
    svg = Svg(64, 64)
    svg.add('<rect width="64" height="64" fill="%s" fill-opacity="%s"/>' % (P.PANEL, f(alpha)))
    for x, y in ((16, 16), (48, 48)):
        svg.add('<path d="M%d,%d l4,4 l-4,4 l-4,-4 z" fill="%s" fill-opacity="0.35"/>' % (x, y - 4, P.PANEL_LIGHT))
    return svg.text()


def backdrop_tile():
    svg = Svg(64, 64)
    svg.add('<rect width="64" height="64" fill="%s" fill-opacity="0.82"/>' % P.PANEL_DARK)
    for x, y, r in ((12, 20, 0.9), (44, 8, 0.7), (52, 44, 1.0), (26, 54, 0.6)):
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="0.5"/>' % (f(x), f(y), f(r), P.STAR_DIM))
    return svg.text()


# --- single pictures ------------------------------------------------------------------

def transfer_spinner(frame):
    """Eight dots on a ring; the bright one moves on one place a frame and
    the others fade behind it, like a comet going round."""
    svg = Svg(64, 64)
    for i in range(8):
        age = (frame - i) % 8
        a = math.radians(-90 + i * 45)
        cx, cy = 32 + 21 * math.cos(a), 32 + 21 * math.sin(a)
        r = 7 - age * 0.55
        alpha = 1 - age * 0.11
        colour = P.ACCENT_GOLD if age == 0 else P.STAR_DIM
        d = circle_path(cx, cy, r)
        svg.add('<path d="%s" fill="%s" fill-opacity="%s" transform="translate(1,1.5)"/>' % (
            d, P.TEXT_SHADOW, f(alpha * 0.5)))
        svg.add('<path d="%s" fill="%s" fill-opacity="%s" stroke="%s" stroke-opacity="%s" stroke-width="1.5"/>' % (
            d, colour, f(alpha), P.outline(colour), f(alpha)))
    return svg.text()


def trophy_cup(svg, cx, cy, s, fill=P.ACCENT_GOLD):
    """A cup with two handles on a foot, s pixels high, centred at cx, cy."""
    u = s / 10.0
    cup = ("M%s,%s H%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s z" % (
        f(cx - 3.4 * u), f(cy - 5 * u), f(cx + 3.4 * u), f(cx + 3.4 * u), f(cy - 0.5 * u), f(cx + 2 * u),
        f(cy + 1.6 * u), f(cx), f(cy + 1.6 * u), f(cx - 2 * u), f(cy + 1.6 * u), f(cx - 3.4 * u), f(cy - 0.5 * u),
        f(cx - 3.4 * u), f(cy - 5 * u)))
    handles = "M%s,%s C%s,%s %s,%s %s,%s M%s,%s C%s,%s %s,%s %s,%s" % (
        f(cx - 3.2 * u), f(cy - 3.8 * u), f(cx - 6 * u), f(cy - 4 * u), f(cx - 5.4 * u), f(cy - 0.4 * u),
        f(cx - 2.4 * u), f(cy - 0.2 * u), f(cx + 3.2 * u), f(cy - 3.8 * u), f(cx + 6 * u), f(cy - 4 * u),
        f(cx + 5.4 * u), f(cy - 0.4 * u), f(cx + 2.4 * u), f(cy - 0.2 * u))
    stem = rounded_rect_path(cx - 0.9 * u, cy + 1.4 * u, 1.8 * u, 2 * u, 0.3 * u)
    foot = rounded_rect_path(cx - 3 * u, cy + 3.2 * u, 6 * u, 1.8 * u, 0.7 * u)
    dark = P.outline(fill)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        handles, dark, f(1.6 * u)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        handles, fill, f(0.8 * u)))
    for d, box in ((foot, (cx - 3 * u, cy + 3.2 * u, 6 * u, 1.8 * u)), (stem, (cx - u, cy + 1.4 * u, 2 * u, 2 * u)),
                   (cup, (cx - 3.4 * u, cy - 5 * u, 6.8 * u, 6.6 * u))):
        lit(svg, d, fill, box, width=max(1.2, u * 0.45))
    svg.add('<path d="%s" fill="%s" fill-opacity="0.9"/>' % (star_path(cx, cy - 2.2 * u, 1.5 * u, 0.65 * u), "#fff6d8"))


def trophies_button(state="normal"):
    svg = Svg(200, 60)
    drop = 2 if state == "pressed" else 0
    d = rounded_rect_path(3, 2 + drop, 194, 52, 22)
    shadow(svg, d, dx=0, dy=3, soft=1.5)
    lit_flat(svg, d, P.BUTTON_WARM, (3, 2 + drop, 194, 52))
    trophy_cup(svg, 100, 29 + drop, 40)
    for x, y, r in ((52, 22, 7), (66, 38, 4.5), (148, 22, 7), (134, 38, 4.5)):
        svg.add('<path d="%s" fill="#fff6d8" stroke="%s" stroke-width="1.2"/>' % (
            star_path(x, y + drop, r, r * 0.45), P.outline(P.BUTTON_WARM)))
    return svg.text()


def message_frame():
    """The tutorial message box's frame, e = 12: a warm rim that suits the
    box's olive inside."""
    svg = frame_drawing(40, 12, 8, "#898643", P.ACCENT_GOLD, 10, shade=0)
    rects = [(0, 0, 12, 12), (19, 0, 2, 12), (28, 0, 12, 12), (28, 19, 12, 2),
             (28, 28, 12, 12), (19, 28, 2, 12), (0, 28, 12, 12), (0, 19, 12, 2)]
    return cut(svg, rects)


def header_plate():
    svg = Svg(640, 64)
    d = rounded_rect_path(6, 4, 624, 52, 26)
    shadow(svg, d, dx=2, dy=3, soft=2)
    lit(svg, d, P.PANEL_LIGHT, (6, 4, 624, 52), stroke=P.FRAME)
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.5" stroke-width="1.5"/>' % (
        rounded_rect_path(12, 10, 612, 40, 20), P.FRAME))
    for x in (34, 600):
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
            star_path(x, 31, 10, 4.5), P.ACCENT_GOLD, P.outline(P.ACCENT_GOLD)))
    return svg.text()


def pause_icon(svg, cx, cy, r):
    for dx in (-0.32, 0.32):
        d = rounded_rect_path(cx + dx * r - r * 0.14, cy - r * 0.42, r * 0.28, r * 0.84, r * 0.1)
        svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5"/>' % (d, P.TEXT, P.TEXT_SHADOW))


def minus_icon(svg, cx, cy, r):
    d = rounded_rect_path(cx - r * 0.45, cy - r * 0.12, r * 0.9, r * 0.24, r * 0.1)
    svg.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5"/>' % (d, P.TEXT, P.TEXT_SHADOW))


# --- the whole set ------------------------------------------------------------------------

def pictures(out):
    ui = lambda _blob_id: SET_UI  # noqa: E731
    button_set(out, ui, range(260, 269), "button", 60, 24, 8, (P.BUTTON, P.BUTTON_PRESSED, P.BUTTON_FOCUS))
    button_set(out, ui, range(269, 278), "small_button", 44, 18, 8, (P.BUTTON, P.BUTTON_PRESSED, P.BUTTON_FOCUS))
    button_set(out, lambda blob_id: SET_FONT0 if blob_id == 150 else SET_UI, [150] + list(range(398, 406)),
               "bottom_button", 60, 24, 8, (P.BUTTON_WARM, P.BUTTON_WARM_PRESSED, P.BUTTON_WARM_FOCUS))
    for base, kind in ((280, "check"), (283, "radio")):
        for k, state in enumerate(("off", "on", "focus")):
            out.blob(SET_UI, base + k, "%s_%s" % (kind, state), box_picture(kind, state))
    frame, strip = switch_pictures(96, 44, 17)
    out.blob(SET_UI, 286, "switch_frame", frame)
    out.blob(SET_UI, 287, "switch_strip", strip)
    out.blob(SET_UI, 290, "slider_track", slider_track(False))
    out.blob(SET_UI, 291, "slider_track_focus", slider_track(True))
    out.blob(SET_UI, 292, "slider_knob", knob())
    for base, state in ((294, "normal"), (298, "pressed"), (302, "focus")):
        tile, end = audio_track(state)
        out.blob(SET_UI, base, "audio_muted_" + state, speaker(state, False))
        out.blob(SET_UI, base + 1, "audio_on_" + state, speaker(state, True))
        out.blob(SET_UI, base + 2, "audio_tile_" + state, tile)
        out.blob(SET_UI, base + 3, "audio_end_" + state, end)
    for base, state in ((306, "normal"), (309, "focus")):
        for k, text in enumerate(text_field(state)):
            out.blob(SET_UI, base + k, "entry_%s_%d" % (state, k), text)
    out.blob(SET_UI, 312, "entry_cursor", cursor())
    for k, text in enumerate(divider()):
        out.blob(SET_UI, 313 + k, "divider_%d" % k, text)
    for blob_id, direction, state in ((316, "up", "normal"), (317, "up", "pressed"),
                                      (318, "down", "normal"), (319, "down", "pressed")):
        out.blob(SET_UI, blob_id, "arrow_%s_%s" % (direction, state), arrow_button(direction, state))
    for base, state in ((320, "normal"), (323, "pressed"), (326, "focus")):
        for k, text in enumerate(spinner_gadget(state)):
            out.blob(SET_UI, base + k, "spinner_%s_%d" % (state, k), text)
    for base, width in ((330, 56), (333, 176)):
        for k, state in enumerate(("normal", "focus", "pressed")):
            out.blob(SET_UI, base + k, "key_%d_%s" % (width, state), key(width, state))
    for k, text in enumerate(frame_pieces(60, 24, 4, 8, P.PANEL, P.FRAME, 16)):
        out.blob(SET_UI, 340 + k, "popup_frame_%d" % k, text)
    svg, total = button_drawing(48, 24, 8, P.BUTTON, "normal", radius=14)
    for k, text in enumerate(cut(svg, caps_rects(total, 48, 24, 8))):
        out.blob(SET_UI, 348 + k, "popup_title_%d" % k, text)
    out.blob(SET_UI, 351, "form_title_strip", title_strip())
    out.blob(SET_UI, 352, "form_bottom_strip", bottom_strip())
    out.blob(SET_UI, 353, "form_body_tile", body_tile())
    for k, text in enumerate(frame_pieces(44, 16, 4, 5, P.PANEL_LIGHT, P.FRAME, 12, shade=3)):
        out.blob(SET_UI, 354 + k, "panel_frame_%d" % k, text)
    for k, text in enumerate(frame_pieces(44, 16, 4, 5, P.PANEL, P.PANEL_LIGHT, 12, shade=3)):
        out.blob(SET_UI, 362 + k, "menu_frame_%d" % k, text)
    arrow = Svg(24, 24)
    chevron(arrow, 12, 12, 6, "right")
    out.blob(SET_UI, 370, "menu_arrow", arrow.text())
    for blob_id, on in ((371, True), (372, False)):
        svg = Svg(32, 32)
        d = rounded_rect_path(4, 4, 24, 24, 7)
        lit(svg, d, P.PANEL_LIGHT, (4, 4, 24, 24), stroke=P.FRAME)
        well(svg, rounded_rect_path(8, 8, 16, 16, 4), (8, 8, 16, 16))
        if on:
            check_mark(svg, 16.5, 15.5, 15)
        out.blob(SET_UI, blob_id, "menu_check_%s" % ("on" if on else "off"), svg.text())
    frame, strip = switch_pictures(72, 32, 12)
    out.blob(SET_UI, 373, "menu_switch_frame", frame)
    out.blob(SET_UI, 374, "menu_switch_strip", strip)
    div = Svg(56, 4)
    div.add('<rect x="0" y="0" width="56" height="2" fill="%s"/>' % P.PANEL_DARK)
    div.add('<rect x="0" y="2" width="56" height="2" fill="%s" fill-opacity="0.6"/>' % P.PANEL_LIGHT)
    for k, text in enumerate(cut(div, caps_rects(56, 4, 12, 8))):
        out.blob(SET_UI, 375 + k, "menu_divider_%d" % k, text)
    out.blob(SET_UI, 378, "menu_title_strip", title_strip())
    for base, state, fill in ((379, "normal", P.PANEL_LIGHT), (382, "pressed", P.PANEL)):
        svg, total = button_drawing(44, 18, 8, fill, state)
        for k, text in enumerate(cut(svg, caps_rects(total, 44, 18, 8))):
            out.blob(SET_UI, base + k, "back_%s_%d" % (state, k), text)
    out.blob(SET_UI, 385, "menu_backdrop", backdrop_tile())
    for blob_id, state, fill in ((386, "normal", P.BUTTON), (387, "pressed", P.BUTTON_PRESSED)):
        svg, total = button_drawing(48, 80, 0, fill, state)
        out.blob(SET_UI, blob_id, "quick_button_" + state, svg.text())
    bar = band(8, 64, P.PANEL, P.PANEL_DARK, 0, P.FRAME, 0.9)
    out.blob(SET_UI, 388, "buttonbar_tile", bar.text())
    marker = Svg(72, 56)
    glow = marker.radial([(0, P.FOCUS_RING, 0.55), (0.6, P.FOCUS_RING, 0.2), (1, P.FOCUS_RING, 0)])
    marker.add('<ellipse cx="36" cy="28" rx="35" ry="27" fill="%s"/>' % glow)
    out.blob(SET_UI, 389, "buttonbar_marker", marker.text())
    for base, state, fill in ((390, "normal", P.PANEL_LIGHT), (393, "pressed", P.BUTTON_PRESSED)):
        svg, total = button_drawing(48, 14, 8, fill, state, radius=10)
        for k, text in enumerate(cut(svg, caps_rects(total, 48, 14, 8))):
            out.blob(SET_UI, base + k, "baritem_%s_%d" % (state, k), text)
    out.blob(SET_UI, 396, "pause_normal", round_button(56, P.BUTTON, "normal", pause_icon))
    out.blob(SET_UI, 397, "pause_pressed", round_button(56, P.BUTTON_PRESSED, "pressed", pause_icon))
    out.blob(SET_UI, 406, "header_plate", header_plate())
    for i in range(8):
        out.blob(SET_UI, 186 + i, "transfer_%d" % i, transfer_spinner(i))
    for k, text in enumerate(message_frame()):
        out.blob(SET_UI, 200 + k, "message_frame_%d" % k, text)
    out.blob(SET_UI, 228, "minimise_normal", round_button(48, P.BUTTON, "normal", minus_icon))
    out.blob(SET_UI, 229, "minimise_pressed", round_button(48, P.BUTTON_PRESSED, "pressed", minus_icon))
    out.blob(SET_UI, 969, "title_trophies_button", trophies_button())
