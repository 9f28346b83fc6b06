"""The tutorial's guide: the mayor's secretary, a young woman in a navy suit with a brown bob, drawn
front on with the light from the upper left (her right-hand side, on screen, in shade). Three poses:
greeting (waves), explaining (a raised finger, a clipboard) and cheering (both fists up). Each pose
blinks now and then; the greeting's hand waves."""
from building_art import primitives as P

from building_art.generate import layers_of

from .common import Canvas, Picture, keyed

SKIN = "#FFE0C2"
HAIR = "#6B4532"
SUIT = "#34507A"
BLOUSE = "#FAFAF5"
SKIRT = "#2C4469"
SHOE = "#3A2E1F"
CHEEK = "#F48FB1"
CLIP = "#E9853A"  # her hair clip and pin: the title's orange
BOARD = "#C89B68"

BOX = (-98, -336, 196, 344)  # every pose, arms included
LOOP = 60  # a blink every three seconds
HEAD_Y = -232


def shaded(c, pts, fill, split):
    """A body part with its right-hand part (x > split) in the shade of the one light."""
    c.poly(pts, fill)
    right = [(max(x, split), y) for x, y in pts]
    c.poly(right, P.shade(fill, P.LIGHT["right"]), None)
    c.poly(pts, fill, True, alpha=0)  # the outline again over the shade


def figure(c):
    """Legs, skirt, jacket, neck and head: everything but arms and face."""
    # legs and shoes
    for s in (-1, 1):
        c.rect(s * 13 - 6, -62, 12, 58, SKIN if s < 0 else P.shade(SKIN, 0.9), True, 2)
        c.ellipse(s * 14 + 2 * s, -4, 12, 6, SHOE, True, 2)
    c.ellipse(0, 2, 46, 6, "#000000", alpha=0.15)
    # skirt and jacket
    shaded(c, [(-31, -112), (31, -112), (35, -56), (-35, -56)], SKIRT, 4)
    shaded(c, [(-40, -182), (40, -182), (34, -130), (38, -98), (-38, -98), (-34, -130)], SUIT, 6)
    c.poly([(-14, -182), (14, -182), (0, -142)], BLOUSE, True, 1.5)
    for s in (-1, 1):  # lapels
        c.poly([(s * 14, -182), (s * 22, -182), (s * 4, -128), (0, -140)], P.shade(SUIT, 0.8 if s > 0 else 0.88), None)
    c.circle(0, -118, 2.6, "#F3E7C9")
    c.circle(0, -106, 2.6, "#F3E7C9")
    c.circle(-22, -162, 3.5, CLIP, True, 1)  # a pin on the lapel
    c.rect(-5, -190, 10, 12, P.shade(SKIN, 0.9), None)
    # back hair, head, front hair
    c.ellipse(0, HEAD_Y + 6, 54, 52, HAIR, True, 2)
    c.poly([(-54, HEAD_Y + 8), (-50, HEAD_Y + 50), (-30, HEAD_Y + 52), (30, HEAD_Y + 52), (50, HEAD_Y + 50),
            (54, HEAD_Y + 8)], HAIR, True, 2)
    c.ellipse(0, HEAD_Y + 4, 42, 44, SKIN, True, 2)
    c.ellipse(16, HEAD_Y + 10, 22, 30, P.shade(SKIN, 0.94), None)
    c.poly([(-48, HEAD_Y + 14), (-46, HEAD_Y - 22), (-24, HEAD_Y - 46), (8, HEAD_Y - 50), (36, HEAD_Y - 38),
            (48, HEAD_Y - 14), (48, HEAD_Y + 6), (40, HEAD_Y - 8), (14, HEAD_Y - 20), (20, HEAD_Y - 30),
            (-6, HEAD_Y - 18), (-30, HEAD_Y - 12), (-40, HEAD_Y + 4)], HAIR, True, 2)
    c.ellipse(-18, HEAD_Y - 34, 12, 5, P.shade(HAIR, 1.3))  # the shine of her hair
    c.rect(30, HEAD_Y - 34, 14, 6, CLIP, True, 1.5, radius=3)
    for s in (-1, 1):
        c.ellipse(s * 26, HEAD_Y + 20, 7, 4, CHEEK, alpha=0.55)


def eyes(c, kind):
    y = HEAD_Y + 4
    for s in (-1, 1):
        x = s * 16
        if kind == "open":
            c.ellipse(x, y, 5, 7, "#3A2E1F")
            c.circle(x - 1.5, y - 3, 1.8, "#FFFFFF")
        elif kind == "closed":
            c.lines([(x - 6, y + 1), (x, y + 3), (x + 6, y + 1)], "#3A2E1F", 2.2)
        else:  # happy: upturned arcs
            c.lines([(x - 6, y + 2), (x, y - 4), (x + 6, y + 2)], "#3A2E1F", 2.4)
        c.lines([(x - 6, y - 12), (x + 5, y - 13)], P.shade(HAIR, 0.8), 1.8)  # brows


def mouth(c, kind):
    y = HEAD_Y + 24
    if kind == "smile":
        c.lines([(-8, y - 2), (0, y + 3), (8, y - 2)], "#B5524A", 2.2)
    elif kind == "talk":
        c.ellipse(0, y, 6, 4.5, "#B5524A", True, 1.5)
    else:  # a big open smile
        c.poly([(-11, y - 4), (11, y - 4), (6, y + 6), (0, y + 8), (-6, y + 6)], "#B5524A", True, 1.5)
        c.ellipse(0, y + 4, 4, 2, "#F48FB1")


def hand(c, x, y, r=8):
    c.circle(x, y, r, SKIN, True, 2)


def greet(p, c, part):
    if part == "back":
        c.limb([(-38, -176), (-50, -140), (-42, -108)], 13, SUIT)  # her right arm hangs
        hand(c, -41, -102)
        c.limb([(38, -176), (60, -158)], 13, SUIT)  # upper arm out; the forearm waves
    else:
        c.star(-60, -280, 7, "#FFD54F")


def explain(p, c, part):
    if part == "back":
        c.limb([(38, -176), (58, -150), (56, -206)], 13, SUIT)  # raised forearm
        c.limb([(56, -222), (56, -236)], 5, SKIN, 1.5)  # the raised finger
        hand(c, 56, -214, 8)
    else:
        # the clipboard held against her side
        c.poly([(-58, -150), (-22, -156), (-18, -96), (-54, -90)], BOARD, True, 2)
        c.poly([(-54, -144), (-26, -149), (-23, -102), (-51, -97)], "#FAFAF5", None)
        for k in range(4):
            c.lines([(-49, -136 + 9 * k), (-29, -139 + 9 * k)], "#90A4AE", 1.5)
        c.rect(-44, -160, 14, 7, "#9AA5AE", True, 1.5, radius=2)
        c.limb([(-38, -176), (-50, -140), (-30, -122)], 13, SUIT)
        hand(c, -26, -122)


def cheer(p, c, part):
    if part == "back":
        for s in (-1, 1):
            c.limb([(s * 38, -176), (s * 60, -214), (s * 58, -262)], 13, SUIT)
            hand(c, s * 58, -268, 9)
    else:
        for x, y, r in ((-72, -300, 8), (70, -308, 7), (-66, -200, 5), (72, -196, 5)):
            c.star(x, y, r, "#FFD54F")


def arm_part(name):
    """The greeting's waving forearm and hand, drawn once with its elbow at the origin."""
    p = Picture(name)
    c = p.body
    c.limb([(0, 0), (4, -40)], 13, SUIT)
    c.limb([(5, -46), (6, -52)], 12, "#FAFAF5", 1.5)  # the cuff
    hand(c, 6, -56, 10)
    for k in (-1, 0, 1):
        c.lines([(6 + 5 * k, -64), (6 + 7 * k, -62)], P.OUTLINE, 1.2)
    return p


def pictures():
    """The symbols of the guide: {name: symbol}."""
    out = {}
    arm = arm_part("Face_Guide_wave_arm")
    out[arm.name] = arm.symbol()
    for key, draw, eyes_kind, mouth_kind in (("greet", greet, "open", "smile"),
                                             ("explain", explain, "open", "talk"),
                                             ("cheer", cheer, "happy", "cheer")):
        name = "Face_Guide_" + key
        p = Picture(name, BOX)
        draw(p, p.body, "back")
        figure(p.body)
        mouth(p.body, mouth_kind)
        draw(p, p.front, "front")
        sym = p.symbol()
        # the eyes blink: open on images 1..LOOP-3, closed on the last three
        for k, (a, b, kind) in enumerate(((1, LOOP - 3, eyes_kind), (LOOP - 2, LOOP, "closed"))):
            e = Canvas()
            eyes(e, kind)
            for layer in layers_of(e, name):
                layer.update({"from": a, "to": b})
                sym["layers"].append(layer)
        if key == "greet":
            sym["layers"].append(keyed(arm.name, [
                {"frame": 1, "rotation": -14, "ease": "sineInOut"}, {"frame": 15, "rotation": 16, "ease": "sineInOut"},
                {"frame": 30, "rotation": -14, "ease": "sineInOut"}, {"frame": 45, "rotation": 16, "ease": "sineInOut"},
                {"frame": LOOP, "rotation": -14}], x=60, y=-158))
        sym["frames"] = LOOP
        out[name] = sym
    return out
