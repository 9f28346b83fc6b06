#!/usr/bin/env python3
"""Generates the 29 master-data files of data/textfile/ (tab-separated, UTF-8, no header).

The balance follows a few curves: every pattern costs several powers of ten more than the one before,
a rank-up costs `factor` times the previous one, yields grow per level by a category's rate and per
pattern by the quoted first rows, and rank-up waits double per pattern and grow slowly per level.
Buildings are the engine of the city and taps of the mayor's house a boost: the tap value grows by a
moderate factor per city level and the tap ladder asks for many taps. scripts/tools/balance_sim.py
plays the result and checks its bounds; rerun it after every change here.
Run: python3 scripts/tools/masterdata.py [OUTPUT_DIR]   (default: data/textfile)
"""
import math
import os
import sys

LEVELS = 99  # highest level of houses, shops and public buildings

HOUSE_NAMES = ["小さな家", "一軒家", "二階建ての家", "ログハウス", "アパート", "洋館", "マンション",
               "高級マンション", "ツインタワー", "高層住宅", "豪邸", "超高層マンション"]
SHOP_NAMES = ["八百屋", "パン屋", "カフェ", "本屋", "コンビニ", "レストラン", "スーパー", "デパート",
              "ショッピングモール", "ホテル", "オフィスビル", "超高層ビル"]
PUBLIC_NAMES = ["交番", "郵便局", "公園", "図書館", "病院", "学校", "消防署", "美術館", "市役所",
                "スタジアム", "空港", "宇宙センター"]

# First rows (level 1) of the yield files, which the rules and tests rely on (houses, public buildings).
HOUSE_GROW_1 = [1, 7, 41, 194, 798, 3101, 11767, 44296, 166572, 627597, 2371389, 4194305]
PUBLIC_GROW_1 = [1, 2, 3, 5, 8, 12, 18, 27, 41, 62, 93, 140]
SHOP_GROW_1 = [1, 6, 35, 190, 1000, 5200, 27000, 140000, 720000, 3700000, 19000000, 98000000]
# Yield growth per level.
HOUSE_RATE = 1.12
SHOP_RATE = 1.25
PUBLIC_RATE = 1.085

# First row of the house waits (fixed); the other categories scale it.
HOUSE_WAIT_1 = [50, 101, 203, 408, 820, 1648, 3312, 6657, 13381, 26896, 54061, 108663]
WAIT_RATE = 1.009  # per level: the longest wait of the top level stays at 3 to 4.5 days

PRICE_STEP = 10 ** 3.5  # price ratio from one pattern to the next (the top pattern is within a week's reach)


def num(v):
    """Number text: Python integers in full; reals plain below 1e12, else in the exponent form of the
    master files ("1.55857E+13")."""
    if isinstance(v, int):
        return str(v)
    if abs(v) >= 1e12:
        m, e = ("%.5E" % v).split("E")
        m = m.rstrip("0").rstrip(".")
        return "%sE+%d" % (m, int(e))
    if float(v).is_integer():
        return str(int(v))
    return "%.6g" % v


def sig(v, digits=3):
    """Rounds to `digits` significant digits (whole numbers stay whole)."""
    if v == 0:
        return 0
    p = digits - 1 - int(math.floor(math.log10(abs(v))))
    r = round(v, p)
    return int(r) if p <= 0 or float(r).is_integer() else r


def size(p):
    return 1 if p <= 4 else 2


def elem_rows(names, first_price, price_scale):
    rows = []
    for p in range(1, 13):
        price = 20 if p == 1 and first_price == 20 else float(sig(first_price * price_scale * PRICE_STEP ** (p - 1)))
        base = 8 if p == 1 and first_price == 20 else float(sig(price * 0.4))
        factor = round(1.8 - 0.1 * (p - 1) / 11, 3)
        rows.append([p, names[p - 1], size(p), size(p), 0, 0, 0, price, 0, base, 1, 1, 0, 2, factor, 1, 0, 1, 0])
    return rows


def grow_rows(first, rate):
    rows = []
    for lv in range(1, LEVELS + 1):
        rows.append([float(sig(math.ceil(first[p] * rate ** (lv - 1)), 6)) if lv > 1 else first[p] for p in range(12)])
    return rows


def wait_rows(scale):
    rows = []
    for lv in range(1, LEVELS + 1):
        rows.append([int(round(HOUSE_WAIT_1[p] * scale * WAIT_RATE ** (lv - 1))) for p in range(12)])
    return rows


SPECIALS = [
    # name, size, tickets, TARGET, TYPE, BASE, ADDING, LIMIT, AREA, EFFECT_SIZE
    ("風車", 1, 30, "ALL", "INCOME", 4, 1, 99, "AROUND", 1),
    ("噴水", 1, 40, "JUTAKU", "JINKOU", 2, 1, 99, "AROUND", 1),
    ("時計台", 1, 50, "KOKYO", "HYOUBAN", 2, 1, 99, "AROUND", 1),
    ("銀行", 1, 60, "ALL", "COSTDOWN", 0, 0.1, 9, "AROUND", 1),
    ("観覧車", 2, 80, "SHOGYO", "INCOME", 5, 1, 99, "AROUND", 2),
    ("温泉", 2, 90, "JUTAKU", "JINKOU", 5, 1, 99, "AROUND", 2),
    ("神社", 2, 100, "KOKYO", "HYOUBAN", 5, 1, 99, "AROUND", 2),
    ("研究所", 2, 120, "ALL", "RANKUPTIME", 1, 0.1, 49, "AROUND", 2),
    ("花火工場", 2, 150, "FESTIVAL", "FES_TIME", 5, 1, 25, "ALL", 0),
    ("遊園地", 2, 150, "FESTIVAL", "FES_BONUS", 1, 0.5, 99, "ALL", 0),
    ("黄金の像", 2, 200, "TAP", "TAP", 1, 1, 99, "ALL", 0),
    ("お城", 2, 250, "ALL", "ALL", 2, 1, 99, "AROUND", 2),
    ("カジノ", 2, 300, "SHOGYO", "INCOME", 10, 2, 99, "AROUND", 3),
    ("リゾートホテル", 2, 300, "JUTAKU", "JINKOU", 10, 2, 99, "AROUND", 3),
    ("大聖堂", 2, 300, "KOKYO", "HYOUBAN", 10, 2, 99, "AROUND", 3),
    ("空中庭園", 2, 500, "ALL", "ALL", 5, 2, 99, "AROUND", 3),
]

CITY_RANKS = ["集落", "小さな村", "村", "小さな町", "町", "大きな町", "小さな市", "市", "大きな市",
              "地方都市", "中核都市", "大都市", "世界都市"]

BAISOKU = [(0, 0), (60, 120), (90, 230), (120, 440), (180, 830), (300, 1600), (600, 3000), (900, 5700),
           (1200, 11000), (1800, 21000), (2700, 40000), (3600, 75000), (5400, 140000), (7200, 270000),
           (10800, 510000), (14400, 970000), (21600, 1800000), (28800, 3500000), (43200, 6600000),
           (57600, 12500000), (72000, 24000000), (86400, 45000000), (108000, 85000000),
           (144000, 160000000), (180000, 300000000), (234000, 570000000), (306000, 999999999)]


# Money per tap of the mayor's house by city level (levels 1 and 2 are fixed: 10 and 1E+12); a factor of 15
# per level keeps taps at a few to twenty per cent of a day's money.
TAP_VALUES = [10, 1e12] + [float(sig(1e12 * 15 ** n)) for n in range(1, 12)]
# Taps of the mayor's house for each level of the tap ladder (its multiplier quintuples per level).
TAP_LADDER = [10, 50, 100, 300, 1000, 3000, 6000, 10000, 20000, 40000, 70000, 100000, 150000, 200000, 300000,
              500000, 750000, 1000000, 1500000, 2000000, 3000000]
# Population for city levels 2 to 13 (the first is fixed).
POPULATION_LADDER = [10000, 100000, 1000000, 10000000, 100000000, 600000000, 3000000000, 15000000000,
                     60000000000, 250000000000, 1000000000000, 5000000000000]


def missions():
    m = {}
    m["missionJinkou.txt"] = [[i + 1, c, i + 2] for i, c in enumerate(POPULATION_LADDER)]
    m["missionBuild.txt"] = [[i + 1, c, 2 ** (i + 1)] for i, c in
                             enumerate([3, 6, 10, 15, 20, 25, 30, 36, 44, 52])]
    m["missionGetBonus.txt"] = [[i + 1, c, t] for i, (c, t) in enumerate(
        [(1, 5), (3, 5), (5, 10), (10, 10), (20, 15), (30, 15), (50, 20), (75, 20), (100, 30), (150, 30),
         (200, 40), (300, 40), (500, 50), (750, 50), (1000, 100)])]
    m["missionHyouban.txt"] = [[i + 1, c, 2 ** (i + 1)] for i, c in
                               enumerate([500, 5000, 50000, 500000, 5000000, 50000000])]
    m["missionLogin.txt"] = [[i + 1, d, t] for i, (d, t) in enumerate(
        [(1, 5), (2, 5), (3, 10), (5, 10), (7, 20), (10, 10), (14, 20), (21, 20), (30, 30), (45, 30),
         (60, 30), (90, 50), (120, 50), (150, 50), (200, 80), (250, 80), (365, 100)])]
    m["missionShojikin.txt"] = [[1, 1, 4, 2], [2, 50, 9, 4], [3, 1, 13, 8], [4, 1, 17, 16], [5, 1, 21, 32]]
    m["missionTap.txt"] = [[i + 1, c, 5 ** (i + 1)] for i, c in enumerate(TAP_LADDER)]
    m["missionViewCM.txt"] = [[i + 1, c, t] for i, (c, t) in enumerate(
        [(1, 5), (3, 5), (5, 10), (10, 10), (15, 10), (20, 15), (30, 15), (40, 15), (50, 20), (70, 20),
         (90, 20), (110, 25), (130, 25), (160, 25), (200, 30), (250, 30), (300, 30), (350, 40), (400, 40),
         (450, 40), (500, 50)])]
    m["missionZeishu.txt"] = [[1, 1, 1, 2], [2, 1, 3, 4], [3, 1, 5, 8], [4, 1, 6, 16], [5, 1, 7, 32]]
    m["missionAirship1.txt"] = [[i + 1, c, t] for i, (c, t) in enumerate(
        [(1, 5), (3, 5), (5, 5), (10, 10), (15, 10), (20, 10), (30, 15), (40, 15), (50, 15), (70, 20),
         (90, 20), (110, 20), (130, 25), (160, 25), (200, 25), (250, 30), (300, 30), (350, 30), (400, 40),
         (450, 40), (500, 50)])]
    m["missionAirship2.txt"] = [[i + 1, c, t] for i, (c, t) in enumerate(
        [(1, 10), (3, 10), (5, 15), (10, 15), (20, 20), (30, 20), (50, 25), (75, 30), (100, 40), (150, 50),
         (200, 60), (300, 80), (500, 100)])]
    return m


TAP_MISSION_ELEM = [[i + 1, "市長の家をNN回タップする", 1, "none", c] for i, c in enumerate(
    [10, 30, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000, 7500, 10000, 15000, 20000])]

RANDOM_NEWS = [
    "市長が朝の散歩で街の人気者に！", "今日は街じゅうが快晴、洗濯日和です。", "駅前に新しいベンチが設置されました。",
    "街の小学生が絵画コンクールで入賞！", "市長の好物はカレーライスと判明。", "夜空に流れ星、目撃情報が相次ぐ。",
    "街のマラソン大会、参加者が過去最多に。", "野良猫が商店街のアイドルに。", "市長の家の庭にタヌキが出現！",
    "週末は街の広場でフリーマーケット開催。", "街の人口増加が全国ニュースに！", "噂の飛行船、今日も空を横切る。",
    "街の名物まんじゅうが大人気。", "市長、新しい帽子で登場し話題に。", "図書館の貸出冊数が記録を更新。",
    "街のサッカーチームが地区大会で優勝！", "花壇の花が満開、写真を撮る人でにぎわう。", "街のお祭りの準備が始まりました。",
    "レインボーバルーンを見ると幸運が訪れるらしい。", "市長が街の清掃活動に参加。", "新しい名所を探す観光客が急増中。",
    "街の夜景が美しいと評判に。", "住民アンケートで満足度が過去最高に！", "街の歴史に新たな1ページが刻まれる。"]

NORMAL_NEWS = [
    ("新しい住宅が完成！住民が引っ越してきました。", "JUTAKU"), ("住宅街に子どもたちの笑い声が響きます。", "JUTAKU"),
    ("人気の住宅地として街が注目されています。", "JUTAKU"), ("新居での暮らしに住民も大満足。", "JUTAKU"),
    ("新しいお店がオープン！行列ができています。", "SHOGYO"), ("商店街がますますにぎやかになりました。", "SHOGYO"),
    ("街の経済が好調、税収アップに期待。", "SHOGYO"), ("新店舗の限定メニューが話題に。", "SHOGYO"),
    ("新しい公共施設が完成し、街の評判が上がりました。", "KOKYO"), ("公共施設の開館式に大勢の住民が集まりました。", "KOKYO"),
    ("暮らしやすい街づくりが評価されています。", "KOKYO"), ("公共サービスの充実に住民から感謝の声。", "KOKYO")]

SPECIAL_NEWS = [
    "風車が回り始め、街に心地よい風が吹いています。", "噴水の前が住民の憩いの場になりました。",
    "時計台の鐘の音が街に響きわたります。", "銀行の開業で街の財政が引き締まりました。",
    "観覧車からの眺めが最高と評判です。", "温泉が湧き、住民が続々と集まっています。",
    "神社にお参りする人が絶えません。", "研究所の新技術で建物の成長が早まりそうです。",
    "花火工場が完成！フェスがもっと長く楽しめます。", "遊園地がオープン！フェスが大盛り上がり。",
    "黄金の像に触れると幸運が訪れるらしい。", "お城が完成し、街のシンボルになりました。",
    "カジノの開業で商業エリアがにぎわっています。", "リゾートホテルに移住希望者が殺到！",
    "大聖堂の荘厳な姿に観光客もうっとり。", "空中庭園が完成！街の全てが輝きだしました。"]


def files():
    out = {}
    house = elem_rows(HOUSE_NAMES, 20, 1.0)
    # A few numeric cells of the house file carry a trailing space, which the parser must ignore.
    house[0][7] = "20 "
    house[0][9] = "8 "
    house[2][14] = "%s " % house[2][14]
    out["1jutakuElem.txt"] = house
    out["2shogyoElem.txt"] = elem_rows(SHOP_NAMES, 30, 1.0)
    out["5kokyoElem.txt"] = elem_rows(PUBLIC_NAMES, 25, 1.0)
    out["6tokushuElem.txt"] = [[p, s[0], s[1], s[1], 0, 0, 0, s[2], 0] + list(s[3:])
                               for p, s in enumerate(SPECIALS, start=1)]
    out["CapitalRank.txt"] = [[lv, CITY_RANKS[lv - 1], "0", 0, lv, lv, tap] for lv, tap in enumerate(TAP_VALUES, 1)]
    out["1jutakuHouchi.txt"] = wait_rows(1.0)
    out["2shogyoHouchi.txt"] = wait_rows(1.2)
    out["5kokyoHouchi.txt"] = wait_rows(1.5)
    out["6tokushuHouchi.txt"] = [[0] * 16 for _ in range(20)]
    out["1jutakuGrow.txt"] = grow_rows(HOUSE_GROW_1, HOUSE_RATE)
    out["2shogyoGrow.txt"] = grow_rows(SHOP_GROW_1, SHOP_RATE)
    out["5kokyoGrow.txt"] = grow_rows(PUBLIC_GROW_1, PUBLIC_RATE)
    out["baisokuElem.txt"] = [list(r) for r in BAISOKU]
    out["fieldLvElem.txt"] = [[lv, min(4 + lv, 17), min(4 + lv, 17), 0] for lv in range(1, 34)]
    out["tapMissionElem.txt"] = TAP_MISSION_ELEM
    out.update(missions())
    out["NewsRandom.txt"] = [[t, "RANDOM", 0] for t in RANDOM_NEWS]
    out["NormalNews.txt"] = [[t, c, (i % 4) + 1] for i, (t, c) in enumerate(NORMAL_NEWS)]
    out["SpecialNews.txt"] = [[t, "SPECIAL", i + 1] for i, t in enumerate(SPECIAL_NEWS)]
    return out


def cell(v):
    return v if isinstance(v, str) else num(v)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "textfile")
    os.makedirs(target, exist_ok=True)
    data = files()
    assert len(data) == 29, len(data)
    for name, rows in data.items():
        with open(os.path.join(target, name), "w", encoding="utf-8", newline="\n") as f:
            for row in rows:
                f.write("\t".join(cell(v) for v in row) + "\n")


if __name__ == "__main__":
    main()
