"""Drawing functions of the public buildings (category 3): pattern -> function(Kind).

Public buildings carry the category blue on their roofs, bands and signs; walls are white, stone or
brick. Size grows with the pattern, from the police box to the space centre's rocket.
"""
import math

from . import extra_shops_public as X
from . import primitives as P
from . import special as S_

POST_RED = "#D32F2F"
FIRE_RED = "#D62828"
LAWN = "#8CC265"
PATH = "#E4D3A8"
CONCRETE = "#D9D6CF"


def police_box(k):
    """交番: a small box with a big round red lamp on a post at its corner and a gold badge over its
    door; the lamp turns and blinks."""
    b = k.body
    u0, v0, u1, v1, h = -0.3, -0.26, 0.3, 0.3, 26
    blk = b.standing(u0, v0, u1, v1, h, P.WHITE)
    blk.right.quad(0, 1, 0, 3, "#9E9E9E")
    blk.left.quad(0, 1, 0, 3, "#9E9E9E")
    blk.right.quad(0.3, 0.7, 0, 17, P.shade(P.GLASS, 0.85), P.OUTLINE)
    blk.right.quad(0.49, 0.51, 0, 17, "#FFFFFF")
    blk.left.windows(1, 1, 4, 19, s0=0.25, s1=0.75, frame=P.OUTLINE)
    blk.right.quad(0, 1, h - 6, h, k.accent)
    blk.left.quad(0, 1, h - 6, h, k.accent)
    blk.right.quad(0.15, 0.85, h - 5, h - 1.5, P.WHITE)
    b.hip(u0, v0, u1, v1, h, 9, "#5E6A75", inset=0.25, over=0.06)
    # the lamp on its bracket at the front corner
    x, y = b.pt(u0, v0, h - 8)
    lx, ly = x, y - 22
    b.lines([(x, y), (lx, ly + 6)], "#555555", 2)
    b.rect(lx - 3.5, ly + 4, 7, 3, "#555555")
    # the gold badge on the sign band over the door
    sx, sy = blk.right.point(0.5, h - 3.2, 0.03)
    S_.star(b, sx, sy, 5.5, "#F2C230")
    # a bicycle parked in front of the right wall
    bx, by = blk.right.point(0.82, 0, 0.14)
    for dx in (-4, 4):
        b.circle(bx + dx, by - 3.5, 3.2, None, "#333333", 1)
    b.lines([(bx - 4, by - 3.5), (bx - 1, by - 8), (bx + 4, by - 3.5), (bx - 1, by - 3.5), (bx - 1, by - 8)],
            P.WHITE, 1.1)
    for _, t, f in k.images():
        # the lamp turns: two beams sweep round it while its glow fades and flares again
        X.glow(f, lx, ly, 6, 1 - t, "#FF2A2A", "#FFD6D6")
        for j in range(2):
            a = math.radians(180 * t + 180 * j)
            f.lines([(lx + 7 * math.cos(a), ly + 3 * math.sin(a)), (lx + 20 * math.cos(a), ly + 7 * math.sin(a))],
                    "#FF5A5A", 2.6, alpha=0.8)


def columns(b, ua, ub, v, base, tall, half, shade_w, n=4):
    """A row of `n` white columns from u = ua to ub along v, standing on height `base`, `tall` px high,
    `half` px half-width, their right side in shade."""
    for j in range(n):
        x, y = b.pt(ua + j * (ub - ua) / (n - 1), v, base)
        b.rect(x - half, y - tall, 2 * half, tall, P.WHITE, P.OUTLINE, 0.7)
        b.rect(x + 0.5, y - tall, shade_w, tall, P.shade(P.WHITE, 0.82))

def post_office(k):
    """郵便局: a post office with its red sign and a red post box in front, into which a letter drops."""
    b = k.body
    u0, v0, u1, v1, h = -0.34, -0.16, 0.34, 0.36, 32
    wall = "#F4EEE2"
    blk = b.standing(u0, v0, u1, v1, h, wall)
    blk.right.quad(0.08, 0.5, 4, 20, P.GLASS, P.OUTLINE)
    blk.right.door(0.74, 0.2, 20, P.shade(P.GLASS, 0.8))
    blk.left.windows(2, 1, 5, 21, s0=0.06, s1=0.5, frame=P.OUTLINE)
    # the post mark in a red disc on the left wall
    x, y = blk.left.point(0.74, 17)
    b.circle(x, y, 9.5, POST_RED, True)
    b.lines([(x - 5.5, y - 5), (x + 5.5, y - 5)], P.WHITE, 2)
    b.lines([(x - 5.5, y - 1.5), (x + 5.5, y - 1.5)], P.WHITE, 2)
    b.lines([(x, y - 1.5), (x, y + 6)], P.WHITE, 2)
    blk.right.quad(0, 1, h - 4, h, k.accent)
    blk.left.quad(0, 1, h - 4, h, k.accent)
    # the red sign with the white post mark
    blk.right.sign(0.12, 0.88, 21, h - 4, POST_RED)
    x, y = blk.right.point(0.5, 24.5, 0.03)
    b.lines([(x - 3.5, y - 4), (x + 3.5, y - 1.5)], P.WHITE, 1.4)
    b.lines([(x - 3.5, y - 1.5), (x + 3.5, y + 1)], P.WHITE, 1.4)
    b.lines([(x, y - 1.5), (x, y + 4.5)], P.WHITE, 1.4)
    b.flat(u0, v0, u1, v1, h + 0.3, P.shade(wall, 0.92), None)
    # the post box in front of the right wall
    pu, pv = 0.1, -0.38
    px, py = b.pt(pu, pv, 0)
    slot = py - 24
    for _, t, f in k.images():
        y = slot - 22 + 20 * t  # its last images half into the slot on the top
        f.rect(px - 3.5, y - 2.5, 7, 5, P.WHITE, P.OUTLINE, 0.6)
        f.lines([(px - 3.5, y - 2.5), (px, y + 0.3), (px + 3.5, y - 2.5)], "#9E9E9E", 0.6)
    fr = k.front
    fr.rect(px - 8.5, slot - 1.5, 17, py - slot + 1.5, POST_RED, True, radius=2)
    fr.rect(px + 3, slot, 5, py - slot - 1, P.shade(POST_RED, 0.8))
    fr.ellipse(px, slot - 2, 9.2, 4, P.shade(POST_RED, 1.15), True)
    fr.ellipse(px, slot - 2, 5.5, 1.3, "#3A1010")
    fr.rect(px - 5, slot + 7, 10, 4, P.WHITE)
    fr.lines([(px - 3, slot + 14), (px + 3, slot + 14)], P.WHITE, 1.4)
    fr.lines([(px - 3, slot + 16.5), (px + 3, slot + 16.5)], P.WHITE, 1.4)
    fr.lines([(px, slot + 16.5), (px, slot + 20)], P.WHITE, 1.4)


def park(k):
    """公園: a lawn with trees, a path, a bench and a lamp; the trees sway in the wind."""
    b = k.body
    b.ground([(-0.47, -0.47), (0.31, -0.47), (0.47, -0.31), (0.47, 0.47), (-0.31, 0.47), (-0.47, 0.31)], 0.3, LAWN)
    # the path from the front corner, turning towards the back
    b.ground([(-0.47, -0.42), (-0.47, -0.28), (0.05, -0.2), (0.47, 0.22), (0.47, 0.36), (0.0, -0.06), (-0.28, -0.47),
              (-0.42, -0.47)], 0.5, PATH, None)
    b.disc(0.08, -0.14, 0.6, 11, PATH, None)
    b.disc(-0.22, 0.22, 0.6, 11, "#7EC8F0", True)  # the pond
    b.disc(-0.24, 0.2, 0.7, 4, "#BFE6FA", None)
    # the bench and the lamp beside the path
    bu, bv = 0.22, -0.3
    b.box(bu - 0.14, bv - 0.01, bu + 0.14, bv + 0.04, 3, 5, P.WOOD)
    b.box(bu - 0.14, bv + 0.04, bu + 0.14, bv + 0.06, 5, 11, P.WOOD)
    for du in (-0.12, 0.12):
        x, y = b.pt(bu + du, bv, 0)
        b.lines([(x, y), (x, y - 3)], "#555555", 1.2)
    x, y = b.pt(-0.05, -0.32, 0)
    b.lines([(x, y), (x, y - 24)], "#4A4A4A", 1.5)
    b.circle(x, y - 26, 2.6, "#FFF3C4", P.OUTLINE, 0.8)
    b.lines([(x - 2, y - 23), (x + 2, y - 23)], k.accent, 1.5)
    trees = [(0.28, 0.28, 1.05, P.LEAF), (0.3, -0.02, 0.8, P.LEAF_DARK), (-0.3, -0.05, 0.85, "#6DB35C")]
    for _, t, f in k.images():
        for j, (u, v, s, leaf) in enumerate(trees):
            sway = 2.0 * P.wave(t, 1, j * 0.3) + 0.8 * P.wave(t, 2, 0.25 + j * 0.2)
            f.tree(u, v, 0.3, s, sway, leaf=leaf)


def library(k):
    """図書館: a stone hall with tall windows full of bookshelves behind a small portico, and a big open
    book on its roof whose page turns."""
    b = k.body
    u0, v0, u1, v1, h = -0.36, -0.14, 0.32, 0.38, 32
    stone = "#E4DDCF"
    blk = b.standing(u0, v0, u1, v1, h, stone)
    spines = ("#C62828", "#1565C0", "#2E7D32", "#F9A825", "#6A1B9A", "#EF6C00")
    for j, (s0, s1) in enumerate(((0.08, 0.44), (0.56, 0.92))):
        blk.left.quad(s0, s1, 4, 28, "#FFF3D6", P.OUTLINE)
        for row, (h0, h1) in enumerate(((6, 13), (14.5, 21), (22.5, 27))):
            n = 6
            for m in range(n):
                a = s0 + (s1 - s0) * (m + 0.12) / n
                c = s0 + (s1 - s0) * (m + 0.88) / n
                blk.left.quad(a, c, h0, h1 - (m % 3) * 0.8, spines[(m + row * 2 + j) % len(spines)])
            blk.left.quad(s0, s1, h0 - 1, h0, P.WOOD)
    blk.right.door(0.5, 0.18, 20, P.DOOR)
    # the steps, the portico's floor and its columns
    b.flat(u0 - 0.02, -0.44, u1 + 0.02, v0, 1, P.shade(stone, 0.95))
    b.flat(u0 - 0.02, -0.36, u1 + 0.02, v0, 3.5, P.shade(stone, 1.05))
    columns(b, u0 + 0.07, u1 - 0.07, -0.3, 3.5, h - 4, 2.6, 2)
    # the entablature and the pediment in front, the book in it
    b.box(u0 - 0.02, -0.34, u1 + 0.02, v0 + 0.02, h, h + 5, P.WHITE)
    a0, a1, ap = b.pt(u0 - 0.02, -0.34, h + 5), b.pt(u1 + 0.02, -0.34, h + 5), b.pt(0, -0.34, h + 19)
    b.poly([b.pt(u0 - 0.02, v1, h + 5), b.pt(u0 - 0.02, -0.34, h + 5), ap, b.pt(0, v1, h + 19)], k.accent)
    b.poly([a1, b.pt(u1 + 0.02, v1, h + 5), b.pt(0, v1, h + 19), ap], P.shade(k.accent, 0.85))
    b.poly([a0, a1, ap], P.shade(P.WHITE, 0.9))
    # the big open book standing on the roof: blue covers round white pages
    bx, by = b.pt(0.0, 0.14, h)
    by -= 8
    b.lines([(bx - 8, by + 8), (bx - 8, by - 2)], "#6F6F6F", 1.6)
    b.lines([(bx + 8, by + 8), (bx + 8, by - 2)], "#6F6F6F", 1.6)
    b.poly([(bx - 25, by - 14), (bx, by - 7), (bx, by + 6), (bx - 25, by - 1)], k.accent, True)
    b.poly([(bx, by - 7), (bx + 25, by - 14), (bx + 25, by - 1), (bx, by + 6)], P.shade(k.accent, 0.8), True)
    b.poly([(bx - 21, by - 18), (bx, by - 11), (bx, by + 1.5), (bx - 21, by - 5)], P.WHITE, True, lw=0.8)
    b.poly([(bx, by - 11), (bx + 21, by - 18), (bx + 21, by - 5), (bx, by + 1.5)], P.shade(P.WHITE, 0.92), True,
           lw=0.8)
    for j in range(3):
        b.lines([(bx - 17, by - 13.5 + 3 * j), (bx - 3, by - 9 + 3 * j)], "#9E9E9E", 0.9)
        b.lines([(bx + 3, by - 9 + 3 * j), (bx + 17, by - 13.5 + 3 * j)], "#9E9E9E", 0.9)
    for _, t, f in k.images():
        # one page lifts off the right side, turns over the spine and settles on the left
        a = math.pi * (0.08 + 0.84 * t)
        w = 21 * math.cos(a)
        lift = 9 * math.sin(a)
        f.poly([(bx, by - 11), (bx + w, by - 18 - lift), (bx + w, by - 5 - lift), (bx, by + 1.5)],
               P.shade(P.WHITE, 0.97 if w > 0 else 1.0), True, lw=0.8)


def hospital(k):
    """病院: a white block with a red cross whose light pulses, and an ambulance in its bay."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    u0, v0, u1, v1, h = -0.55, -0.05, 0.75, 0.6, 58
    blk = b.standing(u0, v0, u1, v1, h, P.WHITE, d=0.1)
    blk.left.windows(3, 5, 4, h - 8, fill=P.GLASS, gap=0.4)
    blk.right.windows(7, 3, 24, h - 8, fill=P.GLASS, gap=0.4)
    blk.left.quad(0, 1, h - 5, h, k.accent)
    blk.right.quad(0, 1, h - 5, h, k.accent)
    # the ambulance bay: a low wing with a canopy and the entrance
    w = b.box(-0.55, -0.75, 0.35, -0.05, 0, 22, "#F1F1EE")
    w.right.quad(0.05, 0.5, 0, 16, P.shade(P.GLASS, 0.9), P.OUTLINE)
    w.left.windows(3, 1, 3, 19, fill=P.GLASS)
    w.right.quad(0, 1, 18, 22, k.accent)
    w.left.quad(0, 1, 18, 22, k.accent)
    b.box(0.35, -0.75, 0.75, -0.45, 15, 18, P.shade(k.accent, 1.1))
    for u in (0.72,):
        x, y = b.pt(u, -0.73, 0)
        b.lines([(x, y), (x, y - 15)], "#9E9E9E", 1.5)
    X.vehicle(b, 0.38, -0.74, 0.36, 0.24, P.WHITE, along="u", h=9, cab=P.WHITE, cab_at=(0.0, 0.35), cab_h=5,
              stripe=FIRE_RED)
    # the red cross on a white board on the roof
    sg = blk.right
    for s in (0.38, 0.62):
        x, y = sg.point(s, h, -0.02)
        b.lines([(x, y), (x, y - 5)], P.OUTLINE, 1.5)
    sg.sign(0.32, 0.68, h + 3, h + 25, P.WHITE, out=-0.02)
    cross = [sg.quad_pts(0.455, 0.545, h + 5.5, h + 22.5, -0.03), sg.quad_pts(0.375, 0.625, h + 11, h + 17, -0.03)]
    for q in cross:
        b.poly(q, P.shade(FIRE_RED, 0.7), None)
    cx, cy = sg.point(0.5, h + 14, -0.03)
    for i, t, f in k.images():
        # a ring of light spreads from the cross, which flares on every other image
        f.shape("circle", [cx, cy, 5 + 16 * t], None, "#FF4A4A", 2.2, line_alpha=0.9 - 0.6 * t)
        for q in cross:
            f.poly(q, "#FF4A4A" if i % 2 else P.shade(FIRE_RED, 0.85), None)


def school(k):
    """学校: a long school with a clock on its tower and a yard with a ball; the flag waves."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#D8C59A", None)  # the sandy yard
    u0, v0, u1, v1, h = -0.55, 0.2, 0.92, 0.75, 44
    wall = "#F1E6CC"
    blk = b.standing(u0, v0, u1, v1, h, wall, d=0.1)
    blk.right.windows(8, 2, 2, h - 4, fill=P.GLASS, gap=0.35)
    blk.left.windows(2, 2, 2, h - 4, fill=P.GLASS)
    blk.right.quad(0, 1, h - 4, h, k.accent)
    blk.left.quad(0, 1, h - 4, h, k.accent)
    # the clock tower standing out of the middle of the front
    t = b.box(0.05, 0.05, 0.32, 0.2, 0, h + 32, wall)
    t.right.door(0.5, 0.4, 16, P.DOOR)
    t.right.quad(0, 1, h + 28, h + 32, k.accent)
    t.left.quad(0, 1, h + 28, h + 32, k.accent)
    b.hip(0.05, 0.05, 0.32, 0.2, h + 32, 10, k.accent, over=0.03)
    cx, cy = t.right.point(0.5, h + 16, 0.02)
    b.circle(cx, cy, 6.5, P.WHITE, True)
    b.lines([(cx, cy), (cx, cy - 4.5)], "#333333", 1.2)
    b.lines([(cx, cy), (cx + 3, cy + 1.5)], "#333333", 1.2)
    # the yard: white lines of a track, a goal and the ball
    b.ground([(-0.85, -0.85), (0.6, -0.85), (0.6, -0.1), (-0.85, -0.1)], 0.5, "#E6D7B0", None)
    b.lines([b.pt(-0.12, -0.85, 0.6), b.pt(-0.12, -0.1, 0.6)], P.WHITE, 1.2)
    b.shape("ellipse", [b.pt(-0.12, -0.47, 0.6)[0] - 16, b.pt(-0.12, -0.47, 0.6)[1] - 11, 32, 22], None, P.WHITE, 1.2)
    gx, gy = b.pt(0.5, -0.47, 0)
    b.lines([(gx - 8, gy + 5), (gx - 8, gy - 7), (gx + 8, gy - 16), (gx + 8, gy - 4)], P.WHITE, 1.6)
    bx, by = b.pt(-0.3, -0.6, 0)
    b.circle(bx, by - 3, 3, P.WHITE, True)
    b.poly([(bx - 1, by - 4), (bx + 1, by - 4), (bx + 1.5, by - 2.5), (bx - 1.5, by - 2.5)], "#333333", None)
    for tu in (-0.7, -0.45):
        b.tree(tu, 0.6, 0, 0.9, leaf=P.LEAF)
    px, py = b.pt(-0.8, -0.2, 0)
    top = X.pole(b, px, py, 46)
    for _, ph, f in k.images():
        X.flag(f, top[0], top[1] + 1, ph, P.WHITE, length=16, height=10, amp=2.6)
        f.circle(top[0] + 8, top[1] + 6, 2.6, "#E53935")


def fire_station(k):
    """消防署: a brick station with red doors, a hose tower and a fire engine whose light spins."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, CONCRETE, None)
    # the hose tower at the back left
    tw = b.box(-0.8, 0.45, -0.5, 0.75, 0, 84, P.BRICK)
    tw.left.windows(1, 4, 44, 80, s0=0.3, s1=0.7)
    tw.right.windows(1, 4, 44, 80, s0=0.3, s1=0.7)
    b.hip(-0.8, 0.45, -0.5, 0.75, 84, 8, k.accent, over=0.04)
    u0, v0, u1, v1, h = -0.45, -0.35, 0.85, 0.55, 46
    blk = b.standing(u0, v0, u1, v1, h, P.BRICK, d=0.1)
    dark = P.shade(P.BRICK, 0.78)
    for y in (12, 24, 36):
        b.lines([blk.left.point(0, y), blk.left.point(1, y)], dark, 0.6)
    blk.left.windows(3, 2, 2, h - 6, frame=P.OUTLINE)
    blk.right.windows(5, 1, 27, h - 6, gap=0.4)
    blk.right.quad(0, 1, h - 5, h, k.accent)
    blk.left.quad(0, 1, h - 5, h, k.accent)
    # three red doors, the first one open on the engine's bay
    for j in range(3):
        s = 0.06 + j * 0.31
        blk.right.quad(s, s + 0.27, 0, 24, FIRE_RED if j else "#3A2F2A", P.OUTLINE)
        if j:
            for y in (6, 12, 18):
                b.lines([blk.right.point(s + 0.01, y), blk.right.point(s + 0.26, y)], P.shade(FIRE_RED, 0.65), 0.7)
    # the fire engine coming out of the open door
    eu0, eu1 = -0.35, -0.09
    X.vehicle(b, eu0, -0.88, 0.53, eu1 - eu0, FIRE_RED, along="v", h=10, cab=FIRE_RED, cab_at=(0.0, 0.3), cab_h=6)
    # the ladder on its back: two rails and the rungs
    rails = [[b.pt(u, -0.68, 11.5), b.pt(u, -0.36, 11.5)] for u in (eu0 + 0.05, eu1 - 0.05)]
    for j in range(6):
        v = -0.66 + j * 0.055
        b.lines([b.pt(eu0 + 0.05, v, 11.5), b.pt(eu1 - 0.05, v, 11.5)], "#C8C8C8", 1)
    for r in rails:
        b.lines(r, "#E8E8E8", 1.6)
    bx, by = b.pt((eu0 + eu1) / 2, -0.8, 16)
    b.rect(bx - 2.5, by - 2, 5, 3, "#7A1010")
    for _, t, f in k.images():
        a = 360 * t
        f.rays(bx, by - 1, 2, 13, a, 2, "#FF3B30", lw=3, squash=0.5)
        f.circle(bx, by - 1, 2.2, P.mix("#FF3B30", "#FFE0E0", 0.5 + 0.5 * math.cos(math.radians(a))))


def museum(k):
    """美術館: a white cube, a glass wedge and a blue sculpture on the lawn; glints run over them."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    b.flat(-0.95, -0.95, -0.05, -0.15, 0.5, LAWN, None)
    # the glass wedge on the right, its roof falling towards the front
    gl = "#A7CDE6"
    wu0, wv0, wu1, wv1, hb, hf = 0.25, -0.75, 0.9, -0.1, 64, 22
    pt = b.pt
    b.poly([pt(wu0, wv1, 0), pt(wu0, wv0, 0), pt(wu0, wv0, hf), pt(wu0, wv1, hb)], gl)
    b.poly([pt(wu0, wv0, 0), pt(wu1, wv0, 0), pt(wu1, wv0, hf), pt(wu0, wv0, hf)], P.shade(gl, 0.8))
    b.poly([pt(wu0, wv0, hf), pt(wu1, wv0, hf), pt(wu1, wv1, hb), pt(wu0, wv1, hb)], P.shade(gl, 1.15))
    for j in range(1, 4):
        s = j / 4
        b.lines([pt(wu0 + (wu1 - wu0) * s, wv0, hf), pt(wu0 + (wu1 - wu0) * s, wv1, hb)], P.shade(gl, 0.9), 0.8)
        b.lines([pt(wu0, wv0 + (wv1 - wv0) * s, 0), pt(wu0, wv0 + (wv1 - wv0) * s, hf + (hb - hf) * s)],
                P.shade(gl, 0.85), 0.8)
    # the white cube behind and to the left
    u0, v0, u1, v1, h = -0.55, -0.1, 0.5, 0.75, 58
    blk = b.standing(u0, v0, u1, v1, h, P.WHITE, d=0.1)
    blk.left.quad(0.1, 0.9, 0, 10, P.shade(P.GLASS, 0.9))
    blk.left.quad(0, 1, h - 4, h, k.accent)
    blk.right.quad(0, 1, h - 4, h, k.accent)
    for j, c in enumerate(("#E57373", "#FFD54F")):
        blk.right.quad(0.12 + j * 0.2, 0.26 + j * 0.2, 16, 48, c)
    blk.left.quad(0.3, 0.7, 22, 44, P.shade(k.accent, 0.8))
    b.poly([blk.left.point(0.3, 22), blk.left.point(0.7, 22), blk.left.point(0.5, 38)], P.WHITE, None)
    # the sculpture on its plinth: a tilted blue ring
    su, sv = -0.55, -0.55
    b.box(su - 0.08, sv - 0.08, su + 0.08, sv + 0.08, 0, 8, P.STONE)
    x, y = b.pt(su, sv, 8)
    ring = [(x + 12 * math.cos(a) * 0.6 + 5 * math.sin(a), y - 14 - 12 * math.sin(a)) for a in
            [2 * math.pi * j / 20 for j in range(21)]]
    b.lines(ring, P.OUTLINE, 6)
    b.lines(ring, k.accent, 4)
    for _, t, f in k.images():
        # one glint slides up the glass roof, another circles the ring
        p = t
        gx, gy = pt(wu0 + (wu1 - wu0) * (0.2 + 0.6 * p), wv0 + (wv1 - wv0) * p, hf + (hb - hf) * p)
        X.glint(f, gx, gy, 3 + 3 * math.sin(math.pi * p), 0.9)
        a = 2 * math.pi * (t + 0.2)
        X.glint(f, x + 7.2 * math.cos(a) + 5 * math.sin(a), y - 14 - 12 * math.sin(a), 3, 0.9)


def city_hall(k):
    """市役所: a stately stone front with columns, a clock tower in the middle and a flag that waves."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.15), None)
    stone = "#E2DAC8"
    u0, v0, u1, v1, h = -0.85, -0.2, 0.85, 0.55, 50
    blk = b.standing(u0, v0, u1, v1, h, stone, d=0.1)
    blk.left.windows(2, 2, 2, h - 6, frame=P.OUTLINE, gap=0.5)
    for s0, s1 in ((0.02, 0.3), (0.7, 0.98)):
        blk.right.windows(3, 2, 2, h - 6, s0=s0, s1=s1, frame=P.OUTLINE, gap=0.5)
    blk.right.quad(0, 1, h - 5, h, k.accent)
    blk.left.quad(0, 1, h - 5, h, k.accent)
    # the clock tower rising from the middle of the roof
    tu0, tv0, tu1, tv1 = -0.16, 0.05, 0.16, 0.37
    tw = b.box(tu0, tv0, tu1, tv1, h, h + 42, P.shade(stone, 1.04))
    cx, cy = tw.right.point(0.5, h + 26, 0.01)
    b.circle(cx, cy, 8, P.WHITE, True)
    for a in range(0, 360, 90):
        b.circle(cx + 6 * math.cos(math.radians(a)), cy + 6 * math.sin(math.radians(a)), 0.8, "#333333")
    b.lines([(cx, cy), (cx + 2.5, cy - 5.5)], "#333333", 1.3)
    b.lines([(cx, cy), (cx - 3.5, cy + 1.5)], "#333333", 1.3)
    tw.left.windows(1, 1, h + 18, h + 34, s0=0.3, s1=0.7)
    b.pyramid(tu0 - 0.03, tv0 - 0.03, tu1 + 0.03, tv1 + 0.03, h + 42, 16, k.accent)
    x, y = b.pt((tu0 + tu1) / 2, (tv0 + tv1) / 2, h + 58)
    top = X.pole(b, x, y, 14)
    # the portico: steps, four columns and a pediment in front of the middle of the right wall
    pu0, pu1 = -0.3, 0.3
    b.flat(pu0 - 0.05, -0.42, pu1 + 0.05, v0, 1.5, P.shade(stone, 0.95))
    columns(b, pu0 + 0.04, pu1 - 0.04, -0.34, 1.5, h - 10, 3, 2.5)
    blk.right.door(0.5, 0.12, 22, P.DOOR)
    b.box(pu0 - 0.03, -0.38, pu1 + 0.03, v0, h - 8, h, P.WHITE)
    b.gable(pu0 - 0.03, -0.38, pu1 + 0.03, v0, h, 14, k.accent, ridge="v", end=P.WHITE, over=0.02)
    for _, t, f in k.images():
        X.flag(f, top[0], top[1] + 1, t, k.accent, length=16, height=9, amp=2.5)


def stadium(k):
    """スタジアム: an oval bowl around a green pitch with four floodlights that flash in turn."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, CONCRETE, None)
    masts = [(0.9, 0.9), (-0.9, 0.75), (0.75, -0.9)]  # back, left, right
    heads = []

    def mast(u, v):
        x, y = b.pt(u, v, 0)
        b.lines([(x, y), (x, y - 50)], "#8E8E8E", 2.2)
        b.rect(x - 8, y - 60, 16, 11, "#5E6A75", True)
        heads.append((x, y - 54.5))

    for u, v in masts:
        mast(u, v)
    # the bowl: the outer wall, the rim, the stands and the pitch down in the middle
    x, y0 = b.pt(0, 0, 0)
    rx = 98
    wall = "#DDE3EA"
    b.cylinder(0, 0, rx, 0, 34, wall, top=P.shade(wall, 1.1))
    for j in range(12):
        a = math.radians(15 + j * 150 / 11)
        xa, ya = x + rx * math.cos(a), y0 + rx * P.SLOPE * math.sin(a)
        b.rect(xa - 2, ya - 26, 4, 14, P.shade(k.accent, 0.85))
    b.ellipse(x, y0 - 34, 84, 84 * P.SLOPE, P.shade(k.accent, 0.9))
    for r, c in ((76, P.shade(k.accent, 1.2)), (68, P.shade(k.accent, 0.9))):
        b.ellipse(x, y0 - 34 + (84 - r) * 0.25, r, r * P.SLOPE, c, None)
    pitch_y = y0 - 20
    b.ellipse(x, pitch_y, 58, 58 * P.SLOPE, "#5FAE4E", True)
    b.ground([(-0.32, -0.2), (0.32, -0.2), (0.32, 0.2), (-0.32, 0.2)], 14, "#6DBE5A", None)
    b.lines([b.pt(0, -0.2, 14), b.pt(0, 0.2, 14)], P.WHITE, 1)
    b.lines([b.pt(-0.32, -0.2, 14), b.pt(0.32, -0.2, 14), b.pt(0.32, 0.2, 14), b.pt(-0.32, 0.2, 14),
             b.pt(-0.32, -0.2, 14)], P.WHITE, 1)
    patterns = [(1, 1, 1), (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (0, 1, 1)]
    for i, _, f in k.images():
        on = patterns[(i - 1) % len(patterns)]
        for j, (hx, hy) in enumerate(heads):
            if on[j]:
                f.poly([(hx - 6, hy + 4), (hx + 6, hy + 4), (x + (hx - x) * 0.25 + 10, pitch_y),
                        (x + (hx - x) * 0.25 - 10, pitch_y)], "#FFF8C4", None, alpha=0.22)
            for m in range(3):
                f.circle(hx - 5 + m * 5, hy, 2, P.LIT if on[j] else "#B8BEC4")


def airport(k):
    """空港: a terminal, a control tower whose radar turns, a runway and a plane."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#A9C98A", None)
    # the apron and the runway along the front
    b.flat(-0.95, -0.6, 0.95, 0.1, 0.4, CONCRETE, None)
    b.flat(-0.95, -0.92, 0.95, -0.62, 0.5, "#6E7379", None)
    for j in range(6):
        u = -0.85 + j * 0.32
        b.lines([b.pt(u, -0.77, 0.6), b.pt(u + 0.14, -0.77, 0.6)], P.WHITE, 1.4)
    # the terminal
    u0, v0, u1, v1, h = -0.35, 0.1, 0.92, 0.7, 28
    blk = b.standing(u0, v0, u1, v1, h, "#E8ECEF", d=0.1)
    blk.right.quad(0.03, 0.97, 3, h - 6, P.GLASS)
    for j in range(1, 10):
        b.lines([blk.right.point(0.03 + 0.094 * j, 3), blk.right.point(0.03 + 0.094 * j, h - 6)], "#7C98AE", 0.8)
    blk.left.quad(0.08, 0.92, 3, h - 6, P.GLASS)
    b.flat(u0 - 0.03, v0 - 0.06, u1 + 0.03, v1 + 0.03, h, k.accent)
    b.flat(u0 - 0.03, v0 - 0.06, u1 + 0.03, v1 + 0.03, h + 3, P.shade(k.accent, 1.2))
    # the control tower at the left
    tu, tv = -0.62, 0.62
    b.cylinder(tu, tv, 7, 0, 96, "#E8ECEF")
    b.cylinder(tu, tv, 14, 96, 99, P.shade(k.accent, 0.9))
    cab_x, cab_y = b.cylinder(tu, tv, 12, 99, 109, "#5C7F9E", top=P.shade(k.accent, 1.1))
    b.lines([(cab_x - 11, cab_y + 9), (cab_x + 11, cab_y + 9)], "#AFC8DC", 1)
    b.lines([(cab_x, cab_y), (cab_x, cab_y - 6)], "#555555", 1.4)
    # the plane on the apron, its nose to the right
    pu, pv, ph = 0.05, -0.3, 10
    white, blue = "#F7F7F7", k.accent
    wing = [(pu - 0.08, pv - 0.36), (pu + 0.06, pv - 0.36), (pu + 0.14, pv), (pu + 0.06, pv + 0.36),
            (pu - 0.08, pv + 0.36), (pu - 0.02, pv)]
    b.ground([(pu + 0.12, pv - 0.33), (pu + 0.22, pv - 0.33), (pu + 0.3, pv + 0.33), (pu + 0.2, pv + 0.33)], 0.6,
             "#000000", None, 0.12)
    b.ground(wing, ph, P.shade(white, 0.9))
    body = [(pu - 0.42, pv - 0.04), (pu + 0.34, pv - 0.04), (pu + 0.42, pv), (pu + 0.34, pv + 0.04),
            (pu - 0.42, pv + 0.04)]
    b.ground(body, ph + 2, white)
    b.ground([(pu - 0.4, pv - 0.14), (pu - 0.32, pv - 0.14), (pu - 0.3, pv + 0.14), (pu - 0.4, pv + 0.14)], ph + 2,
             P.shade(white, 0.9))
    b.poly([b.pt(pu - 0.42, pv, ph + 2), b.pt(pu - 0.3, pv, ph + 2), b.pt(pu - 0.4, pv, ph + 16),
            b.pt(pu - 0.45, pv, ph + 16)], blue)
    b.lines([b.pt(pu - 0.3, pv - 0.035, ph + 2.5), b.pt(pu + 0.3, pv - 0.035, ph + 2.5)], blue, 1.4)
    rx, ry = cab_x, cab_y - 7
    for _, t, f in k.images():
        a = 2 * math.pi * t
        dx, dy = 9 * math.cos(a), 9 * P.SLOPE * math.sin(a)
        f.lines([(rx - dx, ry - dy), (rx + dx, ry + dy)], "#4A4A4A", 2.4)
        f.circle(rx + dx, ry + dy, 2, "#FF5252")


def space_centre(k):
    """宇宙センター: a launch tower beside a rocket, vapour billowing from under it."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, CONCRETE, None)
    # the control building with its dish at the right
    c = b.box(0.3, -0.85, 0.9, -0.3, 0, 22, P.WHITE)
    c.right.windows(4, 1, 4, 18, fill=P.GLASS)
    c.left.windows(3, 1, 4, 18, fill=P.GLASS)
    c.right.quad(0, 1, 18, 22, k.accent)
    c.left.quad(0, 1, 18, 22, k.accent)
    dx, dy = b.pt(0.6, -0.55, 22)
    b.lines([(dx, dy), (dx, dy - 10)], "#777777", 1.6)
    b.ellipse(dx, dy - 14, 9, 5, "#ECEFF1", True)
    # the pad under the rocket
    ru, rv = -0.3, -0.25
    b.cylinder(ru, rv, 40, 0, 8, "#A7A9AC")
    # the launch tower behind the rocket, a lattice of steel
    tu0, tv0, tu1, tv1, th = -0.58, -0.08, -0.36, 0.14, 130
    steel = "#C0392B"
    for u, v in ((tu0, tv1), (tu1, tv1), (tu1, tv0), (tu0, tv0)):
        b.lines([b.pt(u, v, 8), b.pt(u, v, th)], steel, 1.8)
    for j in range(11):
        y0, y1 = 8 + j * (th - 8) / 11, 8 + (j + 1) * (th - 8) / 11
        b.lines([b.pt(tu0, tv0, y0), b.pt(tu1, tv0, y1), b.pt(tu1, tv1, y0)], steel, 0.9)
        b.lines([b.pt(tu0, tv1, y0), b.pt(tu0, tv0, y1)], steel, 0.9)
    b.flat(tu0 - 0.02, tv0 - 0.02, tu1 + 0.02, tv1 + 0.02, th, P.shade(steel, 1.2))
    for y in (60, 100):
        b.lines([b.pt(tu1, tv0, y), b.pt(ru - 0.03, rv + 0.03, y)], "#7A7A7A", 2)
    # the rocket: boosters, the body, the nose and fins
    white = "#F7F7F7"
    for du in (-0.09, 0.09):
        b.cylinder(ru + du, rv - du, 5, 10, 52, P.shade(white, 0.95))
        b.cone(ru + du, rv - du, 52, 5, 9, P.shade(white, 0.95))
    b.cylinder(ru, rv, 9, 10, 108, white)
    for y0, y1 in ((30, 36), (84, 90)):
        bx, by = b.pt(ru, rv, y0)
        b.poly([(bx - 9, by)] + P.arc(bx, by, 9, 9 * P.SLOPE, 180, 0, 10) + [(bx + 9, by - (y1 - y0))]
               + P.arc(bx, by - (y1 - y0), 9, 9 * P.SLOPE, 0, 180, 10), k.accent, None)
    b.cone(ru, rv, 108, 9, 26, "#E53935")
    bx, by = b.pt(ru, rv, 10)
    for sx in (-1, 1):
        b.poly([(bx + sx * 8, by - 18), (bx + sx * 15, by - 2), (bx + sx * 15, by + 2), (bx + sx * 8, by - 2)],
               k.accent)
    px, py = b.pt(ru, rv, 4)
    for _, t, f in k.images():
        # clouds roll out to both sides of the pad and rise, growing and fading
        for j in range(5):  # five clouds: twelve images never show the same five
            p = (t + j / 5) % 1.0
            for sx in (-1, 1):
                r = 5 + 7 * p
                f.circle(px + sx * (10 + 34 * p), py + 2 - 14 * p * p, r, (P.WHITE, "#E6E6E6")[j % 2], None,
                         alpha=0.95 - 0.55 * p)


KINDS = {1: police_box, 2: post_office, 3: park, 4: library, 5: hospital, 6: school, 7: fire_station, 8: museum,
         9: city_hall, 10: stadium, 11: airport, 12: space_centre}
