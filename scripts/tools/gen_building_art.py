#!/usr/bin/env python3
"""Writes the placeholder art of the building sprites (data/clips/buildings.json) and of the cached
effect pictures (data/clips/effects.json): simple isometric vector buildings in the category colours
of style.json, labelled with the building names of the master files."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
CLIPS = os.path.join(ROOT, "data", "clips")
ELEM = {1: "1jutakuElem.txt", 2: "2shogyoElem.txt", 3: "5kokyoElem.txt", 4: "6tokushuElem.txt"}
COLOR = {1: "house", 2: "shop", 3: "public", 4: "special"}
ROOF = {1: "#3E8E41", 2: "#C77D1E", 3: "#2F6EA8", 4: "#7E4D99"}
# Images each building's idle clip needs: the largest image number of its key-frame table.
IMAGES = {
    (1, 1): 8, (1, 2): 8, (1, 3): 9, (1, 4): 7, (1, 5): 4, (1, 6): 8, (1, 7): 4, (1, 8): 7, (1, 9): 8,
    (1, 10): 4, (1, 11): 12, (1, 12): 6, (2, 1): 7, (2, 2): 10, (2, 3): 9, (2, 4): 9, (2, 5): 8, (2, 6): 4,
    (2, 7): 4, (2, 8): 9, (2, 9): 7, (2, 10): 6, (2, 11): 5, (2, 12): 5, (3, 1): 10, (3, 2): 10, (3, 3): 8,
    (3, 4): 8, (3, 5): 7, (3, 6): 4, (3, 7): 5, (3, 8): 8, (3, 9): 5, (3, 10): 6, (3, 11): 8, (3, 12): 12,
    (4, 1): 5, (4, 2): 7, (4, 3): 8, (4, 4): 4, (4, 5): 5, (4, 6): 9, (4, 7): 11, (4, 8): 4, (4, 9): 7,
    (4, 10): 12, (4, 11): 10, (4, 12): 7, (4, 13): 12, (4, 14): 11, (4, 15): 12, (4, 16): 14,
}
SLOPE = 43.0 / 62.0  # the cell diamond's height over half its width


def names(cat):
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
    """Walls, roof, windows and sign of one building in a W x H box whose bottom vertex is (W/2, H)."""
    cx = W / 2
    small = W < 200
    if small:
        a, h = 44, 46 + 3 * pat
    elif pat <= 8:
        a, h = 100, 44 + 2 * (pat - 5)
    else:
        a, h = 76, 80 + 6 * (pat - 9)
    b = a * SLOPE
    h = min(h, H - 2 * b - 24)  # room for the pennant inside the box
    L, R, B = (cx - a, H - b), (cx + a, H - b), (cx, H)
    wall_l = [L[0], L[1], B[0], B[1], B[0], B[1] - h, L[0], L[1] - h]
    wall_r = [B[0], B[1], R[0], R[1], R[0], R[1] - h, B[0], B[1] - h]
    roof = [L[0], L[1] - h, B[0], B[1] - h, R[0], R[1] - h, cx, H - 2 * b - h]
    shapes = [
        {"rect": [0, 0, W, H], "fill": "white", "fillAlpha": 0},  # the image box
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


def building_clip(cat, pat, name):
    small = pat < 5
    W, H = (103, 138) if small else (236, 227)
    n = IMAGES[(cat, pat)]
    shapes, geo = body(cat, pat, W, H)
    cx, a, b, h = geo
    _, count = windows(geo, H, set())
    layers = [{"name": "_body", "shapes": shapes}]
    for f in range(1, n + 1):
        lit = {i for i in range(count) if (i + f) % 3 == 0}
        panes, _ = windows(geo, H, lit)
        # a pennant on the roof that waves from frame to frame
        top = H - 2 * b - h
        sway = [0, 4, 7, 4, 0, -3][(f - 1) % 6]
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


def buildings():
    symbols, bitmaps = {}, {}
    for cat in (1, 2, 3, 4):
        nm = names(cat)
        for pat in range(1, 17 if cat == 4 else 13):
            name = nm.get(pat, "%d-%d" % (cat, pat))
            symbols["AC_%d_%d" % (cat, pat)] = building_clip(cat, pat, name)
            symbols["Img_%d_%d" % (cat, pat)] = thumbnail(cat, pat, name)
    for kind in ("AC_1_7_SUB", "AC_1_12_SUB", "AC_2_11_SUB", "AC_4_8_SUB"):
        symbols[kind] = accessory(kind)
    bitmaps["Base_1_1"] = {"width": 103, "height": 72, "shapes": [
        {"poly": [51.5, 0, 103, 36, 51.5, 72, 0, 36], "fill": "#BCAAA4", "line": "panelLine"}]}
    bitmaps["Base_1_5"] = {"width": 236, "height": 164, "shapes": [
        {"poly": [118, 0, 236, 82, 118, 164, 0, 82], "fill": "#BCAAA4", "line": "panelLine"}]}
    return {"symbols": symbols, "bitmaps": bitmaps}


def scaffold(size, i):
    W, H = (110, 120) if size == 1 else (240, 200)
    poles = []
    for k in range(4):
        x = 10 + k * (W - 20) / 3
        poles.append({"rect": [r(x), 20, 4, H - 40], "fill": "#8D6E63"})
    for k in range(3):
        y = 30 + k * (H - 70) / 2
        poles.append({"rect": [10, r(y), W - 16, 4], "fill": "#A1887F"})
    arm = {1: 0, 2: 24, 3: -24}[i]
    crane = [{"rect": [W - 22, 4, 5, H - 44], "fill": "#FBC02D"},
             {"poly": [r(W - 20 - 60 + arm), 6, W - 14, 4, W - 14, 10, r(W - 20 - 60 + arm), 10], "fill": "#FBC02D"},
             {"rect": [r(W - 20 - 56 + arm), 10, 2, 18 + 6 * i], "fill": "#5D4037"}]
    return {"layers": [
        {"shapes": [{"rect": [0, 0, W, H], "fill": "white", "fillAlpha": 0}] + poles + crane},
        {"x": 0, "y": H - 36, "shapes": [{"rect": [W / 2 - 40, 0, 80, 24], "radius": 6, "fill": "#FFEB3B",
                                         "line": "#5D4037", "lineWidth": 2}]},
        {"x": W / 2 - 40, "y": H - 36, "text": {"text": "建設中", "width": 80, "height": 24, "size": 15,
                                                "color": "text", "align": "center"}},
    ]}


def present_box(size, i):
    s = 1 if size == 1 else 1.8
    W, H = r(80 * s), r(96 * s)
    lift = 0 if i == 1 else 10 * s
    return {"layers": [{"shapes": [
        {"rect": [0, 0, W, H], "fill": "white", "fillAlpha": 0},
        {"rect": [r(8 * s), r(40 * s), r(64 * s), r(50 * s)], "fill": "#E53935", "line": "#8E2420"},
        {"rect": [r(36 * s), r(40 * s), r(8 * s), r(50 * s)], "fill": "#FFEB3B"},
        {"rect": [r(4 * s), r(28 * s - lift), r(72 * s), r(14 * s)], "fill": "#EF5350", "line": "#8E2420"},
        {"rect": [r(36 * s), r(28 * s - lift), r(8 * s), r(14 * s)], "fill": "#FFEB3B"},
        {"circle": [r(30 * s), r(22 * s - lift), r(8 * s)], "fill": "#FFEB3B"},
        {"circle": [r(50 * s), r(22 * s - lift), r(8 * s)], "fill": "#FFEB3B"}]}]}


def box_open(size):
    s = 1 if size == 1 else 1.8
    sym = {"frames": 14, "layers": [
        {"shapes": [{"rect": [r(-32 * s), r(-50 * s), r(64 * s), r(50 * s)], "fill": "#E53935", "line": "#8E2420"},
                    {"rect": [r(-4 * s), r(-50 * s), r(8 * s), r(50 * s)], "fill": "#FFEB3B"}]},
        {"shapes": [{"rect": [r(-36 * s), r(-14 * s), r(72 * s), r(14 * s)], "fill": "#EF5350", "line": "#8E2420"}],
         "keys": [{"frame": 1, "y": r(-50 * s), "rotation": 0, "ease": "quadOut"},
                  {"frame": 10, "y": r(-130 * s), "rotation": 40, "alpha": 0.2}]},
    ]}
    for f in range(3, 15):
        sym["layers"].append({"from": f, "to": f, "shapes": [
            {"circle": [r(k * 14 * s - 28 * s), r(-60 * s - f * 4 * s), r(3 * s)], "fill": "#FFF176"} for k in range(5)]})
    if size == 1:
        sym["actions"] = {"10": ["hide", "stop"]}
    return sym


BALLOON_COLORS = ["#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA", "#EC407A", "#00ACC1"]


def score_balloon(n):
    layers = []
    if n == 9:  # the rainbow balloon: nested rings of the balloon colours
        shapes = [{"ellipse": [-28 + 4 * k, -80 + 5 * k, 56 - 8 * k, 70 - 10 * k], "fill": BALLOON_COLORS[k]}
                  for k in range(6)]
    else:
        shapes = [{"ellipse": [-28, -80, 56, 70], "fill": BALLOON_COLORS[(n - 1) % 8], "line": "panelLine",
                   "lineWidth": 1.5}]
    shapes += [{"ellipse": [-16, -70, 12, 18], "fill": "white", "fillAlpha": 0.5},
               {"poly": [-5, -10, 5, -10, 0, -4], "fill": "panelLine"},
               {"polyline": [0, -4, 4, 10, -3, 24, 2, 36], "line": "panelLine", "lineWidth": 1.5}]
    layers.append({"symbol": "BalloonBody_%d" % n,
                   "keys": [{"frame": 1, "x": 0, "tween": True}, {"frame": 4, "x": 5, "tween": True},
                            {"frame": 8, "x": -5, "tween": True}, {"frame": 12, "x": 0}]})
    return {"frames": 12, "layers": layers}, {"layers": [{"shapes": shapes}]}


def effects():
    symbols, bitmaps = {}, {}
    for size in (1, 2):
        for i in range(1, (2 if size == 1 else 3) + 1):
            symbols["ConAnim_%d_%d" % (size, i)] = scaffold(size, i)
        for i in (1, 2):
            symbols["PBox_%d_%d" % (size, i)] = present_box(size, i)
        symbols["PB_Open_%d" % size] = box_open(size)
    for n in range(1, 10):
        clip, body_ = score_balloon(n)
        symbols["Balloon_%d" % n] = clip
        symbols["BalloonBody_%d" % n] = body_
    pap = {"frames": 12, "layers": []}
    for f in range(1, 13):
        pap["layers"].append({"from": f, "to": f, "shapes": [
            {"rect": [k * 20 - 60 + (f * 3 if k % 2 else -f * 2), -60 + f * 8 + (k % 3) * 10, 8, 5],
             "fill": BALLOON_COLORS[k % 8]} for k in range(7)]})
    symbols["Pap_1"] = pap
    symbols["SNS_IMG"] = {"layers": [
        {"shapes": [{"rect": [0, 0, 600, 315], "fill": "#BBDEFB"}, {"rect": [0, 230, 600, 85], "fill": "ground"},
                    {"rect": [60, 150, 70, 90], "fill": "house", "line": "panelLine"},
                    {"rect": [170, 120, 80, 120], "fill": "shop", "line": "panelLine"},
                    {"rect": [290, 90, 90, 150], "fill": "public", "line": "panelLine"},
                    {"rect": [420, 140, 110, 100], "fill": "special", "line": "panelLine"}]},
        {"x": 0, "y": 30, "text": {"text": "ポルカモア", "width": 600, "height": 60, "size": 48,
                                   "color": "text", "align": "center"}},
    ]}
    bitmaps["Cloud_1"] = {"width": 220, "height": 100, "shapes": [
        {"ellipse": [10, 40, 200, 56], "fill": "white", "fillAlpha": 0.9},
        {"ellipse": [50, 10, 90, 70], "fill": "white", "fillAlpha": 0.9},
        {"ellipse": [110, 22, 80, 60], "fill": "white", "fillAlpha": 0.9}]}
    bitmaps["Cloud_2"] = {"width": 160, "height": 80, "shapes": [
        {"ellipse": [6, 34, 148, 42], "fill": "white", "fillAlpha": 0.85},
        {"ellipse": [40, 8, 70, 56], "fill": "white", "fillAlpha": 0.85}]}
    bitmaps["HisPartation"] = {"width": 560, "height": 8, "shapes": [
        {"rect": [0, 3, 560, 2], "fill": "panelLine"}, {"circle": [280, 4, 4], "fill": "titleBar"}]}
    return {"symbols": symbols, "bitmaps": bitmaps}


def write(name, data):
    with open(os.path.join(CLIPS, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    write("buildings.json", buildings())
    write("effects.json", effects())
