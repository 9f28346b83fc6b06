"""The picture of a face symbol: building_art's primitives, drawn in the symbol's own coordinates.

A `Canvas` is a building_art `Pic` drawn in the coordinates of the symbol that shows it (origin where
the hand-written clip places it). A `Picture` is a named symbol: its box (an invisible first shape
that sets the clip's bounds, as the building kinds have), a still body, the detail of each of its
images and a front.
"""
from building_art import primitives as P
import math

from building_art.generate import OutOfBox, extent, layers_of

OUTLINE_W = 2.0  # the figures' outline: the buildings' 1.5 px, a little bolder at the figures' size


class Canvas(P.Pic):
    """A Pic in symbol coordinates (origin where the clip that shows it places it); `pt` projects
    ground points (cells, px) about the ground origin (cx, cy), a cell `k` times the field's."""

    def __init__(self, cx=0.0, cy=0.0, k=1.0):
        super().__init__(0, 0, cx, cy)  # no box of its own: the Picture checks its box
        self.k = k

    def pt(self, u, v, h=0.0):
        return (self.cx + (u - v) * P.HALF * self.k, self.cy - (u + v) * P.DEPTH * self.k - h)

    # figures
    def limb(self, pts, width, fill, lw=OUTLINE_W):
        """A rounded limb (an arm, a sleeve) through screen points: an outlined tube of `width` px."""
        for w, colour in ((width + 2 * lw, P.OUTLINE), (width, fill)):
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                dx, dy = x1 - x0, y1 - y0
                n = max(1e-6, (dx * dx + dy * dy) ** 0.5)
                ox, oy = -dy / n * w / 2, dx / n * w / 2
                self.poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], colour,
                          None)
            for x, y in pts:
                self.circle(x, y, w / 2, colour)

    def star(self, x, y, r, fill, points=5, inner=0.45, turn=-90, line=True):
        pts = []
        for k in range(points * 2):
            a = P.math.radians(turn + 180.0 * k / points)
            rr = r if k % 2 == 0 else r * inner
            pts.append((x + rr * P.math.cos(a), y + rr * P.math.sin(a)))
        return self.poly(pts, fill, line)


def fit(canvases, margin=2):
    """The box (x0, y0, W, H) around every shape of the canvases, `margin` px out, whole pixels."""
    ext = [extent(item) for c in canvases for item in c.items if not isinstance(item, tuple)]
    x0 = math.floor(min(e[0] for e in ext)) - margin
    y0 = math.floor(min(e[1] for e in ext)) - margin
    x1 = math.ceil(max(e[2] for e in ext)) + margin
    y1 = math.ceil(max(e[3] for e in ext)) + margin
    return x0, y0, x1 - x0, y1 - y0


class Picture:
    """A face symbol of n images (1: a still picture): a still body, each image's detail and a front.
    Its box (x0, y0, W, H) is given, or fitted round the drawing; nothing may leave it."""

    def __init__(self, name, box=None, n=1, cx=0.0, cy=0.0, k=1.0):
        self.name, self.n, self.box = name, n, box
        make = lambda: Canvas(cx, cy, k)  # noqa: E731
        self.body, self.front = make(), make()
        self.frames = [make() for _ in range(n)] if n > 1 else []
        self.keyed = []  # layers with keys of their own (a part that turns or sways)

    def images(self):
        for i, f in enumerate(self.frames):
            yield i + 1, i / self.n, f

    def canvases(self):
        return [self.body, self.front] + self.frames

    def symbol(self):
        x0, y0, W, H = self.box or fit(self.canvases())
        for c in self.canvases():
            for item in c.items:
                if isinstance(item, tuple):
                    continue
                a, b, e, f = extent(item)
                if a < x0 - 0.01 or b < y0 - 0.01 or e > x0 + W + 0.01 or f > y0 + H + 0.01:
                    raise OutOfBox("%s leaves its box %s: %s" % (self.name, (x0, y0, W, H), item))
        self.box = (x0, y0, W, H)
        out = [{"shapes": [{"rect": [x0, y0, W, H], "fill": "white", "fillAlpha": 0}]}]
        out += layers_of(self.body, self.name)
        for i, _, f in self.images():
            for layer in layers_of(f, self.name):
                layer["from"] = layer["to"] = i
                out.append(layer)
        out += self.keyed
        out += layers_of(self.front, self.name)
        merged = []  # neighbouring shapes layers of one frame range as one
        for layer in out:
            prev = merged[-1] if merged else None
            if (prev is not None and "shapes" in layer and "shapes" in prev
                    and {k: v for k, v in layer.items() if k != "shapes"} == {k: v for k, v in prev.items() if k != "shapes"}):
                prev["shapes"] = prev["shapes"] + layer["shapes"]
            else:
                merged.append(layer)
        sym = {"layers": merged}
        if self.n > 1:
            sym["frames"] = self.n
        return sym


def keyed(symbol, keys, **place):
    """A layer showing `symbol` whose transform runs through `keys` (a part that sways or turns)."""
    layer = {"symbol": symbol}
    layer.update({k: P.r1(v) for k, v in place.items()})
    layer["keys"] = keys
    return layer
