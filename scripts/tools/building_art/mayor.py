"""The mayor's house: one look per city rank ("Obj_99_1" ... "Obj_99_13", the rank's image number), on
its 3 x 3 ground, each a step grander than the one before: from a wooden village office with a flag
to a domed world-capital hall with a clock.

The house is drawn like the buildings (the tile projection, the one light and outline, the palette),
with the mayor's colour of style.json as its accent. Its box is 360 px wide; its height fits the look,
and the box's bottom centre stands on the footprint's front corner (the field puts the picture's
bottom centre there). Every look has a flag whose cloth waves over the clip's images and a name plate
in front of the house whose text stays upright and readable.
"""
import math

from . import extra_shops_public as X
from . import primitives as P
from .public import columns

RANKS = 13
IMAGES = 8
WIDTH = 360
HALF = 1.5  # the footprint spans -1.5..1.5 cells on both axes
NAME = "市長の家"

MAYOR = P.hexof(*P.rgb("mayor"))
GOLD = "#E9B83B"
LAWN = "#8CC265"
PATH = "#E4D3A8"
PAVING = "#DCD3C2"
HEDGE = "#4E9A48"
FLOWERS = ("#F06292", "#FFD54F", "#FFFFFF")
FLAGS = ("#E53935", "#1E88E5", "#FDD835", "#43A047", "#8E24AA")


class Look(P.Art):
    """One rank's picture: body, flag images and front in a WIDTH x H box."""

    def __init__(self, rank, H):
        super().__init__("Obj_99_%d" % rank, WIDTH, H, IMAGES, WIDTH / 2, H - 2 * HALF * P.DEPTH)
        self.rank = rank
        self.plate = None  # (x, y, w, h) of the name plate's board


# ---- details ---------------------------------------------------------------------------------

def lot(b, paved, border=None):
    """The ground of the lot: a lawn, or paving from `paved` inwards, with a kerb."""
    e = HALF - 0.06
    b.flat(-e, -e, e, e, 0.4, LAWN if not paved else PAVING, True)
    if border:
        b.flat(-e + 0.08, -e + 0.08, e - 0.08, e - 0.08, 0.6, border, None)


def walk(b, u, v0, v1, w, fill=PATH):
    """A path along v from v0 to v1, `w` cells wide, centred on u."""
    b.flat(u - w / 2, v0, u + w / 2, v1, 0.8, fill, None)


CELL_ALONG = math.hypot(P.HALF, P.DEPTH)  # screen px of one cell along a wall


def wall_pt(face, s, h, dx, dy):
    """The screen point dx px along a wall and dy px up from the point at s along it, height h."""
    (ua, va), (ub, vb) = face.a, face.b
    return face.point(s + dx / CELL_ALONG / math.hypot(ub - ua, vb - va), h + dy)


def wall_circle(face, s, h, r, n=20):
    """Screen points of a circle of radius r px lying in a wall plane, centred at s along it, height h."""
    return [wall_pt(face, s, h, r * math.cos(2 * math.pi * j / n), r * math.sin(2 * math.pi * j / n))
            for j in range(n)]


def clock(b, face, s, h, r):
    """A clock face on a wall: white dial with a gold rim, twelve marks and hands at ten past ten."""
    b.poly(wall_circle(face, s, h, r + 1.5), GOLD, True)
    b.poly(wall_circle(face, s, h, r), P.WHITE, None)
    cx, cy = face.point(s, h, 0.01)
    for j in range(12):
        a = 2 * math.pi * j / 12
        x, y = wall_pt(face, s, h, 0.8 * r * math.cos(a), 0.8 * r * math.sin(a))
        b.circle(x, y, 0.35 + r * 0.04, "#333333")
    b.lines([(cx, cy), wall_pt(face, s, h, 0.45 * r * 0.5, 0.45 * r * 0.87)], "#333333", max(1.0, r * 0.13))
    b.lines([(cx, cy), wall_pt(face, s, h, -0.75 * r * 0.5, 0.75 * r * 0.87)], "#333333", max(0.8, r * 0.09))


def tree_row(b, spots, leaf=P.LEAF, kind="round"):
    for j, (u, v, s) in enumerate(spots):
        b.tree(u, v, 0.5, s, 0, leaf=(leaf, P.LEAF_DARK, "#6DB35C")[j % 3] if leaf == P.LEAF else leaf, kind=kind)


def hedge(b, u0, v0, u1, v1, h=6):
    b.box(u0, v0, u1, v1, 0.5, h, HEDGE, top=P.shade(HEDGE, 1.25))


def flower_bed(b, u0, v0, u1, v1):
    b.box(u0, v0, u1, v1, 0.5, 3, "#8D6E63")
    for j in range(7):
        x, y = b.pt(u0 + (u1 - u0) * ((j * 0.37) % 1), v0 + (v1 - v0) * ((j * 0.61) % 1), 4)
        b.circle(x, y, 1.8, FLOWERS[j % 3])


def lamp(b, u, v, tall=26):
    x, y = b.pt(u, v, 0.5)
    b.lines([(x, y), (x, y - tall)], "#4A4A4A", 1.6)
    b.circle(x, y - tall - 2.5, 3, "#FFF3C4", P.OUTLINE, 0.8)


def fountain(b, u, v, r, tiers=1):
    """A round basin of screen half-width r with water in it, and `tiers` bowls on a stem."""
    b.cylinder(u, v, r, 0.5, 6, P.shade(P.STONE, 1.05))
    b.disc(u, v, 6.2, r - 3, P.WATER, None)
    x, y = b.pt(u, v, 6)
    for j in range(tiers):
        top = 10 + 9 * j
        b.rect(x - 1.5, y - top - 2, 3, 9, P.shade(P.STONE, 0.9))
        b.ellipse(x, y - top - 2, r * (0.45 - 0.12 * j), r * (0.45 - 0.12 * j) * P.SLOPE, P.STONE, True, 0.8)
    return x, y - 12 - 9 * tiers


def fountain_jet(f, x, y, t, h=14):
    """The water of a fountain rising from (x, y): the jet breathes and drops fall from it."""
    top = y - h * (0.8 + 0.2 * P.wave(t))
    f.lines([(x, y), (x, top)], "#DDF3FF", 2)
    for j in range(2):
        p = (t + j / 2) % 1
        for s in (-1, 1):
            f.circle(x + s * 9 * p, top + (y - top + 6) * p * p, 1.5, "#BFE6FA", None, alpha=0.9)


def steps(b, u0, u1, v_front, v_wall, h, fill=P.STONE):
    """Stairs of two treads before a wall at v_wall, reaching out to v_front, up to height h."""
    b.box(u0, v_front, u1, v_wall, 0, h / 2, fill)
    b.box(u0 + 0.03, (v_front + v_wall) / 2, u1 - 0.03, v_wall, h / 2, h, fill)


def pediment(b, u0, u1, v0, v1, h, rise, fill, end=P.WHITE):
    b.gable(u0, v0, u1, v1, h, rise, fill, ridge="v", end=end, over=0.02)


def drum_and_dome(b, u, v, h, rx, tall, dome_fill, wall=P.WHITE, ribs=8, pillars=True, rise=None):
    """A round drum of screen half-width rx from height h, `tall` px high (with pilasters), and a dome
    on it; returns the dome's top point."""
    b.cylinder(u, v, rx + 3, h, h + 4, P.shade(wall, 0.95))
    b.cylinder(u, v, rx, h + 4, h + tall, wall)
    x, y = b.pt(u, v, h + 4)
    if pillars:
        for j in range(ribs):
            a = math.pi * (j + 0.5) / ribs
            px = x - rx * math.cos(a)
            py = y + rx * P.SLOPE * math.sin(a)
            b.lines([(px, py), (px, py - tall + 5)], P.shade(wall, 0.78), 1.2)
        for j in range(ribs - 1):
            a = math.pi * (j + 1) / ribs
            px = x - rx * 0.97 * math.cos(a)
            py = y + rx * P.SLOPE * math.sin(a)
            b.rect(px - 1.6, py - tall + 8, 3.2, tall * 0.45, P.shade(P.GLASS, 0.85))
    b.cylinder(u, v, rx + 2, h + tall, h + tall + 3, P.shade(wall, 0.95))
    top = b.dome(u, v, h + tall + 3, rx, dome_fill, rise=rise)
    tx, ty = top
    cx, cy = b.pt(u, v, h + tall + 3)
    for j in range(1, ribs // 2):
        a = math.pi * j / (ribs // 2)
        bx = cx - rx * math.cos(a)
        b.lines([(bx, cy + rx * P.SLOPE * math.sin(a) * 0.9), (tx + (bx - tx) * 0.15, ty + 3)],
                P.shade(dome_fill, 0.8), 1)
    return top


def lantern(b, x, y, w=6, tall=10, fill=GOLD):
    """A small lantern (cupola) on a dome's top point; returns its tip."""
    b.rect(x - w / 2, y - tall, w, tall, P.WHITE, P.OUTLINE, 0.8)
    b.rect(x - w / 4, y - tall + 2, w / 2, tall - 4, P.shade(P.GLASS, 0.9))
    b.poly([(x - w / 2 - 1, y - tall), (x + w / 2 + 1, y - tall), (x, y - tall - 7)], fill, True, lw=1)
    return x, y - tall - 7


def plate(look, at, wide=1.0, fill=P.WHITE):
    """The name plate: a board facing the viewer, its bottom centre at the screen point `at` over the
    entrance (on the portico's frieze in the grand looks), high enough that the buildings in front of
    the lot leave it readable."""
    fr = look.front
    x, y = at
    w, h = 72 * wide, 20
    fr.rect(x - w / 2, y - h, w, h, fill, P.OUTLINE, 1.5, radius=4)
    fr.rect(x - w / 2 + 3, y - h + 2.5, w - 6, 1.6, MAYOR)
    look.plate = (x - w / 2, y - h + 3, w, h - 3)


def flag_on(look, x, y, tall, colour=MAYOR, length=22, height=13, phase=0.0):
    """A flag pole standing on the screen point (x, y); its cloth waves over the images."""
    top = X.pole(look.body, x, y, tall)
    look.flags.append((top, colour, length, height, phase))
    return top


def hall(b, u0, v0, u1, v1, h, wall, floors, trim=None, cols=None, door=True, left_cols=None,
         d=0.1, lit=()):
    """A block of `floors` storeys with windows on both faces, a cornice band and a door in the middle
    of the right face; returns the Block."""
    blk = b.standing(u0, v0, u1, v1, h, wall, d=d)
    fl = h / floors
    rc = cols or max(2, int(round((u1 - u0) * 5)))
    lc = left_cols or max(2, int(round((v1 - v0) * 5)))
    for j in range(floors):
        blk.right.windows(rc, 1, j * fl + 2, (j + 1) * fl - 1, frame=P.OUTLINE, gap=0.5,
                          lit={c for c in range(rc) if (c + j) in lit})
        blk.left.windows(lc, 1, j * fl + 2, (j + 1) * fl - 1, frame=P.OUTLINE, gap=0.5)
    if trim:
        for face in (blk.left, blk.right):
            face.quad(0, 1, h - 4, h, trim)
            if floors > 1:
                face.quad(0, 1, fl - 1, fl + 0.5, P.shade(wall, 0.9))
    if door:
        blk.right.quad(0.42, 0.58, 0, min(fl - 2, 20), P.WHITE)
        blk.right.door(0.5, 0.12, min(fl - 4, 17))
    return blk


# ---- the thirteen looks ------------------------------------------------------------------------

def rank1(a):
    """集落: a wooden village office, one room under a red roof, a flag pole in its yard."""
    b = a.body
    lot(b, False)
    walk(b, -0.15, -1.45, -0.3, 0.32)
    tree_row(b, [(1.1, 1.0, 1.2), (-0.9, 1.15, 1.0), (1.2, -0.2, 0.9)])
    u0, v0, u1, v1, h = -0.55, -0.3, 0.45, 0.55, 28
    blk = b.standing(u0, v0, u1, v1, h, P.WOOD, d=0.1)
    for j in range(1, 5):
        for face in (blk.left, blk.right):
            face.quad(0, 1, j * 6 - 0.5, j * 6 + 0.3, P.shade(P.WOOD, 0.82))
    blk.right.windows(1, 1, 6, 22, s0=0.06, s1=0.3, frame=P.OUTLINE)
    blk.right.windows(1, 1, 6, 22, s0=0.7, s1=0.94, frame=P.OUTLINE)
    blk.left.windows(2, 1, 6, 22, frame=P.OUTLINE)
    blk.right.door(0.5, 0.16, 19)
    b.gable(u0, v0, u1, v1, h, 24, MAYOR, ridge="u", end=P.shade(P.WOOD, 1.1))
    # the barrel and the woodpile by the wall
    b.cylinder(-0.7, -0.05, 5, 0.5, 11, "#8D6E63")
    b.box(0.55, -0.25, 0.75, 0.25, 0.5, 8, P.shade(P.WOOD, 0.8))
    x, y = b.pt(-0.75, -0.9, 0.5)
    flag_on(a, x, y, 56)
    # a split-rail fence along the front edges
    fr = a.front
    for s in range(6):
        for (u, v) in ((-1.4 + s * 0.22, -1.42), (-1.42, -1.4 + s * 0.22)):
            if abs(u - v) < 0.3 and s < 2:
                continue
            px, py = fr.pt(u, v, 0.5)
            fr.rect(px - 1.2, py - 9, 2.4, 9, P.shade(P.WOOD, 0.9), P.OUTLINE, 0.5)
    plate(a, blk.right.point(0.5, 20, 0.03), fill="#F5E6C8")


def rank2(a):
    """小さな村: a longer wooden office with a porch, a bench and flower beds."""
    b = a.body
    lot(b, False)
    walk(b, -0.1, -1.45, -0.35, 0.36)
    tree_row(b, [(1.15, 1.05, 1.25), (-1.0, 1.15, 1.05), (1.25, 0.1, 1.0), (0.5, 1.25, 0.9)])
    u0, v0, u1, v1, h = -0.75, -0.35, 0.75, 0.6, 30
    blk = b.standing(u0, v0, u1, v1, h, "#C89A68", d=0.1)
    for j in range(1, 5):
        for face in (blk.left, blk.right):
            face.quad(0, 1, j * 6.5 - 0.5, j * 6.5 + 0.3, P.shade("#C89A68", 0.85))
    blk.right.windows(4, 1, 6, 23, frame=P.OUTLINE, gap=0.55)
    blk.left.windows(2, 1, 6, 23, frame=P.OUTLINE)
    blk.right.quad(0.44, 0.56, 0, 20, P.WHITE)
    blk.right.door(0.5, 0.1, 18)
    b.gable(u0, v0, u1, v1, h, 26, MAYOR, ridge="u", end="#E8D2AE")
    # the porch roof on two posts before the door
    for s_ in (0.4, 0.6):
        x, y = blk.right.point(s_, 0, 0.16)
        b.rect(x - 1.2, y - 21, 2.4, 21, P.WHITE, P.OUTLINE, 0.6)
    b.poly([blk.right.point(0.37, 23), blk.right.point(0.63, 23), blk.right.point(0.63, 20, 0.2),
            blk.right.point(0.37, 20, 0.2)], P.shade(MAYOR, 0.9), True)
    flower_bed(b, -0.72, -0.55, -0.3, -0.42)
    flower_bed(b, 0.1, -0.55, 0.6, -0.42)
    b.box(0.95, -0.95, 1.3, -0.88, 3, 5, P.WOOD)  # the bench
    b.box(0.95, -0.88, 1.3, -0.85, 5, 10, P.WOOD)
    x, y = b.pt(-0.8, -1.0, 0.5)
    flag_on(a, x, y, 60)
    plate(a, blk.right.point(0.5, 24, 0.2), fill="#F5E6C8")


def rank3(a):
    """村: a two-storey plastered hall with a timber frame, a hipped red roof and a porch."""
    b = a.body
    lot(b, False)
    walk(b, -0.05, -1.45, -0.35, 0.4, PAVING)
    tree_row(b, [(1.2, 1.1, 1.3), (-1.05, 1.2, 1.1), (1.3, 0.2, 1.05), (0.4, 1.3, 1.0)])
    u0, v0, u1, v1, h = -0.8, -0.35, 0.8, 0.65, 50
    blk = hall(b, u0, v0, u1, v1, h, P.CREAM, 2, cols=5, left_cols=3)
    for face in (blk.left, blk.right):
        face.quad(0, 1, 24, 26, P.WOOD)
        for s in (0.0, 0.33, 0.67, 1.0):
            face.quad(max(0, s - 0.012), min(1, s + 0.012), 0, h, P.WOOD)
    b.hip(u0, v0, u1, v1, h, 24, MAYOR, inset=0.45, over=0.07)
    b.box(-0.18, -0.55, 0.18, v0, 0, 2, P.STONE)
    for s_ in (0.4, 0.6):
        x, y = blk.right.point(s_, 2, 0.18)
        b.rect(x - 1.3, y - 20, 2.6, 20, P.WHITE, P.OUTLINE, 0.6)
    b.gable(-0.22, -0.58, 0.22, v0, 22, 10, MAYOR, ridge="v", end=P.WHITE, over=0.02)
    hedge(b, -1.35, -1.35, -1.0, -0.45)
    hedge(b, 0.35, -1.35, 1.35, -1.15)
    x, y = b.pt(-0.7, -1.0, 0.5)
    flag_on(a, x, y, 66)
    plate(a, blk.right.point(0.5, 33, 0.02))


def rank4(a):
    """小さな町: a two-storey town office with a cross gable over the door and a bell turret on its
    ridge carrying the flag; lamps line the path."""
    b = a.body
    lot(b, False)
    walk(b, 0.0, -1.45, -0.4, 0.44, PAVING)
    tree_row(b, [(1.2, 1.15, 1.35), (-1.1, 1.2, 1.15), (1.3, 0.25, 1.1), (0.3, 1.3, 1.05)])
    u0, v0, u1, v1, h = -0.9, -0.4, 0.9, 0.7, 52
    wall = "#F1E3C4"
    hall(b, u0, v0, u1, v1, h, wall, 2, trim=MAYOR, cols=6, left_cols=3)
    b.hip(u0, v0, u1, v1, h, 26, MAYOR, inset=0.5, over=0.07)
    # the bell turret on the ridge
    tu, tv = 0.0, 0.15
    b.box(tu - 0.1, tv - 0.1, tu + 0.1, tv + 0.1, h + 18, h + 34, P.WHITE)
    x, y = b.pt(tu, tv - 0.1, h + 26)
    b.circle(x + 6, y - 1, 3, GOLD, True)
    b.pyramid(tu - 0.13, tv - 0.13, tu + 0.13, tv + 0.13, h + 34, 14, MAYOR)
    # the cross gable over the door
    b.box(-0.3, -0.55, 0.3, v0, 0, h - 4, wall)
    gf = P.Block(b, -0.3, -0.55, 0.3, v0, 0, h - 4)
    gf.right.windows(1, 1, 28, 46, s0=0.3, s1=0.7, frame=P.OUTLINE)
    gf.right.quad(0.34, 0.66, 0, 22, P.WHITE)
    gf.right.door(0.5, 0.24, 19)
    b.gable(-0.3, -0.55, 0.3, v0, h - 4, 16, MAYOR, ridge="v", end=wall, over=0.03)
    lamp(b, -0.3, -1.05)
    lamp(b, 0.3, -1.05)
    hedge(b, -1.35, -1.35, -1.0, -0.5)
    hedge(b, 0.45, -1.35, 1.35, -1.15)
    xt, yt = b.pt(tu, tv, h + 48)
    flag_on(a, xt, yt, 22, length=20, height=12)
    plate(a, gf.right.point(0.5, 21, 0.02))


def rank5(a):
    """町: a brick town hall with white trim, a projecting entrance bay under a pediment, two flag
    poles and a round flower bed in the forecourt."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    b.flat(-1.42, 0.0, -1.0, 1.42, 0.8, LAWN, None)
    b.flat(0.95, -0.3, 1.42, 1.42, 0.8, LAWN, None)
    tree_row(b, [(1.2, 1.15, 1.35), (-1.2, 1.2, 1.15), (1.2, 0.3, 1.1), (-1.2, 0.45, 1.1)])
    u0, v0, u1, v1, h = -0.95, -0.35, 0.95, 0.75, 56
    hall(b, u0, v0, u1, v1, h, P.BRICK, 2, trim=P.WHITE, cols=6, left_cols=3, lit={1, 4})
    b.hip(u0, v0, u1, v1, h, 22, P.shade(MAYOR, 0.85), inset=0.55, over=0.07)
    bay = b.box(-0.32, -0.55, 0.32, v0, 0, h + 4, P.shade(P.BRICK, 1.05))
    bay.right.windows(2, 1, 30, h - 2, s0=0.2, s1=0.8, frame=P.OUTLINE, gap=0.45)
    bay.right.quad(0.36, 0.64, 0, 24, P.WHITE)
    bay.right.door(0.5, 0.2, 21)
    bay.right.quad(0, 1, h, h + 4, P.WHITE)
    pediment(b, -0.34, 0.34, -0.57, v0, h + 4, 18, MAYOR)
    steps(b, -0.3, 0.3, -0.72, -0.55, 4)
    b.disc(-0.15, -1.1, 1, 26, "#8D6E63", True)
    for j in range(10):
        x, y = b.pt(-0.15 + 0.22 * math.cos(j), -1.1 + 0.22 * math.sin(j * 1.7), 3)
        b.circle(x, y, 2.2, FLOWERS[j % 3])
    for u, v in ((-0.75, -0.75), (0.55, -0.75)):
        x, y = b.pt(u, v, 0.5)
        flag_on(a, x, y, 70, phase=0.3 * (u > 0))
    plate(a, bay.right.point(0.5, 25, 0.02))


def rank6(a):
    """大きな町: a brick hall with two wings and a square tower over its door, a pyramid roof and the
    flag on the tower."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    b.flat(-1.42, 0.1, -1.05, 1.42, 0.8, LAWN, None)
    tree_row(b, [(1.25, 1.2, 1.35), (-1.25, 1.25, 1.2), (-1.25, 0.45, 1.1), (1.3, 0.55, 1.1)])
    u0, v0, u1, v1, h = -1.05, -0.3, 1.05, 0.8, 56
    hall(b, u0, v0, u1, v1, h, P.BRICK, 2, trim=P.WHITE, cols=7, left_cols=3, lit={2, 5})
    b.hip(u0, v0, u1, v1, h, 22, P.shade(MAYOR, 0.85), inset=0.55, over=0.07)
    # the tower
    tu0, tv0, tu1, tv1 = -0.26, -0.5, 0.26, 0.02
    tw = b.box(tu0, tv0, tu1, tv1, 0, h + 42, P.shade(P.BRICK, 1.06))
    tw.right.quad(0.3, 0.7, 0, 26, P.WHITE)
    tw.right.door(0.5, 0.26, 22)
    tw.right.windows(1, 1, 32, 52, s0=0.3, s1=0.7, frame=P.OUTLINE)
    tw.left.windows(1, 1, 32, 52, s0=0.3, s1=0.7, frame=P.OUTLINE)
    for face in (tw.left, tw.right):
        face.quad(0, 1, h + 36, h + 42, P.WHITE)
        face.windows(2, 1, h + 8, h + 34, frame=P.OUTLINE, fill="#5D4A3A", gap=0.4)
    b.pyramid(tu0 - 0.05, tv0 - 0.05, tu1 + 0.05, tv1 + 0.05, h + 42, 30, MAYOR)
    steps(b, -0.24, 0.24, -0.66, -0.5, 4)
    lamp(b, -0.45, -1.0)
    lamp(b, 0.45, -1.0)
    flower_bed(b, -1.0, -0.7, -0.5, -0.55)
    flower_bed(b, 0.5, -0.7, 1.0, -0.55)
    x, y = b.pt((tu0 + tu1) / 2, (tv0 + tv1) / 2, h + 72)
    flag_on(a, x, y, 20)
    plate(a, tw.right.point(0.5, 25, 0.02))


def rank7(a):
    """小さな市: a three-storey stone hall with a portico of four columns under a red pediment, flags on
    its roof and a fountain in the paved forecourt."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    tree_row(b, [(1.25, 1.2, 1.4), (-1.25, 1.25, 1.25), (-1.25, 0.4, 1.15), (1.3, 0.5, 1.15)])
    stone = "#E6DCC8"
    u0, v0, u1, v1, h = -1.05, -0.25, 1.05, 0.85, 72
    hall(b, u0, v0, u1, v1, h, stone, 3, trim=MAYOR, cols=7, left_cols=4, door=False, lit={3})
    b.flat(u0, v0, u1, v1, h + 0.5, P.shade(stone, 1.1), None)
    b.box(u0 + 0.05, v0 + 0.05, u1 - 0.05, v1 - 0.05, h, h + 5, P.shade(stone, 1.05))
    # the portico
    pu0, pu1 = -0.42, 0.42
    b.flat(pu0 - 0.06, -0.62, pu1 + 0.06, v0, 3, P.shade(stone, 0.95))
    P.Block(b, u0, v0, u1, v1, 0, h).right.door(0.5, 0.1, 24)
    columns(b, pu0 + 0.05, pu1 - 0.05, -0.54, 3, h - 14, 3.2, 2.6)
    b.box(pu0 - 0.04, -0.6, pu1 + 0.04, v0, h - 12, h - 2, P.WHITE)
    pediment(b, pu0 - 0.04, pu1 + 0.04, -0.6, v0, h - 2, 20, MAYOR)
    steps(b, pu0, pu1, -0.78, -0.6, 3)
    fx, fy = fountain(b, -0.2, -1.12, 24)
    a.jets.append((fx, fy, 12))
    for u, v in ((-0.8, 0.05), (0.8, 0.05)):
        x, y = b.pt(u, v, h + 5)
        flag_on(a, x, y, 26, colour=MAYOR if u < 0 else FLAGS[1], length=18, height=11, phase=0.4 * (u > 0))
    plate(a, b.pt(0, -0.62, h - 14))


def rank8(a):
    """市: a stone city hall with a clock tower over its portico and the flag on top of the tower."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    tree_row(b, [(1.25, 1.25, 1.45), (-1.25, 1.25, 1.3), (-1.3, 0.35, 1.2), (1.3, 0.45, 1.2)])
    stone = "#E2D8C2"
    u0, v0, u1, v1, h = -1.1, -0.25, 1.1, 0.85, 70
    hall(b, u0, v0, u1, v1, h, stone, 3, trim=MAYOR, cols=8, left_cols=4, door=False, lit={2, 6})
    b.hip(u0, v0, u1, v1, h, 18, "#6D7B86", inset=0.5, over=0.06)
    # the clock tower
    tu0, tv0, tu1, tv1 = -0.24, -0.42, 0.24, 0.06
    tw = b.box(tu0, tv0, tu1, tv1, 0, h + 56, P.shade(stone, 1.04))
    tw.right.quad(0.25, 0.75, 0, 30, P.WHITE)
    tw.right.door(0.5, 0.3, 26)
    for face in (tw.left, tw.right):
        face.windows(1, 2, 34, h - 2, s0=0.3, s1=0.7, frame=P.OUTLINE)
        face.quad(0, 1, h + 50, h + 56, MAYOR)
    clock(b, tw.right, 0.5, h + 30, 13)
    clock(b, tw.left, 0.5, h + 30, 13)
    b.pyramid(tu0 - 0.05, tv0 - 0.05, tu1 + 0.05, tv1 + 0.05, h + 56, 34, "#6D7B86")
    fx, fy = fountain(b, -0.6, -1.05, 22)
    a.jets.append((fx, fy, 12))
    lamp(b, 0.2, -1.0)
    lamp(b, 0.9, -1.0)
    x, y = b.pt((tu0 + tu1) / 2, (tv0 + tv1) / 2, h + 90)
    flag_on(a, x, y, 20)
    plate(a, tw.right.point(0.5, 28, 0.02), wide=1.1)


def rank9(a):
    """大きな市: a stone hall with taller end pavilions, a colonnade of six columns and a clock tower with
    a spire; flags on both pavilions."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    tree_row(b, [(1.28, 1.28, 1.45), (-1.3, 1.3, 1.3)])
    stone = "#E4DAC6"
    u0, v0, u1, v1, h = -1.2, -0.2, 1.2, 0.9, 72
    hall(b, u0, v0, u1, v1, h, stone, 3, trim=MAYOR, cols=9, left_cols=4, door=False, lit={1, 5, 8})
    b.hip(u0, v0, u1, v1, h, 18, "#6D7B86", inset=0.5, over=0.06)
    tops = []
    for pu in (u0 - 0.02, u1 - 0.5):
        pv = b.box(pu, v0 - 0.12, pu + 0.52, v0 + 0.5, 0, h + 20, P.shade(stone, 1.03))
        for face in (pv.left, pv.right):
            face.windows(2, 4, 2, h + 16, frame=P.OUTLINE, gap=0.5)
            face.quad(0, 1, h + 15, h + 20, MAYOR)
        b.hip(pu - 0.02, v0 - 0.14, pu + 0.54, v0 + 0.52, h + 20, 20, "#6D7B86", inset=None, over=0.02)
        tops.append(b.pt(pu + 0.26, v0 + 0.19, h + 40))
    # the colonnade in front of the middle
    pu0, pu1 = -0.6, 0.6
    b.flat(pu0, -0.48, pu1, v0, 3, P.shade(stone, 0.95))
    P.Block(b, u0, v0, u1, v1, 0, h).right.door(0.5, 0.08, 26)
    columns(b, pu0 + 0.05, pu1 - 0.05, -0.42, 3, h - 10, 3, 2.4, n=6)
    b.box(pu0 - 0.02, -0.46, pu1 + 0.02, v0, h - 8, h, P.WHITE)
    steps(b, pu0 + 0.1, pu1 - 0.1, -0.64, -0.48, 3)
    # the clock tower with its spire, behind the colonnade
    tu0, tv0, tu1, tv1 = -0.22, 0.05, 0.22, 0.49
    tw = b.box(tu0, tv0, tu1, tv1, h, h + 62, P.shade(stone, 1.05))
    for face in (tw.left, tw.right):
        face.quad(0, 1, h + 56, h + 62, MAYOR)
        face.windows(1, 1, h + 4, h + 22, s0=0.35, s1=0.65, frame=P.OUTLINE)
    clock(b, tw.right, 0.5, h + 38, 14)
    clock(b, tw.left, 0.5, h + 38, 14)
    b.pyramid(tu0 - 0.05, tv0 - 0.05, tu1 + 0.05, tv1 + 0.05, h + 62, 40, "#56636E")
    fx, fy = fountain(b, -0.05, -1.05, 26, tiers=2)
    a.jets.append((fx, fy, 12))
    for u in (-0.9, 0.75):
        lamp(b, u, -0.95)
    for j, (x, y) in enumerate(tops):
        flag_on(a, x, y, 18, colour=(MAYOR, FLAGS[1])[j], length=18, height=11, phase=0.35 * j)
    x, y = b.pt((tu0 + tu1) / 2, (tv0 + tv1) / 2, h + 102)
    b.lines([(x, y), (x, y - 10)], "#555555", 1.4)
    b.circle(x, y - 11, 2, GOLD)
    plate(a, b.pt(0, -0.48, h - 12), wide=1.15)


def rank10(a):
    """地方都市: a grand stone hall: wings and a central block under a dome on a drum with a clock,
    a portico of six columns and flags on the wings."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    tree_row(b, [(1.28, 1.28, 1.5), (-1.3, 1.3, 1.35)])
    stone = "#E8DEC9"
    u0, v0, u1, v1, h = -1.25, -0.2, 1.25, 0.95, 70
    hall(b, u0, v0, u1, v1, h, stone, 3, trim=MAYOR, cols=10, left_cols=5, door=False, lit={2, 7})
    b.flat(u0, v0, u1, v1, h + 0.5, P.shade(stone, 1.12), None)
    b.box(u0 + 0.04, v0 + 0.04, u1 - 0.04, v1 - 0.04, h, h + 6, P.shade(stone, 1.04))
    for j in range(12):
        x, y = b.pt(u0 + 0.1 + j * (u1 - u0 - 0.2) / 11, v0 + 0.02, h + 6)
        b.rect(x - 1, y - 4, 2, 4, P.WHITE)
    tops = []
    for pu in (u0 + 0.25, u1 - 0.25):
        tops.append(b.pt(pu, 0.2, h + 6))
    # the central block and its dome
    cb = b.box(-0.45, -0.05, 0.45, 0.75, h + 6, h + 26, P.shade(stone, 1.05))
    cb.right.windows(4, 1, h + 8, h + 24, frame=P.OUTLINE)
    cb.left.windows(3, 1, h + 8, h + 24, frame=P.OUTLINE)
    top = drum_and_dome(b, 0.0, 0.35, h + 26, 34, 26, "#7FA7A0", wall=P.shade(stone, 1.08))
    dx, dy = b.pt(0.0, 0.35, h + 40)
    b.circle(dx - 2, dy + 8, 9, GOLD, True)
    b.circle(dx - 2, dy + 8, 7.5, P.WHITE)
    b.lines([(dx - 2, dy + 8), (dx - 2, dy + 2.5)], "#333333", 1.3)
    b.lines([(dx - 2, dy + 8), (dx + 2.5, dy + 9)], "#333333", 1.3)
    tip = lantern(b, top[0], top[1] + 1)
    # the portico
    pu0, pu1 = -0.6, 0.6
    b.flat(pu0 - 0.05, -0.56, pu1 + 0.05, v0, 3, P.shade(stone, 0.95))
    P.Block(b, u0, v0, u1, v1, 0, h).right.door(0.5, 0.08, 26)
    columns(b, pu0 + 0.05, pu1 - 0.05, -0.48, 3, h - 14, 3.4, 2.6, n=6)
    b.box(pu0 - 0.05, -0.54, pu1 + 0.05, v0, h - 12, h - 2, P.WHITE)
    pediment(b, pu0 - 0.05, pu1 + 0.05, -0.54, v0, h - 2, 22, MAYOR)
    steps(b, pu0, pu1, -0.72, -0.56, 3)
    fx, fy = fountain(b, -0.7, -1.05, 22)
    a.jets.append((fx, fy, 12))
    fx, fy = fountain(b, 0.65, -1.05, 22)
    a.jets.append((fx, fy, 12))
    for j, (x, y) in enumerate(tops):
        flag_on(a, x, y, 30, colour=(MAYOR, FLAGS[1])[j], length=18, height=11, phase=0.35 * j)
    flag_on(a, tip[0], tip[1], 16, length=16, height=10, phase=0.6)
    plate(a, b.pt(0, -0.56, h - 14), wide=1.2)


def rank11(a):
    """中核都市: a civic centre: a long stone hall with glass bands, two clock towers flanking a dome,
    a portico and a row of flags before it."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    tree_row(b, [(1.3, 1.3, 1.5), (-1.32, 1.3, 1.35)], kind="fir")
    stone = "#ECE4D2"
    u0, v0, u1, v1, h = -1.3, -0.2, 1.3, 0.95, 78
    blk = hall(b, u0, v0, u1, v1, h, stone, 3, trim=MAYOR, cols=11, left_cols=5, door=False, lit={3, 8})
    for face in (blk.left, blk.right):
        face.quad(0, 1, 26, 28, P.shade(P.GLASS, 0.9))
        face.quad(0, 1, 52, 54, P.shade(P.GLASS, 0.9))
    b.box(u0 + 0.04, v0 + 0.04, u1 - 0.04, v1 - 0.04, h, h + 6, P.shade(stone, 1.04))
    # the two clock towers behind, then the dome between them
    for tu in (-0.95, 0.65):
        tw = b.box(tu, 0.3, tu + 0.3, 0.6, h + 6, h + 70, P.shade(stone, 1.06))
        for face in (tw.left, tw.right):
            face.quad(0, 1, h + 64, h + 70, MAYOR)
            face.windows(1, 2, h + 8, h + 36, s0=0.3, s1=0.7, frame=P.OUTLINE)
        clock(b, tw.right, 0.5, h + 50, 10)
        b.pyramid(tu - 0.04, 0.26, tu + 0.34, 0.64, h + 70, 30, "#56636E")
    top = drum_and_dome(b, 0.0, 0.4, h + 6, 40, 30, "#7FA7A0", wall=P.shade(stone, 1.08))
    tip = lantern(b, top[0], top[1] + 1, w=7, tall=12)
    # the portico
    pu0, pu1 = -0.65, 0.65
    b.flat(pu0 - 0.05, -0.58, pu1 + 0.05, v0, 3, P.shade(stone, 0.95))
    P.Block(b, u0, v0, u1, v1, 0, h).right.door(0.5, 0.08, 28)
    columns(b, pu0 + 0.05, pu1 - 0.05, -0.5, 3, h - 16, 3.6, 2.8, n=6)
    b.box(pu0 - 0.05, -0.56, pu1 + 0.05, v0, h - 14, h - 2, P.WHITE)
    pediment(b, pu0 - 0.05, pu1 + 0.05, -0.56, v0, h - 2, 24, MAYOR)
    steps(b, pu0, pu1, -0.76, -0.58, 3)
    fx, fy = fountain(b, 0.65, -1.08, 24, tiers=2)
    a.jets.append((fx, fy, 14))
    lamp(b, -0.15, -1.0)
    for j, u in enumerate((-1.25, -1.0, -0.75)):
        x, y = b.pt(u, -1.0, 0.5)
        flag_on(a, x, y, 52, colour=FLAGS[j + 1], length=16, height=10, phase=0.2 * j)
    flag_on(a, tip[0], tip[1], 16, length=16, height=10, phase=0.6)
    plate(a, b.pt(0, -0.58, h - 16), wide=1.2)


def rank12(a):
    """大都市: a palace of a hall: long colonnaded wings, corner turrets, and a tall drum with a clock
    under a great green dome; flags on the turrets."""
    b = a.body
    lot(b, True, border=P.shade(PAVING, 1.05))
    b.flat(-1.42, -1.42, -1.1, 1.42, 0.8, LAWN, None)
    b.flat(-1.1, -1.42, 1.42, -1.2, 0.8, LAWN, None)
    stone = "#EFE7D6"
    u0, v0, u1, v1, h = -1.3, -0.15, 1.3, 1.0, 80
    hall(b, u0, v0, u1, v1, h, stone, 3, trim=MAYOR, cols=11, left_cols=5, door=False, lit={1, 4, 9})
    b.box(u0 + 0.04, v0 + 0.04, u1 - 0.04, v1 - 0.04, h, h + 6, P.shade(stone, 1.04))
    for j in range(14):
        x, y = b.pt(u0 + 0.1 + j * (u1 - u0 - 0.2) / 13, v0 + 0.02, h + 6)
        b.rect(x - 1, y - 4, 2, 4, P.WHITE)
    # the corner turrets at the back
    tops = []
    for (tu, tv) in ((u0 + 0.18, v1 - 0.18), (u1 - 0.18, v0 + 0.25)):
        b.cylinder(tu, tv, 13, h, h + 30, P.shade(stone, 1.05))
        tops.append(b.cone(tu, tv, h + 30, 15, 24, "#56636E"))
    # the drum with its clock and the great dome
    b.box(-0.55, 0.0, 0.55, 0.85, h + 6, h + 22, P.shade(stone, 1.06))
    top = drum_and_dome(b, 0.0, 0.42, h + 22, 48, 42, "#6FA39A", wall=P.shade(stone, 1.08), ribs=10, rise=52)
    dx, dy = b.pt(0.0, 0.42, h + 22)
    b.circle(dx, dy - 22, 11, GOLD, True)
    b.circle(dx, dy - 22, 9.5, P.WHITE)
    b.lines([(dx, dy - 22), (dx, dy - 29)], "#333333", 1.5)
    b.lines([(dx, dy - 22), (dx + 5, dy - 21)], "#333333", 1.5)
    tip = lantern(b, top[0], top[1] + 1, w=8, tall=14)
    # the portico of eight columns
    pu0, pu1 = -0.8, 0.8
    b.flat(pu0 - 0.05, -0.55, pu1 + 0.05, v0, 3, P.shade(stone, 0.95))
    P.Block(b, u0, v0, u1, v1, 0, h).right.door(0.5, 0.08, 30)
    columns(b, pu0 + 0.05, pu1 - 0.05, -0.47, 3, h - 16, 3.6, 2.8, n=8)
    b.box(pu0 - 0.05, -0.53, pu1 + 0.05, v0, h - 14, h - 2, P.WHITE)
    pediment(b, pu0 - 0.05, pu1 + 0.05, -0.53, v0, h - 2, 24, MAYOR)
    for j in range(3):
        x, y = b.pt(-0.5 + 0.5 * j, -0.53, h + 6)
        b.circle(x, y - 2, 2.5, GOLD)
    steps(b, pu0, pu1, -0.75, -0.55, 3)
    fx, fy = fountain(b, -0.1, -1.05, 28, tiers=2)
    a.jets.append((fx, fy, 14))
    for u in (-0.9, 0.75):
        lamp(b, u, -0.95, 30)
    for j, (x, y) in enumerate(tops):
        flag_on(a, x, y, 14, colour=(FLAGS[1], FLAGS[2])[j], length=16, height=10, phase=0.35 * j)
    flag_on(a, tip[0], tip[1], 18, length=20, height=12, phase=0.6)
    plate(a, b.pt(0, -0.55, h - 16), wide=1.25)


def rank13(a):
    """世界都市: the world-capital hall: a white marble palace on a terrace, a colonnaded drum with a
    great golden dome and lantern, two clock towers, and the flags of the world along its forecourt."""
    b = a.body
    lot(b, True, border="#E8E2D6")
    b.flat(-1.42, -1.42, -1.12, 1.42, 0.8, LAWN, None)
    b.flat(-1.12, -1.42, 1.42, -1.22, 0.8, LAWN, None)
    marble = "#F6F2EA"
    # the terrace the palace stands on
    b.standing(-1.38, -0.42, 1.38, 1.38, 6, P.shade(marble, 0.92), d=0.06)
    u0, v0, u1, v1, h = -1.3, -0.15, 1.3, 1.05, 86
    hall(b, u0, v0, u1, v1, h - 6, marble, 3, trim=GOLD, cols=11, left_cols=5, door=False, lit={0, 3, 6, 9})
    b.box(u0 + 0.04, v0 + 0.04, u1 - 0.04, v1 - 0.04, h - 6, h, P.shade(marble, 1.02))
    for j in range(14):
        x, y = b.pt(u0 + 0.1 + j * (u1 - u0 - 0.2) / 13, v0 + 0.02, h)
        b.rect(x - 1, y - 4, 2, 4, GOLD)
    # the clock towers at the back corners
    for tu, tv in ((u0 + 0.05, v1 - 0.45), (u1 - 0.45, v0 + 0.4)):
        tw = b.box(tu, tv, tu + 0.4, tv + 0.4, h, h + 62, P.shade(marble, 1.0))
        for face in (tw.left, tw.right):
            face.quad(0, 1, h + 56, h + 62, GOLD)
            face.windows(1, 1, h + 6, h + 24, s0=0.35, s1=0.65, frame=P.OUTLINE)
        clock(b, tw.right, 0.5, h + 40, 11)
        clock(b, tw.left, 0.5, h + 40, 11)
        b.cylinder(tu + 0.2, tv + 0.2, 10, h + 62, h + 72, marble)
        b.dome(tu + 0.2, tv + 0.2, h + 72, 10, GOLD, rise=12)
    # the drum, its colonnade and the golden dome
    b.box(-0.6, 0.0, 0.6, 0.9, h, h + 16, P.shade(marble, 1.03))
    top = drum_and_dome(b, 0.0, 0.45, h + 16, 56, 48, GOLD, wall=marble, ribs=12, rise=62)
    dx, dy = b.pt(0.0, 0.45, h + 20)
    b.circle(dx, dy - 24, 12, "#B8860B", True)
    b.circle(dx, dy - 24, 10, P.WHITE)
    b.lines([(dx, dy - 24), (dx - 1, dy - 32)], "#333333", 1.6)
    b.lines([(dx, dy - 24), (dx + 6, dy - 22)], "#333333", 1.6)
    tip = lantern(b, top[0], top[1] + 1, w=10, tall=16)
    # the portico of ten columns under a golden-rimmed pediment
    pu0, pu1 = -0.9, 0.9
    b.flat(pu0 - 0.05, -0.55, pu1 + 0.05, v0, 6.5, P.shade(marble, 0.96))
    P.Block(b, u0, v0, u1, v1, 6, h).right.door(0.5, 0.08, 36)
    columns(b, pu0 + 0.05, pu1 - 0.05, -0.47, 6.5, h - 22, 3.6, 2.8, n=10)
    b.box(pu0 - 0.05, -0.53, pu1 + 0.05, v0, h - 16, h - 2, P.WHITE)
    pediment(b, pu0 - 0.05, pu1 + 0.05, -0.53, v0, h - 2, 26, GOLD, end=P.WHITE)
    x, y = b.pt(0, -0.53, h + 8)
    b.circle(x, y, 5, MAYOR, True)
    steps(b, pu0 + 0.1, pu1 - 0.1, -0.75, -0.55, 6)
    fx, fy = fountain(b, 0.75, -1.05, 26, tiers=2)
    a.jets.append((fx, fy, 16))
    # the flags of the world along the forecourt
    for j in range(5):
        x, y = b.pt(-1.15 + 0.28 * j, -1.05, 0.5)
        flag_on(a, x, y, 48, colour=FLAGS[j], length=15, height=9, phase=0.17 * j)
    flag_on(a, tip[0], tip[1], 18, length=22, height=13, phase=0.6)
    plate(a, b.pt(0, -0.55, h - 18), wide=1.3, fill="#FFF8E1")


LOOKS = [rank1, rank2, rank3, rank4, rank5, rank6, rank7, rank8, rank9, rank10, rank11, rank12, rank13]


def draw(rank, H):
    a = Look(rank, H)
    a.flags, a.jets = [], []
    LOOKS[rank - 1](a)
    for _, t, f in a.images():
        for (x, y), colour, length, height, phase in a.flags:
            X.flag(f, x, y + 1, t, colour, length=length, height=height, phase=phase, amp=2.6)
        for x, y, jh in a.jets:
            fountain_jet(f, x, y, t, jh)
    return a
