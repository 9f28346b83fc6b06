"""Drawing functions of the houses (category 1): pattern -> function(Kind).

Houses carry the category green on their roofs or trim; walls are neutral materials so that
neighbouring houses differ. Size grows with the pattern.
"""
from . import extra_shops_public as X
from . import primitives as P


def balcony_plants(pic, face, y, n, seed=0):
    """Pots of green along a balcony's rail at height y of a wall, some in flower."""
    for j in range(n):
        if (j * 7 + seed * 3) % 5 == 4:
            continue
        x, yy = face.point((j + 0.5) / n, y + 5, 0.09)
        pic.circle(x, yy - 1.5, 2.3, P.LEAF if (j + seed) % 3 else P.LEAF_DARK, None)
        if (j + seed) % 4 == 1:
            pic.circle(x + 1, yy - 2.5, 1, "#F06292")


def balconies(pic, face, floors, fl, h0, wall, rail, s0=0.04, s1=0.96, plants=True, seed=0):
    """A slab and a railing per floor along a wall, pots of plants on some."""
    for j in range(1, floors + 1):
        y = h0 + j * fl
        pic.poly([face.point(s0, y), face.point(s1, y), face.point(s1, y, 0.1), face.point(s0, y, 0.1)],
                 P.shade(wall, 1.08), P.OUTLINE, 0.6)
        pic.poly([face.point(s0, y, 0.1), face.point(s1, y, 0.1), face.point(s1, y + 4, 0.1),
                  face.point(s0, y + 4, 0.1)], rail, None, alpha=0.75)
        if plants:
            balcony_plants(pic, face, y, 5, seed + j)


def small_house(k):
    """小さな家: a tiny one-room cottage in a garden with a round window, a tall pitched roof and a
    chimney; smoke puffs."""
    b = k.body
    b.ground([(-0.45, -0.45), (0.33, -0.45), (0.45, -0.33), (0.45, 0.45), (-0.33, 0.45), (-0.45, 0.33)], 0.3,
             "#A5D46A", None)  # the garden
    b.flat(-0.3, -0.45, -0.14, -0.1, 0.5, P.shade(P.STONE, 1.15), None)  # the path to the door
    u0, v0, u1, v1, h = -0.1, -0.1, 0.3, 0.25, 17
    blk = b.standing(u0, v0, u1, v1, h, P.CREAM)
    blk.right.door(0.3, 0.28, 12)
    x, y = blk.right.point(0.72, 9)
    b.circle(x, y, 3.6, P.WINDOW, P.OUTLINE, 0.8)
    blk.left.windows(1, 1, 4, 14, s0=0.3, s1=0.7)
    top = []

    def chimney():
        b.box(0.14, 0.14, 0.23, 0.22, h + 6, h + 24, P.BRICK)
        top.append(b.pt(0.185, 0.18, h + 24))

    b.gable(u0, v0, u1, v1, h, 18, k.accent, ridge="u", mid=chimney)
    b.tree(0.36, -0.3, 0, 0.6)
    for j, (u, v) in enumerate(((-0.38, 0.05), (-0.35, 0.25), (0.05, -0.38), (0.3, -0.36), (-0.38, -0.15))):
        x, y = b.pt(u, v, 0.5)
        b.circle(x, y - 2, 2.2, ("#F06292", "#FFD54F", "#FFFFFF")[j % 3], P.shade(P.LEAF, 0.8), 0.5)
    x, y = top[0]
    for _, t, f in k.images():
        f.puffs(x, y - 3, t, n=3, rise=22, size=3, drift=7)


def family_house(k):
    """一軒家: a wide family house with two gables, a porch, a picket fence and the family car in the
    drive; a cat on the step swishes its tail."""
    b = k.body
    b.flat(-0.02, -0.42, 0.36, -0.2, 0.4, P.shade(P.STONE, 1.1), None)  # the drive
    u0, v0, u1, v1, h = -0.34, -0.18, 0.42, 0.36, 26
    b.shadow(u0, v0, u1, v1)
    wall = "#F2D8A7"
    blk = b.box(u0, v0, u1, v1, 0, h, wall)
    blk.right.windows(2, 1, 4, 22)
    blk.left.windows(1, 1, 5, 21, s0=0.08, s1=0.42)
    blk.left.door(0.7, 0.16, 16)
    b.gable(u0, v0, u1, v1, h, 22, P.shade(k.accent, 0.85), ridge="v", end=wall)
    # the second gable: a wing stepping out of the right wall
    wing = b.box(0.12, -0.3, 0.42, v0, 0, h, wall)
    wing.right.windows(1, 1, 5, 21, s0=0.25, s1=0.75)
    b.gable(0.12, -0.3, 0.42, v0 + 0.1, h, 16, k.accent, ridge="v", end=wall, over=0.03)
    # the porch: a step and a little white roof on two posts in front of the door
    b.poly([blk.left.point(0.55, 2), blk.left.point(0.86, 2), blk.left.point(0.86, 2, 0.08),
            blk.left.point(0.55, 2, 0.08)], P.STONE, P.OUTLINE, 0.6)
    for s_ in (0.56, 0.85):
        x0, y0 = blk.left.point(s_, 0, 0.08)
        b.rect(x0 - 1, y0 - 18, 2, 18, P.WHITE, P.OUTLINE, 0.6)
    b.poly([blk.left.point(0.52, 20), blk.left.point(0.89, 20), blk.left.point(0.89, 18, 0.1),
            blk.left.point(0.52, 18, 0.1)], P.WHITE, P.OUTLINE, 0.8)
    # the picket fence along the two front edges of the lot, in front of everything
    fence, fr = "#F5F1E6", k.front
    e = -0.4
    for i in range(4):
        x, y = fr.pt(e + i * 0.1, e, 0)
        fr.rect(x - 1.1, y - 8, 2.2, 8, fence, P.OUTLINE, 0.6)
    for i in range(1, 7):
        x, y = fr.pt(e, e + i * 0.1, 0)
        fr.rect(x - 1.1, y - 8, 2.2, 8, fence, P.OUTLINE, 0.6)
    fr.lines([fr.pt(e, e, 5.5), fr.pt(e + 0.3, e, 5.5)], P.shade(fence, 0.8), 1.2)
    fr.lines([fr.pt(e, e, 5.5), fr.pt(e, e + 0.6, 5.5)], P.shade(fence, 0.8), 1.2)
    # the family car in the drive
    X.vehicle(fr, 0.04, -0.4, 0.28, 0.15, "#E53935", along="u", h=6, cab="#E53935", cab_at=(0.25, 0.75), cab_h=5)
    # the cat on the step, its tail swishing
    cat = "#4A3F3A"
    cx, cy = blk.left.point(0.3, 0, 0.06)
    b.ellipse(cx, cy - 4, 4.5, 3.8, cat)
    b.circle(cx - 2.5, cy - 9.5, 3, cat)
    b.poly([(cx - 5.2, cy - 11), (cx - 4.6, cy - 14.5), (cx - 3, cy - 12)], cat, None)
    b.poly([(cx - 2.2, cy - 12.2), (cx - 0.8, cy - 15), (cx, cy - 11.4)], cat, None)
    for _, t, f in k.images():
        # the tail swings and its tip curls a quarter turn later, so that no two images are alike
        a, curl = 50 * P.wave(t), 45 * P.wave(t, 1, 0.25)
        base, mid_ = (cx + 4, cy - 3), (cx + 8, cy - 7)
        tip = P.rotate([(cx + 8, cy - 13)], mid_[0], mid_[1], curl)[0]
        f.lines(P.rotate([base, mid_, tip], base[0], base[1], a), cat, 2.2)


def two_storey_house(k):
    """二階建ての家: a two-storey house with a balcony; the laundry on the balcony sways."""
    b = k.body
    u0, v0, u1, v1, h = -0.3, -0.24, 0.34, 0.3, 44
    blk = b.standing(u0, v0, u1, v1, h, "#E9E4DA")
    b.lines([blk.left.point(0, 22), blk.left.point(1, 22)], P.shade("#E9E4DA", 0.8), 1)
    blk.left.door(0.7, 0.2, 16)
    blk.left.windows(1, 1, 3, 19, s0=0.1, s1=0.45)
    blk.left.windows(2, 1, 25, 41)
    blk.right.windows(2, 1, 3, 19)
    blk.right.windows(1, 1, 24, 42, s0=0.3, s1=0.7, fill=P.shade(P.WINDOW, 0.9))  # the balcony door
    b.hip(u0, v0, u1, v1, h, 17, k.accent, inset=0.2)
    # the balcony: a slab out of the right wall, railing in front
    out = 0.13
    b.poly([blk.right.point(0.1, 22), blk.right.point(0.9, 22), blk.right.point(0.9, 22, out),
            blk.right.point(0.1, 22, out)], P.shade(P.STONE, 1.1))
    b.poly([blk.right.point(0.1, 22, out), blk.right.point(0.9, 22, out), blk.right.point(0.9, 19, out),
            blk.right.point(0.1, 19, out)], P.shade(P.STONE, 0.8))
    rail = [blk.right.point(0.1, 30, out), blk.right.point(0.9, 30, out)]
    line_a, line_b = blk.right.point(0.16, 37, out * 0.55), blk.right.point(0.84, 37, out * 0.55)
    b.lines([line_a, line_b], "#6D6D6D", 0.8)
    clothes = ["#FFFFFF", "#F28C8C", "#7FB3E6"]
    for _, t, f in k.images():
        for j, c in enumerate(clothes):
            s_ = 0.26 + j * 0.22
            x, y = blk.right.point(s_, 37, out * 0.55)
            a = 14 * P.wave(t, 1, j * 0.15)
            shirt = [(x - 3.5, y), (x + 3.5, y), (x + 3, y + 7), (x - 3, y + 7)]
            f.poly(P.rotate(shirt, x, y, a), c, P.OUTLINE, 0.6)
    f = k.front
    for s_ in (0.1, 0.3, 0.5, 0.7, 0.9):
        p0, p1 = blk.right.point(s_, 22, out), blk.right.point(s_, 30, out)
        f.lines([p0, p1], P.WHITE, 1.2)
    f.lines(rail, P.WHITE, 1.8)
    f.lines(rail, P.OUTLINE, 0.6)


def log_house(k):
    """ログハウス: log walls with the logs' rings at the corner and a stone chimney; smoke."""
    b = k.body
    u0, v0, u1, v1, h = -0.34, -0.3, 0.34, 0.3, 28
    blk = b.standing(u0, v0, u1, v1, h, P.LOG)
    dark = P.shade(P.LOG, 0.7)
    for i in range(1, 7):
        y = h * i / 7
        b.lines([blk.left.point(0, y), blk.left.point(1, y)], dark, 0.8)
        b.lines([blk.right.point(0, y), blk.right.point(1, y)], P.shade(dark, 0.8), 0.8)
    blk.left.door(0.38, 0.24, 18, fill="#6B4226")
    blk.right.windows(2, 1, 6, 23, frame=P.OUTLINE)
    # the log ends at the front corner, ring by ring
    for i in range(7):
        x, y = b.pt(u0, v0, h * (i + 0.5) / 7)
        b.circle(x, y, 2.3, "#D9A86C", P.shade(P.LOG, 0.6), 0.6)
    top = []

    def chimney():
        b.box(-0.05, 0.18, 0.1, 0.32, h, h + 28, P.STONE)
        for j in range(4):
            x, y = b.pt(-0.05, 0.25, h + 6 + j * 6)
            b.rect(x - 5 + (j % 2) * 3, y - 1.5, 4, 2.5, P.shade(P.STONE, 0.8))
        top.append(b.pt(0.025, 0.25, h + 28))

    b.gable(u0, v0, u1, v1, h, 20, P.shade(k.accent, 0.7), ridge="v", end=P.LOG, mid=chimney)
    x, y = top[0]
    for _, t, f in k.images():
        f.puffs(x, y - 3, t, n=3, rise=18, size=3.2, drift=-6)


def apartment(k):
    """アパート: a three-storey walk-up with outside stairs; lights go on and off."""
    b = k.body
    u0, v0, u1, v1, h = -0.5, -0.45, 0.8, 0.25, 66
    b.shadow(u0, v0, u1, v1, d=0.12)
    wall = "#EADFCB"
    blk = b.box(u0, v0, u1, v1, 0, h, wall)
    # doors and windows along the right wall, a green band under the roof
    for fl in range(3):
        y = fl * 22
        for j in range(4):
            blk.right.door(0.13 + j * 0.24, 0.07, 14, "#8A5A3C", h0=y + 1)
    blk.right.quad(0, 1, h - 5, h, k.accent)
    blk.left.quad(0, 1, h - 5, h, k.accent)
    b.flat(u0 + 0.04, v0 + 0.04, u1 - 0.04, v1 - 0.04, h + 0.5, P.shade(wall, 0.9), None)
    right = lambda j, fl: blk.right.quad_pts(0.2 + j * 0.24, 0.31 + j * 0.24, fl * 22 + 7, fl * 22 + 16)  # noqa: E731
    left = lambda fl: blk.left.quad_pts(0.58, 0.84, fl * 22 + 7, fl * 22 + 16)  # noqa: E731
    for fl in range(3):
        for j in range(4):
            b.poly(right(j, fl), blk.right.tint(P.WINDOW), None)
        b.poly(left(fl), P.WINDOW, None)
    # the open walkways of the upper floors, railings in front
    steel = "#8E949A"
    for y in (22, 44):
        b.poly([blk.right.point(0, y), blk.right.point(1, y), blk.right.point(1, y, 0.1), blk.right.point(0, y, 0.1)],
               P.shade(P.STONE, 1.05), P.OUTLINE, 0.6)
        k.front.lines([blk.right.point(0, y + 7, 0.1), blk.right.point(1, y + 7, 0.1)], steel, 1.6)
        for j in range(9):
            sx = j / 8
            k.front.lines([blk.right.point(sx, y, 0.1), blk.right.point(sx, y + 7, 0.1)], steel, 0.8)
    # the outside stairs at the end wall, flight by flight, with a landing at each floor
    for fl in range(3):
        y = fl * 22
        a_, c_ = (0.42, 0.08) if fl % 2 == 0 else (0.08, 0.42)
        p0, p1 = blk.left.point(a_, y, 0.14), blk.left.point(c_, y + 22, 0.14)
        b.poly([p0, p1, (p1[0], p1[1] + 3.5), (p0[0], p0[1] + 3.5)], steel, P.OUTLINE, 0.6)
        b.lines([(p0[0], p0[1] - 7), (p1[0], p1[1] - 7)], P.shade(steel, 0.7), 1)
        if fl:
            b.poly([blk.left.point(0.02, y, 0), blk.left.point(0.5, y, 0), blk.left.point(0.5, y, 0.2),
                    blk.left.point(0.02, y, 0.2)], P.shade(steel, 1.25), P.OUTLINE, 0.6)
    order = [(0, 5, 9), (2, 7, 10), (1, 4, 11), (3, 6, 8)]
    for i, _, f in k.images():
        for n in order[(i - 1) % len(order)]:
            f.poly(right(n % 4, n // 4), P.LIT, None)
        f.poly(left(i % 3), P.LIT, None)


def mansion(k):
    """洋館: a Western mansion with gables, bay windows and a tree whose leaves sway."""
    b = k.body
    u0, v0, u1, v1, h = -0.45, -0.3, 0.75, 0.55, 40
    wall, timber = "#F4EBD8", "#8A5A3C"
    blk = b.standing(u0, v0, u1, v1, h, wall, d=0.12)
    for y in (0, 20, 40):
        b.lines([blk.right.point(0, y), blk.right.point(1, y)], timber, 1.2)
        b.lines([blk.left.point(0, y), blk.left.point(1, y)], timber, 1.2)
    blk.right.windows(5, 2, 0, h, s0=0.04, s1=0.96, gap=0.5)
    blk.left.windows(3, 2, 0, h, s0=0.05, s1=0.55, gap=0.5)
    roof = P.shade(k.accent, 0.75)
    b.gable(u0, v0, u1, v1, h, 30, roof, ridge="u", end=wall)
    # a front wing with its own gable and a bay window
    wu0, wu1, wv0 = 0.0, 0.4, -0.55
    wing = b.box(wu0, wv0, wu1, v0, 0, h + 6, wall)
    b.lines([wing.right.point(0, 20), wing.right.point(1, 20)], timber, 1.2)
    wing.right.windows(2, 2, 0, h + 4, gap=0.5)
    wing.left.windows(1, 2, 0, h + 4, s0=0.2, s1=0.8, gap=0.5)
    b.gable(wu0, wv0, wu1, 0.1, h + 6, 24, roof, ridge="v", end=wall)
    # the door with a little canopy under the left wall
    blk.left.door(0.78, 0.12, 18, "#6B3E26")
    blk.left.quad(0.7, 0.86, 19, 21, timber)
    # a round tower corner with a pointed roof
    b.cylinder(u0 + 0.08, v1 - 0.08, 13, 0, h + 14, wall)
    b.cone(u0 + 0.08, v1 - 0.08, h + 14, 15, 30, roof)
    # the tree in the front garden
    for _, t, f in k.images():
        f.tree(-0.75, -0.3, 0, 1.35, 2.2 * P.wave(t), leaf="#4E9A48")
        for j in range(3):
            x, y = f.pt(-0.75, -0.3, 28 + j * 5)
            f.circle(x + 6 * P.wave(t, 1, j / 3) - 4 + j * 4, y - j * 2, 1.6, "#8BC34A")


def flats(k):
    """マンション: a mid-rise block with balconies full of plants, warm lit windows, a set-back top floor
    with a roof garden and a glass lift shaft whose light climbs. The
    plaza in front of its left wall stays free for the fountain accessory (AC_1_7_SUB)."""
    b = k.body
    b.flat(-0.95, -0.15, -0.2, 0.9, 0.3, P.shade(P.STONE, 1.2), None)  # the plaza
    u0, v0, u1, v1, h, fl = -0.15, -0.6, 0.55, 0.6, 84, 14
    wall = "#E6E1D6"
    blk = b.standing(u0, v0, u1, v1, h, wall, d=0.12)
    blk.right.quad(0, 1, h - 4, h, k.accent)
    blk.left.quad(0, 1, h - 4, h, k.accent)
    blk.left.windows(5, 6, 0, h - 4, s0=0.05, s1=0.62, gap=0.4, lit={2, 8, 14, 21, 27})
    blk.right.windows(3, 6, 0, h - 4, gap=0.35, lit={1, 5, 9, 13})
    blk.left.door(0.8, 0.14, 11, P.GLASS)
    # balconies with pots of plants, a slab and a railing per floor on the right wall
    balconies(b, blk.right, 5, fl, 0, wall, P.shade(k.accent, 0.8))
    # the set-back top floor and its roof garden
    top = b.box(u0 + 0.12, v0 + 0.3, u1 - 0.1, v1 - 0.1, h, h + 10, P.shade(wall, 1.03))
    top.right.windows(3, 1, h, h + 9, fill=P.LIT, gap=0.4)
    top.left.windows(3, 1, h, h + 9, gap=0.4)
    b.flat(u0 + 0.12, v0 + 0.3, u1 - 0.1, v1 - 0.1, h + 10.3, P.shade(k.accent, 1.1), None)
    for u, v in ((u0 + 0.06, v0 + 0.12), (u1 - 0.08, v0 + 0.12)):
        b.tree(u, v, h, 0.45)
    # the lift shaft on the left wall
    shaft = blk.left
    shaft.quad(0.68, 0.78, 0, h + 6, P.shade(P.GLASS, 0.9), P.OUTLINE, out=0.04)
    b.flat(u0 - 0.05, 0.05, u0, 0.2, h + 6, P.shade(P.GLASS, 1.1), None)
    for i, t, f in k.images():
        y = 4 + (h - 12) * (i - 1) / (k.n - 1)
        f.poly(shaft.quad_pts(0.69, 0.77, y, y + 9, 0.04), P.LIT, None)
        f.poly(shaft.quad_pts(0.7, 0.76, y + 9, y + 11, 0.04), "#FFF6C8", None, alpha=0.8)


def luxury_flats(k):
    """高級マンション: a glass tower with glass-railed balconies and plants on a stone podium, warm lit
    flats and a pool on its roof; the water glints."""
    b = k.body
    pod = b.standing(-0.8, -0.8, 0.8, 0.8, 18, P.STONE, d=0.1)
    pod.left.windows(6, 1, 0, 16, fill=P.shade(P.GLASS, 0.9))
    pod.right.windows(6, 1, 0, 16, fill=P.shade(P.GLASS, 0.9))
    pod.left.door(0.5, 0.08, 12, P.shade(P.GLASS, 0.7))
    for u, v in ((-0.6, 0.55), (0.55, -0.6), (-0.6, -0.35), (0.55, 0.5)):
        b.tree(u, v, 18, 0.55, leaf=P.LEAF)
    u0, v0, u1, v1, h0, h1 = -0.45, -0.45, 0.35, 0.35, 18, 104
    glass = "#8FC3E3"
    t = b.box(u0, v0, u1, v1, h0, h1, glass, top=P.shade(P.STONE, 1.15))
    for j in range(1, 10):
        y = h0 + j * 10
        b.lines([t.left.point(0, y), t.left.point(1, y)], P.shade(glass, 0.7), 0.9)
        b.lines([t.right.point(0, y), t.right.point(1, y)], P.shade(glass, 0.6), 0.9)
    for s_ in (0.33, 0.66):
        b.lines([t.left.point(s_, h0), t.left.point(s_, h1)], P.shade(glass, 0.75), 0.7)
        b.lines([t.right.point(s_, h0), t.right.point(s_, h1)], P.shade(glass, 0.65), 0.7)
    t.left.quad(0, 1, h1 - 5, h1, k.accent)
    t.right.quad(0, 1, h1 - 5, h1, k.accent)
    for face, lit in ((t.left, (0.33, 0.66, 28, 38)), (t.right, (0.0, 0.33, 58, 68))):
        face.quad(lit[0] + 0.03, lit[1] - 0.03, lit[2] + 1, lit[3] - 1, P.LIT, lit=True)
    for face, lit in ((t.left, (0.66, 1.0, 68, 78)), (t.right, (0.66, 1.0, 38, 48))):
        face.quad(lit[0] + 0.03, lit[1] - 0.03, lit[2] + 1, lit[3] - 1, P.LIT, lit=True)
    # glass-railed balconies every other floor, with their plants
    for face, seed in ((t.left, 0), (t.right, 2)):
        for j in range(1, 5):
            y = h0 + j * 20
            b.poly([face.point(0, y), face.point(1, y), face.point(1, y, 0.08), face.point(0, y, 0.08)],
                   P.WHITE, P.OUTLINE, 0.6)
            b.poly([face.point(0, y, 0.08), face.point(1, y, 0.08), face.point(1, y + 4, 0.08), face.point(0, y + 4, 0.08)],
                   "#E3F2FD", None, alpha=0.6)
            balcony_plants(b, face, y - 1, 4, seed + j)
    # the pool on the roof, with a deck
    b.flat(u0 + 0.08, v0 + 0.08, u1 - 0.08, v1 - 0.3, h1, P.WATER, P.OUTLINE)
    b.flat(u0 + 0.1, v1 - 0.22, u1 - 0.1, v1 - 0.08, h1, "#C8A070", None)
    for i, t_, f in k.images():
        for j in range(3):
            p = (t_ + j / 3) % 1.0
            x, y = f.pt(u0 + 0.14 + 0.5 * p, v0 + 0.14 + 0.25 * ((j * 0.37) % 1), h1)
            f.poly([(x - 3, y), (x, y - 1.5), (x + 3, y), (x, y + 1.5)], P.WHITE, None, alpha=0.9 - 0.5 * abs(p - 0.5))


def twin_towers(k):
    """ツインタワー: two slim shafts joined by a sky bridge; their beacons blink in turn."""
    b = k.body
    b.flat(-0.9, -0.5, 0.9, 0.5, 0.3, P.shade(P.STONE, 1.15), None)
    wall = "#D8DEE4"
    tops = []
    for i, (u0, u1) in enumerate(((0.3, 0.68), (-0.68, -0.3))):  # the back shaft first
        v0, v1, h = -0.21, 0.21, 90
        s = b.standing(u0, v0, u1, v1, h, wall, d=0.1)
        s.left.windows(3, 9, 0, h - 6, fill=P.shade(P.GLASS, 1.0), gap=0.5)
        s.right.windows(3, 9, 0, h - 6, fill=P.shade(P.GLASS, 1.0), gap=0.5)
        s.left.quad(0, 1, h - 6, h, k.accent)
        s.right.quad(0, 1, h - 6, h, k.accent)
        b.pyramid(u0 + 0.06, v0 + 0.06, u1 - 0.06, v1 - 0.06, h, 14, P.shade(wall, 0.9))
        x, y = b.pt((u0 + u1) / 2, 0, h + 14)
        b.lines([(x, y), (x, y - 6)], P.OUTLINE, 1.2)
        tops.append((x, y - 7))
        if i == 0:
            # the sky bridge, between the shafts
            br = b.box(-0.3, -0.09, 0.3, 0.09, 58, 68, P.shade(k.accent, 0.9))
            br.right.windows(6, 1, 58, 68, fill=P.LIT, gap=0.4)
            br.left.quad(0, 1, 58, 68, P.shade(k.accent, 0.9))
    for i, t, f in k.images():
        # each beacon flashes and fades over the loop, the second half a loop after the first
        for j, (x, y) in enumerate(tops):
            glow = 1 - ((t + j * 0.5) % 1.0)
            f.circle(x, y, 2 + 3.5 * glow, "#FF4040", None, alpha=0.25 + 0.7 * glow)
            f.circle(x, y, 1.6, P.mix("#7A2A2A", "#FFE0E0", glow))


def tower_block(k):
    """高層住宅: a tall slab with a balcony and plants along every floor and a low wing with a roof garden
    at its end; its windows light one after another."""
    b = k.body
    b.flat(-0.95, -0.6, 0.85, 0.3, 0.3, P.shade(P.STONE, 1.15), None)
    u0, v0, u1, v1, h = -0.8, -0.3, 0.62, 0.18, 102
    wall = "#EFE9DF"
    # the low wing at the slab's right end, its roof a garden
    wg = b.standing(0.5, -0.36, 0.98, 0.1, 40, P.shade(wall, 0.97), d=0.1)
    wg.right.windows(3, 4, 2, 38, gap=0.4, lit={1, 5, 9})
    wg.right.quad(0, 1, 36, 40, k.accent)
    wg.left.quad(0, 1, 36, 40, k.accent)
    b.flat(0.53, -0.33, 0.95, 0.07, 40.3, P.shade(P.LEAF, 1.1), None)
    b.tree(0.85, -0.2, 40, 0.55)
    blk = b.standing(u0, v0, u1, v1, h, wall, d=0.12)
    rows, cols = 8, 8
    blk.right.quad(0, 1, h - 4, h, k.accent)
    blk.left.quad(0, 1, h - 4, h, k.accent)
    blk.left.windows(2, rows, 0, h - 6, gap=0.4)
    blk.right.door(0.5, 0.06, 10, P.GLASS)
    b.box(0.1, -0.15, 0.35, 0.05, h, h + 10, P.shade(k.accent, 0.8))  # the water tank on the roof
    blk.right.windows(cols, rows, 8, h - 6, gap=0.4)
    rh = (h - 14) / rows
    for j in range(rows):
        y = 8 + j * rh
        b.poly([blk.right.point(0.03, y), blk.right.point(0.97, y), blk.right.point(0.97, y, 0.07),
                blk.right.point(0.03, y, 0.07)], P.shade(wall, 1.06), P.OUTLINE, 0.5)
        b.poly([blk.right.point(0.03, y, 0.07), blk.right.point(0.97, y, 0.07), blk.right.point(0.97, y + 2.6, 0.07),
                blk.right.point(0.03, y + 2.6, 0.07)], P.shade(k.accent, 0.85), None, alpha=0.8)
        for m in range(cols):
            if (m * 5 + j * 3) % 7 in (1, 4):
                x, yy = blk.right.point((m + 0.5) / cols, y + 3.5, 0.07)
                b.circle(x, yy - 1, 1.9, P.LEAF if (m + j) % 2 else P.LEAF_DARK, None)
    for i, t, f in k.images():
        lit = {r_ * cols + c for r_ in range(rows) for c in range(cols) if (r_ * 3 + c * 5 + i * 7) % 4 == 0}
        blk.right.on(f).windows(cols, rows, 8, h - 6, lit=lit, gap=0.4, unlit=False)


def villa(k):
    """豪邸: a villa in its garden, with a pool, a gate and a fountain that sprays."""
    b = k.body
    lawn = "#8CC265"
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, lawn, None)
    # the hedge and the gate at the front corner
    hedge = "#4E8F3E"
    b.box(-0.95, -0.95, -0.5, -0.85, 0, 7, hedge, line=None)
    b.box(-0.95, -0.85, -0.85, -0.35, 0, 7, hedge, line=None)
    b.box(-0.1, -0.95, 0.95, -0.85, 0, 7, hedge, line=None)
    b.box(-0.95, -0.25, -0.85, 0.95, 0, 7, hedge, line=None)
    b.flat(-0.5, -0.85, -0.1, -0.35, 0.6, P.shade(P.STONE, 1.15), None)  # the drive to the door
    for u in (-0.5, -0.1):
        b.box(u - 0.04, -0.97, u + 0.04, -0.85, 0, 15, P.STONE)
    # the iron gate between the pillars
    b.lines([b.pt(-0.46, -0.91, 11), b.pt(-0.14, -0.91, 11)], "#3C3C3C", 1.2)
    for j in range(1, 8):
        u = -0.46 + j * 0.04
        b.lines([b.pt(u, -0.91, 0), b.pt(u, -0.91, 12)], "#3C3C3C", 0.9)
    # the pool on the right of the garden
    b.flat(0.05, -0.75, 0.8, -0.35, 0.6, P.WATER, P.OUTLINE)
    b.flat(0.05, -0.75, 0.8, -0.7, 0.6, P.shade(P.WATER, 0.85), None)
    # the villa at the back
    u0, v0, u1, v1, h = -0.1, -0.2, 0.85, 0.85, 34
    blk = b.standing(u0, v0, u1, v1, h, P.WHITE, d=0.1)
    blk.left.windows(4, 2, 0, h, gap=0.45, fill=P.shade(P.GLASS, 1.05))
    blk.right.windows(4, 2, 0, h, gap=0.45, fill=P.shade(P.GLASS, 1.05))
    blk.left.door(0.5, 0.12, 16, P.DOOR)
    for s_ in (0.36, 0.64):  # columns either side of the door
        b.rect(blk.left.point(s_, 0, 0.1)[0] - 1.5, blk.left.point(s_, 0, 0.1)[1] - 22, 3, 22, P.WHITE, P.OUTLINE, 0.6)
    b.hip(u0, v0, u1, v1, h, 20, k.accent, inset=0.3)
    b.tree(-0.7, 0.7, 0, 1.1, kind="fir", leaf=P.LEAF_DARK)
    b.tree(0.7, -0.15, 0, 0.9, leaf=P.LEAF)
    # the fountain on the lawn
    fu, fv = -0.5, 0.0
    b.cylinder(fu, fv, 14, 0, 5, P.STONE)
    b.disc(fu, fv, 5, 11, P.WATER, None)
    b.cylinder(fu, fv, 2.5, 5, 14, P.STONE)
    x, y = b.pt(fu, fv, 14)
    for i, t, f in k.images():
        # drops arc out of the spout in six directions and fall back into the basin
        for j in range(6):
            p = (t + j / 6) % 1.0
            a = j / 6 + t * 0.25
            dx, dy = 9 * p * P.wave(a, 1, 0.25), 4 * p * P.wave(a)
            f.circle(x + dx, y - 16 * p * (1 - p) * 4 + 9 * p + dy, 1.8 - 0.6 * p, "#E3F4FF", "#7EC8F0", 0.5)
        f.circle(x, y - 1 - 3 * P.tri(t * 3), 2.2, "#E3F4FF", "#7EC8F0", 0.5)


def skyscraper_flats(k):
    """超高層マンション: the tallest residential spire, balconies with plants and warm lit flats, stepped
    to a crown whose light pulses. Its mast
    ends under the warning light of the accessory AC_1_12_SUB (at (12, 11) of the accessory's box)."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    for u, v in ((0.5, 0.55), (0.75, 0.1), (0.1, 0.75), (0.7, 0.7), (-0.75, 0.45), (0.4, -0.75)):
        b.tree(u, v, 0, 0.8, leaf=P.LEAF if (u + v) > 0.9 else P.LEAF_DARK)
    pod = b.box(-0.65, -0.72, 0.15, 0.1, 0, 12, P.STONE)
    pod.left.windows(4, 1, 0, 11, fill=P.GLASS)
    pod.right.windows(4, 1, 0, 11, fill=P.GLASS)
    uc, vc, r = -0.3, -0.405, 0.22
    wall = "#DCE3EA"
    t = b.box(uc - r, vc - r, uc + r, vc + r, 12, 116, wall)
    t.left.windows(4, 13, 12, 113, fill=P.shade(P.GLASS, 1.0), gap=0.4)
    t.right.windows(4, 13, 12, 113, fill=P.shade(P.GLASS, 1.0), gap=0.4)
    for face in (t.left, t.right):  # the corner piers that make it read as a spire
        face.quad(0, 0.06, 12, 116, P.shade(wall, 1.05))
        face.quad(0.94, 1, 12, 116, P.shade(wall, 1.05))
    t.left.windows(4, 13, 12, 113, gap=0.4, lit={5, 14, 23, 30, 41}, unlit=False)
    t.right.windows(4, 13, 12, 113, gap=0.4, lit={2, 11, 20, 33, 46}, unlit=False)
    for face, seed in ((t.left, 1), (t.right, 3)):  # balconies every other floor, with plants
        for j in range(1, 7):
            y = 12 + j * 101 / 13 * 2 - 1
            b.poly([face.point(0.04, y), face.point(0.96, y), face.point(0.96, y, 0.06), face.point(0.04, y, 0.06)],
                   P.WHITE, P.OUTLINE, 0.5)
            b.poly([face.point(0.04, y, 0.06), face.point(0.96, y, 0.06), face.point(0.96, y + 2.5, 0.06),
                    face.point(0.04, y + 2.5, 0.06)], P.shade(k.accent, 0.9), None, alpha=0.75)
            if (j + seed) % 2:
                x, yy = face.point(0.3 + 0.4 * (j % 2), y + 3, 0.06)
                b.circle(x, yy - 1, 1.8, P.LEAF, None)
    # the crown: two steps and a spire
    b.box(uc - r + 0.04, vc - r + 0.04, uc + r - 0.04, vc + r - 0.04, 116, 124, k.accent)
    c = b.box(uc - r + 0.09, vc - r + 0.09, uc + r - 0.09, vc + r - 0.09, 124, 131, P.shade(k.accent, 0.85))
    for face in (c.left, c.right):
        for j in range(3):
            face.quad(0.1 + j * 0.28, 0.3 + j * 0.28, 125.5, 129.5, P.shade(P.WINDOW, 0.8))
    b.pyramid(uc - r + 0.12, vc - r + 0.12, uc + r - 0.12, vc + r - 0.12, 131, 10, P.shade(k.accent, 0.7))
    for i, t, f in k.images():
        # the crown's band of lights fills up, one more light per image, and starts again dark
        on = c.on(f)
        for j in range(3):
            a, b_ = 0.1 + j * 0.28, 0.3 + j * 0.28
            for face, n in ((on.left, j), (on.right, 3 + j)):
                if n < i - 1:
                    f.poly(face.quad_pts(a, b_, 125.5, 129.5), P.LIT, None)


KINDS = {1: small_house, 2: family_house, 3: two_storey_house, 4: log_house, 5: apartment, 6: mansion, 7: flats,
         8: luxury_flats, 9: twin_towers, 10: tower_block, 11: villa, 12: skyscraper_flats}
