#!/usr/bin/env python3
"""Balance check of the master data: simulated players run the city economy over days of play.

A player plays sessions (an hour at first, then 20 minutes every two hours while awake) and is away in
between, so offline earnings are credited up to the offline cap of the city level. While playing it
claims missions, ranks up whatever is ready (cheapest first), buys the best unlocked building it can
afford and places it on the open field (2 x 2 buildings need a free square; when the field is full the
weakest building of the same category makes way, so public buildings stay), buys special buildings and
their rank-ups with the tickets of videos (one every 30 minutes), airships (one of each kind about every
11 minutes) and the ticket ladders, and holds a festival once an hour. The tapping player taps the
mayor's house twice a second in the first hour and once a second (half a second on and off) after it;
the rainbow balloon gives it 300 automatic taps.

Prints, per player, the hours to each city level, the shares of money from taps, festivals and the
buildings' income, the city level reached, and the rank-up waits of the top level. With --check it also
tests the bounds the data must meet and exits with 1 when one fails: after the first hour taps make
under a quarter of the money and under half of every day's; a player who never taps reaches the top city
level; without public buildings, special buildings or the growth speed the top level comes later; and
the longest rank-up wait of the top level stays within five days.
Run: python3 scripts/tools/balance_sim.py [--check] [--days N] [TEXTFILE_DIR]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIR = os.path.join(HERE, "..", "..", "data", "textfile")

NUMBER_MAX = 1e81
JINKOU_LIMIT = 1e16
HYOUBAN_LIMIT = 999999999
GRID = 17          # playable rows and columns 1..17
CENTER = 9         # centre of the mayor's house (rows and columns 8..10)
STEP = 30          # seconds per simulated step while playing
FESTA_SCORE = 150  # balloon points of a festival
VIDEO_COOL = 1800
AIRSHIP_EVERY = 11 * 60
FESTA_COOL = 3600


class Data:
    """The master tables as the rules read them."""

    def __init__(self, d):
        def rows(name):
            with open(os.path.join(d, name), encoding="utf-8") as f:
                out = []
                for line in f:
                    line = line.strip()
                    if not line:
                        break
                    out.append([c.strip() for c in line.split("\t")])
                return out

        def nums(name):
            return [[float(c) for c in r] for r in rows(name)]

        files = {1: "1jutaku", 2: "2shogyo", 3: "5kokyo"}
        self.elem = {c: [None] + [dict(price=float(r[7]), size=int(r[2]), base=float(r[9]), factor=float(r[14]))
                                  for r in rows(n + "Elem.txt")] for c, n in files.items()}
        self.grow = {c: [None] + nums(n + "Grow.txt") for c, n in files.items()}
        self.wait = {c: [None] + nums(n + "Houchi.txt") for c, n in files.items()}
        self.limit = {c: len(self.wait[c]) - 1 for c in files}
        self.sp = [None] + [dict(price=float(r[7]), size=int(r[2]), target=r[9], type=r[10], base=float(r[11]),
                                 adding=float(r[12]), limit=int(r[13]), area=r[14], esize=int(r[15]))
                            for r in rows("6tokushuElem.txt")]
        self.rank = [None] + [dict(field=int(r[5]), tap=float(r[6])) for r in rows("CapitalRank.txt")]
        self.bai = [(float(r[0]), float(r[1])) for r in rows("baisokuElem.txt")]
        self.field = [None] + [int(r[1]) for r in rows("fieldLvElem.txt")]

        def plain(name):
            return [(float(r[1]), float(r[2])) for r in rows(name)]

        def money(name):
            return [(math.ceil(float(r[1]) * 1000 ** int(r[2])), int(float(r[3]))) for r in rows(name)]

        self.ladders = {"jinkou": plain("missionJinkou.txt"), "shojikin": money("missionShojikin.txt"),
                        "zeishu": money("missionZeishu.txt"), "build": plain("missionBuild.txt"),
                        "hyouban": plain("missionHyouban.txt"), "tap": plain("missionTap.txt"),
                        "cm": plain("missionViewCM.txt"), "fes": plain("missionGetBonus.txt"),
                        "login": plain("missionLogin.txt"), "air1": plain("missionAirship1.txt"),
                        "air2": plain("missionAirship2.txt")}

    def step_of(self, rep):
        """Growth-speed step of a reputation: the seconds taken off every rank-up wait."""
        step = 0
        for i, (_, joken) in enumerate(self.bai):
            if rep >= joken:
                step = i
            else:
                break
        return self.bai[step][0]


TAX_LADDERS = ("shojikin", "zeishu", "build", "hyouban")
TICKET_LADDERS = ("cm", "fes", "login", "air1", "air2")


def sessions(days):
    """Play intervals (start, end) in seconds: an hour at first, then 20 minutes every two hours from
    8:00 to midnight of each day (the first launch is at 8:00)."""
    out = [(0, 3600)]
    for day in range(int(math.ceil(days)) + 1):
        for k in range(8):
            s = day * 86400 + 2 * 3600 + k * 7200
            if s >= 3600:
                out.append((s, s + 1200))
    return [(s, e) for s, e in out if s < days * 86400]


class Building:
    __slots__ = ("c", "p", "lv", "grow_start", "pool", "row", "col", "size", "bonus")

    def __init__(self, c, p, size, row, col, t):
        self.c, self.p, self.lv, self.grow_start, self.pool = c, p, 1, t, 0.0
        self.row, self.col, self.size, self.bonus = row, col, size, None


class City:
    def __init__(self, data, taps, publics=True, specials=True, speed=True):
        self.d = data
        self.speed_on = speed
        self.taps_on = taps
        self.publics = publics
        self.specials_on = specials
        self.money, self.gem = 50.0, 20
        self.normal, self.sps = [], []  # buildings; specials as [pattern, level, row, col, size]
        self.grid = [[None] * (GRID + 2) for _ in range(GRID + 2)]
        for r in range(8, 11):
            for c in range(8, 11):
                self.grid[r][c] = "mayor"
        self.claimed = {k: 0 for k in data.ladders}
        self.city_lv, self.field_lv = 1, 1
        self.counts = {}
        self.records = {"money": 0.0, "tax": 0.0, "rep": 0.0, "pop": 0.0}
        self.tap_count = self.cm_count = self.fes_count = self.login = self.air1 = self.air2 = 0
        self.last_video = -VIDEO_COOL
        self.last_air1 = self.last_air2 = 0
        self.festa_ready = 0
        self.earned = {"income": 0.0, "tap": 0.0, "festa": 0.0}
        self.after_first_hour = {"income": 0.0, "tap": 0.0, "festa": 0.0}
        self.first_hour = {"income": 0.0, "tap": 0.0, "festa": 0.0}
        self.daily = {}  # day -> money earned by kind
        self.level_times = {1: 0.0}
        self.speed = 0.0
        self.dirty = True
        self.spots = {}

    # ---- derived values ----
    def mult(self, kind):
        m = 1.0
        for k in TAX_LADDERS if kind == "tax" else ("tap",):
            lv = self.claimed[k]
            if lv:
                m *= self.d.ladders[k][lv - 1][1]
        return m

    def sp_effect(self, s):
        row = self.d.sp[s[0]]
        return row["base"] + s[1] * row["adding"]

    def bonuses(self, b):
        """Special-building bonus record of a normal building: income, jinkou, hyouban, cost, time."""
        if b.bonus is not None and not self.dirty:
            return b.bonus
        out = [0.0] * 5
        for s in self.sps:
            row = self.d.sp[s[0]]
            if row["area"] != "AROUND":
                continue
            cat = {"ALL": 99, "JUTAKU": 1, "SHOGYO": 2, "KOKYO": 3}.get(row["target"], 0)
            if cat not in (99, b.c):
                continue
            e = row["esize"]
            r0, c0, r1, c1 = s[2] - e, s[3] - e, s[2] + s[4] + e - 1, s[3] + s[4] + e - 1
            if b.row + b.size - 1 < r0 or b.row > r1 or b.col + b.size - 1 < c0 or b.col > c1:
                continue
            v = self.sp_effect(s)
            t = row["type"]
            if t == "ALL":
                out[0] += v
                out[1] += v
                out[2] += v
            else:
                i = {"INCOME": 0, "JINKOU": 1, "HYOUBAN": 2, "COSTDOWN": 3, "RANKUPTIME": 4}.get(t)
                if i is not None:
                    out[i] += v
        b.bonus = out
        return out

    def city_bonus(self, word):
        v = 0.0
        for s in self.sps:
            row = self.d.sp[s[0]]
            if row["area"] == "ALL" and word in row["type"]:
                v = self.sp_effect(s)
        return v

    def yield_of(self, b):
        g = self.d.grow[b.c][b.lv][b.p - 1]
        bo = self.bonuses(b)
        if b.c == 1:
            return math.ceil(g * max(int(bo[1]), 1))
        if b.c == 2:
            return math.ceil(g * max(int(bo[0]), 1) * 1000) / 1000
        return math.ceil(g * max(bo[2], 1))

    def totals(self):
        tax = min(sum(b.pool for b in self.normal if b.c == 2) * self.mult("tax"), NUMBER_MAX)
        pop = min(sum(b.pool for b in self.normal if b.c == 1), JINKOU_LIMIT)
        rep = min(sum(b.pool for b in self.normal if b.c == 3), HYOUBAN_LIMIT)
        return tax, pop, rep

    def income(self):
        tax, pop, _ = self.totals()
        return tax * pop

    def tap_value(self):
        v = self.d.rank[self.city_lv]["tap"] * self.mult("tap")
        sp = self.city_bonus("TAP")
        return v * sp if sp > 1 else v

    def offline_cap(self):
        return 3600 if self.city_lv < 4 else (7200 if self.city_lv < 7 else 10800)

    def rank_cost(self, b):
        e = self.d.elem[b.c][b.p]
        cost = e["base"] * e["factor"] ** (b.lv - 1)
        down = self.bonuses(b)[3]
        return min(cost - cost * down if down else cost, NUMBER_MAX)

    def wait_of(self, b):
        if b.lv >= self.d.limit[b.c]:
            return None
        w = self.d.wait[b.c][b.lv][b.p - 1] - self.speed
        div = self.bonuses(b)[4]
        return w / div if div else w

    # ---- money ----
    def earn(self, kind, v, t):
        self.earned[kind] += v
        if t < 3600:
            self.first_hour[kind] += v
        else:
            self.after_first_hour[kind] += v
            day = self.daily.setdefault(int(t // 86400), {"income": 0.0, "tap": 0.0, "festa": 0.0})
            day[kind] += v
        self.money = min(self.money + v, NUMBER_MAX)
        self.records["money"] = max(self.records["money"], self.money)

    def grow(self, steps):
        for b in self.normal:
            cap = JINKOU_LIMIT if b.c == 1 else (NUMBER_MAX if b.c == 2 else HYOUBAN_LIMIT)
            b.pool = min(b.pool + self.yield_of(b) * steps, cap)
        self.dirty = False
        tax, pop, rep = self.totals()
        self.records["tax"] = max(self.records["tax"], tax)
        self.records["pop"] = max(self.records["pop"], pop)
        self.records["rep"] = max(self.records["rep"], rep)
        self.speed = self.d.step_of(rep) if self.speed_on else 0.0

    # ---- the field ----
    def window(self):
        s = min(self.d.field[min(self.field_lv, len(self.d.field) - 1)], GRID)
        lo = max(1, CENTER - s // 2)
        return lo, min(GRID, lo + s - 1)

    def free_spot(self, size):
        key = (size, self.field_lv)
        if key not in self.spots:
            self.spots[key] = self.find_spot(size)
        return self.spots[key]

    def find_spot(self, size):
        lo, hi = self.window()
        best = None
        for r in range(lo, hi - size + 2):
            for c in range(lo, hi - size + 2):
                if all(self.grid[r + i][c + k] is None for i in range(size) for k in range(size)):
                    dist = abs(r + size / 2 - CENTER - 0.5) + abs(c + size / 2 - CENTER - 0.5)
                    if best is None or dist < best[0]:
                        best = (dist, r, c)
        return best[1:] if best else None

    def occupy(self, obj, r, c, size):
        self.spots.clear()
        for i in range(size):
            for k in range(size):
                self.grid[r + i][c + k] = obj

    def demolish(self, b):
        self.occupy(None, b.row, b.col, b.size)
        self.normal.remove(b)
        self.dirty = True

    def place(self, c, p, t):
        size = self.d.elem[c][p]["size"]
        spot = self.free_spot(size)
        if spot is None:
            # The weakest building of the same category, at least two patterns lower, makes way.
            weak = sorted((b for b in self.normal if b.c == c and b.p <= p - 2), key=lambda b: (b.p, b.lv))
            for b in weak:
                self.demolish(b)
                spot = self.free_spot(size)
                if spot:
                    break
        if spot is None:
            return False
        b = Building(c, p, size, spot[0], spot[1], t)
        self.occupy(b, spot[0], spot[1], size)
        self.normal.append(b)
        self.counts[(c, p)] = self.counts.get((c, p), 0) + 1
        self.dirty = True
        return True

    def covered(self, p, r, c):
        """Buildings that a special of pattern `p` at (r, c) would reach."""
        row = self.d.sp[p]
        if row["area"] != "AROUND":
            return 0
        cat = {"ALL": 99, "JUTAKU": 1, "SHOGYO": 2, "KOKYO": 3}.get(row["target"], 0)
        e, size = row["esize"], row["size"]
        n = 0
        for b in self.normal:
            if cat in (99, b.c) and not (b.row + b.size - 1 < r - e or b.row > r + size + e - 1 or
                                         b.col + b.size - 1 < c - e or b.col > c + size + e - 1):
                n += 1
        return n

    def place_special(self, p):
        """Places a special where it reaches the most buildings: on a free square, or on the square of the
        weakest building of its size, which makes way."""
        size = self.d.sp[p]["size"]
        lo, hi = self.window()
        best = None
        for r in range(lo, hi - size + 2):
            for c in range(lo, hi - size + 2):
                cells = [self.grid[r + i][c + k] for i in range(size) for k in range(size)]
                if all(x is None for x in cells):
                    score = (self.covered(p, r, c), 1)
                elif (isinstance(cells[0], Building) and all(x is cells[0] for x in cells) and
                      cells[0].row == r and cells[0].col == c):
                    score = (self.covered(p, r, c) - 1, -cells[0].p)
                else:
                    continue
                if best is None or score > best[0]:
                    best = (score, r, c, cells[0])
        if best is None:
            return False
        _, r, c, old = best
        if isinstance(old, Building):
            self.demolish(old)
        spot = (r, c)
        s = [p, 1, spot[0], spot[1], size]
        self.occupy("sp", spot[0], spot[1], size)
        self.sps.append(s)
        self.counts[(4, p)] = 1
        self.dirty = True
        return True

    def unlocked(self, c, p):
        return p == 1 or self.counts.get((c, p - 1), 0) >= 2

    # ---- the player's moves ----
    def claim(self, t):
        values = {"jinkou": self.records["pop"], "shojikin": self.records["money"], "zeishu": self.records["tax"],
                  "build": len(self.counts), "hyouban": self.records["rep"], "tap": self.tap_count,
                  "cm": self.cm_count, "fes": self.fes_count, "login": self.login, "air1": self.air1,
                  "air2": self.air2}
        for k, lad in self.d.ladders.items():
            while self.claimed[k] < len(lad) and values[k] >= lad[self.claimed[k]][0]:
                self.claimed[k] += 1
                reward = lad[self.claimed[k] - 1][1]
                if k == "jinkou":
                    self.city_lv = max(self.city_lv, int(reward))
                    self.level_times.setdefault(self.city_lv, t)
                    self.field_lv = max(self.field_lv, self.d.rank[self.city_lv]["field"])
                elif k in TICKET_LADDERS:
                    self.gem = min(self.gem + int(reward), 99999)

    def rank_ups(self, t):
        ready = [b for b in self.normal if self.wait_of(b) is not None and t - b.grow_start >= self.wait_of(b)]
        ready.sort(key=self.rank_cost)
        for b in ready:
            cost = self.rank_cost(b)
            if cost > self.money:
                break
            self.money -= cost
            b.lv += 1
            b.grow_start = t
            b.bonus = None

    def buy(self, t):
        order = (1, 2, 1, 2, 3) if self.publics else (1, 2)
        for _ in range(12):
            bought = False
            for c in order:
                for p in range(12, 0, -1):
                    if self.unlocked(c, p) and self.d.elem[c][p]["price"] <= self.money:
                        if self.place(c, p, t):
                            self.money -= self.d.elem[c][p]["price"]
                            bought = True
                        break
            if not bought:
                return

    def buy_specials(self):
        if not self.specials_on:
            return
        owned = {s[0] for s in self.sps}
        for p in sorted(range(1, len(self.d.sp)), key=lambda p: -self.d.sp[p]["price"]):
            if p not in owned and self.d.sp[p]["price"] <= self.gem:
                if self.place_special(p):
                    self.gem -= int(self.d.sp[p]["price"])
                    owned.add(p)
        for s in sorted(self.sps, key=lambda s: s[1]):
            cost = 10 + 5 * (math.ceil(s[1] / 10) - 1)
            if s[1] < self.d.sp[s[0]]["limit"] and cost <= self.gem and len(owned) >= 4:
                self.gem -= cost
                s[1] += 1
                self.dirty = True

    def events(self, t):
        if t - self.last_video >= VIDEO_COOL:
            self.last_video = t
            self.gem = min(self.gem + 10, 99999)
            self.cm_count += 1
        if t - self.last_air1 >= AIRSHIP_EVERY:
            self.last_air1 = t
            self.gem = min(self.gem + 1, 99999)
            self.air1 += 1
        if self.taps_on and t - self.last_air2 >= AIRSHIP_EVERY:
            self.last_air2 = t
            self.air2 += 1
            self.tap_count += 300
            self.earn("tap", 300 * self.tap_value(), t)
        if t >= self.festa_ready:
            self.fes_count += 1
            fb = self.city_bonus("FES_BONUS")
            pay = (FESTA_SCORE + self.fes_count) * self.income() * (1 + self.speed / 1000) * (fb if fb > 1 else 1)
            self.earn("festa", min(pay, NUMBER_MAX), t)
            self.festa_ready = t + 30 + FESTA_COOL

    # ---- time ----
    def play(self, t0, t1):
        t = t0
        while t < t1:
            rate = 0 if not self.taps_on else (2.0 if t < 3600 else 1.0)
            self.earn("income", self.income() * STEP, t)
            if rate:
                self.tap_count += rate * STEP
                self.earn("tap", rate * STEP * self.tap_value(), t)
            self.grow(STEP / 5)
            self.claim(t)
            self.events(t)
            self.buy_specials()
            self.rank_ups(t)
            self.buy(t)
            t += STEP

    def away(self, t0, t1):
        sec = min(t1 - t0, self.offline_cap())
        self.earn("income", self.income() * sec, t1)
        self.grow(sec // 5)

    def run(self, days):
        last = 0
        day = -1
        for s, e in sessions(days):
            if s > last:
                self.away(last, s)
            if s // 86400 != day:
                day = s // 86400
                self.login += 1
            self.play(s, e)
            last = e
        return self


def top_waits(d, speed):
    """Rank-up waits (hours) at the highest level that ranks up, per category: the largest over the
    patterns, without and with the growth speed `speed`."""
    out = {}
    for c in (1, 2, 3):
        raw = max(d.wait[c][d.limit[c] - 1])
        out[c] = (raw / 3600, max(raw - speed, 0) / 3600)
    return out


def share(part):
    total = sum(part.values())
    return part["tap"] / total if total else 0.0


def report(name, city, days):
    print("== %s (%g days)" % (name, days))
    print("  city level at hour: " + ", ".join("%d: %.1f" % (lv, t / 3600) for lv, t in sorted(city.level_times.items())))
    a = city.after_first_hour
    total = sum(a.values())
    print("  money after the first hour: taps %.3g %%, festivals %.3g %%, income of the buildings %.3g %%" % (
        100 * a["tap"] / total, 100 * a["festa"] / total, 100 * a["income"] / total))
    if city.taps_on:
        print("  share of taps: first hour %.3g %%, then by day %s" % (100 * share(city.first_hour), ", ".join(
            "%d: %.3g %%" % (day + 1, 100 * share(m)) for day, m in sorted(city.daily.items()))))
    tax, pop, rep = city.totals()
    print("  end: city level %d, money %.3g, population %.3g, tax %.3g, reputation %.3g, growth speed %d s, "
          "tickets %d, specials %d, buildings %d, highest level %d" % (
              city.city_lv, city.money, pop, tax, rep, city.speed, city.gem, len(city.sps), len(city.normal),
              max((b.lv for b in city.normal), default=0)))
    return share(a)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    days = 14.0
    if "--days" in args:
        i = args.index("--days")
        days = float(args[i + 1])
        del args[i:i + 2]
    d = Data(args[0] if args else DEFAULT_DIR)

    tapper = City(d, taps=True).run(days)
    tap_share = report("tapping player", tapper, days)
    idle = City(d, taps=False).run(days)
    report("player who never taps", idle, days)
    no_public = City(d, taps=False, publics=False).run(days)
    report("player who never taps nor builds public buildings", no_public, days)
    no_special = City(d, taps=False, specials=False).run(days)
    report("player who never taps nor buys special buildings", no_special, days)
    no_speed = City(d, taps=False, speed=False).run(days)
    report("player who never taps, without the growth speed", no_speed, days)
    waits = top_waits(d, idle.speed)
    print("== top-level rank-up waits (hours, longest pattern; raw / with the idle player's growth speed)")
    for c, name in ((1, "houses"), (2, "shops"), (3, "public")):
        print("  %s: %.1f / %.1f" % (name, waits[c][0], waits[c][1]))

    if not check:
        return 0
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)

    expect(tap_share < 0.25, "taps make %.0f %% of the money after the first hour" % (100 * tap_share))
    expect(all(share(m) < 0.5 for m in tapper.daily.values()), "taps make most money on some day")
    expect(idle.city_lv == len(d.rank) - 1, "the player who never taps stops at city level %d" % idle.city_lv)
    t13 = idle.level_times.get(len(d.rank) - 1, float("inf"))
    expect(no_public.level_times.get(len(d.rank) - 1, float("inf")) > 1.2 * t13,
           "public buildings hardly matter")
    expect(no_special.level_times.get(len(d.rank) - 1, float("inf")) > 1.1 * t13,
           "special buildings hardly matter")
    expect(no_speed.level_times.get(len(d.rank) - 1, float("inf")) > 1.1 * t13, "the growth speed hardly matters")
    expect(max(w[0] for w in waits.values()) <= 5 * 24, "top-level rank-up waits last more than five days")
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
