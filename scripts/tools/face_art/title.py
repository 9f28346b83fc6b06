"""The title: a small island town built from the game's own building art (the idle clips of the
kinds, so its smoke puffs, its wheel turns and its flags wave), under drifting clouds, and the
logo's signboard with a skyline of the four category colours along its top."""
from building_art import primitives as P

from .common import Picture

K = 0.55  # a cell of the town, in field cells
N = 7  # cells a side; the middle row and column are the roads
GRASS = "#9CCC65"
EARTH = "#A1795A"
ROAD = "#CFC6B4"
# (category, pattern, i, j): the kind and its nearest cell (a 2 x 2 kind covers i..i+1, j..j+1)
KINDS = [
    (4, 5, 5, 5), (1, 10, 5, 1), (2, 10, 4, 0), (1, 6, 0, 5), (4, 1, 4, 4), (2, 3, 6, 0), (1, 3, 2, 6),
    (1, 1, 2, 4), (1, 2, 1, 4), (1, 4, 0, 4), (2, 1, 4, 2), (2, 4, 6, 2), (3, 9, 1, 1), (3, 3, 2, 0),
    (4, 2, 0, 0), (1, 1, 6, 4),
]
TREES = [(4, 6), (5, 4), (6, 6), (0, 6), (1, 6), (0, 2), (2, 2), (4, 1), (6, 1)]


def town():
    p = Picture("Face_TitleTown", k=K)
    c = p.body
    h = N / 2
    c.shadow(-h, -h, h, h, alpha=0.16, d=0.25)
    c.box(-h, -h, h, h, -14, 0, EARTH, top=GRASS)
    c.flat(-h, -0.32, h, 0.32, 0, ROAD)
    c.flat(-0.32, -h, 0.32, h, 0, ROAD)
    for a, b in ((-h, -0.32), (0.32, h)):  # the roads' middle lines
        c.lines([c.pt(a, 0), c.pt(b, 0)], "#FAFAF5", 1.5)
        c.lines([c.pt(0, a), c.pt(0, b)], "#FAFAF5", 1.5)
    c.disc(0, 0, 0, 22, "#E6DED0")
    items = []
    for cat, pat, i, j in KINDS:
        size = 1 if pat < 5 else 2
        u, v = i - h + size / 2, j - h + size / 2
        items.append((u + v, "kind", (cat, pat, u, v, size)))
    for i, j in TREES:
        u, v = i - h + 0.5, j - h + 0.5
        items.append((u + v, "tree", (u, v)))
    for _, what, a in sorted(items, key=lambda t: -t[0]):  # from the back to the front
        if what == "tree":
            c.tree(a[0], a[1], 0, 0.75)
            continue
        cat, pat, u, v, size = a
        W, H = P.BOX[size]
        x, y = c.pt(u, v)
        c.use("AC_%d_%d" % (cat, pat), x - W / 2 * K, y - (H - P.DEPTH * size) * K, scale=K)
    # the fountain of the square
    x, y = c.pt(0, 0)
    c.ellipse(x, y, 14, 14 * P.SLOPE, P.WATER, True)
    p.box = (-260, -300, 520, 560)
    return p


def cloud():
    """A puffy cloud, lit from the upper left (its lower right in shade)."""
    p = Picture("Face_Cloud")
    c = p.body
    puffs = [(-52, -6, 26), (-22, -26, 32), (16, -30, 28), (46, -10, 24), (0, -4, 30)]
    for x, y, r in puffs:
        c.circle(x, y, r + 2, P.OUTLINE, alpha=0.35)
    c.ellipse(0, 6, 76, 18, P.OUTLINE, alpha=0.35)
    for x, y, r in puffs:
        c.circle(x, y, r, "#E3EEF7")
    c.ellipse(0, 6, 74, 16, "#E3EEF7")
    for x, y, r in puffs:
        c.circle(x - r * 0.18, y - r * 0.2, r * 0.8, "#FFFFFF")
    return p


def logo_plate():
    """The logo's signboard: a cream plate with a border, a skyline of roofs along its top."""
    p = Picture("Face_LogoPlate")
    c = p.body
    roofs = [(-200, 30, 40, "house"), (-140, 26, 56, "shop"), (-90, 36, 34, "public"), (-30, 30, 64, "special"),
             (40, 40, 44, "house"), (100, 28, 58, "public"), (160, 36, 36, "shop"), (205, 24, 30, "special")]
    for x, w, hgt, cat in roofs:  # a skyline rising over the plate's top edge
        col = P.hexof(*P.rgb(cat))
        c.rect(x - w / 2, -70 - hgt + 12, w, hgt, P.CREAM, True, 2)
        c.rect(x + w * 0.1, -70 - hgt + 12, w * 0.4, hgt, P.shade(P.CREAM, 0.9), None)
        c.poly([(x - w / 2 - 3, -70 - hgt + 13), (x, -70 - hgt - 6), (x + w / 2 + 3, -70 - hgt + 13)], col, True, 2)
        for k in range(max(1, int(w // 18))):
            c.rect(x - w / 2 + 6 + k * 16, -70 - hgt + 22, 7, 8, P.WINDOW)
    c.rect(-246, -62, 500, 140, "#000000", alpha=0.18, radius=30)
    c.rect(-250, -70, 500, 140, "panel", True, 5, radius=30)
    c.rect(-236, -56, 472, 112, "panel", "titleBar", 3, radius=22)
    return p


def pictures():
    return {p.name: p.symbol() for p in (town(), cloud(), logo_plate())}
