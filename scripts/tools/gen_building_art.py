#!/usr/bin/env python3
"""Writes the art of the building sprites and the mayor's house (data/clips/buildings.json and
data/clips/mayor.json, drawn by the building_art package) and the placeholder art of the cached effect
pictures (data/clips/effects.json)."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
CLIPS = os.path.join(ROOT, "data", "clips")
sys.path.insert(0, os.path.dirname(__file__))
from building_art import generate  # noqa: E402


def r(v):
    return round(v, 2)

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
    """A festival balloon: its picture (face.json's "Face_Balloon_n") sways from side to side."""
    return {"frames": 12, "layers": [{"symbol": "Face_Balloon_%d" % n,
                                      "keys": [{"frame": 1, "x": 0, "tween": True}, {"frame": 4, "x": 5, "tween": True},
                                               {"frame": 8, "x": -5, "tween": True}, {"frame": 12, "x": 0}]}]}


def effects():
    symbols, bitmaps = {}, {}
    for size in (1, 2):
        for i in range(1, (2 if size == 1 else 3) + 1):
            symbols["ConAnim_%d_%d" % (size, i)] = scaffold(size, i)
        for i in (1, 2):
            symbols["PBox_%d_%d" % (size, i)] = present_box(size, i)
        symbols["PB_Open_%d" % size] = box_open(size)
    for n in range(1, 10):
        symbols["Balloon_%d" % n] = score_balloon(n)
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
    generate.main()
    write("effects.json", effects())
