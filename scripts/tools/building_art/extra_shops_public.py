"""Details shared by the shops and the public buildings: waving flags, vehicles, glints, glowing lamps
and fluttering awnings."""
import math

from . import primitives as P


def flag(pic, x, y, t, colour, length=14, height=8, phase=0.0, amp=2.2):
    """The cloth of a flag hung from the pole top (x, y): a wave runs along it from the pole to its
    free end over the loop, so that no two images of it are alike."""
    top, bot = [], []
    n = 5
    for j in range(n + 1):
        s = j / n
        w = P.wave(t, 1, phase - s * 0.8)
        xx = x + length * s * (1 - 0.05 * (1 + w) / 2)
        top.append((xx, y + amp * s * w))
        bot.append((xx, y + height + amp * s * w * 1.2))
    pic.poly(top + bot[::-1], colour, P.OUTLINE, 0.8)
    pic.lines(top[:4], P.shade(colour, 1.35), 0.8)


def pole(pic, x, y, length, colour="#6F6F6F"):
    """A flag pole standing on the screen point (x, y); returns its top."""
    pic.lines([(x, y), (x, y - length)], colour, 1.6)
    pic.circle(x, y - length - 1, 1.5, "#E0C060")
    return x, y - length


def vehicle(pic, u, v, length, width, colour, along="u", h=7, cab=None, cab_at=(0.55, 1.0), cab_h=5, stripe=None,
            window=P.WINDOW):
    """A car or van in ground coordinates: a body box from (u, v) `length` cells along one axis and
    `width` across, a cab box on part of it, wheels under its visible sides. Returns the body Block."""
    if along == "u":
        u1, v1 = u + length, v + width
    else:
        u1, v1 = u + width, v + length
    wheel = "#333333"
    # wheels on the two visible sides, drawn first so that the body covers their tops
    for s in (0.2, 0.8):
        if along == "u":
            x, y = pic.pt(u + length * s, v, 1.5)
        else:
            x, y = pic.pt(u, v + length * s, 1.5)
        pic.ellipse(x, y, 2.2, 2.2, wheel)
    body = pic.box(u, v, u1, v1, 1.5, h, colour)
    if stripe:
        body.left.quad(0, 1, h * 0.45, h * 0.65, stripe)
        body.right.quad(0, 1, h * 0.45, h * 0.65, stripe)
    if cab is not None:
        a, b = cab_at
        if along == "u":
            c = pic.box(u + length * a, v, u + length * b, v1, h, h + cab_h, cab)
            c.left.quad(0.12, 0.88, h + 0.8, h + cab_h - 0.8, window)
            c.right.quad(0.08, 0.4, h + 0.8, h + cab_h - 0.8, window)
        else:
            c = pic.box(u, v + length * a, u1, v + length * b, h, h + cab_h, cab)
            c.right.quad(0.12, 0.88, h + 0.8, h + cab_h - 0.8, window)
            c.left.quad(0.6, 0.92, h + 0.8, h + cab_h - 0.8, window)
    return body


def glint(pic, x, y, r, alpha=1.0, colour="#FFFFFF"):
    """A four-pointed sparkle of radius r."""
    q = r * 0.22
    pic.poly([(x, y - r), (x + q, y - q), (x + r, y), (x + q, y + q), (x, y + r), (x - q, y + q), (x - r, y),
              (x - q, y - q)], colour, None, alpha=alpha)


def glow(pic, x, y, r, level, colour, core):
    """A round lamp of radius r that glows at `level` (0 dark .. 1 full): a halo and a bright core."""
    if level > 0.02:
        pic.circle(x, y, r + 2 + 4 * level, colour, None, alpha=0.15 + 0.45 * level)
    pic.circle(x, y, r, P.mix(P.shade(colour, 0.55), core, level), P.OUTLINE, 0.8)


def flutter_awning(face, s0, s1, h, drop, depth, colours, t, stripes=6, amp=2.0):
    """A striped awning on the wall `face` from s0 to s1 whose front edge ripples in the wind: a wave
    runs along the edge over the loop phase t."""
    pic = face.pic

    def edge(s):
        w = P.wave(t, 1, -1.2 * (s - s0) / (s1 - s0))
        return face.point(s, h - drop - amp * w, depth + 0.015 * w)

    pts = [edge(s0 + (s1 - s0) * j / stripes) for j in range(stripes + 1)]
    for j in range(stripes):
        a = s0 + (s1 - s0) * j / stripes
        b = s0 + (s1 - s0) * (j + 1) / stripes
        pic.poly([face.point(a, h), face.point(b, h), pts[j + 1], pts[j]], face.tint(colours[j % len(colours)]), None)
    # the valance: a hanging band along the front edge, in the first colour's shade
    pic.lines([(x, y + 1.5) for x, y in pts], face.tint(P.shade(colours[0], 0.8)), 3)
    pic.poly([face.point(s0, h), face.point(s1, h)] + [(x, y + 3) for x, y in pts[::-1]], "#FFFFFF", True, alpha=0)


def ring_points(pic, u, v, h, rx, a0=0, a1=360, n=24):
    """Screen points of a circle of screen half-width rx lying on the ground plane at height h."""
    x, y = pic.pt(u, v, h)
    out = []
    for j in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * j / n)
        out.append((x + rx * math.cos(a), y + rx * P.SLOPE * math.sin(a)))
    return out
