"""Assembles data/clips/buildings.json from the category modules' drawing functions.

For each kind (category, pattern) it writes the still body as one symbol ("AC_c_p_body"), the idle
clip "AC_c_p" (the body, then per image only its moving detail, then the front), the parts a drawing
made ("AC_c_p_<part>") and the thumbnail "Img_c_p" (the idle clip's first image on its ground tile,
scaled into the 120 x 120 panel of the menus). Kinds and accessories that no module draws yet keep
the placeholder drawing, so the art always holds all 52 kinds. The mayor's house of every city rank
("Obj_99_r") goes into data/clips/mayor.json.
"""
import json
import math
import os
import sys

from . import houses, mayor, placeholder, primitives as P, public, shops, special, accessories

CLIPS = os.path.join(P.ROOT, "data", "clips")
MODULES = {1: houses, 2: shops, 3: public, 4: special}
PATTERNS = {1: 12, 2: 12, 3: 12, 4: 16}
ACCESSORY_NAMES = ("AC_1_7_SUB", "AC_1_12_SUB", "AC_2_11_SUB", "AC_4_8_SUB")
# Images each kind's idle clip needs: the largest image number of its key-frame table.
IMAGES = {
    (1, 1): 8, (1, 2): 8, (1, 3): 9, (1, 4): 7, (1, 5): 4, (1, 6): 8, (1, 7): 4, (1, 8): 7, (1, 9): 8,
    (1, 10): 4, (1, 11): 12, (1, 12): 6, (2, 1): 7, (2, 2): 10, (2, 3): 9, (2, 4): 9, (2, 5): 8, (2, 6): 4,
    (2, 7): 4, (2, 8): 9, (2, 9): 7, (2, 10): 6, (2, 11): 5, (2, 12): 5, (3, 1): 10, (3, 2): 10, (3, 3): 8,
    (3, 4): 8, (3, 5): 7, (3, 6): 4, (3, 7): 5, (3, 8): 8, (3, 9): 5, (3, 10): 6, (3, 11): 8, (3, 12): 12,
    (4, 1): 5, (4, 2): 7, (4, 3): 8, (4, 4): 4, (4, 5): 5, (4, 6): 9, (4, 7): 11, (4, 8): 4, (4, 9): 7,
    (4, 10): 12, (4, 11): 10, (4, 12): 7, (4, 13): 12, (4, 14): 11, (4, 15): 12, (4, 16): 14,
}
THUMB = 120  # the menus' thumbnail panel


class OutOfBox(Exception):
    pass


def extent(s):
    """Screen extent (x0, y0, x1, y1) of a shape, strokes included."""
    for kind in ("poly", "polyline"):
        if kind in s:
            v = s[kind]
            xs, ys = v[0::2], v[1::2]
            break
    else:
        if "rect" in s:
            x, y, w, h = s["rect"]
            xs, ys = [x, x + w], [y, y + h]
        elif "circle" in s:
            x, y, r = s["circle"]
            xs, ys = [x - r, x + r], [y - r, y + r]
        else:
            x, y, w, h = s["ellipse"]
            xs, ys = [x, x + w], [y, y + h]
    pad = s.get("lineWidth", 0) / 2 if "line" in s else 0
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def layers_of(pic, where):
    """The layers of a picture: runs of shapes as one shapes layer, symbol uses as symbol layers."""
    out, run = [], []
    for item in pic.items:
        if isinstance(item, tuple):
            if run:
                out.append({"shapes": run})
                run = []
            out.append(dict(item[1]))
            continue
        if pic.W:
            x0, y0, x1, y1 = extent(item)
            if x0 < -0.01 or y0 < -0.01 or x1 > pic.W + 0.01 or y1 > pic.H + 0.01:
                raise OutOfBox("%s leaves its %d x %d box: %s" % (where, pic.W, pic.H, json.dumps(item)))
        run.append(item)
    if run:
        out.append({"shapes": run})
    return out


def art_symbols(art, symbols):
    """Writes the symbols of one drawn Art (a kind or an accessory) into `symbols`."""
    box = {"rect": [0, 0, art.W, art.H], "fill": "white", "fillAlpha": 0}  # the image box: the bounds
    body = layers_of(art.body, art.name + " body")
    symbols[art.name + "_body"] = {"layers": [{"shapes": [box]}] + body}
    layers = [{"symbol": art.name + "_body"}]
    for i, _, f in art.images():
        for layer in layers_of(f, "%s image %d" % (art.name, i)):
            layer["from"] = layer["to"] = i
            layers.append(layer)
    layers += layers_of(art.front, art.name + " front")
    symbols[art.name] = {"frames": art.n, "layers": layers}
    for sym, pic in art.parts.items():
        symbols[sym] = {"layers": layers_of(pic, sym)}


def thumbnail(cat, pat, size):
    """The idle clip's first image on a ground diamond, scaled into the menus' panel."""
    W, H = P.BOX[size]
    gx, gy = W / 2, H - P.DEPTH * size  # the tile centre in the box
    a, b = P.HALF * size, P.DEPTH * size
    x0, x1, y0, y1 = min(0, gx - a), max(W, gx + a), 0, max(H, gy + b)
    s = (THUMB - 12) / max(x1 - x0, y1 - y0)
    ox = THUMB / 2 - s * (x0 + x1) / 2
    oy = THUMB / 2 - s * (y0 + y1) / 2
    pt = lambda x, y: [P.r1(ox + s * x), P.r1(oy + s * y)]  # noqa: E731
    diamond = pt(gx, gy - b) + pt(gx + a, gy) + pt(gx, gy + b) + pt(gx - a, gy)
    return {"layers": [
        {"shapes": [{"rect": [0, 0, THUMB, THUMB], "radius": 14, "fill": "panel", "line": P.ACCENT_NAME[cat],
                     "lineWidth": 4},
                    {"poly": diamond, "fill": "#AED581", "line": "#7CA84A", "lineWidth": 1.5}]},
        {"symbol": "AC_%d_%d" % (cat, pat), "x": P.r1(ox), "y": P.r1(oy), "scale": round(s, 4)},
    ]}


def buildings():
    symbols, drawn = {}, []
    for cat in (1, 2, 3, 4):
        nm = placeholder.names(cat)
        table = getattr(MODULES[cat], "KINDS", {})
        for pat in range(1, PATTERNS[cat] + 1):
            n = IMAGES[(cat, pat)]
            name = "AC_%d_%d" % (cat, pat)
            if pat in table:
                k = P.Kind(cat, pat, n)
                table[pat](k)
                art_symbols(k, symbols)
                symbols["Img_%d_%d" % (cat, pat)] = thumbnail(cat, pat, k.size)
                drawn.append(name)
            else:
                label = nm.get(pat, "%d-%d" % (cat, pat))
                symbols[name] = placeholder.building_clip(cat, pat, label, n)
                symbols["Img_%d_%d" % (cat, pat)] = placeholder.thumbnail(cat, pat, label)
    table = getattr(accessories, "ACCESSORIES", {})
    for name in ACCESSORY_NAMES:
        if name in table:
            W, H, n, draw = table[name]
            a = P.Art(name, W, H, n)
            draw(a)
            art_symbols(a, symbols)
            drawn.append(name)
        else:
            symbols[name] = placeholder.accessory(name)
    bitmaps = {
        "Base_1_1": {"width": 103, "height": 72, "shapes": [
            {"poly": [51.5, 0, 103, 36, 51.5, 72, 0, 36], "fill": "#BCAAA4", "line": "panelLine"}]},
        "Base_1_5": {"width": 236, "height": 164, "shapes": [
            {"poly": [118, 0, 236, 82, 118, 164, 0, 82], "fill": "#BCAAA4", "line": "panelLine"}]},
    }
    return {"symbols": symbols, "bitmaps": bitmaps}, drawn


def mayor_symbols():
    """The mayor's house, one clip per rank: the box fitted to the look's height, the still body, the
    flag's images and the front with the name plate's text."""
    symbols = {}
    for rank in range(1, mayor.RANKS + 1):
        tall = 800
        a = mayor.draw(rank, tall)
        top = min(extent(s)[1] for pic in [a.body, a.front] + a.frames for s in pic.items if not isinstance(s, tuple))
        a = mayor.draw(rank, int(math.ceil(tall - top + 2)))
        art_symbols(a, symbols)
        x, y, w, h = a.plate
        symbols[a.name]["layers"].append({"x": P.r1(x), "y": P.r1(y), "text": {
            "text": mayor.NAME, "width": P.r1(w), "height": P.r1(h), "size": 15, "color": "text", "align": "center"}})
    return symbols


def write(name, data):
    with open(os.path.join(CLIPS, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


def main():
    data, drawn = buildings()
    write("buildings.json", data)
    print("buildings.json: %d kinds and accessories drawn, the rest placeholders" % len(drawn), file=sys.stderr)
    write("mayor.json", {"symbols": mayor_symbols()})


if __name__ == "__main__":
    main()
