"""Drawing functions of the shops (category 2): pattern -> function(Kind).

Shops carry the category orange on their awnings, signs and trim; walls are brick, wood, cream or
glass. Size grows with the pattern, from the greengrocer's stall to the skyscraper.
"""
import math

from . import extra_shops_public as X
from . import primitives as P

TOMATO, CABBAGE, CARROT, AUBERGINE, LEMON = "#E53935", "#7CB342", "#FB8C00", "#7E57C2", "#FDD835"
BREAD = "#D9A05B"
ASPHALT = "#8C9096"


def greengrocer(k):
    """八百屋: an open shop front under a striped awning that flutters, three big crates heaped with
    cabbages, tomatoes and carrots out in front."""
    b = k.body
    u0, v0, u1, v1, h = -0.34, -0.02, 0.34, 0.38, 30
    wall = "#E8D5B0"
    blk = b.standing(u0, v0, u1, v1, h, wall)
    blk.left.windows(1, 1, 14, 28, s0=0.25, s1=0.75)
    # the open front: a dark shop with shelves of produce
    blk.right.quad(0.05, 0.95, 0, 20, "#5A4632")
    for row, y in enumerate((5, 11)):
        for j in range(7):
            x, yy = blk.right.point(0.1 + j * 0.125, y)
            b.circle(x, yy - 2, 2.2, (CABBAGE, TOMATO, CARROT, LEMON, AUBERGINE)[(j + row * 2) % 5])
    blk.right.quad(0.05, 0.95, 22, 29, P.WHITE)
    for j in range(4):
        x, y = blk.right.point(0.2 + j * 0.2, 25.5)
        b.rect(x - 3, y - 2, 6, 3.5, P.shade(k.accent, 0.7))
    # the back row of crates on a stand
    crates = (CABBAGE, TOMATO, CARROT)
    for j, c in enumerate(crates):
        cu = -0.28 + j * 0.2
        b.box(cu, -0.2, cu + 0.17, -0.06, 0, 9, P.WOOD)
        for m in range(3):
            x, y = b.pt(cu + 0.04 + m * 0.05, -0.13, 9)
            b.circle(x, y - 1.2, 2.4, c, P.shade(c, 0.6), 0.5)
    for _, t, f in k.images():
        X.flutter_awning(blk.right.on(f), 0.02, 0.98, 21, 7, 0.2, [k.accent, P.WHITE], t, amp=2.2)
    # the front row: three big tilted crates heaped with cabbages, tomatoes and carrots
    fr = k.front
    for j, kind in enumerate(("cabbage", "tomato", "carrot")):
        cu = -0.36 + j * 0.22
        fr.box(cu, -0.46, cu + 0.19, -0.26, 0, 8, P.WOOD)
        fr.lines([fr.pt(cu, -0.46, 4), fr.pt(cu + 0.19, -0.46, 4)], P.shade(P.WOOD, 0.7), 0.8)
        spots = [(0.05, -0.41), (0.14, -0.41), (0.09, -0.34), (0.05, -0.3), (0.15, -0.31)]
        for m, (du, dv) in enumerate(spots if kind != "cabbage" else spots[:3]):
            x, y = fr.pt(cu + du, dv, 8)
            if kind == "cabbage":
                fr.circle(x, y - 3, 5, CABBAGE, P.shade(CABBAGE, 0.6), 0.6)
                fr.circle(x - 1.5, y - 4.5, 2.2, P.shade(CABBAGE, 1.3))
            elif kind == "tomato":
                fr.circle(x, y - 2, 3.3, TOMATO, P.shade(TOMATO, 0.6), 0.6)
                fr.circle(x, y - 5, 1, "#2E7D32")
            else:
                fr.poly([(x - 4, y - 3), (x + 3.5, y - 5), (x + 3.5, y - 1)], CARROT, P.shade(CARROT, 0.6), 0.5)
                fr.lines([(x + 3.5, y - 3), (x + 6.5, y - 5.5)], "#43A047", 1.4)
    # the price tag on a stick in the cabbages
    x, y = fr.pt(-0.24, -0.38, 8)
    fr.lines([(x, y - 4), (x, y - 13)], P.WOOD, 1)
    fr.rect(x - 5, y - 19, 10, 7, P.WHITE, P.OUTLINE, 0.6)
    fr.lines([(x - 3, y - 15.5), (x + 3, y - 15.5)], TOMATO, 1.2)


def bakery(k):
    """パン屋: a brick shop with a bread sign on its roof, loaves in the window and an oven chimney that
    smokes."""
    b = k.body
    u0, v0, u1, v1, h = -0.32, -0.24, 0.32, 0.32, 30
    blk = b.standing(u0, v0, u1, v1, h, P.BRICK)
    dark = P.shade(P.BRICK, 0.75)
    for y in (8, 16, 24):
        b.lines([blk.left.point(0, y), blk.left.point(1, y)], dark, 0.6)
        b.lines([blk.right.point(0, y), blk.right.point(1, y)], P.shade(dark, 0.8), 0.6)
    # the shop window with loaves on its shelf, the door
    blk.right.quad(0.08, 0.6, 4, 21, "#FFF3D6", P.OUTLINE)
    for j in range(3):
        x, y = blk.right.point(0.17 + j * 0.15, 7)
        b.ellipse(x, y - 3, 4.2, 2.8, BREAD, P.shade(BREAD, 0.6), 0.6)
        b.lines([(x - 1.5, y - 4.5), (x, y - 2)], P.shade(BREAD, 0.6), 0.6)
    for j in range(2):
        x, y = blk.right.point(0.25 + j * 0.2, 14)
        b.ellipse(x, y - 2.5, 3.5, 2.2, P.shade(BREAD, 0.85))
    blk.right.door(0.78, 0.16, 19, "#6B3E26")
    blk.left.windows(2, 1, 6, 22, frame=P.OUTLINE, fill="#FFF3D6")
    X.flutter_awning(blk.right, 0.06, 0.62, 23, 4, 0.1, [k.accent, P.CREAM], 0, stripes=4, amp=0)
    blk.left.quad(0, 1, h - 3, h, k.accent)
    blk.right.quad(0, 1, h - 3, h, k.accent)
    # the chimney of the oven at the back of the flat roof
    b.box(0.1, 0.12, 0.22, 0.24, h, h + 18, P.shade(P.BRICK, 0.9))
    x, y = b.pt(0.16, 0.18, h + 18)
    top = (x, y)
    # the bread sign standing on the front edge of the roof: a baguette and a round loaf
    sg = blk.right
    for s_ in (0.3, 0.7):
        p0 = sg.point(s_, h)
        b.lines([p0, (p0[0], p0[1] - 3)], P.OUTLINE, 1.2)
    sg.sign(0.08, 0.92, h + 2, h + 17, P.CREAM)
    cx, cy = sg.point(0.42, h + 9.5, 0.03)
    ang = -math.degrees(math.atan(P.SLOPE))
    loaf = [(cx + 13 * math.cos(a), cy + 3.6 * math.sin(a)) for a in [2 * math.pi * j / 16 for j in range(16)]]
    b.poly(P.rotate(loaf, cx, cy, ang), BREAD, P.shade(BREAD, 0.55), 0.8)
    for d in (-7, -2.5, 2, 6.5):
        b.lines(P.rotate([(cx + d - 1.5, cy - 2), (cx + d + 1.5, cy + 2)], cx, cy, ang), P.shade(BREAD, 0.55), 0.8)
    rx_, ry_ = sg.point(0.8, h + 9.5, 0.03)
    b.ellipse(rx_, ry_, 4.8, 4, P.shade(BREAD, 0.9), P.shade(BREAD, 0.55), 0.8)
    b.lines([(rx_ - 2, ry_ - 1), (rx_ + 2, ry_ + 1)], P.shade(BREAD, 0.55), 0.7)
    x, y = top
    for _, t, f in k.images():
        f.puffs(x, y - 3, t, n=3, rise=20, size=3.2, drift=6)


def cafe(k):
    """カフェ: a little café with a terrace of parasols and tables; the parasols sway and a cup steams."""
    b = k.body
    u0, v0, u1, v1, h = -0.38, 0.06, 0.3, 0.42, 38
    wall = "#F6EEDD"
    blk = b.standing(u0, v0, u1, v1, h, wall)
    blk.right.windows(3, 1, 22, 33, fill=P.WINDOW)
    blk.right.quad(0.06, 0.64, 3, 20, P.GLASS, P.OUTLINE)
    blk.right.door(0.82, 0.16, 19, P.shade(P.WOOD, 0.8))
    blk.left.windows(1, 1, 4, 20, s0=0.2, s1=0.8, fill=P.GLASS)
    blk.right.quad(0, 1, h - 5, h, P.shade(k.accent, 0.9))
    blk.left.quad(0, 1, h - 5, h, P.shade(k.accent, 0.9))
    # the cup sign on the left wall: a white cup on a saucer
    x, y = blk.left.point(0.5, 27)
    b.rect(x - 5, y - 4, 8, 7, P.WHITE, P.OUTLINE, 0.7, radius=2)
    b.circle(x + 4, y - 0.5, 2.2, None, P.OUTLINE, 0.8)
    b.ellipse(x - 1, y + 3.5, 6.5, 1.5, P.WHITE, P.OUTLINE, 0.6)
    # the terrace deck and its tables, back to front
    b.flat(-0.46, -0.4, 0.36, 0.06, 0.4, "#C9A27A", None)
    tables = [(0.2, -0.2), (-0.18, -0.14)]
    for tu, tv in tables:
        for du, dv in ((0.1, 0), (0, 0.1), (-0.1, 0), (0, -0.1)):
            x, y = b.pt(tu + du, tv + dv, 0)
            b.rect(x - 1.5, y - 6, 3, 6, P.shade(P.WOOD, 0.7))
        x, y = b.pt(tu, tv, 0)
        b.lines([(x, y), (x, y - 8)], "#555555", 1.2)
        b.disc(tu, tv, 8, 7, P.WHITE)
    cx, cy = b.pt(-0.18, -0.14, 8)
    b.rect(cx + 1, cy - 4, 3, 3.5, P.WHITE, P.OUTLINE, 0.5)
    for _, t, f in k.images():
        for j, (tu, tv) in enumerate(tables):
            sway = 0.02 * P.wave(t, 1, j * 0.3) + 0.008 * P.wave(t, 2, 0.25 + j * 0.3)
            x0, y0 = f.pt(tu, tv, 8)
            x1, y1 = f.pt(tu + sway, tv - sway, 22)
            f.lines([(x0, y0), (x1, y1)], "#555555", 1.2)
            f.cone(tu + sway, tv - sway, 20, 13, 7, (k.accent, "#E86A5C")[j])
            tx, ty = f.pt(tu + sway, tv - sway, 27)
            f.lines([(tx, ty), (tx, ty - 3)], "#555555", 1.2)
        f.puffs(cx + 2.5, cy - 5, t, n=2, rise=10, size=1.6, drift=2)


def bookshop(k):
    """本屋: a shop window of stacked books under a sign whose book turns a page."""
    b = k.body
    u0, v0, u1, v1, h = -0.36, -0.26, 0.34, 0.34, 42
    wall = "#EDE3CF"
    blk = b.standing(u0, v0, u1, v1, h, wall)
    wood = "#6D4C33"
    blk.right.quad(0.04, 0.96, 0, 25, wood)
    blk.right.quad(0.09, 0.66, 3, 21, "#FFF8E6", P.OUTLINE)
    spines = ["#C62828", "#1565C0", "#2E7D32", "#F9A825", "#6A1B9A", "#EF6C00", "#00838F"]
    # piles of books in the window: spines standing on two shelves
    for row, (y0, y1) in enumerate(((4, 11), (12, 19))):
        for j in range(9):
            s = 0.11 + j * 0.06
            blk.right.quad(s, s + 0.045, y0, y1 - (j * 3 + row) % 3, spines[(j + row * 3) % len(spines)])
    blk.right.door(0.81, 0.15, 20, "#8D6E63")
    blk.left.windows(2, 2, 2, 40, fill=P.WINDOW)
    blk.right.windows(3, 1, 27, 40, fill=P.WINDOW)
    b.flat(u0, v0, u1, v1, h + 0.3, P.shade(wall, 0.95), None)
    # the cart of bargain books in front of the left wall
    cart = b.box(-0.5, -0.12, -0.41, 0.14, 0, 8, P.shade(wood, 1.2))
    for j in range(6):
        cart.left.quad(0.08 + j * 0.14, 0.18 + j * 0.14, 8, 12, spines[j])
    # the sign on the roof: an open book on an orange board
    sg = blk.right
    s0, s1, y0, y1 = 0.1, 0.9, h + 1, h + 21
    for s in (0.25, 0.75):
        x, y = sg.point(s, h)
        b.lines([(x, y), (x, y - 3)], P.OUTLINE, 1.2)
    sg.sign(s0, s1, y0, y1, k.accent)
    mid, lo, hi = 0.5, 0.2, 0.8
    q = lambda s_, y: sg.point(s_, y, 0.03)  # noqa: E731
    # an open book: the pages rise from the spine to their outer edges
    for outer in (lo, hi):
        b.poly([q(mid, y0 + 2.5), q(outer, y0 + 5), q(outer, y1 - 1.5), q(mid, y1 - 4)], P.WHITE, P.OUTLINE, 0.7)
        for j in range(3):
            yy = y0 + 7 + j * 2.6
            b.lines([q(mid + (outer - mid) * 0.2, yy), q(mid + (outer - mid) * 0.8, yy + 1.2)], "#8E8E8E", 0.6)
    b.lines([q(mid, y0 + 2.5), q(mid, y1 - 4)], P.shade(k.accent, 0.6), 1.2)
    for _, t, f in k.images():
        # a page lifts from the right page, stands up and falls onto the left one
        a = math.pi * t
        e = mid + (hi - mid) * 0.95 * math.cos(a)
        lift = 2.5 + 4 * math.sin(a)
        out = 0.03 + 0.08 * math.sin(a)
        f.poly([q(mid, y0 + 2.5), sg.point(e, y0 + 2.5 + lift, out), sg.point(e, y1 - 4 + lift, out), q(mid, y1 - 4)],
               P.shade("#FFFFFF", 1.0 - 0.12 * math.sin(a)), P.OUTLINE, 0.7)


def convenience_store(k):
    """コンビニ: a flat box with a bright glass front, a price sign and a car park; the lamps over the
    door light in turn."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.0, 0.3, ASPHALT, None)
    for j in range(5):
        u = -0.6 + j * 0.32
        b.lines([b.pt(u, -0.9, 0.5), b.pt(u, -0.5, 0.5)], P.WHITE, 1.2)
    u0, v0, u1, v1, h = -0.85, 0.05, 0.85, 0.8, 30
    blk = b.standing(u0, v0, u1, v1, h, P.WHITE, d=0.1)
    # the lit glass front with shelves inside
    blk.right.quad(0.04, 0.96, 2, 19, "#FFF6CF", P.OUTLINE, lit=True)
    for j in range(8):
        s = 0.08 + j * 0.11
        for y in (6, 11, 16):
            blk.right.quad(s, s + 0.07, y, y + 2, ("#E57373", "#64B5F6", "#81C784", "#FFB74D")[(j + y) % 4], lit=True)
    blk.right.quad(0.45, 0.55, 0, 18, P.shade("#FFFDE7", 0.96), P.OUTLINE, lit=True)
    # the three stripes of the fascia
    blk.right.quad(0, 1, 21, 24, k.accent)
    blk.right.quad(0, 1, 24, 26.5, P.WHITE)
    blk.right.quad(0, 1, 26.5, 29, "#43A047")
    blk.left.quad(0, 1, 21, 24, k.accent)
    blk.left.quad(0, 1, 26.5, 29, "#43A047")
    blk.left.windows(2, 1, 3, 18, s0=0.55, s1=0.95, fill="#FFF6CF")
    for u in (0.1, 0.4):  # the cooling units on the roof
        b.box(u, 0.45, u + 0.18, 0.62, h, h + 7, P.STEEL)
    # a car in the car park
    X.vehicle(b, 0.35, -0.75, 0.2, 0.34, "#5C8FD6", along="v", cab="#5C8FD6", cab_at=(0.25, 0.8))
    # the price sign on its pole at the car park's corner
    x, y = b.pt(-0.78, -0.6, 0)
    b.rect(x - 1.5, y - 58, 3, 58, "#7D7D7D", P.OUTLINE, 0.8)
    b.rect(x - 13, y - 76, 26, 20, P.WHITE, True, radius=2)
    b.rect(x - 11, y - 74, 22, 4, k.accent)
    b.rect(x - 11, y - 70, 22, 3, P.WHITE)
    b.rect(x - 11, y - 67, 22, 4, "#43A047")
    for j in range(3):
        b.rect(x - 9 + j * 7, y - 62, 4.5, 5, "#333333", radius=0.8)
    n = 8
    for i, _, f in k.images():
        fr = blk.right.on(f)
        for j in range(n):
            x, y = fr.point(0.08 + j * 0.84 / (n - 1), 20)
            on = j == i - 1
            f.circle(x, y, 1.6, P.LIT if on else "#FFF8E1", P.OUTLINE, 0.5)
            if on:
                f.circle(x, y, 4, P.LIT, None, alpha=0.5)
        fr.quad(0.45, 0.55, 0, 18, P.LIT, None, lit=True, alpha=0.25 + 0.5 * (i % 2))


def restaurant(k):
    """レストラン: a restaurant with an awning, a terrace and a chef's hat on its sign; steam from the
    kitchen."""
    b = k.body
    u0, v0, u1, v1, h = -0.7, -0.15, 0.75, 0.75, 40
    wall = "#F3E3C3"
    b.shadow(u0, v0, u1, v1, d=0.1)
    top = []

    def vent():
        b.box(0.35, 0.35, 0.5, 0.5, h, h + 20, P.STEEL)
        top.append(b.pt(0.425, 0.425, h + 20))

    blk = b.box(u0, v0, u1, v1, 0, h, wall)
    trim = "#8D3B2F"
    blk.right.quad(0, 1, 0, 4, trim)
    blk.left.quad(0, 1, 0, 4, trim)
    blk.right.windows(5, 1, 4, 26, gap=0.35, fill="#FFE9B0")
    blk.left.windows(2, 1, 4, 26, s0=0.08, s1=0.6, fill="#FFE9B0")
    blk.left.door(0.8, 0.14, 22, "#6B3E26")
    blk.right.windows(5, 1, 28, 40, gap=0.55)
    b.hip(u0, v0, u1, v1, h, 20, "#B5523B", inset=0.3, over=0.05)
    vent()
    # the sign on the roof: a chef's hat on an orange board
    sg = blk.right
    for s in (0.36, 0.64):
        x, y = sg.point(s, h + 8, -0.03)
        b.lines([(x, y), (x, y - 8)], P.OUTLINE, 1.4)
    sg.sign(0.3, 0.7, h + 14, h + 34, k.accent, out=-0.03)
    x, y = sg.point(0.5, h + 24, -0.03)
    for dx, dy, r in ((-5, -3, 4), (0, -5, 4.5), (5, -3, 4)):
        b.circle(x + dx, y + dy, r, P.WHITE, P.OUTLINE, 0.6)
    b.rect(x - 6, y - 2, 12, 6, P.WHITE, P.OUTLINE, 0.6)
    X.flutter_awning(blk.right, 0.02, 0.98, 27, 6, 0.15, [k.accent, P.WHITE], 0, stripes=10, amp=0)
    # the terrace in front: tables with red cloths and chairs
    b.flat(-0.7, -0.85, 0.75, -0.2, 0.4, "#D7C2A0", None)
    for tu in (0.45, 0.0, -0.45):
        for tv in (-0.45,):
            for du in (-0.1, 0.1):
                x, y = b.pt(tu + du, tv, 0)
                b.rect(x - 1.5, y - 7, 3, 7, P.shade(P.WOOD, 0.7))
            x, y = b.pt(tu, tv, 0)
            b.lines([(x, y), (x, y - 9)], "#555555", 1.2)
            b.disc(tu, tv, 9, 9, "#E53935")
            b.disc(tu, tv, 9.5, 5, P.WHITE, None)
    for i in range(3):
        x, y = b.pt(-0.62 + i * 0.6, -0.78, 0)
        b.rect(x - 5, y - 7, 10, 7, P.shade(P.WOOD, 0.8), True)
        b.circle(x, y - 10, 5, P.LEAF, True)
    x, y = top[0]
    for _, t, f in k.images():
        f.puffs(x, y - 3, t, n=2, rise=26, size=4, drift=-7)
        f.puffs(x + 4, y - 1, (t + 0.25) % 1.0, n=1, rise=20, size=3, drift=6)


def supermarket(k):
    """スーパー: a wide hall with a big sign, trolleys and a car park where a trolley rolls."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, ASPHALT, None)
    for j in range(4):
        v = -0.85 + j * 0.4
        b.lines([b.pt(-0.9, v, 0.5), b.pt(-0.55, v, 0.5)], P.WHITE, 1.2)
    for j in range(4):
        u = -0.3 + j * 0.35
        b.lines([b.pt(u, -0.93, 0.5), b.pt(u, -0.62, 0.5)], P.WHITE, 1.2)
    u0, v0, u1, v1, h = -0.32, -0.42, 0.92, 0.92, 38
    b.shadow(u0, v0, u1, v1, d=0.1)
    wall = "#EFEBE4"
    blk = b.box(u0, v0, u1, v1, 0, h, wall)
    blk.right.quad(0, 1, 0, 4, P.shade(k.accent, 0.7))
    blk.right.windows(6, 1, 4, 22, s0=0.04, s1=0.7, gap=0.2, fill=P.GLASS)
    for j in range(3):
        blk.right.quad(0.08 + j * 0.22, 0.2 + j * 0.22, 8, 18, ("#EF5350", "#FFCA28", "#66BB6A")[j])
    blk.left.quad(0.45, 0.85, 0, 20, P.GLASS, P.OUTLINE)
    blk.left.quad(0.62, 0.68, 0, 20, P.shade(P.GLASS, 0.8))
    blk.left.quad(0.4, 0.9, 20, 24, k.accent, P.OUTLINE, out=0.05)
    blk.left.windows(3, 1, 4, 22, s0=0.04, s1=0.38, fill=P.GLASS)
    b.box(0.3, 0.2, 0.5, 0.4, h, h + 7, P.STEEL)
    b.box(0.6, 0.5, 0.8, 0.7, h, h + 7, P.STEEL)
    # the big sign over the roof edge: a shopping basket on the orange board
    sg = blk.right
    for s in (0.3, 0.7):
        x, y = sg.point(s, h, -0.02)
        b.lines([(x, y), (x, y - 6)], P.OUTLINE, 1.5)
    sg.sign(0.15, 0.85, h + 4, h + 26, k.accent, out=-0.02)
    x, y = sg.point(0.5, h + 15, -0.02)
    b.poly([(x - 9, y - 6), (x + 9, y - 6), (x + 6, y + 5), (x - 6, y + 5)], P.WHITE, P.OUTLINE, 0.7)
    for dx in (-4, 0, 4):
        b.lines([(x + dx, y - 4), (x + dx * 0.8, y + 3)], P.shade(k.accent, 0.8), 1.2)
    b.lines([(x - 6, y - 6), (x - 3, y - 11), (x + 3, y - 11), (x + 6, y - 6)], P.WHITE, 1.4)
    # the row of trolleys by the door
    for j in range(4):
        trolley(b, -0.44, 0.08 + j * 0.07)
    # cars in the car park
    X.vehicle(b, -0.1, -0.93, 0.22, 0.28, "#E0E0E0", along="v", cab="#E0E0E0", cab_at=(0.25, 0.8))
    for i, _, f in k.images():
        trolley(f, -0.8 + 0.5 * (i - 1) / k.n, -0.5 - 0.1 * (i - 1) / k.n, 1.5)


def trolley(pic, u, v, size=1.0):
    """A shopping trolley on the ground at (u, v): a wire basket on wheels with a handle."""
    s = size
    for du in (0.0, 0.1 * s):
        x, y = pic.pt(u + du, v, 0)
        pic.circle(x, y, 1.3 * s, "#444444")
    x0, y0 = pic.pt(u, v, 4 * s)
    x1, y1 = pic.pt(u + 0.11 * s, v, 5 * s)
    pic.poly([(x0, y0), (x1, y1), (x1 + 2.5 * s, y1 - 7 * s), (x0 - 1, y0 - 7 * s)], "#B0BEC5", P.OUTLINE, 0.7,
             alpha=0.9)
    for j in (0.33, 0.66):
        pic.lines([(x0 + (x1 - x0) * j, y0 + (y1 - y0) * j),
                   (x0 - 1 + (x1 + 3.5 - x0) * j, y0 - 7 * s + (y1 - y0) * j)], "#78909C", 0.6)
    pic.lines([(x1 + 2.5 * s, y1 - 7 * s), (x1 + 4.5 * s, y1 - 9.5 * s)], "#E53935", 1.6)


def department_store(k):
    """デパート: four storeys of displays under a parapet with flags that wave."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    u0, v0, u1, v1, h = -0.75, -0.75, 0.6, 0.6, 80
    wall = "#E8DCC6"
    blk = b.standing(u0, v0, u1, v1, h, wall, d=0.1)
    st = 20
    goods = ["#E57373", "#BA68C8", "#4FC3F7", "#FFD54F", "#81C784", "#FF8A65"]
    for face, cols in ((blk.left, 5), (blk.right, 5)):
        face.windows(cols, 1, 0, st, gap=0.15, fill="#FFF3D6")
        cw = 0.84 / cols
        for j in range(cols):
            s = 0.08 + cw * (j + 0.35)
            face.quad(s, s + cw * 0.3, 5, 14, goods[(j + cols) % len(goods)])
        for fl in range(1, 4):
            face.quad(0, 1, fl * st - 1, fl * st + 2, P.shade(k.accent, 0.95))
            face.windows(cols, 1, fl * st + 2, (fl + 1) * st, gap=0.3, fill=P.GLASS)
        face.quad(0, 1, h - 3, h, k.accent)
    blk.left.door(0.5, 0.1, 15, P.shade(P.GLASS, 0.7))
    blk.left.awning(0.4, 0.6, 18, 4, 0.12, [k.accent, P.WHITE], stripes=4)
    blk.right.door(0.5, 0.1, 15, P.shade(P.GLASS, 0.7))
    blk.right.awning(0.4, 0.6, 18, 4, 0.12, [k.accent, P.WHITE], stripes=4)
    b.flat(u0 + 0.05, v0 + 0.05, u1 - 0.05, v1 - 0.05, h + 0.4, P.shade(wall, 0.92), None)
    # the name board on the roof and the flag poles
    b.box(-0.2, 0.1, 0.3, 0.5, h, h + 10, P.shade(wall, 1.05))
    poles = []
    for u, v in ((-0.65, 0.45), (-0.65, -0.65), (0.45, -0.65)):
        x, y = b.pt(u, v, h)
        poles.append(X.pole(b, x, y, 24))
    colours = ["#E53935", k.accent, "#1E88E5"]
    for _, t, f in k.images():
        for j, (x, y) in enumerate(poles):
            X.flag(f, x, y + 1, t, colours[j], length=15, height=8, phase=j * 0.3)


def shopping_mall(k):
    """ショッピングモール: a wide glass hall under an atrium dome, a row of coloured shop signs over its
    shop windows and a crowd at its doors; shoppers pass along the front."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#E3DACB", None)
    u0, v0, u1, v1, h = -0.9, -0.4, 0.9, 0.75, 44
    frame = P.shade(k.accent, 0.85)
    blk = b.standing(u0, v0, u1, v1, h, "#DDE7EE", d=0.1)
    for face, cols in ((blk.left, 4), (blk.right, 9)):
        face.quad(0.02, 0.98, 3, h - 8, P.GLASS)
        for j in range(cols + 1):
            s = 0.02 + 0.96 * j / cols
            a, c = face.point(s, 3), face.point(s, h - 8)
            b.lines([a, c], P.shade("#DDE7EE", face.light * 0.8), 1.2)
        b.lines([face.point(0.02, 22), face.point(0.98, 22)], P.shade("#DDE7EE", face.light * 0.8), 1.2)
        face.quad(0, 1, h - 8, h, k.accent)
    # the shop signs: a board of its own colour over each shop window, and goods in the windows
    signs = ("#E53935", "#43A047", "#1E88E5", "#8E24AA", "#FDD835", "#00ACC1")
    for face, spans in ((blk.right, ((0.03, 0.2), (0.21, 0.38), (0.62, 0.79), (0.8, 0.97))),
                        (blk.left, ((0.05, 0.48), (0.52, 0.95)))):
        for j, (s0, s1) in enumerate(spans):
            c = signs[(j + (2 if face is blk.left else 0)) % len(signs)]
            face.sign(s0, s1, 24, 32, c)
            for m in range(3):
                a = s0 + (s1 - s0) * (0.15 + 0.27 * m)
                face.quad(a, a + (s1 - s0) * 0.16, 4, 9 + 3 * (m % 2), signs[(j + m + 3) % len(signs)])
    blk.right.quad(0.42, 0.58, 0, 16, P.shade(P.GLASS, 0.7), P.OUTLINE)
    blk.right.awning(0.38, 0.62, 20, 4, 0.14, [frame, P.WHITE], stripes=4)
    # the crowd at the doors
    crowd = ["#E91E63", "#3F51B5", "#FF9800", "#009688", "#795548", "#9C27B0", "#F44336"]
    for j, (s, out) in enumerate(((0.36, 0.12), (0.44, 0.2), (0.5, 0.1), (0.57, 0.22), (0.64, 0.13), (0.41, 0.3),
                                  (0.6, 0.32))):
        x, y = blk.right.point(s, 0, out)
        b.person(x, y, crowd[j], 1.45)
    # the atrium: a drum and a glass dome with a lantern
    x, y = b.cylinder(0.0, 0.18, 36, h, h + 10, "#DDE7EE")
    tx, ty = b.dome(0.0, 0.18, h + 10, 34, "#A9D3EE", rise=28)
    for dx in (-20, -8, 8, 20):
        b.lines([(x + dx, y + 2), (x + dx * 0.35, ty + 3)], P.shade("#A9D3EE", 0.75), 0.8)
    b.rect(tx - 3, ty - 7, 6, 8, k.accent, True)
    # planters along the plaza
    for u in (-0.7, -0.1, 0.5):
        b.box(u, -0.88, u + 0.14, -0.76, 0, 5, P.STONE)
        x, y = b.pt(u + 0.07, -0.82, 5)
        b.circle(x, y - 4, 5, P.LEAF, True)
    people = ["#E91E63", "#3F51B5", "#009688", "#FF9800"]
    for _, t, f in k.images():
        for j, c in enumerate(people):
            p = (t + j / 4 + 0.07 * j) % 1.0
            if j % 2:
                x, y = f.pt(0.85 - 1.7 * p, -0.62, 0)
            else:
                x, y = f.pt(-0.85 + 1.7 * p, -0.52, 0)
            f.person(x, y, c, 1.5)


def hotel(k):
    """ホテル: a tall hotel over a porte-cochère canopy, its name sign on top lighting letter by letter."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    u0, v0, u1, v1, h = -0.55, -0.45, 0.25, 0.25, 96
    wall = "#F1E8DA"
    blk = b.standing(u0, v0, u1, v1, h, wall, d=0.05)
    blk.left.windows(4, 9, 20, h - 6, gap=0.45)
    blk.right.windows(5, 9, 20, h - 6, gap=0.45)
    blk.left.quad(0, 1, h - 5, h, P.shade(k.accent, 0.9))
    blk.right.quad(0, 1, h - 5, h, P.shade(k.accent, 0.9))
    blk.left.quad(0, 1, 0, 20, P.shade(wall, 0.95))
    blk.left.windows(4, 1, 0, 18, fill=P.GLASS, gap=0.25)
    # the low lobby wing in front of the tower
    lob = b.box(-0.8, -0.8, 0.7, -0.45, 0, 20, "#D9CBB4")
    lob.right.windows(6, 1, 0, 18, fill=P.shade(P.GLASS, 0.95), gap=0.25)
    lob.left.windows(1, 1, 0, 18, fill=P.shade(P.GLASS, 0.95), gap=0.25)
    # the canopy on posts over the entrance
    for u in (-0.28, 0.12):
        x, y = b.pt(u, -0.93, 0)
        b.lines([(x, y), (x, y - 14)], "#B0B0B0", 1.5)
    b.box(-0.3, -0.95, 0.15, -0.8, 14, 17, k.accent)
    # the sign on the roof: HOTEL in bulb letters on a dark board
    sg = blk.right
    for s in (0.2, 0.8):
        x, y = sg.point(s, h)
        b.lines([(x, y), (x, y - 4)], P.OUTLINE, 1.4)
    sg.sign(0.06, 0.94, h + 3, h + 20, "#3A3A48")
    letters = _letters(sg, 0.12, 0.88, h + 6, h + 17)
    for strokes in letters:
        for st in strokes:
            b.lines(st, "#6B6656", 1.6)
    count = [5, 0, 1, 2, 3, 4]
    for i, _, f in k.images():
        for j, strokes in enumerate(letters):
            if j < count[(i - 1) % 6]:
                for st in strokes:
                    f.lines(st, P.LIT, 1.8)


def _letters(face, s0, s1, y0, y1):
    """Strokes of the letters H O T E L laid out on a wall from s0 to s1, y0 to y1 high."""
    w = (s1 - s0) / 5

    def p(j, a, c):
        return face.point(s0 + w * (j + 0.15 + 0.7 * a), y0 + (y1 - y0) * c, 0.03)

    return [
        [[p(0, 0, 0), p(0, 0, 1)], [p(0, 1, 0), p(0, 1, 1)], [p(0, 0, 0.5), p(0, 1, 0.5)]],
        [[p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), p(1, 0, 0)]],
        [[p(2, 0, 1), p(2, 1, 1)], [p(2, 0.5, 1), p(2, 0.5, 0)]],
        [[p(3, 1, 1), p(3, 0, 1), p(3, 0, 0), p(3, 1, 0)], [p(3, 0, 0.5), p(3, 0.8, 0.5)]],
        [[p(4, 0, 1), p(4, 0, 0), p(4, 1, 0)]],
    ]


def office(k):
    """オフィスビル: a blue glass block of dark glass bands, the company's logo on its crown and a car
    park with painted bays in front; reflections slide across the glass. The road past its left wall
    stays free for the passing car of the accessory AC_2_11_SUB."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    b.flat(-0.95, 0.4, -0.2, 0.95, 0.5, ASPHALT, None)
    # the car park: painted bays and two parked cars
    b.flat(-0.9, -0.9, -0.3, 0.3, 0.5, ASPHALT, None)
    for j in range(7):
        v = -0.85 + j * 0.18
        b.lines([b.pt(-0.9, v, 0.6), b.pt(-0.62, v, 0.6)], P.WHITE, 1)
    b.lines([b.pt(-0.55, -0.9, 0.6), b.pt(-0.55, 0.3, 0.6)], "#F2C230", 1)
    X.vehicle(b, -0.87, -0.74, 0.22, 0.12, "#F4F4F4", along="u", h=6, cab="#F4F4F4", cab_at=(0.25, 0.75), cab_h=4)
    X.vehicle(b, -0.87, -0.2, 0.22, 0.12, "#E53935", along="u", h=6, cab="#E53935", cab_at=(0.25, 0.75), cab_h=4)
    u0, v0, u1, v1, h = -0.2, -0.8, 0.5, 0.0, 110
    glass = "#5B8FCB"
    b.shadow(u0, v0, u1, v1, d=0.1)
    blk = b.box(u0, v0, u1, v1, 0, h, glass, top=P.shade(P.STONE, 1.1))
    for face in (blk.left, blk.right):
        for j in range(1, 13):
            y = j * 8.5
            b.lines([face.point(0, y), face.point(1, y)], P.shade(glass, face.light * 0.78), 0.8)
        for j in range(1, 6):
            s = j / 6
            b.lines([face.point(s, 0), face.point(s, h)], P.shade(glass, face.light * 0.82), 0.7)
        for j in range(1, 13, 2):  # the bands of dark glass between light spandrels
            face.quad(0, 1, j * 8.5 + 1.5, j * 8.5 + 6.5, P.shade(glass, 0.78))
        face.quad(0, 1, h - 6, h, k.accent)
        face.quad(0, 1, 0, 8, "#3C4F66")
    blk.left.door(0.5, 0.18, 8, P.shade(P.GLASS, 1.1))
    b.box(0.0, -0.55, 0.3, -0.25, h, h + 8, P.STEEL)
    # the company's logo on a board over the crown: a white ring and a swoosh
    lg = blk.left
    for s_ in (0.2, 0.8):
        b.lines([lg.point(s_, h), lg.point(s_, h + 3)], P.OUTLINE, 1.4)
    lg.sign(0.06, 0.94, h + 3, h + 22, "#F4F7FA")
    lx, ly = lg.point(0.5, h + 12.5, 0.03)
    b.circle(lx - 7, ly + 2, 6.5, None, k.accent, 3)
    b.lines([(lx + 1, ly + 5), (lx + 8, ly), (lx + 16, ly - 6)], "#2F6DB5", 3)
    for _, t, f in k.images():
        for face, off in ((blk.left, 0.0), (blk.right, 0.4)):
            fc = face.on(f)
            p = ((t + off) % 1.0) * 1.6 - 0.4
            for a, w in ((p, 0.16), (p + 0.24, 0.06)):
                pts = []
                for s, y in ((a, 10), (a + w, 10), (a + w - 0.3, h - 8), (a - 0.3, h - 8)):
                    pts.append((min(1, max(0, s)), y))
                if pts[1][0] - pts[0][0] < 0.01 and pts[2][0] - pts[3][0] < 0.01:
                    continue
                f.poly([fc.point(s, y) for s, y in pts], "#FFFFFF", None, alpha=0.3)


def skyscraper(k):
    """超高層ビル: the tallest tower of glass bands, stepped up to a spire and an antenna whose light blinks,
    its logo high on the second step. The low
    wing's roof carries the dish of the accessory AC_4_8_SUB."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    wall = "#C5D3E0"
    # the low wing on the right, its roof at the dish's foot
    w = b.box(0.2, -0.85, 0.85, -0.15, 0, 37, "#D8D2C8")
    w.left.windows(3, 3, 0, 35, fill=P.GLASS)
    w.right.windows(4, 3, 0, 35, fill=P.GLASS)
    w.right.quad(0, 1, 33, 37, k.accent)
    w.left.quad(0, 1, 33, 37, k.accent)
    uc, vc = -0.35, 0.02
    steps = [(0.42, 0, 90), (0.33, 90, 114), (0.24, 114, 130)]
    for j, (r, h0, h1) in enumerate(steps):
        s = b.box(uc - r, vc - r, uc + r, vc + r, h0, h1, wall)
        for face in (s.left, s.right):  # a curtain wall of glass bands with thin mullions
            face.quad(0, 1, h0, h1 - 3, "#7FA6C9")
            for y in range(int(h0) + 3, int(h1) - 5, 6):
                face.quad(0, 1, y, y + 1.6, P.shade(wall, 1.05))
            for m in range(1, 5 - j):
                face.quad(m / (5 - j) - 0.01, m / (5 - j) + 0.01, h0, h1 - 3, P.shade("#7FA6C9", 0.85))
        s.left.quad(0, 1, h1 - 3, h1, k.accent)
        s.right.quad(0, 1, h1 - 3, h1, k.accent)
    b.pyramid(uc - 0.16, vc - 0.16, uc + 0.16, vc + 0.16, 130, 8, P.shade(wall, 0.9))
    # the company's logo high on the tower
    lx, ly = P.Block(b, uc - 0.33, vc - 0.33, uc + 0.33, vc + 0.33, 90, 114).right.point(0.5, 103, 0.03)
    b.circle(lx, ly, 6.5, k.accent, True)
    b.poly([(lx - 3.5, ly + 2.5), (lx, ly - 4), (lx + 3.5, ly + 2.5)], P.WHITE, None)
    x, y = b.pt(uc, vc, 138)
    b.lines([(x, y), (x, y - 7)], "#6B6B6B", 1.6)
    ax, ay = x, y - 8
    for _, t, f in k.images():
        X.glow(f, ax, ay, 1.8, 1 - t, "#FF3B30", "#FFE0E0")


KINDS = {1: greengrocer, 2: bakery, 3: cafe, 4: bookshop, 5: convenience_store, 6: restaurant, 7: supermarket,
         8: department_store, 9: shopping_mall, 10: hotel, 11: office, 12: skyscraper}
