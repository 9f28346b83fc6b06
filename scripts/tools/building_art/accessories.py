"""Drawing functions of the accessory clips that loop on top of some buildings:
clip name -> (box width, box height, images, function(Art)).

An accessory image's top-left corner goes to a fixed point of its building's box (the sprite table),
and it plays one image per tick, so the image counts here set its speed. Each clip reads on its own
(a fountain, a warning light, a car, a dish) whoever draws the building under it:

- AC_1_7_SUB, the fountain on the plaza of マンション: basin centred on (20, 32) of its box.
- AC_1_12_SUB, the warning light on the spire of 超高層マンション: the lamp at (12, 11).
- AC_2_11_SUB, a car under スーパー, オフィスビル and 遊園地: it drives along a tile axis (down to
  the right) from the ground point (16, 36) of its box to (78, 78.8), one cell, fading in and out:
  along u = -0.83, v 0.65 to -0.35 of the first two, along u = -0.5 of the amusement park.
- AC_4_8_SUB, the turning dish on 研究所 and 超高層ビル: its mast's foot at (22, 42).
"""
import math

from . import primitives as P
from .special import UX, UY

DROP, DROP_LINE = "#E3F4FF", "#7EC8F0"


def plaza_fountain(a):
    """A small round fountain: a stone basin, a jet that rises and falls, rings on the water."""
    b = a.body
    # the Pic's ground origin is the box's bottom centre; the basin stands 14 px above it, on (20, 32)
    b.ellipse(21.5, 33, 18, 18 * P.SLOPE, "#000000", alpha=0.15)
    b.cylinder(0, 0, 17, 14, 19, P.STONE)
    b.disc(0, 0, 19, 14, P.WATER, None)
    b.cylinder(0, 0, 2.5, 19, 25, P.STONE)
    b.cylinder(0, 0, 6, 25, 27, P.shade(P.STONE, 1.1))
    x, y = b.pt(0, 0, 27)
    for i, t, f in a.images():
        p = t
        r = 7 + 7 * p
        s = f.ellipse(x, y + 8, r, r * P.SLOPE, None, "#FFFFFF", 0.9)
        s["lineAlpha"] = round(0.9 - 0.75 * p, 2)
        hgt = 11 + 4 * P.wave(t) + 2 * P.wave(t, 2, 0.25)
        f.poly([(x - 1.8, y), (x - 0.6, y - hgt * 0.7), (x, y - hgt), (x + 0.6, y - hgt * 0.7), (x + 1.8, y)], DROP,
               DROP_LINE, 0.6)
        for j in range(4):
            q = (t + j / 4) % 1.0
            ang = math.pi * (0.1 + 0.8 * j / 3)
            f.circle(x - 9 * q * math.cos(ang) * 1.1, y - hgt * 0.9 * 4 * q * (1 - q) + 7 * q, 1.2, "#FFFFFF", DROP_LINE,
                     0.5)


def warning_light(a):
    """The red aircraft-warning lamp on a spire's tip: it flashes, then glows down to dark."""
    b = a.body
    b.circle(12, 11, 2.6, "#7A2A2A", P.OUTLINE, 0.8)
    for i, t, f in a.images():
        glow = max(0.0, 1 - (i - 1) / 7)
        if glow > 0:
            f.circle(12, 11, 3 + 8 * glow, "#FF4040", None, alpha=0.15 + 0.45 * glow)
            f.circle(12, 11, 2.4, P.mix("#B03030", "#FFE0E0", glow))
        else:
            f.circle(12, 11, 1 + 0.1 * i, "#C04040", None, alpha=0.35)


def car(a):
    """A red car that drives one cell down to the right along a tile axis, fading in and out."""
    pic, sym = a.part("car")
    # ground origin at the car's centre, long axis along v, heading for -v (down to the right)
    pic.ground([(-0.05, 0.13), (0.09, 0.13), (0.09, -0.13), (-0.05, -0.13)], -1, "#000000", None, alpha=0.2)
    body = pic.box(-0.06, -0.12, 0.06, 0.12, 1.5, 7, "#E0533D")
    pic.box(-0.05, -0.05, 0.05, 0.07, 7, 12, P.shade(P.GLASS, 0.95), top="#F07A64")
    for v in (0.075, -0.075):
        x, y = pic.pt(-0.06, v, 2)
        pic.ellipse(x, y, 2.2, 2.8, "#2E2E2E")
    for s in (0.2, 0.8):
        x, y = body.right.point(s, 4.5, 0.005)
        pic.circle(x, y, 1.1, "#FFF3B0")
    x0, y0, x1, y1 = 16, 36, 78, 78.8
    for i, t, f in a.images():
        p = (t + 0.5) % 1.0  # the first image shows the car half-way, where the contact sheet sees it
        alpha = max(0.2, min(1.0, (p + 0.05) / 0.15, (1.0 - p) / 0.15))
        f.use(sym, x0 + (x1 - x0) * p, y0 + (y1 - y0) * p, alpha=alpha)


def dish(a):
    """A parabolic dish on a short mast that turns a full round, tilted up to the sky."""
    b = a.body
    foot = (22, 42)
    b.ellipse(foot[0], foot[1] - 1, 6, 2.2, P.shade(P.STEEL, 0.8))
    b.rect(20.5, 27, 3, 15, P.STEEL, P.OUTLINE, 0.8)
    b.rect(18.5, 25, 7, 4, P.shade(P.STEEL, 0.8), P.OUTLINE, 0.8)
    centre = (22, 19)
    R, e = 13, math.radians(28)
    cam = (-0.511, -0.511, 0.691)  # towards the viewer

    def scr(p):
        return (centre[0] + UX * (p[0] - p[1]), centre[1] - UY * (p[0] + p[1]) - p[2])

    for i, t, f in a.images():
        az = 2 * math.pi * t + math.radians(-135)
        n = (math.cos(e) * math.cos(az), math.cos(e) * math.sin(az), math.sin(e))
        e1 = (-math.sin(az), math.cos(az), 0)
        e2 = (-math.sin(e) * math.cos(az), -math.sin(e) * math.sin(az), math.cos(e))
        rim = lambda r, d=0.0: [scr(tuple(r * (math.cos(2 * math.pi * j / 12) * e1[q] + math.sin(  # noqa: E731
            2 * math.pi * j / 12) * e2[q]) + d * n[q] for q in range(3))) for j in range(12)]
        front = sum(n[q] * cam[q] for q in range(3)) > 0
        tip = scr(tuple(0.8 * R * n[q] for q in range(3)))
        arm = [scr(tuple(R * 0.95 * e2[q] for q in range(3))), tip, scr(tuple(-R * 0.95 * e2[q] for q in range(3)))]
        f.lines([centre, (22, 27)], P.OUTLINE, 2)
        if not front:
            f.lines(arm, "#6D6D6D", 0.9)
            f.circle(tip[0], tip[1], 1.6, "#6D6D6D")
        f.poly(rim(R), "#ECEFF1" if front else "#A9B6BE", True, lw=1.1)
        if front:
            f.poly(rim(R * 0.72, -2.5), "#C9D3DA", None)
            f.lines(arm, "#6D6D6D", 0.9)
            f.circle(tip[0], tip[1], 1.6, "#E0453B")
        else:
            f.circle(*scr(tuple(-1.5 * n[q] for q in range(3))), 2.2, "#7F8C94")


ACCESSORIES = {
    "AC_1_7_SUB": (40, 46, 10, plaza_fountain),
    "AC_1_12_SUB": (24, 24, 20, warning_light),
    "AC_2_11_SUB": (96, 96, 40, car),
    "AC_4_8_SUB": (44, 44, 24, dish),
}
