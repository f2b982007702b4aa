"""Shared pieces of every board picture: the SVG document, the lit stone
every tile is made of, glows, soft shadows and the little helpers the
picture scripts draw with.

Light comes from the top left (palette.LIGHT_DIRECTION): every body gets a
soft highlight at its top left, a shadow at its bottom right and an outline
of its own fill darkened, OUTLINE_WIDTH wide.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import palette as P  # noqa: E402

# The tile box: every tile, overlay, break and fall picture is this size and
# is drawn at the tile's position. The stone's top face lies where the game
# tests taps (41 px below the box top, one 86 px cell high); the space above
# it holds what stands up from the face (springs, walls, glows).
TILE_W = 86
TILE_H = 132
FACE_X, FACE_Y, FACE_W, FACE_H = 4, 45, 78, 72
SIDE_H = 8                      # the stone's visible thickness below its face
FACE_CX = FACE_X + FACE_W / 2.0
FACE_CY = FACE_Y + FACE_H / 2.0


def fmt(v):
    """A number as SVG wants it: short, never in exponent form."""
    if isinstance(v, int):
        return str(v)
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    """One picture: a box of w x h pixels, its shared definitions and its
    body, written as one SVG document."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def add(self, text):
        self.body.append(text)

    def define(self, text):
        self.defs.append(text)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                "<defs>\n%s\n</defs>\n%s\n</svg>\n" % (self.w, self.h, self.w, self.h,
                                                      "\n".join(self.defs), "\n".join(self.body)))

    # Reusable definitions -------------------------------------------------

    def blur(self, radius):
        fid = self.uid("blur")
        self.define('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                    '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(radius)))
        return fid

    def lit_gradient(self, fill, light=0.30, dark=0.22):
        """A linear gradient across a body: lighter at the top left, the fill
        in the middle, darker at the bottom right."""
        return self._gradient('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="1">', "linearGradient",
                              (P.lighten(fill, light), fill, P.darken(fill, dark)), 0.5)

    def round_gradient(self, fill, light=0.45, dark=0.25):
        """A radial gradient for round bodies, its light spot at the top left."""
        return self._gradient('<radialGradient id="%s" cx="0.36" cy="0.32" r="0.75">', "radialGradient",
                              (P.lighten(fill, light), fill, P.darken(fill, dark)), 0.55)

    def _gradient(self, opening, element, colours, middle):
        gid = self.uid("grad")
        stops = "".join('<stop offset="%s" stop-color="%s"/>' % (fmt(o), c) for o, c in zip((0, middle, 1), colours))
        self.define(opening % gid + stops + "</%s>" % element)
        return gid

    def clip(self, shape):
        cid = self.uid("clip")
        self.define('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return cid


def group(content, transform=None, opacity=None, extra=""):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if opacity is not None and opacity < 0.999:
        attrs += ' opacity="%s"' % fmt(opacity)
    return "<g%s%s>%s</g>" % (attrs, extra, content)


def scaled_about(cx, cy, sx, sy=None, dx=0.0, dy=0.0, rotate=0.0):
    """A transform that scales (and turns) about (cx, cy), then moves."""
    if sy is None:
        sy = sx
    t = "translate(%s %s)" % (fmt(cx + dx), fmt(cy + dy))
    if rotate:
        t += " rotate(%s)" % fmt(rotate)
    t += " scale(%s %s) translate(%s %s)" % (fmt(sx), fmt(sy), fmt(-cx), fmt(-cy))
    return t


def lit_body(svg, shape, fill, width=P.OUTLINE_WIDTH, gradient="lit"):
    """A shape filled with its lit gradient, with its soft highlight at the
    top left, its shadow at the bottom right and its outline. shape is an
    SVG element without fill or stroke attributes, ending in "/>"."""
    gid = svg.lit_gradient(fill) if gradient == "lit" else svg.round_gradient(fill)
    cid = svg.clip(shape)
    inner = shape[:-2] + ' fill="url(#%s)"/>' % gid
    # The highlight and the shadow are the outline's own shape, moved against
    # the light and blurred, so they hug every edge of any shape.
    hb = svg.blur(1.6)
    highlight = (shape[:-2] + ' fill="none" stroke="%s" stroke-opacity="%s" stroke-width="3"'
                 ' transform="translate(1.5 1.5)" filter="url(#%s)"/>' % (P.SHINE, fmt(P.HIGHLIGHT_ALPHA), hb))
    shadow = (shape[:-2] + ' fill="none" stroke="%s" stroke-opacity="%s" stroke-width="3"'
              ' transform="translate(-1.5 -1.5)" filter="url(#%s)"/>'
              % (P.darken(fill, 0.6), fmt(P.SHADOW_ALPHA), hb))
    outline = shape[:-2] + ' fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        P.outline(fill), fmt(width))
    return inner + '<g clip-path="url(#%s)">%s%s</g>' % (cid, highlight, shadow) + outline


def rect(x, y, w, h, r=0.0):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r))


def ellipse(cx, cy, rx, ry):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry))


def circle(cx, cy, r):
    return '<circle cx="%s" cy="%s" r="%s"/>' % (fmt(cx), fmt(cy), fmt(r))


def path(d):
    return '<path d="%s"/>' % d


def filled(shape, fill, opacity=None, stroke=None, width=None, extra=""):
    """A shape with a plain fill (and an optional stroke)."""
    attrs = ' fill="%s"' % fill
    if opacity is not None and opacity < 0.999:
        attrs += ' fill-opacity="%s"' % fmt(opacity)
    if stroke:
        attrs += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, fmt(width if width is not None else P.OUTLINE_WIDTH))
    return shape[:-2] + attrs + extra + "/>"


def stroked(shape, colour, width, opacity=None, extra=""):
    attrs = ' fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (
        colour, fmt(width))
    if opacity is not None and opacity < 0.999:
        attrs += ' stroke-opacity="%s"' % fmt(opacity)
    return shape[:-2] + attrs + extra + "/>"


def outlined(shape, fill):
    """A flat piece with the outline of its fill (for small parts)."""
    return filled(shape, fill, stroke=P.outline(fill))


def polygon(points):
    return '<polygon points="%s"/>' % " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


def glow(svg, shape, colour, radius=4.0, opacity=0.85, width=6.0):
    """A soft light around a shape: its outline, wide and blurred."""
    fid = svg.blur(radius)
    return (shape[:-2] + ' fill="none" stroke="%s" stroke-width="%s" stroke-opacity="%s" filter="url(#%s)"/>'
            % (colour, fmt(width), fmt(opacity), fid))


def soft_shadow(svg, shape, opacity=0.35, radius=2.5, colour=P.TEXT_SHADOW):
    fid = svg.blur(radius)
    return shape[:-2] + ' fill="%s" fill-opacity="%s" filter="url(#%s)"/>' % (colour, fmt(opacity), fid)


def star_points(cx, cy, outer, inner, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def twinkle(cx, cy, size, fill=P.STAR, opacity=1.0):
    """A four-pointed sparkle with a soft core."""
    s = size
    d = ("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        fmt(cx), fmt(cy - s),
        fmt(cx + s * 0.16), fmt(cy - s * 0.16), fmt(cx + s), fmt(cy),
        fmt(cx + s * 0.16), fmt(cy + s * 0.16), fmt(cx), fmt(cy + s),
        fmt(cx - s * 0.16), fmt(cy + s * 0.16), fmt(cx - s), fmt(cy),
        fmt(cx - s * 0.16), fmt(cy - s * 0.16), fmt(cx), fmt(cy - s)))
    return filled(path(d), fill, opacity=opacity)


# The stone every tile is made of --------------------------------------------

def speckles(seed, fill, count=7):
    """A few flecks of lighter and darker stone, different for every variant,
    so that a board of one tile type does not look stamped."""
    rnd = random.Random(str(seed))
    out = []
    for _ in range(count):
        x = rnd.uniform(FACE_X + 9, FACE_X + FACE_W - 9)
        y = rnd.uniform(FACE_Y + 9, FACE_Y + FACE_H - 9)
        r = rnd.uniform(1.2, 2.8)
        light = rnd.random() < 0.5
        colour = P.lighten(fill, 0.35) if light else P.darken(fill, 0.18)
        out.append(filled(circle(x, y, r), colour, opacity=0.55))
    # One soft lighter patch, placed by the variant too.
    x = rnd.uniform(FACE_X + 20, FACE_X + FACE_W - 20)
    y = rnd.uniform(FACE_Y + 18, FACE_Y + FACE_H - 18)
    out.append(filled(ellipse(x, y, rnd.uniform(8, 13), rnd.uniform(5, 8)), P.lighten(fill, 0.2), opacity=0.35))
    return "".join(out)


def face_shape(inset=0.0):
    return rect(FACE_X + inset, FACE_Y + inset, FACE_W - 2 * inset, FACE_H - 2 * inset, P.CORNER_RADIUS)


def stone(svg, fill, seed=None, power=False, marks=""):
    """One stepping stone of the given fill: a soft shadow in the sky below
    it, its thickness, its lit top face with the variant's flecks and any
    marks cut into it, and for power variants a glow of the special colour
    around it."""
    out = []
    if power:
        out.append(glow(svg, face_shape(-1), P.TILE_SPECIAL, radius=3.0, opacity=0.9, width=5))
    out.append(soft_shadow(svg, rect(FACE_X + 2, FACE_Y + 6, FACE_W, FACE_H + SIDE_H - 2, P.CORNER_RADIUS),
                           opacity=0.45, radius=2.5))
    side = rect(FACE_X, FACE_Y + SIDE_H, FACE_W, FACE_H, P.CORNER_RADIUS)
    out.append(filled(side, P.darken(fill, 0.38), stroke=P.outline(fill)))
    out.append(lit_body(svg, face_shape(), fill))
    if seed is not None:
        cid = svg.clip(face_shape(2))
        out.append('<g clip-path="url(#%s)">%s</g>' % (cid, speckles(seed, fill)))
    out.append(marks)
    if power:
        out.append(stroked(face_shape(3), P.lighten(P.TILE_SPECIAL, 0.3), 2.0, opacity=0.8))
    return "".join(out)
