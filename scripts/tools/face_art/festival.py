"""The festival's art: the nine score balloons (eight colours and the rainbow balloon), glossy with
the light from the upper left, a knot and a string; the result's fountain pen that writes the total;
the garland of pennants and the paper lanterns over the festival sky."""
import math

from building_art import primitives as P

from .common import Picture

COLOURS = ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA", "#EC407A", "#00ACC1"]
RAINBOW = COLOURS[:6]


def balloon_pts(cx=0.0, cy=-45.0, rx=28.0, ry=35.0, n=36):
    """A balloon's outline: round above, narrowing to the knot below."""
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        x, y = math.cos(a), math.sin(a)
        narrow = 1 - 0.22 * max(0.0, y) ** 1.5
        out.append((cx + rx * x * narrow, cy + ry * y))
    return out


def balloon(n):
    p = Picture("Face_Balloon_%d" % n, (-30, -82, 60, 120))
    c = p.body
    pts = balloon_pts()
    c.lines([(0, -4), (4, 10), (-3, 24), (2, 36)], P.OUTLINE, 1.5)  # the string
    if n == 9:  # the rainbow balloon: vertical gores of the six colours
        for k, col in enumerate(RAINBOW):
            a, b = -28 + 56 * k / 6, -28 + 56 * (k + 1) / 6
            top = sorted((x, y) for x, y in pts if a - 0.01 <= x <= b + 0.01 and y <= -45)
            bottom = sorted(((x, y) for x, y in pts if a - 0.01 <= x <= b + 0.01 and y > -45), reverse=True)
            c.poly(top + bottom, col, None)
        base = "#FFFFFF"
    else:
        base = COLOURS[n - 1]
        c.poly(pts, base, None)
    # shade on the lower right, a glossy shine on the upper left
    c.poly([(x, y) for x, y in balloon_pts(3, -42, 24, 32) if x + (y + 45) * 0.6 > 4] or [(0, 0)] * 3,
           "#000000", None, alpha=0.16)
    c.poly(pts, base, True, alpha=0)
    c.ellipse(-11, -62, 6, 10, "#FFFFFF", alpha=0.7)
    c.circle(-5, -72, 2.5, "#FFFFFF", alpha=0.8)
    c.poly([(-5, -10), (5, -10), (0, -4)], P.shade(COLOURS[n - 1] if n < 9 else "#8E24AA", 0.8), True, 1.2)
    return p


def pen():
    """A fountain pen, its nib at the origin, leaning up to the right as it writes."""
    p = Picture("Face_Pen")
    c = p.body
    ax = lambda s, w: (s * 0.34 + w * 0.94, -s * 0.94 + w * 0.34)  # noqa: E731  along the pen, across it

    def quad(s0, s1, w0, w1, fill, line=True):
        c.poly([ax(s0, -w0), ax(s1, -w1), ax(s1, w1), ax(s0, w0)], fill, line, 1.5)

    c.poly([(0, 0), ax(12, -5), ax(12, 5)], "#F2C14E", True, 1.5)  # the gold nib
    c.lines([(0, 0), ax(9, 0)], P.OUTLINE, 1)
    quad(12, 20, 5, 6, "#2F3A4C")  # grip
    quad(20, 23, 6.5, 6.5, "#F2C14E")  # gold ring
    quad(23, 52, 6.5, 6.5, "#3F5D9A")  # barrel
    quad(23, 52, 0, 6.5, P.shade("#3F5D9A", 0.8), None)
    quad(52, 56, 6, 5, "#2F3A4C")
    c.poly([ax(30, 7), ax(48, 7), ax(48, 9), ax(30, 9)], "#F2C14E", True, 1)  # the clip
    return p


def garland():
    """Pennants on a sagging line across the festival sky (x -330..330 about the symbol)."""
    p = Picture("Face_Garland")
    c = p.body
    pts = [(-330, -10), (-160, 20), (0, -10), (160, 20), (330, -10)]

    def on_line(x):
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1:
                t = (x - x0) / (x1 - x0)
                return y0 + (y1 - y0) * (3 * t * t - 2 * t * t * t) if y1 < y0 else y0 + (y1 - y0) * math.sin(t * math.pi / 2)
        return 0

    line = [(x, on_line(x)) for x in range(-330, 331, 10)]
    c.lines(line, P.OUTLINE, 2)
    for k, x in enumerate(range(-300, 301, 50)):
        if abs(x) < 20:
            continue
        col = COLOURS[k % len(COLOURS)]
        y = on_line(x)
        a, b = (x - 13, on_line(x - 13)), (x + 13, on_line(x + 13))
        tip = (x + 1, y + 34)
        c.poly([a, b, tip], col, True, 1.5)
        c.poly([(x, on_line(x)), b, tip], P.shade(col, 0.82), None)
        c.circle(x - 3, y + 9, 2.5, "#FFFFFF", alpha=0.8)
    return p


def lanterns():
    """Three paper lanterns (x -240, 0, 240), ribbed, with dark caps and a warm glow."""
    p = Picture("Face_Lanterns")
    c = p.body
    for x, col, big in ((-240, "#FF7043", 1.0), (0, "#FFCA28", 1.1), (240, "#FF7043", 1.0)):
        rx, ry = 22 * big, 19 * big
        c.circle(x, 0, rx * 1.6, "#FFE082", alpha=0.35)  # glow
        c.lines([(x, -ry - 14), (x, -ry - 4)], P.OUTLINE, 1.5)
        c.ellipse(x, 0, rx, ry, col, True, 1.5)
        c.ellipse(x + rx * 0.35, 2, rx * 0.55, ry * 0.9, P.shade(col, 0.85))
        for k in (-2, -1, 1, 2):
            yy = k * ry / 3
            w = rx * math.sqrt(max(0.0, 1 - (yy / ry) ** 2))
            c.lines([(x - w, yy), (x + w, yy)], P.shade(col, 0.7), 1.2)
        c.ellipse(x - rx * 0.4, -ry * 0.4, rx * 0.2, ry * 0.25, "#FFFFFF", alpha=0.5)
        for yy in (-ry, ry):
            c.rect(x - rx * 0.5, yy - 4, rx, 8, "#3A2E1F", True, 1.2, radius=2)
        c.lines([(x, ry + 4), (x, ry + 14)], "#E53935", 2)
    return p


def pictures():
    out = {}
    for p in [balloon(n) for n in range(1, 10)] + [pen(), garland(), lanterns()]:
        out[p.name] = p.symbol()
    return out
