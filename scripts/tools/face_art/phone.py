"""The opening's telephone: a red desk telephone seen from above at the tile's angle, its handset on
the cradle and a rotary dial on its top. `Face_Phone` stands still or shakes as the tutorial rings
it (the clip turns it about its foot), `Face_Phone_rings` are the ring marks around it,
`Face_Phone_lifted` the telephone with its handset taken up on its curly cord."""
import math

from building_art import primitives as P

from .common import Picture

RED = "#D9503F"
CREAM = "#F3E7C9"
K = 1.45  # a cell of the picture, in field cells


def base(c):
    """The body, the dial and the cradle's two prongs."""
    c.shadow(-0.5, -0.34, 0.5, 0.34, alpha=0.2, d=0.1)
    b = c.box(-0.5, -0.34, 0.5, 0.34, 0, 24, RED)
    b.right.quad(0.1, 0.9, 5, 9, P.shade(RED, 0.75))  # a trim line round the foot
    b.left.quad(0.1, 0.9, 5, 9, P.shade(RED, 0.75))
    # the raised back that carries the cradle
    c.box(-0.44, 0.02, 0.44, 0.3, 24, 34, RED)
    # the rotary dial on the front of the top
    x, y = c.pt(0.0, -0.17, 24)
    c.ellipse(x, y, 30, 30 * P.SLOPE, CREAM, True)
    for n in range(10):
        a = math.radians(200 + n * 30)
        c.ellipse(x + 21 * math.cos(a), y + 21 * P.SLOPE * math.sin(a), 3.6, 2.6, "#5B4636")
    c.ellipse(x, y, 10, 10 * P.SLOPE, RED, True, 1.2)
    c.lines([(x + 20, y + 3), (x + 27, y + 9)], "#9AA5AE", 2)  # the finger stop
    for u in (-0.34, 0.34):  # the cradle's prongs
        c.box(u - 0.05, 0.1, u + 0.05, 0.22, 34, 42, P.shade(RED, 0.9))


def handset(c, lift=0.0):
    """The handset lying along u over the cradle, `lift` px above it."""
    h = 40 + lift
    c.box(0.32, 0.04, 0.58, 0.28, h - 4, h + 12, RED)  # earpiece (back)
    c.box(-0.34, 0.1, 0.34, 0.22, h + 4, h + 12, RED)  # grip
    c.box(-0.58, 0.04, -0.32, 0.28, h - 4, h + 12, RED)  # mouthpiece (front)


def cord(c, pts, turns=9, r=4.0):
    """A curly cord along screen points."""
    out = []
    n = turns * 8
    total = len(pts) - 1
    for k in range(n + 1):
        t = k / n * total
        i = min(int(t), total - 1)
        f = t - i
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        a = 2 * math.pi * k / 8
        out.append((x0 + (x1 - x0) * f + r * math.cos(a), y0 + (y1 - y0) * f + r * math.sin(a)))
    c.lines(out, P.OUTLINE, 3.6)
    c.lines(out, P.shade(RED, 0.8), 2)


def pictures():
    out = {}
    p = Picture("Face_Phone", k=K)
    c = p.body
    cord(c, [c.pt(-0.58, 0.16, 40), c.pt(-0.75, 0.0, 20), c.pt(-0.7, -0.2, 2)], turns=6)
    base(c)
    handset(c)
    out[p.name] = p.symbol()

    p = Picture("Face_Phone_rings", k=K)
    c = p.body
    for s in (-1, 1):  # ring marks on both sides of the handset
        x, y = c.pt(0.7 * s, 0.7 * -s, 50) if False else (s * 80, -58)
        for r in (14, 26):
            arc = P.arc(x - s * 14, y, r, r, -40 if s > 0 else 140, 40 if s > 0 else 220, 8)
            c.lines(arc, "#E65100", 4)
    out[p.name] = p.symbol()

    p = Picture("Face_Phone_lifted", k=K)
    c = p.body
    base(c)
    # the handset, held up to the right, tilted, joined by its stretched curly cord
    hx, hy = 150, -200
    cord(c, [c.pt(-0.58, 0.16, 40), (40, -30), (110, -120), (hx - 22, hy + 22)], turns=12, r=4.5)
    pts = [(-46, -10), (46, -10), (46, 10), (-46, 10)]
    rot = lambda pts_: P.rotate([(hx + x, hy + y) for x, y in pts_], hx, hy, -35)  # noqa: E731
    c.poly(rot([(-40, -7), (40, -7), (40, 7), (-40, 7)]), RED)
    for s in (-1, 1):
        c.poly(rot([(s * 30, -12), (s * 52, -12), (s * 52, 16), (s * 30, 16)]), RED)
        c.poly(rot([(s * 32, 10), (s * 50, 10), (s * 50, 16), (s * 32, 16)]), P.shade(RED, 0.75), None)
    c.poly(rot([(-36, -5), (36, -5), (36, -1), (-36, -1)]), P.shade(RED, 1.25), None)  # the light on its top
    out[p.name] = p.symbol()
    return out
