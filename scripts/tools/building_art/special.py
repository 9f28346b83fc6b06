"""Drawing functions of the special buildings (category 4): pattern -> function(Kind).

The special category's purple marks roofs, domes, signs and trim; walls are stone, wood, marble or
glass. The one-cell kinds grow from the windmill to the bank, the large ones from the ferris wheel to
the floating garden. Round things that stand upright (sails, clock faces, the wheel, coins) lie in
the plane of a left or a right wall, so that they share the tiles' projection.
"""
import math

from . import primitives as P

A = P.accent(4)
GOLD = "#F2C230"
GOLD_DARK = "#C8962A"
VERMILION = "#E0452B"
MARBLE = "#EEE8DA"
SLATE = P.mix(A, "#3F4A56", 0.55)  # the roofs of the shrine and the castle: purple-tinted slate
INK = "#3A2E1F"

# Screen px per true px along a ground axis: one cell (62 * sqrt 2 true px) spans 62 x 42.833 px.
UX = 1 / math.sqrt(2)
UY = P.DEPTH / (P.HALF * math.sqrt(2))


def wall(pic, u, v, h, along):
    """Screen point function (w, z) of the upright plane through the ground point (u, v) at height h
    that runs along a tile axis: along="v" is the plane of a left wall, "u" that of a right wall. w is
    the distance to the right on screen and z the height above h, both in px."""
    x0, y0 = pic.pt(u, v, h)
    sy = UY if along == "v" else -UY
    return lambda w, z: (x0 + UX * w, y0 + sy * w - z)


def ring(f, r, n=20, a0=0.0):
    """Points of a circle of radius r in a wall plane f (see wall)."""
    return [f(r * math.cos(a0 + 2 * math.pi * j / n), r * math.sin(a0 + 2 * math.pi * j / n)) for j in range(n)]


def taper(pic, u, v, rx0, rx1, h0, h1, wall_c, line=True):
    """A round tower narrowing from screen half-width rx0 at h0 to rx1 at h1. Returns its top centre."""
    x, y0 = pic.pt(u, v, h0)
    y1 = y0 - (h1 - h0)
    ry0, ry1 = rx0 * P.SLOPE, rx1 * P.SLOPE
    pic.poly([(x - rx1, y1)] + P.arc(x, y0, rx0, ry0, 180, 0, 12) + [(x + rx1, y1)], wall_c, line)
    pic.poly([(x + rx1 * 0.25, y1 + ry1 * 0.97), (x + rx0 * 0.25, y0 + ry0 * 0.97)] + P.arc(x, y0, rx0, ry0, 75, 0, 6)
             + [(x + rx1, y1)], P.shade(wall_c, P.LIGHT["right"]), None)
    pic.ellipse(x, y1, rx1, ry1, P.shade(wall_c, P.LIGHT["top"]), line)
    return x, y1


def curved_hip(pic, u0, v0, u1, v1, h, rise, fill, inset=None, over=0.1, lift=4.0):
    """A hipped roof of the Japanese kind: slopes that sag towards the eaves and corners that turn up by
    `lift` px; the ridge runs along the longer side, `inset` cells in from its ends."""
    (u0, v0, u1, v1), a, b = P.hip_ridge(u0, v0, u1, v1, inset, over)
    if u1 - u0 >= v1 - v0:
        to = {"00": a, "01": a, "10": b, "11": b}
    else:
        to = {"00": a, "10": a, "01": b, "11": b}
    corner = {"00": (u0, v0), "10": (u1, v0), "11": (u1, v1), "01": (u0, v1)}
    steps = ((0, 0), (0.4, 0.16), (0.75, 0.52), (1, 1))  # (share of the hip, share of the rise): concave

    def hip_line(c):
        (cu, cv), (ru, rv) = corner[c], to[c]
        return [pic.pt(cu + (ru - cu) * s, cv + (rv - cv) * s, h + rise * g + lift * (1 - s) ** 2) for s, g in steps]

    for c, d, k in (("01", "11", 1.15), ("10", "11", 0.95), ("00", "01", 1.05), ("00", "10", 0.85)):
        lc, ld = hip_line(c), hip_line(d)
        (cu, cv), (du_, dv_) = corner[c], corner[d]
        mid = pic.pt((cu + du_) / 2, (cv + dv_) / 2, h)
        pic.poly([lc[0], mid] + ld + lc[:0:-1], P.shade(fill, k))
    return pic.pt(a[0], a[1], h + rise), pic.pt(b[0], b[1], h + rise)


def sparkle(pic, x, y, r, alpha=1.0, colour="#FFFFFF"):
    """A four-pointed twinkle."""
    w = r * 0.26
    pic.poly([(x, y - r), (x + w, y - w), (x + r, y), (x + w, y + w), (x, y + r), (x - w, y + w), (x - r, y),
              (x - w, y - w)], colour, None, alpha=alpha)


def star(pic, x, y, r, fill, line=True, a0=-90):
    pts = []
    for j in range(10):
        a = math.radians(a0 + 36 * j)
        rr = r if j % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    pic.poly(pts, fill, line, lw=0.8)


def pole(pic, x0, y0, x1, y1, colour, lw=2.5):
    """A thick bar with the one outline."""
    pic.lines([(x0, y0), (x1, y1)], P.OUTLINE, lw + 1.4)
    pic.lines([(x0, y0), (x1, y1)], colour, lw)


# ---- the one-cell kinds --------------------------------------------------------------------------

def windmill(k):
    """風車: a tapering white mill on a stone foot with a purple cap; its four sails turn."""
    b = k.body
    b.disc(0, 0, 0, 26, "#000000", None, alpha=0.12)
    b.cylinder(0, 0, 23, 0, 6, P.STONE)
    x, _ = taper(b, 0, 0, 19, 12, 6, 52, P.CREAM)
    y6 = b.pt(0, 0, 6)[1]
    b.rect(x - 11, y6 - 1, 6, 13, P.DOOR, radius=2.5)
    for h in (26, 40):
        b.rect(x - 8, y6 - h + 6, 4, 5, P.WINDOW, P.OUTLINE, 0.6)
    b.lines([(x - 17, y6 - 18), (x + 17, y6 - 18)], P.shade(P.WOOD, 0.9), 1.5)  # the gallery
    b.dome(0, 0, 52, 14, A, rise=15)
    hub = b.pt(-0.16, 0, 51)
    b.lines([b.pt(0, 0, 53), hub], P.WOOD, 3)
    for _, t, f in k.images():
        pl = wall(f, -0.16, 0, 51, "v")
        th = math.radians(90 * t + 20)
        for j in range(4):
            a = th + j * math.pi / 2
            c, s = math.cos(a), math.sin(a)
            q = lambda r, side: pl(r * c - side * s, r * s + side * c)  # noqa: E731
            f.poly([q(8, 1), q(37, 1), q(37, 9), q(8, 7)], "#F7F2E4", True, lw=0.8)
            f.lines([q(8, 5), q(37, 5)], P.shade(P.WOOD, 1.2), 0.7)
            f.lines([q(2, 0), q(39, 0)], P.WOOD, 2)
    k.front.circle(hub[0], hub[1], 3, P.shade(P.WOOD, 0.8), True)


def fountain(k):
    """噴水: a round basin with a purple band and a two-bowl pedestal; the jet plays, drops fall from
    the upper bowl and rings spread on the water."""
    b = k.body
    x, y0 = b.pt(0, 0, 0)
    b.disc(0.03, -0.03, 0, 45, "#000000", None, alpha=0.12)
    b.cylinder(0, 0, 43, 0, 9, P.STONE)
    ry = 43 * P.SLOPE
    b.poly(P.arc(x, y0 - 3, 43, ry, 180, 0, 14) + P.arc(x, y0 - 6, 43, ry, 0, 180, 14), A, None)
    b.disc(0, 0, 9, 37, P.WATER, None)
    b.disc(0, 0, 9, 30, P.shade(P.WATER, 1.1), None)
    yb = y0 - 28  # the upper bowl's water
    rx_b = 17
    streams = [math.radians(a) for a in range(0, 360, 45)]

    def stream(a, p):
        """The point a share p down the stream that pours from the upper bowl's rim at angle a."""
        r = rx_b + 10 * p
        return x + r * math.cos(a), yb + r * P.SLOPE * math.sin(a) + 19 * p * p

    for a in streams:
        if math.sin(a) < 0:
            b.lines([stream(a, p / 4) for p in range(5)], "#E3F4FF", 1.6, alpha=0.8)
    b.cylinder(0, 0, 6, 9, 24, P.STONE)
    b.cylinder(0, 0, rx_b, 24, 28, P.shade(A, 1.15))
    b.disc(0, 0, 28, rx_b - 3, P.WATER, None)
    for a in streams:
        if math.sin(a) >= 0:
            b.lines([stream(a, p / 4) for p in range(5)], "#E3F4FF", 1.6, alpha=0.8)
    b.cylinder(0, 0, 3, 28, 36, P.STONE)
    b.cylinder(0, 0, 7, 36, 38, P.shade(A, 1.15))
    top = y0 - 38
    for i, t, f in k.images():
        for j in range(2):  # rings spreading on the basin
            p = (t + j / 2) % 1.0
            r = 20 + 15 * p
            f.ellipse(x, y0 - 9, r, r * P.SLOPE, None, "#FFFFFF", 1, alpha=None)["lineAlpha"] = round(0.9 - 0.8 * p, 2)
        for n, a in enumerate(streams):  # a drop running down each front stream
            if math.sin(a) >= 0:
                px, py = stream(a, (t + n * 0.3) % 1.0)
                f.circle(px, py, 1.5, "#FFFFFF", "#7EC8F0", 0.5)
        hgt = 17 + 4 * P.wave(t) + 2 * P.wave(t, 2, 0.25)
        f.poly([(x - 2.5, top), (x - 1, top - hgt * 0.7), (x, top - hgt), (x + 1, top - hgt * 0.7), (x + 2.5, top)],
               "#E3F4FF", "#7EC8F0", 0.6)
        for j in range(4):  # drops arching from the jet into the upper bowl
            p = (t + j / 4) % 1.0
            a = math.pi * (0.25 + j / 2)
            f.circle(x + 12 * p * math.cos(a), top - hgt * 0.8 * 4 * p * (1 - p) + 9 * p + 3 * p * math.sin(a),
                     1.4, "#FFFFFF", "#7EC8F0", 0.5)


def clock_tower(k):
    """時計台: a tall square tower on a stone foot with a clock face on two sides and a purple spire;
    the hands go round."""
    b = k.body
    base = b.standing(-0.3, -0.3, 0.3, 0.3, 14, P.STONE)
    base.left.door(0.5, 0.3, 11, P.DOOR)
    base.right.windows(2, 1, 2, 12)
    wall_c = "#E9DCC0"
    t_ = b.box(-0.2, -0.2, 0.2, 0.2, 14, 62, wall_c)
    for face in (t_.left, t_.right):
        face.quad(0.36, 0.64, 20, 33, P.WINDOW)
        face.quad(0, 1, 38, 40, A)
    b.box(-0.23, -0.23, 0.23, 0.23, 60, 63, P.STONE)
    b.pyramid(-0.25, -0.25, 0.25, 0.25, 63, 19, A)
    tx, ty = b.pt(0, 0, 82)
    b.lines([(tx, ty), (tx, ty - 5)], P.OUTLINE, 1.2)
    b.circle(tx, ty - 6, 1.8, GOLD)
    faces = (wall(b, -0.2, 0, 51, "v"), wall(b, 0, -0.2, 51, "u"))
    for pl in faces:
        b.poly(ring(pl, 10.5), P.WHITE, GOLD_DARK, 1.4)
        for j in range(12):
            a = 2 * math.pi * j / 12
            r0 = 7.8 if j % 3 else 6.8
            b.lines([pl(r0 * math.sin(a), r0 * math.cos(a)), pl(9.2 * math.sin(a), 9.2 * math.cos(a))], INK, 0.7)
    for _, t, f in k.images():
        for n, along in enumerate(("v", "u")):
            pl = wall(f, -0.2, 0, 51, "v") if along == "v" else wall(f, 0, -0.2, 51, "u")
            m = 2 * math.pi * t
            hr = 2 * math.pi * (10 + t) / 12
            f.lines([pl(0, 0), pl(5 * math.sin(hr), 5 * math.cos(hr))], INK, 1.8)
            f.lines([pl(-1.5 * math.sin(m), -1.5 * math.cos(m)), pl(8.2 * math.sin(m), 8.2 * math.cos(m))], INK, 1.1)
    for pl in faces:
        x, y = pl(0, 0)
        k.front.circle(x, y, 1.3, VERMILION)


def bank(k):
    """銀行: a marble bank on broad steps, columns under a pediment, and a big gold coin on the ridge that
    shines."""
    b = k.body
    b.shadow(-0.4, -0.34, 0.4, 0.36, d=0.04)
    b.box(-0.4, -0.38, 0.4, 0.38, 0, 4, P.STONE)
    b.box(-0.37, -0.35, 0.37, 0.35, 4, 7, P.shade(P.STONE, 1.06))
    blk = b.box(-0.2, -0.3, 0.34, 0.3, 7, 38, MARBLE)
    blk.right.windows(3, 1, 10, 34, gap=0.5, fill=P.shade(P.WINDOW, 0.95))
    blk.left.door(0.5, 0.28, 20, "#5A4632", h0=7)
    blk.left.quad(0.34, 0.66, 27, 29, GOLD, lit=True)
    for v in (0.25, 0.083, -0.083, -0.25):
        b.cylinder(-0.31, v, 3.2, 7, 36, P.WHITE)
    b.box(-0.36, -0.33, 0.36, 0.33, 36, 41, MARBLE)
    b.gable(-0.36, -0.33, 0.36, 0.33, 41, 14, A, ridge="u", end=MARBLE)
    # the coin on the ridge, in the plane of the pediment
    pl = wall(b, 0.02, 0, 70, "v")
    back = wall(b, 0.07, 0, 70, "v")
    b.poly(ring(back, 13.5, 24), GOLD_DARK, True)
    b.poly(ring(pl, 13.5, 24), GOLD, True)
    b.poly(ring(pl, 10, 24), P.shade(GOLD, 1.15), None).update({"line": GOLD_DARK, "lineWidth": 1})
    b.poly([pl(-3, -3), pl(3, -3), pl(3, 3), pl(-3, 3)], P.shade(GOLD_DARK, 0.7), None)
    b.lines([b.pt(0.05, 0, 54), b.pt(0.05, 0, 57)], P.OUTLINE, 2)
    for i, t, f in k.images():
        pl = wall(f, 0.02, 0, 70, "v")
        c = -7 + 14 * (i - 1) / (k.n - 1)
        hh = math.sqrt(max(0.0, 9.5 ** 2 - c * c)) * 0.9
        f.poly([pl(c - 3.2, -hh), pl(c - 0.8, -hh), pl(c + 3.2, hh), pl(c + 0.8, hh)], "#FFFFFF", None, alpha=0.75)
        a = math.radians(40 + 90 * i)
        sx, sy = pl(13 * math.cos(a), 13 * math.sin(a))
        sparkle(f, sx, sy, 4 + (i % 2) * 1.5)


# ---- the large kinds -----------------------------------------------------------------------------

def ferris_wheel(k):
    """観覧車: a ferris wheel on two A-frames over a boarding deck; the wheel turns, its cabins hang."""
    b = k.body
    b.flat(-0.9, -0.9, 0.9, 0.9, 0.3, P.shade(P.STONE, 1.2), None)
    hu, hv, hh, R = 0.05, 0.05, 72, 54
    # the ticket booth at the front
    bo = b.box(-0.75, -0.55, -0.5, -0.3, 0, 18, P.CREAM)
    bo.left.quad(0.2, 0.8, 7, 14, P.WINDOW)
    b.hip(-0.75, -0.55, -0.5, -0.3, 18, 8, A)
    b.box(-0.18, -0.35, 0.28, 0.45, 0, 8, P.WOOD)
    steel = "#D9DEE3"

    def frame(pic, u):
        top = pic.pt(u, hv, hh)
        for dv in (0.58, -0.58):
            x, y = pic.pt(u, hv + dv, 0)
            pole(pic, x, y, top[0], top[1], steel, 2.6)
        a, c = pic.pt(u, hv + 0.3, hh * 0.48), pic.pt(u, hv - 0.3, hh * 0.48)
        pole(pic, a[0], a[1], c[0], c[1], steel, 1.6)

    frame(b, hu + 0.12)
    pl = wall(b, hu, hv, hh, "v")
    for r, lw in ((R, 2.6), (R - 5, 1.2)):
        pts = ring(pl, r, 36)
        b.lines(pts + pts[:1], P.OUTLINE, lw + 1.4)
        b.lines(pts + pts[:1], A if r == R else P.shade(A, 1.3), lw)
    colours = [A, "#F28C8C", "#7FB3E6", GOLD, "#8FD39A"]
    for i, t, f in k.images():
        pl = wall(f, hu, hv, hh, "v")
        th = math.pi / 5 * t
        for j in range(5):
            a = th + j * math.pi / 5
            f.lines([pl(-R * math.cos(a), -R * math.sin(a)), pl(R * math.cos(a), R * math.sin(a))], "#B8C0C8", 1.1)
        for j in range(10):
            a = th + j * math.pi / 5
            x, y = pl(R * math.cos(a), R * math.sin(a))
            f.lines([(x, y), (x, y + 2)], P.OUTLINE, 1)
            f.rect(x - 5, y + 2, 10, 9, colours[j % 5], P.OUTLINE, 0.9, radius=2.5)
            f.rect(x - 3.5, y + 3.5, 7, 3.5, P.WINDOW)
    frame(k.front, hu - 0.12)
    x, y = k.front.pt(hu - 0.12, hv, hh)
    k.front.circle(x, y, 4.5, P.shade(A, 0.8), True)


def onsen_mark(pic, x, y, s, colour):
    """The hot-spring sign: a bowl with three wavy lines of steam."""
    pic.lines(P.arc(x, y, 6 * s, 3.2 * s, 200, -20, 8), colour, 1.6 * s)
    for j in (-1, 0, 1):
        bx = x + j * 3.2 * s
        pic.lines([(bx, y - 1 * s), (bx + 1.2 * s, y - 3.5 * s), (bx - 0.8 * s, y - 6 * s), (bx + 0.6 * s, y - 8.5 * s)],
                  colour, 1.3 * s)


def hot_spring(k):
    """温泉: a wooden bathhouse with a purple noren and the hot-spring sign, an open-air pool ringed by
    rocks; steam rises from the water."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#D8CDB8", None)
    u0, v0, u1, v1, h = -0.1, 0.0, 0.85, 0.85, 30
    b.shadow(u0, v0, u1, v1, d=0.1)
    wood = "#B98A5A"
    blk = b.box(u0, v0, u1, v1, 0, h, wood)
    for face in (blk.left, blk.right):
        for s in (0, 0.25, 0.5, 0.75, 1):
            b.lines([face.point(s, 0), face.point(s, h)], P.shade(wood, 0.6), 1.2)
    blk.left.quad(0.36, 0.64, 0, 24, "#5A3E2A")
    for j in range(3):
        blk.left.quad(0.37 + j * 0.09, 0.44 + j * 0.09, 12, 24, A)
    blk.right.windows(2, 1, 10, 24, s0=0.05, s1=0.5, fill="#F3E7C9")
    blk.right.sign(0.6, 0.92, 6, 26, "#F5EBD8")
    curved_hip(b, u0, v0, u1, v1, h, 22, "#5C6873", inset=0.3, over=0.1, lift=4)
    sx, sy = blk.right.point(0.76, 16, 0.03)
    onsen_mark(b, sx, sy + 3, 1.0, VERMILION)
    cx, cy = blk.left.point(0.5, 20, 0.01)
    onsen_mark(b, cx, cy + 1, 0.6, P.WHITE)
    # the open-air pool and its rocks
    pool = [(-0.45 + 0.42 * math.cos(a) * (1 + 0.12 * math.sin(3 * a)), -0.42 + 0.42 * math.sin(a)
             * (1 + 0.1 * math.cos(2 * a))) for a in [2 * math.pi * j / 14 for j in range(14)]]
    b.ground(pool, 0.5, "#7DC9DA")
    b.ground([(-0.43 + (u + 0.45) * 0.7, -0.38 + (v + 0.42) * 0.7) for u, v in pool], 0.5, "#A7DCE6", None)
    rock = "#9A9389"
    for j, (u, v) in enumerate(pool):
        if j % 2 == 0:
            x, y = b.pt(u, v, 0)
            b.ellipse(x, y - 2, 6 + j % 3, 4, P.shade(rock, 1 + 0.05 * (j % 3)), True)
    for u, v in ((0.1, -0.75), (0.3, -0.62)):  # wooden buckets by the pool
        b.cylinder(u, v, 4.5, 0, 6, P.WOOD)
    vents = [b.pt(-0.55, -0.3, 2), b.pt(-0.3, -0.6, 2), b.pt(-0.65, -0.65, 2)]
    for _, t, f in k.images():
        for j, (x, y) in enumerate(vents):
            f.puffs(x, y, (t + j * 0.37) % 1.0, n=2, rise=40, size=5.5, drift=5 - 4 * j)


def shrine(k):
    """神社: a shrine hall with a sweeping roof, crossed ridge boards and purple curtains, a red torii over
    the stone path; the bell rope sways."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#E6DFCF", None)
    b.flat(-0.95, -0.12, 0.15, 0.14, 0.5, "#CFC6B4", None)
    for u, v in ((0.85, 0.75), (0.55, 0.9), (0.9, -0.55)):
        b.tree(u, v, 0, 1.2, kind="fir", leaf=P.LEAF_DARK)
    b.box(0.1, -0.5, 0.85, 0.55, 0, 8, "#7D6048")
    u0, v0, u1, v1, h = 0.16, -0.44, 0.8, 0.49, 30
    blk = b.box(u0, v0, u1, v1, 8, h, P.WHITE)
    for face in (blk.left, blk.right):
        for s in (0.02, 0.34, 0.66, 0.98):
            face.quad(s - 0.025, s + 0.025, 8, h, VERMILION)
    blk.left.quad(0.36, 0.64, 8, 24, "#6B4A34")
    blk.left.quad(0.05, 0.95, 24, 29, A)
    for s in (0.2, 0.5, 0.8):
        x, y = blk.left.point(s, 26.5, 0.01)
        b.circle(x, y, 1.6, P.WHITE)
    ra, rb = curved_hip(b, u0, v0, u1, v1, h, 28, SLATE, inset=0.22, over=0.14, lift=5)
    for x, y in (ra, rb):  # the crossed boards at the ridge ends
        b.lines([(x - 6, y - 10), (x + 3, y + 1)], "#4A3B30", 2.2)
        b.lines([(x + 6, y - 10), (x - 3, y + 1)], "#4A3B30", 2.2)
    for j in range(1, 4):
        x0, y0 = ra
        x1, y1 = rb
        s = j / 4
        x, y = x0 + (x1 - x0) * s, y0 + (y1 - y0) * s
        b.lines([(x - 3, y - 3), (x + 3, y - 1)], GOLD_DARK, 2.4)
    b.box(-0.02, -0.14, 0.1, 0.18, 0, 8, "#8A6A4A")
    for v in (0.35, -0.35):  # stone lanterns along the path
        b.box(-0.42, v - 0.05, -0.32, v + 0.05, 0, 12, P.STONE)
        b.box(-0.45, v - 0.08, -0.29, v + 0.08, 12, 15, P.shade(P.STONE, 0.9))
    bell = b.pt(0.07, 0.02, 33)
    for i, t, f in k.images():
        a1 = 9 * P.wave(t) + 4 * P.wave(t, 2, 0.25)
        a2 = 14 * P.wave(t, 1, 0.2)
        bx, by = bell
        knee = P.rotate([(bx, by + 12)], bx, by, a1)[0]
        tip = P.rotate([(knee[0], knee[1] + 11)], knee[0], knee[1], a2)[0]
        f.lines([(bx, by), knee, tip], VERMILION, 2.6)
        f.lines([(bx, by + 1), knee, tip], P.WHITE, 0.9)
        f.poly(P.rotate([(bx - 3.5, by - 1), (bx + 3.5, by - 1), (bx + 3, by + 5), (bx - 3, by + 5)], bx, by - 2,
                        a1 * 0.5), GOLD, True, lw=0.8)
        f.rect(tip[0] - 1.5, tip[1], 3, 4, "#F5EBD8")
    # the torii, in the plane of a left wall across the path
    fr = k.front
    pl = wall(fr, -0.62, 0.01, 0, "v")
    for w in (-21, 21):
        x0, y0 = pl(w, 0)
        fr.rect(x0 - 2.6, y0 - 38, 5.2, 38 + UY * 2.6, VERMILION, P.OUTLINE, 1.2)
        fr.rect(x0 - 3.4, y0 - 5, 6.8, 5, "#3A3030")
    fr.poly([pl(-27, 26), pl(27, 26), pl(27, 30), pl(-27, 30)], VERMILION, True, lw=1.2)
    fr.poly([pl(-3, 30), pl(3, 30), pl(3, 36), pl(-3, 36)], "#3A3030", None)
    fr.poly([pl(-33, 41), pl(-27, 37), pl(27, 37), pl(33, 41), pl(32, 44), pl(-32, 44)], VERMILION, True, lw=1.2)
    fr.poly([pl(-34, 44), pl(34, 44), pl(35, 47), pl(-35, 47)], "#3A3030", True, lw=1)


def research_lab(k):
    """研究所: a white laboratory with a big flask on its sign, an observatory dome whose slit swings round, a purple-domed annex
    and a lattice tower; the tower's top carries the turning dish of the accessory AC_4_8_SUB (its
    mast's foot at (22, 42) of the accessory's box, (179, 58) of this box)."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, P.shade(P.STONE, 1.2), None)
    u0, v0, u1, v1, h = -0.5, -0.05, 0.45, 0.82, 36
    blk = b.standing(u0, v0, u1, v1, h, P.WHITE, d=0.1)
    for face in (blk.left, blk.right):
        face.quad(0, 1, 14, 22, P.GLASS)
        face.quad(0, 1, h - 4, h, A)
    blk.left.door(0.7, 0.12, 12, P.shade(P.GLASS, 0.75))
    # the laboratory's sign: a big flask bubbling green on a purple board
    blk.left.sign(0.06, 0.56, 2, 35, P.shade(A, 1.1))
    fx, fy = blk.left.point(0.31, 4, 0.04)
    k_ = 1.35
    flask = [(fx - 3.5 * k_, fy - 22 * k_), (fx + 3.5 * k_, fy - 22 * k_), (fx + 3.5 * k_, fy - 14 * k_),
             (fx + 10 * k_, fy - 2 * k_), (fx - 10 * k_, fy - 2 * k_), (fx - 3.5 * k_, fy - 14 * k_)]
    b.poly(flask, "#F2FAFD", True, lw=1.2)
    b.poly([(fx - 5.8 * k_, fy - 9.5 * k_), (fx + 5.8 * k_, fy - 9.5 * k_), (fx + 10 * k_, fy - 2 * k_),
            (fx - 10 * k_, fy - 2 * k_)], "#66BB6A", None)
    b.rect(fx - 5 * k_, fy - 24 * k_, 10 * k_, 2.5 * k_, P.shade(A, 0.7), None)
    for bx_, by_, br in ((-2, -5, 1.4), (3, -7, 1.1), (0, -17, 1.2), (1.5, -27, 1.6)):
        b.circle(fx + bx_ * k_, fy + by_ * k_, br * k_, "#C8E6C9")
    dome = (-0.05, 0.42)
    b.cylinder(dome[0], dome[1], 28, h, h + 8, P.CONCRETE)
    top = b.dome(dome[0], dome[1], h + 8, 28, "#E4E9EE", rise=26)
    dx, dy = b.pt(dome[0], dome[1], h + 8)
    ant = b.pt(0.35, 0.05, h)
    b.lines([ant, (ant[0], ant[1] - 22)], P.OUTLINE, 1.2)
    # the lattice tower that carries the dish
    tu0, tv0, tu1, tv1, th = 0.6, -0.38, 0.8, -0.18, 65.3
    steel = "#AEB7BF"
    tw = b.standing(tu0, tv0, tu1, tv1, th, steel)
    for face in (tw.left, tw.right):
        for j in range(4):
            h0, h1 = j * th / 4, (j + 1) * th / 4
            b.lines([face.point(0, h0), face.point(1, h1)], P.shade(steel, 0.6), 0.8)
            b.lines([face.point(1, h0), face.point(0, h1)], P.shade(steel, 0.6), 0.8)
    b.box(tu0 - 0.04, tv0 - 0.04, tu1 + 0.04, tv1 + 0.04, th - 3, th, P.shade(A, 0.9))
    # the annex with its purple dome at the front
    b.cylinder(-0.5, -0.55, 22, 0, 22, P.CONCRETE)
    b.dome(-0.5, -0.55, 22, 22, A, rise=19)
    ax, ay = b.pt(-0.5, -0.55, 0)
    b.rect(ax - 14, ay + 6 - 18, 7, 11, P.shade(P.GLASS, 0.8), radius=1.5)
    for i, t, f in k.images():
        s = 0.55 * P.wave(t)
        x = dx + 28 * s
        w = 6 * math.sqrt(1 - s * s)
        ytop = dy - 26 * math.sqrt(1 - s * s) * 0.95
        f.poly([(x - w / 2, dy + 4), (x + w / 2, dy + 4), (x + w / 2 * 0.7, ytop), (x - w / 2 * 0.7, ytop)],
               "#3D4650", None)
        on = i <= 2
        f.circle(ant[0], ant[1] - 23, 3.5 if on else 1.8, "#FF4040" if on else "#8A3030", None,
                 alpha=0.95 if on else 1)
        f.circle(top[0], top[1] - 1, 1.8, "#FFE066" if i % 2 else "#9E8A3A")


def fireworks_factory(k):
    """花火工場: a brick factory with a saw-tooth roof, a chimney and a purple starburst sign; three big
    striped rockets stand in the yard, and one goes up and bursts high over the roof."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#D9D0C0", None)
    u0, v0, u1, v1, h = -0.25, -0.1, 0.85, 0.85, 32
    blk = b.standing(u0, v0, u1, v1, h, P.BRICK, d=0.1)
    blk.right.windows(4, 1, 8, 24, fill=P.shade(P.WINDOW, 0.95))
    blk.left.door(0.72, 0.3, 22, "#6E6A66")
    blk.left.sign(0.08, 0.5, 10, 28, P.shade(A, 0.75))
    sx, sy = blk.left.point(0.29, 19, 0.03)
    b.rays(sx, sy, 1.5, 7.5, 10, 8, GOLD, lw=1.6)
    b.circle(sx, sy, 1.8, "#FFF3B0")
    # the saw-tooth roof, the back tooth first
    n, rise = 3, 13
    wd = (u1 - u0) / n
    for j in reversed(range(n)):
        a, c = u0 + j * wd, u0 + (j + 1) * wd
        b.poly([b.pt(a, v0, h), b.pt(a, v1, h), b.pt(a, v1, h + rise), b.pt(a, v0, h + rise)], P.shade(P.GLASS, 1.05))
        b.poly([b.pt(a, v1, h + rise), b.pt(c, v1, h), b.pt(c, v0, h), b.pt(a, v0, h + rise)], P.shade(P.ROOF_GREY, 1.2))
        b.poly([b.pt(a, v0, h), b.pt(c, v0, h), b.pt(a, v0, h + rise)], P.shade(P.BRICK, 0.8))
    b.cylinder(0.72, 0.72, 8, 0, 64, "#A85A42")
    for hb in (44, 54):
        cx_, cy_ = b.pt(0.72, 0.72, hb)
        b.poly(P.arc(cx_, cy_, 8, 5.5, 180, 0, 8) + P.arc(cx_, cy_ - 4, 8, 5.5, 0, 180, 8), A, None)
    # the rockets on their rack in the yard
    b.flat(-0.9, -0.85, -0.35, -0.45, 3, P.WOOD)
    b.box(-0.9, -0.85, -0.35, -0.45, 0, 3, P.WOOD)
    for j, (u, v, c) in enumerate(((-0.5, -0.5, "#E85A4F"), (-0.64, -0.66, "#4F8FE8"), (-0.82, -0.74, GOLD))):
        rx, ry = b.cylinder(u, v, 7, 3, 50 - 7 * j, c)
        for hb in (14, 26):
            bx_, by_ = b.pt(u, v, hb)
            b.poly(P.arc(bx_, by_, 7, 7 * P.SLOPE, 180, 0, 8) + P.arc(bx_, by_ - 3, 7, 7 * P.SLOPE, 0, 180, 8),
                   P.WHITE, None)
        b.poly([(rx - 7, ry), (rx + 7, ry), (rx, ry - 15)], P.WHITE, True, lw=1)
        b.poly([(rx, ry), (rx + 7, ry), (rx, ry - 15)], P.shade(P.WHITE, 0.85), None)
        for s in (-1, 1):
            fx, fy = b.pt(u, v, 4)
            b.poly([(fx + s * 6, fy - 12), (fx + s * 11, fy + 1), (fx + s * 6, fy - 2)], P.shade(c, 0.7), True, lw=0.8)
    b.box(-0.3, -0.9, -0.05, -0.65, 0, 12, P.WOOD)
    bx, by = b.pt(-0.3, -0.775, 6)
    star(b, bx - 6, by + 1, 4, GOLD, line=None)
    # the launch tube
    lu, lv = -0.62, 0.35
    tx, ty = b.cylinder(lu, lv, 5, 0, 12, "#55606A")
    colours = (GOLD, "#8FE3FF", "#FF6FA8")
    burst = (tx + 8, 34)
    for i0, t, f in k.images():
        i = (i0 + 3) % k.n + 1  # the loop starts with the burst high over the roof
        if i <= 3:  # the rocket climbs with its trail
            p = i / 3
            y = ty - 6 - (ty - burst[1] - 12) * p ** 1.3
            f.lines([(tx, ty - 4), (tx + 8 * p * 0.6, y + 12)], "#FFD27A", 1.2, alpha=0.6)
            f.rect(tx + 8 * p * 0.6 - 1.5, y, 3, 8, "#E85A4F")
            sparkle(f, tx + 8 * p * 0.6, y + 10, 4, colour="#FFE066")
        else:
            p = (i - 3) / (k.n - 3)
            r = 9 + 21 * p ** 0.7
            a = 1.0 if p < 0.6 else 1.2 - p
            c = colours[i % 3]
            for j in range(10):
                ang = 2 * math.pi * j / 10 + 0.2
                x, y = burst[0] + r * math.cos(ang), burst[1] + r * math.sin(ang) + 6 * p * p
                f.circle(x, y, 3 - 1.2 * p, c, None, alpha=a)
                f.lines([(burst[0] + r * 0.5 * math.cos(ang), burst[1] + r * 0.5 * math.sin(ang)), (x, y)], c, 1,
                        alpha=a * 0.5)
            sparkle(f, burst[0], burst[1], 7 * (1 - p) + 2, alpha=a)
        sparkle(f, *b.pt(-0.3, -0.9, 12), 2.5 + 1.5 * P.wave(t, 2), colour="#FFE066")


def amusement_park(k):
    """遊園地: a coaster track with a loop, a striped carousel whose horses go round, and the kart lane
    where the car of the accessory AC_2_11_SUB drives (along u = -0.5 of this box)."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#CFE3A8", None)
    b.flat(-0.63, -0.95, -0.38, 0.95, 0.5, "#7E8790", None)  # the kart lane
    for j in range(10):
        c = VERMILION if j % 2 else P.WHITE
        b.flat(-0.66, -0.95 + j * 0.19, -0.63, -0.76 + j * 0.19, 0.6, c, None)
        b.flat(-0.38, -0.95 + j * 0.19, -0.35, -0.76 + j * 0.19, 0.6, c, None)
    for j in range(5):
        b.flat(-0.515, -0.9 + j * 0.38, -0.495, -0.75 + j * 0.38, 0.6, P.WHITE, None)
    b.tree(-0.2, 0.85, 0, 0.8)
    b.tree(-0.1, -0.85, 0, 0.7, leaf=P.LEAF_DARK)
    # the coaster: a run along u with a loop and a hill, in the plane of a right wall
    tv = 0.62
    pl = wall(b, -0.3, tv, 0, "u")
    track = [(0, 8), (14, 8)]
    for j in range(23):  # the loop, its centre at (34, 32), entered and left with a little drift
        a = -math.pi / 2 + 2 * math.pi * j / 22
        track.append((34 + 8 * j / 22 + 24 * math.cos(a), 32 + 24 * math.sin(a)))
    track += [(58, 9), (70, 14), (80, 36), (88, 50), (96, 52), (104, 40), (110, 20), (114, 9)]
    for w, z in track[::3]:
        if z > 10:
            x0, y0 = pl(w, 0)
            x1, y1 = pl(w, z)
            b.lines([(x0, y0), (x1, y1)], "#9AA5AE", 1.4)
    pts = [pl(w, z) for w, z in track]
    b.lines(pts, P.OUTLINE, 4.6)
    b.lines(pts, A, 3)
    b.lines([(x, y - 1.2) for x, y in pts], P.shade(A, 1.4), 0.8)
    cx, cy = pl(92, 51)
    b.rect(cx - 5, cy - 7, 10, 6, VERMILION, P.OUTLINE, 0.8, radius=2)
    # the carousel
    cu, cv = 0.42, -0.5
    R = 30
    b.cylinder(cu, cv, R + 2, 0, 5, P.shade(A, 1.1))
    x0, y0 = b.pt(cu, cv, 5)
    yr = b.pt(cu, cv, 32)[1]
    horse = ["#FFFFFF", GOLD, "#F28C8C", "#8FD3FF", "#FFFFFF", "#C8A6E0"]
    for i, t, f in k.images():
        th = math.pi / 3 * t
        order = sorted(range(6), key=lambda j: math.sin(th + j * math.pi / 3))
        for n, j in enumerate(order):
            if n == 3:
                f.rect(x0 - 4, yr, 8, y0 - yr, P.shade(GOLD, 0.9), P.OUTLINE, 0.8)
            a = th + j * math.pi / 3
            x, y = x0 + (R - 6) * math.cos(a), y0 + (R - 6) * P.SLOPE * math.sin(a)
            f.lines([(x, y), (x, yr + (R - 6) * P.SLOPE * math.sin(a) + 4)], GOLD_DARK, 1.2)
            hy = y - 10 - 3 * math.sin(2 * a)
            d = 1 if math.cos(a) < 0 else -1  # the way the horse faces as it goes round
            f.poly([(x - 7 * d, hy), (x + 5 * d, hy), (x + 8 * d, hy - 7), (x + 5 * d, hy - 3), (x - 7 * d, hy + 4)],
                   horse[j], True, lw=0.8)
    fr = k.front
    tip = fr.cone(cu, cv, 32, R + 4, 18, P.WHITE)
    for j in range(6):
        a0, a1 = math.pi * j / 6, math.pi * (j + 0.5) / 6
        p0 = (x0 + (R + 4) * math.cos(a0), yr + (R + 4) * P.SLOPE * math.sin(a0))
        p1 = (x0 + (R + 4) * math.cos(a1), yr + (R + 4) * P.SLOPE * math.sin(a1))
        fr.poly([tip, p0, p1], P.shade(A, 1.0 if j < 3 else 0.85), None)
    fr.lines([tip, (tip[0], tip[1] - 9)], P.OUTLINE, 1.2)
    fr.poly([(tip[0], tip[1] - 9), (tip[0] + 8, tip[1] - 7), (tip[0], tip[1] - 5)], VERMILION, None)
    for j, c in enumerate(("#FF6FA8", GOLD, "#8FD3FF")):  # balloons
        x, y = fr.pt(-0.2, 0.3, 0)
        fr.lines([(x, y), (x - 4 + 4 * j, y - 26 + 2 * (j % 2))], "#6D6D6D", 0.6)
        fr.ellipse(x - 4 + 4 * j, y - 30 + 2 * (j % 2), 3.4, 4.2, c, P.OUTLINE, 0.6)


def golden_statue(k):
    """黄金の像: a golden figure holding up a star, on a marble plinth with a purple band and steps; it
    sparkles."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#E4DDD0", None)
    b.disc(0, 0, 0.4, 80, P.shade(A, 1.35), None)
    b.box(-0.6, -0.6, 0.6, 0.6, 0, 6, P.STONE)
    b.box(-0.48, -0.48, 0.48, 0.48, 6, 12, P.shade(P.STONE, 1.06))
    pl_ = b.box(-0.34, -0.34, 0.34, 0.34, 12, 30, MARBLE)
    for face in (pl_.left, pl_.right):
        face.quad(0, 1, 23, 27, A)
        face.quad(0.3, 0.7, 14, 21, GOLD, lit=True)
    b.box(-0.38, -0.38, 0.38, 0.38, 30, 34, MARBLE)
    for u, v in ((-0.8, 0.55), (0.55, -0.8)):
        b.tree(u, v, 0, 1.0, kind="fir", leaf=P.LEAF_DARK)
    x, y = b.pt(0, 0, 34)
    S = 1.15
    F = lambda pts: [(x + dx * S, y + dy * S) for dx, dy in pts]  # noqa: E731
    dark = GOLD_DARK
    b.poly(F([(-14, 0), (14, 0), (9, -30), (11, -46), (4, -50), (-4, -50), (-11, -46), (-9, -30)]), GOLD)
    b.poly(F([(1, 0), (14, 0), (9, -30), (11, -46), (4, -50), (1, -50)]), dark, None)
    b.poly(F([(9, -44), (16, -30), (13, -22), (9, -30)]), dark, True, lw=1.2)  # the arm down
    b.poly(F([(-10, -46), (-16, -62), (-20, -74), (-15, -76), (-11, -62), (-4, -50)]), GOLD, True, lw=1.2)
    hx, hy = F([(0, -57)])[0]
    b.circle(hx, hy, 7 * S, GOLD, True)
    b.ellipse(hx + 2.5 * S, hy + 1, 3.5 * S, 5.5 * S, dark)
    b.lines(F([(-12, -8), (12, -8)]), dark, 1)
    b.lines(F([(-10, -20), (9, -20)]), P.shade(GOLD, 1.2), 0.8)
    sx, sy = F([(-18, -82)])[0]
    star(b, sx, sy, 8.5 * S, GOLD)
    spots = F([(-18, -84), (6, -60), (-8, -30), (10, -10), (-26, -80), (-2, -44), (12, -36), (-12, -4), (-11, -84),
               (4, -22)])
    for i, t, f in k.images():
        px, py = spots[i - 1]
        sparkle(f, px, py, 6)
        px, py = spots[(i + 4) % 10]
        sparkle(f, px, py, 3, alpha=0.8)
        f.circle(sx, sy, 3 + 2 * P.tri(t * 2), "#FFFBE0", None, alpha=0.3 + 0.5 * P.tri(t * 2))


def castle(k):
    """お城: a castle keep of three white storeys under curved purple-slate roofs on a battered stone base,
    golden ornaments on the ridge; its banner waves."""
    b = k.body
    stone = "#B9B2A6"
    lo, hi, hb = 0.78, 0.6, 32
    for u, v in ((0.85, -0.85), (-0.85, 0.8)):
        b.tree(u, v, 0, 1.0, kind="fir", leaf=P.LEAF_DARK)
    b.shadow(-lo, -lo, lo, lo, d=0.1)
    left = [b.pt(-lo, lo, 0), b.pt(-lo, -lo, 0), b.pt(-hi, -hi, hb), b.pt(-hi, hi, hb)]
    right = [b.pt(-lo, -lo, 0), b.pt(lo, -lo, 0), b.pt(hi, -hi, hb), b.pt(-hi, -hi, hb)]
    b.poly(left, stone)
    b.poly(right, P.shade(stone, 0.8))
    b.flat(-hi, -hi, hi, hi, hb, P.shade(stone, 1.15))
    for j in range(1, 4):
        s = j / 4
        e, hh = lo + (hi - lo) * s, hb * s
        b.lines([b.pt(-e, e, hh), b.pt(-e, -e, hh), b.pt(e, -e, hh)], P.shade(stone, 0.7), 0.8)
    white = "#F6F3EC"
    tiers = ((0.5, hb, 54, 14), (0.36, 60, 78, 12), (0.25, 84, 99, 15))
    for n, (r, h0, h1, rise) in enumerate(tiers):
        rv = r if n < 2 else 0.2
        t_ = b.box(-r, -rv, r, rv, h0, h1, white)
        for face, cols in ((t_.left, 3 if n < 2 else 2), (t_.right, 3 if n < 2 else 2)):
            face.windows(cols, 1, h0 + 2, h1 - 2, fill="#4A4440", gap=0.6)
            face.quad(0, 1, h0, h0 + 3, P.shade(INK, 1.4))
        ra, rb = curved_hip(b, -r, -rv, r, rv, h1, rise, SLATE, inset=None if n < 2 else 0.14, over=0.12,
                            lift=4)
        if n == 0:  # a triangular dormer gable on the front slope
            b.poly([b.pt(-0.56, 0.2, 56), b.pt(-0.56, -0.2, 56), b.pt(-0.5, 0, 68)], white, True)
            b.lines([b.pt(-0.6, 0.24, 55), b.pt(-0.5, 0, 69), b.pt(-0.6, -0.24, 55)], SLATE, 2.2)
    for (x, y), d in ((ra, -1), (rb, 1)):  # the golden fish at the ridge ends
        b.poly([(x, y), (x + 2 * d, y - 4), (x + d * 0.5, y - 8), (x + 4 * d, y - 10), (x - d, y - 6), (x - d, y - 1)],
               GOLD, True, lw=0.8)
    # a banner on each side corner of the base, flying outwards
    poles = []
    for u, v, d in ((-hi + 0.03, hi - 0.03, -1), (hi - 0.03, -hi + 0.03, 1)):
        px, py = b.pt(u, v, hb)
        b.lines([(px, py), (px, py - 44)], P.OUTLINE, 2.2)
        b.circle(px, py - 45, 1.8, GOLD)
        poles.append((px, py - 42, d))
    for _, t, f in k.images():
        for n, (px, py, d) in enumerate(poles):
            top, bot = [], []
            for j in range(7):
                s = j / 6
                dy = 3.2 * s * P.wave(t - s * 0.9 + n * 0.3)
                top.append((px + d * (1 + 26 * s), py + dy))
                bot.append((px + d * (1 + 26 * s), py + 15 + dy + 1.5 * s))
            f.poly(top + bot[::-1], A, True, lw=1)
            f.poly([top[2], top[4], bot[4], bot[2]], P.WHITE, None)


def die(pic, u0, v0, u1, v1, h0, h1, top_n, left_n, right_n):
    """A white die with red and black pips on its three visible faces."""
    blk = pic.box(u0, v0, u1, v1, h0, h1, "#FAFAFA")
    spots = {1: [(0.5, 0.5)], 2: [(0.25, 0.75), (0.75, 0.25)], 3: [(0.25, 0.75), (0.5, 0.5), (0.75, 0.25)],
             4: [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)],
             5: [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75), (0.5, 0.5)],
             6: [(0.25, 0.2), (0.25, 0.5), (0.25, 0.8), (0.75, 0.2), (0.75, 0.5), (0.75, 0.8)]}
    r = (u1 - u0) * 62 * 0.11
    for su, sv in spots[top_n]:
        x, y = blk.top_pt(su, sv)
        pic.ellipse(x, y, r, r * P.SLOPE, VERMILION if top_n == 1 else INK)
    for face, n in ((blk.left, left_n), (blk.right, right_n)):
        for s, z in spots[n]:
            x, y = face.point(s, h0 + (h1 - h0) * z)
            pic.ellipse(x, y, r * 0.75, r, VERMILION if n == 1 else INK)


def casino(k):
    """カジノ: a dark purple hall with a marquee of 7s framed by light bulbs, a lit canopy and two giant
    dice; the bulbs chase round."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#3F3A4A", None)
    b.flat(-0.95, -0.95, 0.95, -0.9, 0.4, GOLD, None)
    u0, v0, u1, v1, h = -0.4, -0.25, 0.85, 0.85, 66
    wall_c = P.shade(A, 0.55)
    blk = b.standing(u0, v0, u1, v1, h, wall_c, d=0.1)
    lit = {j for j in range(20) if j % 3 != 1}
    blk.right.windows(5, 4, 14, h - 6, lit=lit, fill=P.shade(wall_c, 0.7), gap=0.5)
    blk.left.windows(2, 4, 14, h - 6, s0=0.05, s1=0.3, lit={0, 3, 5, 6}, fill=P.shade(wall_c, 0.7), gap=0.5)
    blk.left.windows(2, 4, 14, h - 6, s0=0.7, s1=0.95, lit={1, 2, 4, 7}, fill=P.shade(wall_c, 0.7), gap=0.5)
    for face in (blk.left, blk.right):
        face.quad(0, 1, h - 4, h, GOLD, lit=True)
    blk.left.quad(0.36, 0.64, 0, 14, "#FFD98A", lit=True)
    # the canopy over the door
    c0, c1 = 0.3, 0.7
    b.poly([blk.left.point(c0, 16), blk.left.point(c1, 16), blk.left.point(c1, 14, 0.16), blk.left.point(c0, 14, 0.16)],
           GOLD, True)
    b.poly([blk.left.point(c0, 14, 0.16), blk.left.point(c1, 14, 0.16), blk.left.point(c1, 11, 0.16),
            blk.left.point(c0, 11, 0.16)], "#FFF3B0", True, lw=1)
    # the marquee on the roof's front edge, in the plane of the left wall
    mw, mh = 56, 24
    pl = wall(b, u0 + 0.04, (v0 + v1) / 2, h, "v")
    b.poly([pl(-mw, 0), pl(mw, 0), pl(mw, mh), pl(-mw, mh)], P.shade(A, 0.35), True)
    b.poly([pl(-mw + 6, 5), pl(mw - 6, 5), pl(mw - 6, mh - 5), pl(-mw + 6, mh - 5)], "#2A2030", None)
    for j in (-1, 0, 1):  # three red sevens
        c = j * 26
        seven = [pl(c - 8, 19), pl(c + 8, 19), pl(c - 1, 5)]
        b.lines(seven, "#8A1E1E", 5)
        b.lines(seven, "#FF5A5A", 3.2)
    bulbs = []
    n_top = 12
    for j in range(n_top):
        bulbs.append(pl(-mw + 2 + (2 * mw - 4) * j / (n_top - 1), mh - 2))
    for j in range(1, 4):
        bulbs.append(pl(mw - 2, mh - 2 - (mh - 4) * j / 4))
    for j in range(n_top):
        bulbs.append(pl(mw - 2 - (2 * mw - 4) * j / (n_top - 1), 2))
    for j in range(1, 4):
        bulbs.append(pl(-mw + 2, 2 + (mh - 4) * j / 4))
    for x, y in bulbs:
        b.circle(x, y, 1.6, "#8A6A30")
    die(b, 0.1, -0.88, 0.45, -0.53, 0, 24, 5, 4, 1)
    die(b, -0.2, -0.9, 0.04, -0.66, 0, 17, 6, 3, 2)
    for i, t, f in k.images():
        for j, (x, y) in enumerate(bulbs):
            if (j - i) % 12 < 4:
                f.circle(x, y, 2.3, "#FFF3B0", None)
        x, y = pl(mw * (2 * t - 1) * 0.8, mh / 2)
        f.circle(x, y, 8, "#FFFFFF", None, alpha=0.16)


def palm_crown(pic, s=1.0):
    """A palm's crown of fronds around its origin (the top of the trunk)."""
    for j, a in enumerate((200, 160, 235, 125, 300, 20, 270, 90)):
        r = math.radians(a)
        c, sn = math.cos(r), math.sin(r)
        L = (18 if j < 6 else 12) * s
        tip = (L * c, -L * sn * 0.55 + 7 * s)
        mid = (0.55 * L * c, -0.55 * L * sn * 0.55 - 2 * s)
        n = (-sn * 3.2 * s, -c * 3.2 * s * 0.6)
        pic.poly([(0, 0), (mid[0] + n[0], mid[1] + n[1]), tip, (mid[0] - n[0], mid[1] - n[1])],
                 P.LEAF if j % 2 == 0 else P.LEAF_DARK, True, lw=0.7)
    pic.circle(1.5 * s, 2 * s, 2 * s, "#7A5232")


def resort_hotel(k):
    """リゾートホテル: a curved white hotel of terraced balconies around a lagoon pool, palms and purple
    parasols; the palms sway and the water glints."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#EEDFB8", None)
    C, r_in, r_out, h = (-0.92, -0.92), 1.3, 1.72, 96
    steps = 14
    ang = [math.pi / 2 * j / steps for j in range(steps + 1)]
    at = lambda r, a, hh: b.pt(C[0] + r * math.cos(a), C[1] + r * math.sin(a), hh)  # noqa: E731
    # the end walls, then the curved front from the middle out to both ends
    glass = "#D5E9F2"
    b.poly([at(r_in, 0, 0), at(r_out, 0, 0), at(r_out, 0, h), at(r_in, 0, h)], P.shade(P.WHITE, 0.8))
    b.poly([at(r_in, ang[-1], 0), at(r_out, ang[-1], 0), at(r_out, ang[-1], h), at(r_in, ang[-1], h)], P.WHITE)
    order = sorted(range(steps), key=lambda j: -abs(j - steps / 2 + 0.5))
    for j in reversed(order):
        a0, a1 = ang[j], ang[j + 1]
        k_ = 1.0 - 0.2 * (a0 + a1) / math.pi
        b.poly([at(r_in, a0, 0), at(r_in, a1, 0), at(r_in, a1, h), at(r_in, a0, h)], P.shade(glass, k_), None)
    for fl in range(1, 8):
        hh = fl * 12
        pts = [at(r_in - 0.04, a, hh) for a in ang]
        b.lines(pts, P.OUTLINE, 3.6)
        b.lines(pts, P.WHITE, 2.4)
    b.lines([at(r_in, a, 0) for a in ang], P.OUTLINE, 1.5)
    b.lines([at(r_in, 0, 0), at(r_in, 0, h)], P.OUTLINE, 1.5)
    b.lines([at(r_in, ang[-1], 0), at(r_in, ang[-1], h)], P.OUTLINE, 1.5)
    b.poly([at(r_in, a, h) for a in ang] + [at(r_out, a, h) for a in reversed(ang)], P.shade(P.WHITE, 1.0))
    b.poly([at(r_in + 0.05, a, h + 0.5) for a in ang] + [at(r_in + 0.13, a, h + 0.5) for a in reversed(ang)], A, None)
    # the lagoon pool and its deck
    pool = [(-0.35 + 0.5 * math.cos(a) * (1 + 0.15 * math.sin(2 * a)), -0.35 + 0.38 * math.sin(a))
            for a in [2 * math.pi * j / 16 for j in range(16)]]
    b.ground(pool, 0.6, "#4FC3E0")
    b.ground([(-0.35 + (u + 0.35) * 0.75, -0.33 + (v + 0.35) * 0.7) for u, v in pool], 0.6, "#7FD8EC", None)
    for u, v in ((0.25, -0.85), (0.45, -0.6)):
        x, y = b.pt(u, v, 0)
        b.rect(x - 7, y - 3, 12, 4, P.WHITE, P.OUTLINE, 0.7, radius=1.5)
        b.lines([(x + 2, y - 2), (x + 2, y - 16)], P.OUTLINE, 1)
        b.poly([(x - 8, y - 14), (x + 2, y - 20), (x + 12, y - 14)], A, True, lw=0.8)
    palms = [(-0.85, -0.05, 1.0), (-0.1, -0.88, 1.15), (-0.78, -0.7, 0.85)]
    crown, sym = k.part("crown")
    palm_crown(crown)
    tops = []
    for u, v, s in palms:
        x, y = b.pt(u, v, 0)
        b.ellipse(x + 4, y, 9 * s, 4 * s, "#000000", alpha=0.15)
        tx, ty = x + 7 * s, y - 46 * s
        b.lines([(x, y), (x + 1 * s, y - 20 * s), (x + 4 * s, y - 36 * s), (tx, ty)], P.OUTLINE, 5 * s)
        b.lines([(x, y), (x + 1 * s, y - 20 * s), (x + 4 * s, y - 36 * s), (tx, ty)], "#A07548", 3.6 * s)
        tops.append((tx, ty, s))
    for i, t, f in k.images():
        for j in range(3):
            p = (t + j / 3) % 1.0
            x, y = f.pt(-0.7 + 0.6 * p, -0.45 + 0.2 * j - 0.1 * p, 0.6)
            f.poly([(x - 3, y), (x, y - 1.4), (x + 3, y), (x, y + 1.4)], P.WHITE, None, alpha=0.9 - 0.6 * abs(p - 0.5))
        for j, (x, y, s) in enumerate(tops):
            f.use(sym, x, y, rotation=7 * P.wave(t, 1, j * 0.3), scale=s)


def cathedral(k):
    """大聖堂: a stone cathedral with twin spired towers, a rose window and buttresses under a steep purple
    roof; the bells swing in the belfries."""
    b = k.body
    b.flat(-0.95, -0.95, 0.95, 0.95, 0.3, "#DDD6C8", None)
    stone = "#DCD4C4"
    roof = P.shade(A, 0.8)
    u0, v0, u1, v1, h = -0.3, -0.3, 0.88, 0.3, 52
    nave = b.standing(u0, v0, u1, v1, h, stone, d=0.1)
    for j in range(5):
        s = 0.1 + 0.2 * j
        nave.right.quad(s - 0.04, s + 0.04, 14, 42, "#6F7FC8")
        nave.right.quad(s - 0.02, s + 0.02, 36, 44, "#6F7FC8")
    b.gable(u0, v0, u1, v1, h, 34, roof, ridge="u", end=stone)
    fx, fy = b.pt(0.55, 0, h + 34)
    b.poly([(fx - 3, fy + 2), (fx + 3, fy + 2), (fx, fy - 26)], roof)
    for j in range(6):  # buttresses along the right wall
        u = u0 + 0.05 + j * 0.22
        b.box(u, v0 - 0.1, u + 0.06, v0, 0, 36, P.shade(stone, 0.95))
        b.poly([b.pt(u, v0 - 0.1, 36), b.pt(u + 0.06, v0 - 0.1, 36), b.pt(u + 0.06, v0, 46)], P.shade(stone, 0.8))
    towers = ((0.3, 0.6), (-0.6, -0.3))  # the back tower first
    bells = []
    for n, (tv0, tv1) in enumerate(towers):
        if n == 1:
            # the west front between the towers: portal and rose window
            pl = wall(b, u0, 0, 0, "v")
            b.poly([pl(-9, 0), pl(9, 0), pl(9, 20), pl(0, 30), pl(-9, 20)], "#5A4632", True)
            rose = wall(b, u0, 0, 40, "v")
            b.poly(ring(rose, 12, 20), P.STONE, True)
            b.poly(ring(rose, 9.5, 20), "#6F5FB8", None)
            for j in range(8):
                a = 2 * math.pi * j / 8
                b.lines([rose(0, 0), rose(9.5 * math.cos(a), 9.5 * math.sin(a))], "#F3E7C9", 0.9)
            b.poly(ring(rose, 3, 10), GOLD, None)
        tu0, tu1, th = -0.52, -0.22, 90
        tw = b.box(tu0, tv0, tu1, tv1, 0, th, stone)
        for face in (tw.left, tw.right):
            face.quad(0.3, 0.7, 20, 40, "#6F7FC8")
            face.quad(0.26, 0.74, 70, 86, "#3D3846")
            face.quad(0, 1, 64, 66, roof)
        bells.append(tw.left.point(0.5, 85, 0.0))
        b.pyramid(tu0 - 0.02, tv0 - 0.02, tu1 + 0.02, tv1 + 0.02, th, 38, roof)
        x, y = b.pt((tu0 + tu1) / 2, (tv0 + tv1) / 2, th + 38)
        b.lines([(x, y), (x, y - 7)], P.OUTLINE, 1.2)
        b.lines([(x - 3, y - 4.5), (x + 3, y - 4.5)], P.OUTLINE, 1.2)
    for i, t, f in k.images():
        for j, (x, y) in enumerate(bells):
            a = 30 * P.wave(t, 1, j * 0.25)
            shape = [(x - 1.5, y), (x + 1.5, y), (x + 3.5, y + 8), (x - 3.5, y + 8)]
            f.poly(P.rotate(shape, x, y - 1, a), GOLD, True, lw=0.6)
            cx, cy = P.rotate([(x, y + 9)], x, y - 1, a * 1.3)[0]
            f.circle(cx, cy, 1.3, GOLD_DARK)


def floating_garden(k):
    """空中庭園: a garden island afloat over a pond, with trees, flowers and a purple-domed pavilion on its
    lawn and a rock underside; it bobs, and a waterfall pours off its edge into the pond."""
    b = k.body
    cu, cv, H = -0.3, -0.3, 95
    isl, sym = k.part("island")
    isl.cx, isl.cy = b.cx, b.cy  # drawn in the box's own coordinates, moved by whole images
    x0, y0 = b.pt(cu, cv, H)
    rx, ry = 70, 70 * P.SLOPE
    b.disc(cu + 0.05, cv + 0.05, 0.4, 44, "#000000", None, alpha=0.1)
    dirn = (-0.82, -0.57)
    r_c = rx / (P.HALF * math.sqrt(2))
    fu, fv = cu + r_c * dirn[0], cv + r_c * dirn[1]  # where the waterfall leaves the rim
    wx, wy = b.pt(fu, fv, H)
    b.disc(fu + 0.1, fv + 0.1, 0.5, 22, P.WATER)
    # the island: rock underside, soil edge, lawn
    rock = [(x0 - rx, y0)]
    for j, (dx, dy) in enumerate(((-58, 30), (-44, 40), (-30, 62), (-14, 70), (2, 98), (14, 76), (30, 64), (46, 40),
                                  (60, 26))):
        rock.append((x0 + dx, y0 + dy))
    rock.append((x0 + rx, y0))
    isl.poly(rock, "#8A7460")
    isl.poly([(x0 + 2, y0 + 98), (x0 + 14, y0 + 76), (x0 + 30, y0 + 64), (x0 + 46, y0 + 40), (x0 + 60, y0 + 26),
              (x0 + rx, y0), (x0 + 20, y0 + 36)], P.shade("#8A7460", 0.75), None)
    isl.ellipse(x0, y0 + 6, rx, ry, "#9B6E46", True)
    isl.ellipse(x0, y0, rx, ry, "#8CC96A", True)
    for dx in (-52, -36, 40, 56):
        isl.lines([(x0 + dx, y0 + 18 + abs(dx) * 0.1), (x0 + dx + 2, y0 + 34)], P.LEAF_DARK, 1.4)
    # a stream from the lawn's pond to the waterfall's rim
    isl.disc(cu + 0.05, cv + 0.1, H, 16, P.WATER, None)
    isl.ground([(cu + 0.05, cv + 0.05), (cu + 0.1, cv + 0.1), (fu + 0.04, fv + 0.05), (fu - 0.03, fv - 0.03)], H,
               P.WATER, None)
    for j, (u, v) in enumerate(((0.3, 0.15), (0.05, 0.35), (-0.5, 0.2), (0.38, -0.35))):
        isl.tree(cu + u, cv + v, H, 0.9 if j % 2 else 1.1, leaf=P.LEAF if j % 2 else "#6DB35A")
    for j in range(9):
        a = 2.2 + j * 0.62
        x, y = x0 + 52 * math.cos(a) * 0.9, y0 + 52 * P.SLOPE * math.sin(a) * 0.8
        isl.circle(x, y, 2, ("#FF8FB1", "#FFE066", "#FFFFFF")[j % 3])
    px, py = isl.pt(cu - 0.15, cv + 0.3, H)
    isl.cylinder(cu - 0.15, cv + 0.3, 13, H, H + 3, P.STONE)
    for dx in (-10, -4, 4, 10):
        isl.rect(px + dx - 1, py - 17, 2, 14, P.WHITE, P.OUTLINE, 0.5)
    isl.dome(cu - 0.15, cv + 0.3, H + 17, 14, A, rise=13)
    for i, t, f in k.images():
        dy = 3 * P.wave(t)
        f.use(sym, 0, dy)
        for j in range(2):  # little rocks afloat beside the island
            bx, by = (x0 + 80 - 160 * j, y0 + 10 + 12 * j + 3.5 * P.wave(t, 1, 0.3 + 0.4 * j))
            f.poly([(bx - 6, by), (bx + 6, by), (bx + 2, by + 9), (bx - 2, by + 7)], "#8A7460", True, lw=1)
            f.ellipse(bx, by, 6, 2.6, "#8CC96A")
        top = wy + dy
        bottom = b.pt(fu, fv, 2)[1]
        f.poly([(wx - 5, top), (wx + 5, top), (wx + 6, bottom), (wx - 6, bottom)], "#CDEBFA", None, alpha=0.85)
        for j in range(4):
            p = (t * 2 + j / 4) % 1.0
            y = top + (bottom - top) * p
            f.lines([(wx - 3 + 2 * j, y), (wx - 3 + 2 * j, min(bottom, y + 12))], P.WHITE, 1.2)
        for j in range(3):
            p = (t * 2 + j / 3) % 1.0
            f.circle(wx - 8 + 8 * j, bottom - 2 - 5 * p, 2.5 + 2 * p, P.WHITE, None, alpha=0.9 - 0.7 * p)


KINDS = {1: windmill, 2: fountain, 3: clock_tower, 4: bank, 5: ferris_wheel, 6: hot_spring, 7: shrine,
         8: research_lab, 9: fireworks_factory, 10: amusement_park, 11: golden_statue, 12: castle, 13: casino,
         14: resort_hotel, 15: cathedral, 16: floating_garden}
