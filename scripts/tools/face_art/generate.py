"""Writes data/clips/face.json: every picture symbol of the face modules. The hand-written clips
(the title, the tutorial, the notices, the airships, the festival) show them by name."""
import json
import os
import sys

from building_art import primitives as P

from . import airships, ceremony, festival, guide, phone, title

CLIPS = os.path.join(P.ROOT, "data", "clips")
MODULES = (guide, phone, title, ceremony, airships, festival)


def symbols():
    out = {}
    for m in MODULES:
        for name, sym in m.pictures().items():
            assert name.startswith("Face_") and name not in out, name
            out[name] = sym
    return out


def main():
    data = {"symbols": symbols()}
    with open(os.path.join(CLIPS, "face.json"), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    print("face.json: %d pictures" % len(data["symbols"]), file=sys.stderr)


if __name__ == "__main__":
    main()
