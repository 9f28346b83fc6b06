"""The rank-up ceremony and the field-extended notice: the audience's clapping hands (six images of
one clap), the confetti that falls while they clap, the closing's stars, and the picture of the
city's land with the strip that the new rank adds."""
import math
import random

from building_art import primitives as P

from .common import Picture
from .guide import SKIN

CONFETTI = ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA", "#EC407A", "#00ACC1"]
SLEEVES = "#5C6BC0"
GAPS = [12, 7, 1, 3, 7, 10]  # half the distance between the palms, image by image


def hand(c, x, side, tilt):
    """One raised hand, palm towards the other (side -1: the left hand), its wrist at (x, 0)."""
    s = side

    def t(pts):
        return P.rotate([(x + s * px, py) for px, py in pts], x, 0, -s * tilt)

    c.poly(t([(-8, 26), (8, 26), (9, 8), (-9, 8)]), SLEEVES)  # sleeve
    c.poly(t([(-8, 10), (8, 10), (8, 4), (-8, 4)]), "#FAFAF5", True, 1.5)  # cuff
    palm = [(-9, 4), (-10, -16), (-8, -30), (-4, -33), (0, -31), (4, -33), (8, -30), (10, -16), (10, 4)]
    c.poly(t(palm), SKIN if s < 0 else P.shade(SKIN, 0.92), True, 1.8)
    c.poly(t([(-10, -8), (-18, -20), (-15, -24), (-6, -16)]), SKIN, True, 1.5)  # thumb, outward
    for fx in (-4, 0, 4):
        c.lines(t([(fx, -30), (fx, -20)]), P.shade(SKIN, 0.75), 1.2)


def claps():
    out = {}
    for i, g in enumerate(GAPS):
        p = Picture("Face_Clap_%d" % (i + 1), (-40, -52, 80, 82))
        c = p.body
        tilt = (12 - g) * 0.8
        hand(c, -g - 8, -1, tilt)
        hand(c, g + 8, 1, tilt)
        if g <= 3:  # the clap: short lines burst out over the hands
            c.rays(0, -30, 10, 16 + (3 - g), -90 - 50, 3, "#FFD54F", 2.5)
            c.rays(0, -30, 10, 16 + (3 - g), -90 + 20, 2, "#FFD54F", 2.5, squash=1)
        out[p.name] = p.symbol()
    return out


def confetti(n=20, pieces=36):
    """Confetti falling over the whole stage (840 x 1160 about its centre), n images of one loop."""
    rnd = random.Random(7)
    pieces = [(rnd.uniform(-390, 390), rnd.uniform(0, 1), rnd.choice(CONFETTI), rnd.uniform(0, 360),
             rnd.choice((0, 1)), rnd.uniform(0.6, 1.1)) for _ in range(pieces)]
    p = Picture("Face_Confetti", (-420, -600, 840, 1200), n=n)
    for i, t, f in p.images():
        for x0, phase, col, spin, kind, size in pieces:
            q = (t + phase) % 1.0
            x = x0 + 18 * math.sin(2 * math.pi * (q * 2 + phase))
            y = -580 + 1160 * q
            a = spin + 360 * q * 2
            w, h = 10 * size, 6 * size * abs(math.cos(math.radians(a * 1.5))) + 1.5
            if kind:  # a square flake
                pts = P.rotate([(x - w / 2, y - h / 2), (x + w / 2, y - h / 2), (x + w / 2, y + h / 2),
                                (x - w / 2, y + h / 2)], x, y, a)
                f.poly(pts, col, None)
            else:  # a curled streamer
                pts = [(x + 4 * math.sin(k * 1.6 + a / 40), y + k * 5 * size) for k in range(4)]
                f.lines(pts, col, 3)
    return {p.name: p.symbol()}


def star():
    """The closing's star: gold, lit on its upper left, with a shine."""
    p = Picture("Face_Star")
    c = p.body
    c.star(0, 0, 19, "#FFCA28", line=True)
    c.star(-1, -1, 11, "#FFE082", line=None)
    c.circle(-5, -6, 2.5, "#FFFFFF")
    return {p.name: p.symbol()}


# The notice's tiles: 36 x 25 px, the field's own diamond at 0.29.
KX = 18 / P.HALF


def land():
    """The city's land: 4 x 4 tiles of grass with roads, small houses, trees and the mayor's house."""
    p = Picture("Face_ExtendLand", k=KX)
    c = p.body
    for i in range(4):
        for j in range(4):
            u, v = i - 1.5, j - 1.5
            c.flat(u - 0.5, v - 0.5, u + 0.5, v + 0.5, 0, "#A5D46A" if (i + j) % 2 else "#98C95E")
    c.flat(-2, -0.12, 2, 0.12, 0, "#D8CFBE", None)
    c.flat(-0.12, -2, 0.12, 2, 0, "#D8CFBE", None)
    blocks = [(1.5, 1.5, "house", 14), (1.5, -1.5, "shop", 20), (-1.5, 1.5, "house", 10), (0.5, 1.5, "public", 12),
              (1.5, 0.5, "shop", 16), (-1.5, -0.5, "house", 9), (0.5, -1.5, "special", 12), (-0.5, 1.5, "house", 9)]
    trees = [(-1.5, -1.5), (-0.5, -1.5), (-1.5, 0.5)]
    items = [(u + v, "b", (u, v, cat, h)) for u, v, cat, h in blocks] + [(u + v, "t", (u, v)) for u, v in trees]
    items.append((0, "m", None))
    for _, kind, a in sorted(items, key=lambda t: -t[0]):
        if kind == "t":
            c.tree(a[0], a[1], 0, 0.45)
        elif kind == "b":
            u, v, cat, h = a
            col = P.hexof(*P.rgb(cat))
            c.box(u - 0.3, v - 0.3, u + 0.3, v + 0.3, 0, h, P.CREAM, line=True)
            c.pyramid(u - 0.34, v - 0.34, u + 0.34, v + 0.34, h, 6, col)
        else:  # the mayor's house on the square, with its flag
            c.box(-0.38, -0.38, 0.38, 0.38, 0, 16, P.WHITE)
            c.hip(-0.42, -0.42, 0.42, 0.42, 16, 8, P.ROOF_RED)
            x, y = c.pt(0, 0, 24)
            c.lines([(x, y), (x, y - 14)], P.OUTLINE, 1.5)
            c.poly([(x, y - 14), (x + 9, y - 11), (x, y - 8)], "#E53935", True, 1)
    return {p.name: p.symbol()}


def new_strip():
    """The strip of new land along two edges (the notice turns it half round at odd ranks): fresh
    tiles with a golden rim and a sparkle on every other one, all symmetric under the half turn."""
    p = Picture("Face_ExtendNew")
    c = p.body
    tiles = [(72, 0), (54, 12.5), (36, 25), (18, 37.5), (0, 50), (-72, 0), (-54, 12.5), (-36, 25), (-18, 37.5)]
    for k, (x, y) in enumerate(tiles):
        c.poly([(x, y), (x + 18, y + 12.5), (x, y + 25), (x - 18, y + 12.5)], "#E6F5B0", "#F9A825", 2)
        c.poly([(x, y + 4), (x + 12, y + 12.5), (x, y + 21), (x - 12, y + 12.5)], "#FFF59D", None)
        if k % 2 == 0:
            cx, cy = x, y + 12.5
            c.poly([(cx, cy - 7), (cx + 2, cy - 2), (cx + 7, cy), (cx + 2, cy + 2), (cx, cy + 7), (cx - 2, cy + 2),
                    (cx - 7, cy), (cx - 2, cy - 2)], "#FFFFFF", "#F9A825", 1)
    return {p.name: p.symbol()}


def pictures():
    out = {}
    for f in (claps, confetti, star, land, new_strip):
        out.update(f())
    return out
