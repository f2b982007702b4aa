"""The shared pieces of every interface picture, written as SVG.

One light from the top left: each lit shape gets the same soft drop shadow
down and to the right, a fill that is lighter at the top, a gloss along its
upper part and an outline of the palette's weight, darker than the fill.
Pictures that are cut into caps, tiles and corners are drawn whole once and
cut with view boxes, so the pieces always join.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import palette as P  # noqa: E402


def f(v):
    """A coordinate as SVG text, short and exact enough."""
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    """One SVG document: definitions and a body, drawn in the order added."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._next = 0

    def uid(self, prefix):
        self._next += 1
        return "%s%d" % (prefix, self._next)

    def add(self, element):
        self.body.append(element)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        """A linear gradient; stops are (offset, colour[, opacity]).
        user=(x1, y1, x2, y2) gives it in picture coordinates instead."""
        gid = self.uid("g")
        if user:
            head = '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">' % (
                gid, f(user[0]), f(user[1]), f(user[2]), f(user[3]))
        else:
            head = '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">' % (gid, f(x1), f(y1), f(x2), f(y2))
        self.defs.append(head + _stops(stops) + "</linearGradient>")
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=None):
        gid = self.uid("g")
        if user:
            head = '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">' % (
                gid, f(user[0]), f(user[1]), f(user[2]))
        else:
            head = '<radialGradient id="%s" cx="%s" cy="%s" r="%s">' % (gid, f(cx), f(cy), f(r))
        self.defs.append(head + _stops(stops) + "</radialGradient>")
        return "url(#%s)" % gid

    def blur(self, deviation):
        fid = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(deviation)))
        return "url(#%s)" % fid

    def clip(self, element):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, element))
        return "url(#%s)" % cid

    def text(self, view=None, width=None, height=None):
        """The document; view=(x, y, w, h) cuts a piece out of the drawing."""
        w = self.width if width is None else width
        h = self.height if height is None else height
        vb = view or (0, 0, w, h)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">'
                "<defs>%s</defs>%s</svg>\n" % (w, h, f(vb[0]), f(vb[1]), f(vb[2]), f(vb[3]),
                                               "".join(self.defs), "".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        opacity = s[2] if len(s) > 2 else 1
        out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(s[0]), s[1], f(opacity)))
    return "".join(out)


def rounded_rect_path(x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    return ("M%s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 %s,%s h%s a%s,%s 0 0 1 %s,%s v%s "
            "a%s,%s 0 0 1 %s,%s z" % (
                f(x + r), f(y), f(w - 2 * r), f(r), f(r), f(r), f(r), f(h - 2 * r), f(r), f(r), f(-r), f(r),
                f(-(w - 2 * r)), f(r), f(r), f(-r), f(-r), f(-(h - 2 * r)), f(r), f(r), f(r), f(-r)))


def circle_path(cx, cy, r):
    return "M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 z" % (
        f(cx - r), f(cy), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))


def ellipse_path(cx, cy, rx, ry):
    return "M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 z" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx))


def star_path(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append("%s,%s" % (f(cx + r * math.cos(a)), f(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " z"


def shadow(svg, d, dx=2, dy=3, soft=2.0, alpha=P.SHADOW_ALPHA, colour=P.TEXT_SHADOW):
    """The soft drop shadow of a shape, down and right of it. Its soft edge is
    made of wide faint strokes, not a blur filter: a blur is cut at the edge
    of a picture, and pieces cut from one drawing must join."""
    t = 'transform="translate(%s,%s)"' % (f(dx), f(dy))
    for width, share in ((soft * 2.5, 0.22), (soft * 1.2, 0.4)):
        svg.add('<path d="%s" %s fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s" '
                'stroke-linejoin="round"/>' % (d, t, colour, f(alpha * share), f(width)))
    svg.add('<path d="%s" %s fill="%s" fill-opacity="%s"/>' % (d, t, colour, f(alpha)))


def lit(svg, d, fill, box, outline=True, gloss=True, shade=True, stroke=None, width=P.OUTLINE_WIDTH,
        gloss_alpha=P.HIGHLIGHT_ALPHA):
    """A shape lit from the top left. box=(x, y, w, h) is the shape's extent,
    which places the gradient, the gloss and the shade."""
    x, y, w, h = box
    body = svg.linear([(0, P.lighten(fill, 0.22)), (0.55, fill), (1, P.darken(fill, 0.18))],
                      user=(x, y, x, y + h))
    svg.add('<path d="%s" fill="%s"/>' % (d, body))
    clip = svg.clip('<path d="%s"/>' % d)
    if shade:
        # The lower right turns away from the light.
        dark = svg.radial([(0, P.darken(fill, 0.5), 0), (0.75, P.darken(fill, 0.5), 0),
                           (1, P.darken(fill, 0.5), P.SHADOW_ALPHA)],
                          user=(x + w * 0.35, y + h * 0.3, max(w, h) * 0.95))
        svg.add('<path d="%s" fill="%s" clip-path="%s"/>' % (d, dark, clip))
    if gloss:
        g = svg.linear([(0, "#ffffff", gloss_alpha), (1, "#ffffff", 0)], user=(x, y, x, y + h * 0.5))
        inset = min(w, h) * 0.08
        svg.add('<g clip-path="%s"><path d="%s" fill="%s"/></g>' % (
            clip, rounded_rect_path(x + inset, y + inset * 0.6, w - 2 * inset, h * 0.48, min(w, h) * 0.3), g))
    if outline:
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
            d, stroke or P.outline(fill), f(width)))


def lit_flat(svg, d, fill, box, outline=True, stroke=None, width=P.OUTLINE_WIDTH, gloss_alpha=P.HIGHLIGHT_ALPHA):
    """A lit shape whose light does not change across its width, so that a
    vertical slice of it tiles: a vertical gradient and a gloss band."""
    x, y, w, h = box
    body = svg.linear([(0, P.lighten(fill, 0.25)), (0.5, fill), (1, P.darken(fill, 0.22))],
                      user=(0, y, 0, y + h))
    svg.add('<path d="%s" fill="%s"/>' % (d, body))
    clip = svg.clip('<path d="%s"/>' % d)
    g = svg.linear([(0, "#ffffff", gloss_alpha), (1, "#ffffff", 0.02)], user=(0, y, 0, y + h * 0.5))
    svg.add('<g clip-path="%s"><rect x="%s" y="%s" width="%s" height="%s" fill="%s"/></g>' % (
        clip, f(x - 50), f(y + 2), f(w + 100), f(h * 0.46), g))
    if outline:
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
            d, stroke or P.outline(fill), f(width)))


def label(svg, text, x, y, size, fill=P.TEXT, anchor="middle", weight="bold", outline=P.TEXT_SHADOW,
          outline_width=3.0, family="Comfortaa", spacing=0, extra=""):
    """Text in the game's rounded face, with an outline and a soft shadow."""
    common = ('x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s" '
              'letter-spacing="%s" %s' % (f(x), f(y), family, weight, f(size), anchor, f(spacing), extra))
    svg.add('<text %s fill="%s" fill-opacity="0.5" stroke="%s" stroke-opacity="0.5" stroke-width="%s" '
            'stroke-linejoin="round" transform="translate(2,3)" filter="%s">%s</text>' % (
                common, outline, outline, f(outline_width * 2), svg.blur(1.5), text))
    svg.add('<text %s fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>' % (
        common, outline, f(outline_width * 2), text))
    svg.add('<text %s fill="%s">%s</text>' % (common, fill, text))


def sparkle_path(cx, cy, r, thin=0.18):
    """A four-pointed twinkle: long points on the axes, pinched waist."""
    t = r * thin
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s z" % (
        f(cx), f(cy - r), f(cx + t), f(cy - t), f(cx + r), f(cy), f(cx + t), f(cy + t), f(cx), f(cy + r),
        f(cx - t), f(cy + t), f(cx - r), f(cy), f(cx - t), f(cy - t), f(cx), f(cy - r)))


def glow_star(svg, cx, cy, r, colour=P.STAR, alpha=1.0):
    """A star of light: a soft halo and a bright four-pointed core."""
    halo = svg.radial([(0, colour, 0.55 * alpha), (0.4, colour, 0.18 * alpha), (1, colour, 0)],
                      user=(cx, cy, r))
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(r), halo))
    svg.add('<path d="%s" fill="%s" fill-opacity="%s"/>' % (sparkle_path(cx, cy, r * 0.95), colour, f(alpha)))
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="%s"/>' % (
        f(cx), f(cy), f(r * 0.14), f(alpha)))
