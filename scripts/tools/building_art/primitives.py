"""Drawing primitives of the building art.

Every picture is a list of the clip format's vector shapes (rect, circle, ellipse, poly, polyline) in
the pixels of a kind's image box. Buildings are drawn in ground coordinates: u runs along the tile
axis that goes up to the right, v along the axis that goes up to the left, both in cells and centred
on the footprint (a 1 x 1 footprint spans -0.5..0.5, a 2 x 2 one -1..1); h is the height in pixels.
The projection is the field's own cell diamond (62 px half-width, 42.833 px half-height: slope 43:62).

Light comes from the upper left: tops are lightest, left walls have the base colour, right walls are
20 % darker. All outlines have the one outline colour of the style sheet, 1.5 px wide; inner details
have none.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "..")
STYLE = json.load(open(os.path.join(ROOT, "data", "clips", "style.json"), encoding="utf-8"))

HALF = 62.0  # half-width of one cell's diamond
DEPTH = 42.833  # half-height of one cell's diamond
SLOPE = DEPTH / HALF
OUTLINE = "panelLine"
LINE_W = 1.5
BOX = {1: (103, 138), 2: (236, 227)}  # the image box of 1 x 1 and 2 x 2 kinds
ACCENT_NAME = {1: "house", 2: "shop", 3: "public", 4: "special"}

# Neutral materials and the common details.
CREAM = "#F3E7C9"
STONE = "#C9C2B6"
BRICK = "#C0674B"
WOOD = "#B07A4A"
LOG = "#A0673A"
GLASS = "#9CC7E6"
CONCRETE = "#DCD8D0"
WHITE = "#FAFAF5"
WINDOW = "#BBDEFB"
LIT = "#FFE066"
DOOR = "#7A5536"
ROOF_RED = "#C8553D"
ROOF_GREY = "#7D8790"
LEAF = "#5FA052"
LEAF_DARK = "#3F7F3A"
TRUNK = "#7A5232"
WATER = "#7EC8F0"
STEEL = "#9AA5AE"
SMOKE = "#F4F4F4"


# ---- colours -------------------------------------------------------------------------------------

def rgb(colour):
    """(r, g, b) of "#RRGGBB" or of a colour name of style.json."""
    c = STYLE["colors"].get(colour, colour)
    return int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)


def hexof(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in (r, g, b))


def shade(colour, k):
    """The colour darkened (k < 1: times k) or lightened (k > 1: mixed towards white by k - 1)."""
    r, g, b = rgb(colour)
    if k <= 1:
        return hexof(r * k, g * k, b * k)
    t = min(1.0, k - 1)
    return hexof(r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexof(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def accent(cat):
    """The category colour of style.json, as "#RRGGBB"."""
    return hexof(*rgb(ACCENT_NAME[cat]))


LIGHT = {"top": 1.18, "left": 1.0, "right": 0.8}  # the one light: factor of each face's colour


# ---- frames --------------------------------------------------------------------------------------

def wave(t, k=1, phase=0.0):
    """sin over k whole turns of the loop phase t (0..1): flows from the last image into the first."""
    return math.sin(2 * math.pi * (k * t + phase))


def tri(t):
    """A triangle wave 0 -> 1 -> 0 over the loop phase t."""
    t = t % 1.0
    return 2 * t if t < 0.5 else 2 - 2 * t


def r1(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


# ---- the picture ---------------------------------------------------------------------------------

class Pic:
    """The shapes of one picture, in drawing order, in a box of W x H pixels whose ground origin (the
    centre of the footprint) is at (cx, cy)."""

    def __init__(self, W, H, cx=None, cy=None):
        self.W, self.H = W, H
        self.cx = W / 2 if cx is None else cx
        self.cy = H if cy is None else cy
        self.items = []  # shape dicts, or ("symbol", layer dict)

    # projection
    def pt(self, u, v, h=0.0):
        """Screen point of the ground point (u, v) at height h."""
        return (self.cx + (u - v) * HALF, self.cy - (u + v) * DEPTH - h)

    # raw shapes, in box pixels
    def shape(self, kind, values, fill=None, line=None, lw=None, alpha=None, line_alpha=None):
        s = {kind: [r1(x) for x in values]}
        if fill is not None:
            s["fill"] = fill
            if alpha is not None and alpha < 1:
                s["fillAlpha"] = round(alpha, 2)
        if line is not None:
            s["line"] = OUTLINE if line is True else line
            s["lineWidth"] = LINE_W if lw is None else lw
            if line_alpha is not None and line_alpha < 1:
                s["lineAlpha"] = round(line_alpha, 2)
        self.items.append(s)
        return s

    def poly(self, pts, fill, line=True, lw=None, alpha=None):
        """A closed polygon through screen points [(x, y), ...]; outlined unless line is None."""
        return self.shape("poly", [c for p in pts for c in p], fill, line, lw, alpha)

    def lines(self, pts, colour=OUTLINE, lw=LINE_W, alpha=None):
        """An open line through screen points."""
        return self.shape("polyline", [c for p in pts for c in p], None, colour, lw, line_alpha=alpha)

    def circle(self, x, y, r, fill, line=None, lw=None, alpha=None):
        return self.shape("circle", [x, y, r], fill, line, lw, alpha)

    def ellipse(self, x, y, rx, ry, fill, line=None, lw=None, alpha=None):
        """An ellipse centred on (x, y) with half-axes rx, ry."""
        return self.shape("ellipse", [x - rx, y - ry, 2 * rx, 2 * ry], fill, line, lw, alpha)

    def rect(self, x, y, w, h, fill, line=None, lw=None, alpha=None, radius=None):
        s = self.shape("rect", [x, y, w, h], fill, line, lw, alpha)
        if radius:
            s["radius"] = radius
        return s

    def use(self, symbol, x=0, y=0, rotation=0, scale=1, alpha=1):
        """An instance of another symbol (a part drawn once and moved from image to image)."""
        layer = {"symbol": symbol}
        if x:
            layer["x"] = r1(x)
        if y:
            layer["y"] = r1(y)
        if rotation:
            layer["rotation"] = r1(rotation)
        if scale != 1:
            layer["scale"] = round(scale, 3)
        if alpha != 1:
            layer["alpha"] = round(alpha, 2)
        self.items.append(("symbol", layer))

    # ground-plane shapes
    def ground(self, uv, h, fill, line=True, alpha=None):
        """A flat polygon through ground points [(u, v), ...] at height h (a roof top, a pool, a path)."""
        return self.poly([self.pt(u, v, h) for u, v in uv], fill, line, alpha=alpha)

    def flat(self, u0, v0, u1, v1, h, fill, line=True, alpha=None):
        """A flat rectangle of the ground grid at height h."""
        return self.ground([(u0, v0), (u1, v0), (u1, v1), (u0, v1)], h, fill, line, alpha)

    def disc(self, u, v, h, rx, fill, line=True, alpha=None):
        """A flat circle on the ground plane at height h, rx its screen half-width."""
        x, y = self.pt(u, v, h)
        return self.ellipse(x, y, rx, rx * SLOPE, fill, line, alpha=alpha)

    def shadow(self, u0, v0, u1, v1, alpha=0.18, d=0.08):
        """A soft shadow on the ground to the lower right of a block (light from the upper left), d
        cells wide."""
        self.ground([(u0, v0 - d), (u1 + d, v0 - d), (u1 + d, v1 - d), (u1, v1), (u0, v0)], 0.5, "#000000",
                    None, alpha)

    # blocks
    def standing(self, u0, v0, u1, v1, h, wall, d=0.08, shadow_alpha=0.18, **box):
        """A block standing on the ground from 0 to height h, its shadow cast first. Returns the Block."""
        self.shadow(u0, v0, u1, v1, alpha=shadow_alpha, d=d)
        return self.box(u0, v0, u1, v1, 0, h, wall, **box)

    def box(self, u0, v0, u1, v1, h0, h1, wall, top=None, right=None, line=True):
        """A block standing on the ground rectangle (u0, v0)-(u1, v1) from height h0 to h1: its left
        face (u = u0), right face (v = v0) and top, lit by the one light. Returns the Block."""
        b = Block(self, u0, v0, u1, v1, h0, h1)
        self.poly(b.left.quad_pts(0, 1, h0, h1), wall, line)
        self.poly(b.right.quad_pts(0, 1, h0, h1), right or shade(wall, LIGHT["right"]), line)
        self.flat(u0, v0, u1, v1, h1, top or shade(wall, LIGHT["top"]), line)
        return b

    def gable(self, u0, v0, u1, v1, h, rise, fill, ridge="u", over=0.05, end=None, mid=None):
        """A pitched roof over the rectangle at height h, ridge along the u or v axis, eaves overhanging
        by `over` cells; `end` colours the gable triangle (default cream); `mid()`, when given, draws
        what stands on the back slope (a chimney) before the front of the roof covers it."""
        u0o, v0o, u1o, v1o = u0 - over, v0 - over, u1 + over, v1 + over
        if ridge == "u":
            vm = (v0 + v1) / 2
            back = [self.pt(u0o, v1o, h), self.pt(u1o, v1o, h), self.pt(u1o, vm, h + rise), self.pt(u0o, vm, h + rise)]
            front = [self.pt(u0o, v0o, h), self.pt(u1o, v0o, h), self.pt(u1o, vm, h + rise), self.pt(u0o, vm, h + rise)]
            tri_ = [self.pt(u0, v0, h), self.pt(u0, v1, h), self.pt(u0, vm, h + rise)]
            self.poly(back, shade(fill, 1.15))
            if mid:
                mid()
            self.poly(tri_, end or CREAM)
            self.poly(front, shade(fill, 0.85))
        else:
            um = (u0 + u1) / 2
            back = [self.pt(u1o, v0o, h), self.pt(u1o, v1o, h), self.pt(um, v1o, h + rise), self.pt(um, v0o, h + rise)]
            front = [self.pt(u0o, v0o, h), self.pt(u0o, v1o, h), self.pt(um, v1o, h + rise), self.pt(um, v0o, h + rise)]
            tri_ = [self.pt(u0, v0, h), self.pt(u1, v0, h), self.pt(um, v0, h + rise)]
            self.poly(back, shade(fill, 0.95))
            if mid:
                mid()
            self.poly(front, shade(fill, 1.1))
            self.poly(tri_, shade(end or CREAM, LIGHT["right"]))

    def hip(self, u0, v0, u1, v1, h, rise, fill, inset=None, over=0.05):
        """A hipped roof: four slopes up to a ridge `inset` cells in from the short ends (a pyramid
        when the inset reaches the middle)."""
        (u0, v0, u1, v1), a, b = hip_ridge(u0, v0, u1, v1, inset, over)
        du, dv = u1 - u0, v1 - v0
        A, B = self.pt(a[0], a[1], h + rise), self.pt(b[0], b[1], h + rise)
        c00, c10, c11, c01 = self.pt(u0, v0, h), self.pt(u1, v0, h), self.pt(u1, v1, h), self.pt(u0, v1, h)
        if du >= dv:
            self.poly([c01, c11, B, A], shade(fill, 1.15))  # faces +v: lit
            self.poly([c10, c11, B], shade(fill, 0.95))
            self.poly([c00, c01, A], shade(fill, 1.05))  # faces -u: lit
            self.poly([c00, c10, B, A], shade(fill, 0.85))  # faces -v: the shaded front
        else:
            self.poly([c10, c11, B, A], shade(fill, 0.95))
            self.poly([c01, c11, B], shade(fill, 1.15))
            self.poly([c00, c01, B, A], shade(fill, 1.05))
            self.poly([c00, c10, A], shade(fill, 0.85))

    def cylinder(self, u, v, rx, h0, h1, wall, top=None, line=True):
        """An upright cylinder of screen half-width rx from height h0 to h1, its right side in shade.
        Returns the screen centre of its top."""
        x, y0 = self.pt(u, v, h0)
        y1 = y0 - (h1 - h0)
        ry = rx * SLOPE
        self.poly([(x - rx, y1)] + arc(x, y0, rx, ry, 180, 0, 14) + [(x + rx, y1)], wall, line)
        self.poly([(x + rx * 0.25, y1 + ry), (x + rx * 0.25, y0 + ry * 0.97)] + arc(x, y0, rx, ry, 75, 0, 6)
                  + [(x + rx, y1)], shade(wall, LIGHT["right"]), None)
        self.ellipse(x, y1, rx, ry, top or shade(wall, LIGHT["top"]), line)
        return x, y1

    def dome(self, u, v, h, rx, fill, rise=None, line=True):
        """A dome of screen half-width rx on a round base at height h. Returns its top point."""
        x, y = self.pt(u, v, h)
        rise = rx * 0.85 if rise is None else rise
        ry = rx * SLOPE
        self.poly(arc(x, y, rx, ry, 180, 0, 10) + arc(x, y, rx, rise, 0, 180, 14, up=True), fill, line)
        self.poly(arc(x, y, rx, ry, 70, 0, 5) + arc(x, y, rx, rise, 0, 60, 6, up=True) + [(x + rx * 0.3, y)],
                  shade(fill, LIGHT["right"]), None)
        self.ellipse(x - rx * 0.4, y - rise * 0.55, rx * 0.22, rise * 0.18, shade(fill, 1.35))
        return x, y - rise

    def cone(self, u, v, h, rx, rise, fill, line=True):
        """A cone (a tower's pointed roof) on a round base at height h. Returns its tip."""
        x, y = self.pt(u, v, h)
        ry = rx * SLOPE
        self.poly(arc(x, y, rx, ry, 180, 0, 10) + [(x, y - rise)], fill, line)
        self.poly([(x + rx * 0.25, y + ry * 0.97)] + arc(x, y, rx, ry, 75, 0, 5) + [(x, y - rise)],
                  shade(fill, LIGHT["right"]), None)
        return x, y - rise

    def pyramid(self, u0, v0, u1, v1, h, rise, fill, line=True):
        """A pointed pyramid roof (a spire) over the rectangle."""
        self.hip(u0, v0, u1, v1, h, rise, fill, inset=None, over=0)

    # details
    def tree(self, u, v, h=0.0, size=1.0, sway=0.0, leaf=LEAF, kind="round"):
        """A tree: trunk and a round (or pointed "fir") crown; sway moves the crown sideways, in px."""
        x, y = self.pt(u, v, h)
        s = size
        self.ellipse(x + 3 * s, y, 7 * s, 7 * s * SLOPE, "#000000", alpha=0.15)
        self.rect(x - 1.5 * s, y - 12 * s, 3 * s, 12 * s, TRUNK)
        if kind == "fir":
            self.poly([(x - 9 * s + sway * 0.5, y - 8 * s), (x + 9 * s + sway * 0.5, y - 8 * s), (x + sway, y - 34 * s)],
                      leaf, True)
            self.poly([(x + sway * 0.5 + 1 * s, y - 8 * s), (x + 9 * s + sway * 0.5, y - 8 * s), (x + sway, y - 34 * s)],
                      shade(leaf, 0.8), None)
        else:
            cx, cy = x + sway, y - 20 * s
            self.circle(cx, cy, 10 * s, leaf, True)
            self.circle(cx + 3.5 * s, cy + 2.5 * s, 6 * s, shade(leaf, 0.82))
            self.circle(cx - 3 * s, cy - 3.5 * s, 4 * s, shade(leaf, 1.2))

    def person(self, x, y, colour, size=1.0):
        """A tiny figure standing on the screen point (x, y)."""
        s = size
        self.rect(x - 2 * s, y - 8 * s, 4 * s, 8 * s, colour, radius=1.5 * s)
        self.circle(x, y - 10 * s, 2 * s, "#F2C9A0")

    def puffs(self, x, y, t, n=3, rise=24, size=4.0, drift=6, colour=SMOKE):
        """Smoke or steam rising from the screen point (x, y): n puffs spaced over the loop, each
        growing and fading as it rises; t is the loop phase."""
        for k in range(n):
            p = (t + k / n) % 1.0
            a = 0.95 * (1 - p) + 0.05
            c = self.circle(x + drift * p + 1.5 * wave(p), y - rise * p, size * (0.6 + p), colour, "#B5B5B5", 0.8, a)
            if a < 1:
                c["lineAlpha"] = round(a, 2)

    def rays(self, x, y, r_in, r_out, angle, n, colour, lw=2.0, squash=1.0):
        """n spokes around (x, y) turned by `angle` degrees (squash < 1 flattens them vertically)."""
        for k in range(n):
            a = math.radians(angle + 360.0 * k / n)
            self.lines([(x + r_in * math.cos(a), y + r_in * math.sin(a) * squash),
                        (x + r_out * math.cos(a), y + r_out * math.sin(a) * squash)], colour, lw)


def hip_ridge(u0, v0, u1, v1, inset=None, over=0.05):
    """The eaves of a hipped roof over (u0, v0)-(u1, v1), widened by `over` cells, and the two ends of
    its ridge along the longer side, `inset` cells in from the short ends (the middle when None)."""
    u0, v0, u1, v1 = u0 - over, v0 - over, u1 + over, v1 + over
    du, dv = u1 - u0, v1 - v0
    if inset is None:
        inset = min(du, dv) / 2
    if du >= dv:
        return (u0, v0, u1, v1), (u0 + inset, (v0 + v1) / 2), (u1 - inset, (v0 + v1) / 2)
    return (u0, v0, u1, v1), ((u0 + u1) / 2, v0 + inset), ((u0 + u1) / 2, v1 - inset)

def arc(x, y, rx, ry, a0, a1, n, up=False):
    """Points of an elliptic arc from a0 to a1 degrees (0 = right, 90 = down on screen; `up` measures
    upwards instead)."""
    out = []
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        out.append((x + rx * math.cos(a), y + (-1 if up else 1) * ry * math.sin(a)))
    return out


def rotate(points, cx, cy, degrees):
    """Screen points turned about (cx, cy)."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


class Face:
    """One vertical wall plane of a block, seen from the front: s runs 0..1 from its left edge to its
    right edge on screen, h is the height in pixels. `light` is the face's light factor."""

    def __init__(self, pic, a, b, light, normal):
        self.pic, self.a, self.b, self.light, self.normal = pic, a, b, light, normal

    def ground(self, s, out=0.0):
        """The ground point at s along the face, `out` cells in front of it."""
        u = self.a[0] + (self.b[0] - self.a[0]) * s + self.normal[0] * out
        v = self.a[1] + (self.b[1] - self.a[1]) * s + self.normal[1] * out
        return u, v

    def point(self, s, h, out=0.0):
        u, v = self.ground(s, out)
        return self.pic.pt(u, v, h)

    def quad_pts(self, s0, s1, h0, h1, out=0.0):
        return [self.point(s0, h0, out), self.point(s1, h0, out), self.point(s1, h1, out), self.point(s0, h1, out)]

    def on(self, pic):
        """The same wall plane, drawing into another picture (an idle image's detail)."""
        return Face(pic, self.a, self.b, self.light, self.normal)

    def tint(self, colour):
        """The colour as this face's light shows it."""
        return shade(colour, self.light)

    def quad(self, s0, s1, h0, h1, fill, line=None, out=0.0, lit=False, alpha=None):
        """A flat rectangle in the wall plane (a window, a door, a sign); shaded as the face unless lit."""
        return self.pic.poly(self.quad_pts(s0, s1, h0, h1, out), fill if lit else self.tint(fill), line, alpha=alpha)

    def windows(self, cols, rows, h0, h1, lit=(), s0=0.08, s1=0.92, fill=WINDOW, glow=LIT, gap=0.45, frame=None,
                unlit=True):
        """A grid of window panes between heights h0 and h1; the panes whose index (row * cols + col,
        row 0 at the bottom) is in `lit` glow warm yellow. With unlit=False only the lit panes are
        drawn (an idle image's detail over the dark panes of the body). Returns the number of panes."""
        cw = (s1 - s0) / cols
        rh = (h1 - h0) / rows
        for row in range(rows):
            for col in range(cols):
                a = s0 + cw * (col + gap / 2)
                b = s0 + cw * (col + 1 - gap / 2)
                y0 = h0 + rh * (row + 0.22)
                y1 = h0 + rh * (row + 0.85)
                on = (row * cols + col) in lit
                if on or unlit:
                    self.quad(a, b, y0, y1, glow if on else fill, frame, lit=on)
        return cols * rows

    def door(self, s, w, h, fill=DOOR, h0=0.0):
        """A door centred at s, w wide (0..1 of the face) and h pixels high."""
        self.quad(s - w / 2, s + w / 2, h0, h0 + h, fill)

    def awning(self, s0, s1, h, drop, depth, colours, stripes=6):
        """A striped awning on the face from s0 to s1: its top edge at height h on the wall, its front
        edge `depth` cells out and `drop` pixels lower, stripes alternating between the colours."""
        for k in range(stripes):
            a = s0 + (s1 - s0) * k / stripes
            b = s0 + (s1 - s0) * (k + 1) / stripes
            c = colours[k % len(colours)]
            self.pic.poly([self.point(a, h), self.point(b, h), self.point(b, h - drop, depth), self.point(a, h - drop, depth)],
                          self.tint(c), None)
        self.pic.poly([self.point(s0, h), self.point(s1, h), self.point(s1, h - drop, depth), self.point(s0, h - drop, depth)],
                      self.tint(colours[0]), True, alpha=0)

    def sign(self, s0, s1, h0, h1, fill, out=0.02, line=True):
        """A sign board standing a little out of the face."""
        return self.pic.poly(self.quad_pts(s0, s1, h0, h1, out), self.tint(fill), line)


class Block:
    """The ground rectangle and heights of a box, with its two visible wall faces."""

    def __init__(self, pic, u0, v0, u1, v1, h0, h1):
        self.pic, self.u0, self.v0, self.u1, self.v1, self.h0, self.h1 = pic, u0, v0, u1, v1, h0, h1
        # left face: u = u0, from v1 (left on screen) to v0 (the front corner); right face: v = v0
        self.left = Face(pic, (u0, v1), (u0, v0), LIGHT["left"], (-1, 0))
        self.right = Face(pic, (u0, v0), (u1, v0), LIGHT["right"], (0, -1))

    def on(self, pic):
        """The same block, drawing into another picture (an idle image's detail)."""
        return Block(pic, self.u0, self.v0, self.u1, self.v1, self.h0, self.h1)

    def top_pt(self, su, sv):
        """A point on the top, su and sv 0..1 across it."""
        return self.pic.pt(self.u0 + (self.u1 - self.u0) * su, self.v0 + (self.v1 - self.v0) * sv, self.h1)


# ---- the art of a kind ---------------------------------------------------------------------------

class Art:
    """What a drawing function fills: the still `body` (drawn once), the moving detail of each idle
    image (`frames`, one Pic per image) and a `front` drawn over both. All share one box."""

    def __init__(self, name, W, H, n, cx=None, cy=None):
        self.name, self.W, self.H, self.n = name, W, H, n
        self.parts = {}  # symbol name -> Pic
        make = lambda: Pic(W, H, cx, cy)  # noqa: E731
        self.body, self.front = make(), make()
        self.frames = [make() for _ in range(n)]

    def images(self):
        """(image number from 1, loop phase 0..1, the image's Pic) for every idle image."""
        for i, f in enumerate(self.frames):
            yield i + 1, i / self.n, f

    def part(self, name):
        """A part drawn once as a symbol of its own, in its own coordinates (origin where it turns),
        and placed in images with Pic.use(symbol, x, y, rotation, scale). Returns (Pic, symbol name)."""
        sym = "%s_%s" % (self.name, name)
        pic = Pic(0, 0, 0, 0)
        self.parts[sym] = pic
        return pic, sym


class Kind(Art):
    """The art of one building kind: category, pattern, footprint (1 or 2 cells a side) and the
    number of idle images. The ground origin is the centre of the footprint's ground tile."""

    def __init__(self, cat, pat, n):
        self.cat, self.pat = cat, pat
        self.size = 1 if pat < 5 else 2
        W, H = BOX[self.size]
        super().__init__("AC_%d_%d" % (cat, pat), W, H, n, W / 2, H - DEPTH * self.size)
        self.accent = accent(cat)
        self.half = 0.5 * self.size  # the footprint spans -half..half on both axes
