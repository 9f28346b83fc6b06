"""The placeholder drawing of a building kind or accessory that no category module draws yet: a box in
the category colour with window panes, a pennant and the kind's name."""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "..")
ELEM = {1: "1jutakuElem.txt", 2: "2shogyoElem.txt", 3: "5kokyoElem.txt", 4: "6tokushuElem.txt"}
COLOR = {1: "house", 2: "shop", 3: "public", 4: "special"}
ROOF = {1: "#3E8E41", 2: "#C77D1E", 3: "#2F6EA8", 4: "#7E4D99"}
SLOPE = 43.0 / 62.0  # the cell diamond's height over half its width


def names(cat):
    """Building names of a category's master file, by pattern."""
    out = {}
    with open(os.path.join(ROOT, "data", "textfile", ELEM[cat]), encoding="utf-8") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) > 1 and cols[0].strip().isdigit():
                out[int(cols[0])] = cols[1]
    return out


def r(v):
    return round(v, 2)


def body(cat, pat, W, H):
    """Walls, roof, windows and sign of one building in a W x H box whose bottom vertex is (W/2, H - 1),
    narrower and taller from pattern to pattern so that no two kinds look alike."""
    cx = W / 2
    H -= 1  # the outline stays inside the box
    small = W < 200
    if small:
        a, h = 50 - 4 * pat, 40 + 6 * pat
    else:
        a, h = 114 - 5 * (pat - 5), 40 + 8 * (pat - 5)
    b = a * SLOPE
    h = min(h, H - 2 * b - 24)  # room for the pennant inside the box
    L, R, B = (cx - a, H - b), (cx + a, H - b), (cx, H)
    wall_l = [L[0], L[1], B[0], B[1], B[0], B[1] - h, L[0], L[1] - h]
    wall_r = [B[0], B[1], R[0], R[1], R[0], R[1] - h, B[0], B[1] - h]
    roof = [L[0], L[1] - h, B[0], B[1] - h, R[0], R[1] - h, cx, H - 2 * b - h]
    shapes = [
        {"rect": [0, 0, W, H + 1], "fill": "white", "fillAlpha": 0},  # the image box
        {"poly": [r(v) for v in wall_l], "fill": COLOR[cat], "line": "panelLine", "lineWidth": 1.5},
        {"poly": [r(v) for v in wall_l], "fill": "black", "fillAlpha": 0.18},
        {"poly": [r(v) for v in wall_r], "fill": COLOR[cat], "line": "panelLine", "lineWidth": 1.5},
        {"poly": [r(v) for v in roof], "fill": ROOF[cat], "line": "panelLine", "lineWidth": 1.5},
        # door on the left wall
        {"poly": [r(v) for v in [cx - a * 0.45, H - b * 0.45, cx - a * 0.25, H - b * 0.25,
                                 cx - a * 0.25, H - b * 0.25 - 20, cx - a * 0.45, H - b * 0.45 - 20]],
         "fill": "#8C6D46"},
    ]
    return shapes, (cx, a, b, h)


def windows(geo, H, lit):
    """Window panes on the right wall; the panes whose index is in `lit` glow."""
    cx, a, b, h = geo
    cols = 3 if a < 60 else 4
    rows = max(1, int((h - 16) // 18))
    out = []
    for row in range(rows):
        for col in range(cols):
            t0 = (col + 0.3) / cols
            t1 = (col + 0.75) / cols
            y0 = H - 10 - row * 18
            pts = [cx + a * t0, y0 - b * t0, cx + a * t1, y0 - b * t1,
                   cx + a * t1, y0 - b * t1 - 10, cx + a * t0, y0 - b * t0 - 10]
            i = row * cols + col
            out.append({"poly": [r(v) for v in pts], "fill": "#FFE066" if i in lit else "#BBDEFB",
                        "line": "#5B7FA0", "lineWidth": 1})
    return out, rows * cols


def building_clip(cat, pat, name, n):
    small = pat < 5
    W, H = (103, 138) if small else (236, 227)
    shapes, geo = body(cat, pat, W, H)
    cx, a, b, h = geo
    _, count = windows(geo, H, set())
    layers = [{"name": "_body", "shapes": shapes}]
    for f in range(1, n + 1):
        lit = {i for i in range(count) if (i + f) % 3 == 0}
        panes, _ = windows(geo, H, lit)
        # a pennant on the roof that waves from frame to frame
        top = H - 2 * b - h
        sway = 1.5 * f - 6  # a pennant that moves on every image, so that no two images are alike
        flag = [{"rect": [r(cx - 1), r(max(2, top - 20)), 2, 20], "fill": "#5D4037"},
                {"poly": [r(cx + 1), r(max(2, top - 20)), r(cx + 16 + sway), r(max(2, top - 20) + 5),
                          r(cx + 1), r(max(2, top - 20) + 10)], "fill": "mayor"}]
        layers.append({"from": f, "to": f, "shapes": panes + flag})
    size = 12 if small else 18
    label_w = W - 4
    layers.append({"name": "label_txt", "x": 2, "y": H - 24 if small else H - 34,
                   "text": {"text": name, "width": label_w, "height": size + 8, "size": size,
                            "color": "white", "align": "center"}})
    layers.insert(1, {"x": r(cx - label_w / 2 - 2), "y": H - 25 if small else H - 35,
                      "shapes": [{"rect": [2, 0, label_w, size + 8], "radius": 6, "fill": "black",
                                  "fillAlpha": 0.45}]})
    return {"frames": n, "layers": layers}


def thumbnail(cat, pat, name):
    shapes, _ = body(cat, pat, 103, 138) if pat < 5 else body(cat, pat, 236, 227)
    s = 0.7 if pat < 5 else 0.36
    return {"layers": [
        {"shapes": [{"rect": [0, 0, 120, 120], "radius": 14, "fill": "panel", "line": COLOR[cat], "lineWidth": 4}]},
        {"x": 60 - (103 if pat < 5 else 236) * s / 2, "y": 4, "scale": s, "shapes": shapes[1:]},
        {"name": "label_txt", "x": 2, "y": 96, "text": {"text": name, "width": 116, "height": 22, "size": 13,
                                                        "color": "text", "align": "center"}},
    ]}


def accessory(kind):
    frames = 10
    if kind == "AC_1_7_SUB":  # a fountain in front of the flats
        layers = [{"shapes": [{"rect": [0, 0, 40, 40], "fill": "white", "fillAlpha": 0},
                              {"ellipse": [2, 26, 36, 12], "fill": "#90CAF9", "line": "#5B7FA0"}]}]
        for f in range(1, frames + 1):
            hgt = 6 + (f % 5) * 4
            layers.append({"from": f, "to": f, "shapes": [
                {"poly": [17, 30, 20, 30 - hgt, 23, 30], "fill": "#E3F2FD", "line": "#90CAF9", "lineWidth": 1}]})
    elif kind == "AC_1_12_SUB":  # a blinking warning light on the tower
        layers = [{"shapes": [{"rect": [0, 0, 24, 24], "fill": "white", "fillAlpha": 0},
                              {"rect": [10, 10, 4, 14], "fill": "#5D4037"}]}]
        for f in range(1, frames + 1):
            layers.append({"from": f, "to": f, "shapes": [
                {"circle": [12, 8, 3 + (f % 5)], "fill": "#FF5252" if f <= 5 else "#FFCDD2"}]})
    elif kind == "AC_2_11_SUB":  # a small car driving past
        layers = [{"shapes": [{"rect": [0, 0, 60, 24], "fill": "white", "fillAlpha": 0}]}]
        for f in range(1, frames + 1):
            x = 2 + f * 3.6
            layers.append({"from": f, "to": f, "shapes": [
                {"rect": [r(x), 8, 18, 9], "radius": 3, "fill": "#E53935", "line": "#8E2420", "lineWidth": 1},
                {"circle": [r(x + 4), 18, 3], "fill": "#333333"}, {"circle": [r(x + 14), 18, 3], "fill": "#333333"}]})
    else:  # AC_4_8_SUB: a turning dish
        layers = [{"shapes": [{"rect": [0, 0, 44, 44], "fill": "white", "fillAlpha": 0},
                              {"rect": [20, 22, 4, 20], "fill": "#607D8B"}]}]
        for f in range(1, frames + 1):
            w = [30, 24, 14, 6, 14, 24, 30, 24, 14, 6][f - 1]
            layers.append({"from": f, "to": f, "shapes": [
                {"ellipse": [r(22 - w / 2), 6, w, 18], "fill": "#ECEFF1", "line": "#607D8B", "lineWidth": 2}]})
    return {"frames": frames, "layers": layers}
