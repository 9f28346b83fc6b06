"""The two airships that cross the sky (flying to the left): the ticket airship, a white blimp with
red fins, a gondola with windows, a turning propeller and the banner on its side that carries its
label; and the rainbow balloon, a round-nosed blimp of rainbow gores that tows a rainbow banner."""
import math

from building_art import primitives as P

from .common import Picture

RAINBOW = ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA"]
IMAGES = 4  # the propeller's turn


def hull_pts(cx, cy, rx, ry, n=40):
    """A blimp's outline: an ellipse, blunter at the nose (left) than at the tail."""
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        x, y = math.cos(a), math.sin(a)
        sharp = 1 - 0.18 * max(0.0, x) ** 2  # the tail narrows
        out.append((cx + rx * x, cy + ry * y * sharp))
    return out


def hull(c, cx, cy, rx, ry, fill):
    """The hull with the light from the upper left: a shade along its lower side, a shine on top."""
    c.poly(hull_pts(cx, cy, rx, ry), fill)
    lower = [(x, max(y, cy + ry * 0.25 + (x - cx) * -0.1)) for x, y in hull_pts(cx, cy, rx * 0.98, ry * 0.96)]
    c.poly(lower, P.shade(fill, 0.86), None)
    c.ellipse(cx - rx * 0.35, cy - ry * 0.55, rx * 0.35, ry * 0.16, P.shade(fill, 1.5), alpha=0.8)
    c.poly(hull_pts(cx, cy, rx, ry), fill, True, alpha=0)


def fins(c, x, cy, colour, s=1.0):
    """Tail fins: the upper and lower fin and the near side fin."""
    c.poly([(x, cy - 8 * s), (x + 26 * s, cy - 34 * s), (x + 36 * s, cy - 32 * s), (x + 30 * s, cy - 4 * s)], colour)
    c.poly([(x, cy + 8 * s), (x + 26 * s, cy + 34 * s), (x + 36 * s, cy + 32 * s), (x + 30 * s, cy + 4 * s)],
           P.shade(colour, 0.8))
    c.poly([(x + 6 * s, cy + 2 * s), (x + 34 * s, cy + 10 * s), (x + 38 * s, cy + 4 * s), (x + 12 * s, cy - 4 * s)],
           P.shade(colour, 0.9))


def gondola(c, x, y, w, h, colour):
    c.lines([(x - w * 0.3, y - 8), (x - w * 0.4, y)], P.OUTLINE, 1.5)
    c.lines([(x + w * 0.3, y - 8), (x + w * 0.4, y)], P.OUTLINE, 1.5)
    c.rect(x - w / 2, y, w, h, colour, True, 1.5, radius=5)
    c.rect(x - w / 2 + w * 0.55, y, w * 0.45, h, P.shade(colour, 0.85), None, radius=5)
    c.rect(x - w / 2, y, w, h, colour, True, 1.5, radius=5)["fillAlpha"] = 0
    for k in range(3):
        c.rect(x - w / 2 + 6 + k * (w - 12) / 3, y + 4, (w - 12) / 3 - 4, h - 9, P.WINDOW if k else P.LIT, radius=2)


def propeller(f, x, y, t, r=11):
    """A propeller seen from the side: its hub and two blades, foreshortened as they turn."""
    a = 2 * math.pi * t / 2  # two blades: half a turn is the whole loop
    for k in (0, 1):
        dy = r * math.cos(a + k * math.pi)
        dx = 2.5 * math.sin(a + k * math.pi)
        f.poly([(x - 2, y), (x + dx - 2, y + dy), (x + dx + 2, y + dy), (x + 2, y)], "#8D99A6")
    f.circle(x, y, 3, "#5B6770", True, 1.2)


def ticket():
    p = Picture("Face_Airship1", n=IMAGES)
    c = p.body
    fins(c, 62, -2, "#E8523F")
    hull(c, -4, 0, 92, 40, "#F4F1EA")
    c.lines([(-96, 0), (-88, 0)], P.OUTLINE, 1.5)  # nose cap
    gondola(c, -6, 40, 56, 18, "#FFCA28")
    c.rect(22, 48, 14, 4, "#5B6770", True, 1)  # the propeller's shaft at the gondola's back
    # the banner painted on the side: a plain field for the label, in the ticket's red rim
    c.rect(-66, -20, 132, 40, "#E8523F", True, 1.5, radius=8)
    c.rect(-62, -16, 124, 32, "#FFF8E1", None, radius=6)
    for i, t, f in p.images():
        propeller(f, 38, 50, t)
    return p


def gores(c, cx, cy, rx, ry, colours):
    """The hull in vertical gores of the colours, each clipped to the hull's outline."""
    n = len(colours)
    pts = hull_pts(cx, cy, rx, ry, 60)
    for k, col in enumerate(colours):
        a, b = cx - rx + 2 * rx * k / n, cx - rx + 2 * rx * (k + 1) / n
        top = [(x, y) for x, y in pts if a - 0.01 <= x <= b + 0.01 and y <= cy]
        bottom = [(x, y) for x, y in pts if a - 0.01 <= x <= b + 0.01 and y > cy]
        top.sort()
        bottom.sort(reverse=True)
        band = top + bottom
        if len(band) >= 3:
            c.poly(band, col, None)
    shade = [(x, max(y, cy + ry * 0.3)) for x, y in pts]
    c.poly(shade, "#000000", None, alpha=0.14)
    c.ellipse(cx - rx * 0.35, cy - ry * 0.55, rx * 0.3, ry * 0.16, "#FFFFFF", alpha=0.6)
    c.poly(pts, "#FFFFFF", True, alpha=0)


def rainbow():
    p = Picture("Face_Airship2", n=IMAGES)
    c = p.body
    fins(c, 42, -58, "#8E24AA", 0.9)
    gores(c, -6, -58, 74, 44, RAINBOW)
    gondola(c, -6, -4, 46, 18, "#8D6E63")
    c.rect(17, 4, 12, 4, "#5B6770", True, 1)
    for i, t, f in p.images():
        propeller(f, 31, 6, t)
        # the towed banner, fluttering: a rainbow ribbon on a line from the tail
        x0, y0 = 80, -36
        f.lines([(72, -52), (x0, y0)], P.OUTLINE, 1.2)
        top, bottom = [], []
        for k in range(7):
            x = x0 + k * 8
            wv = 4 * math.sin(2 * math.pi * (t + k / 7))
            top.append((x, y0 - 12 + wv))
            bottom.append((x, y0 + 12 + wv))
        for s in range(3):
            a = [(x, y0t + (y0b - y0t) * s / 3) for (x, y0t), (_, y0b) in zip(top, bottom)]
            b = [(x, y0t + (y0b - y0t) * (s + 1) / 3) for (x, y0t), (_, y0b) in zip(top, bottom)]
            f.poly(a + b[::-1], RAINBOW[s * 2], None)
        f.poly(top + bottom[::-1], "#FFFFFF", True, alpha=0)
        x, y = top[3][0], (top[3][1] + bottom[3][1]) / 2
        f.star(x, y, 6, "#FFFFFF", line=True)
    return p


def pictures():
    return {p.name: p.symbol() for p in (ticket(), rainbow())}
