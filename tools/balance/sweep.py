#!/usr/bin/env python3
"""Plays every campaign stage on every difficulty with both players of hellas-sim over a set of
seeds, in parallel, and writes what it saw:
    docs/balance.jsonl  one line per battle, as hellas-sim printed it (the data the rest comes from)
    docs/balance.md     a table per difficulty: win rate, median battle time of the wins, the
                        idle player's wins, Olympus and Hell lines below, and the campaign
                        played in order (--campaign) by a spending and a saving player
    docs/balance.png    win rate (solid) and median time of the wins (thin) along the campaign,
                        one colour per difficulty: easy green, normal blue, hard red
Usage (from the repository root, after a build):
    python3 tools/balance/sweep.py --jobs 4 --seeds 1 2 3 4 5
    python3 tools/balance/sweep.py --from docs/balance.jsonl     (tables and plot again, no battles)
The same seeds give the same battles, so the same table."""
import argparse
import concurrent.futures
import json
import os
import statistics
import struct
import subprocess
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DIFFICULTIES = ["easy", "normal", "hard"]
COLOURS = {"easy": (40, 160, 60), "normal": (40, 90, 200), "hard": (200, 40, 40)}


# The players: the scripted and the idle one on a fresh profile, and the scripted one with every
# troop kind unlocked and every talent at its cap ("capped", on hard and in Olympus and Hell).
PLAYERS = {"scripted": ["--player", "scripted"], "idle": ["--player", "idle"],
           "capped": ["--player", "scripted", "--unlock-all", "--talents-at-cap"]}


# The campaign played in order from a fresh profile: the spending player buys upgrades between
# battles, the saving one keeps its coins and experience.
ROADS = {"spending": ["--campaign"], "saving": ["--campaign", "--no-spending"]}
ROAD_DIFFICULTIES = ["easy", "normal"]


def runs(stages, seeds, olympus, hell, roads):
    # The long campaign roads first, so the pool does not end waiting on one of them.
    if roads:
        for d in ROAD_DIFFICULTIES:
            for road in ROADS:
                for seed in seeds:
                    yield ROADS[road] + ["--difficulty", d, "--seed", str(seed)]
    for stage in stages:
        for d in DIFFICULTIES:
            for player in ("scripted", "idle", "capped") if d == "hard" else ("scripted", "idle"):
                for seed in seeds:
                    yield ["--stage", str(stage), "--difficulty", d, "--seed", str(seed)] + PLAYERS[player]
    for stage in range(1, olympus + 1):
        for player in PLAYERS:
            for seed in seeds:
                yield ["--mode", "olympus", "--stage", str(stage), "--seed", str(seed)] + PLAYERS[player]
    if hell:
        for player in PLAYERS:
            for seed in seeds:
                yield ["--mode", "hell", "--seed", str(seed)] + PLAYERS[player]


def who(r):
    """The player of a battle line: scripted, idle or capped; spending or saving on a campaign road."""
    if "campaignSeed" in r:
        return "spending" if r.get("spends") else "saving"
    if r.get("player") == "scripted" and r.get("talentsAtCap"):
        return "capped"
    return r.get("player", "")


def play(sim, args):
    """The battle lines of one run: one, or one per battle of a campaign road."""
    p = subprocess.run(["nice", "-n", "10", sim, "--json"] + args, capture_output=True, text=True)
    lines = [json.loads(line) for line in p.stdout.splitlines() if line.startswith("{")]
    if p.returncode != 0 and not any(r.get("outcome") == "error" for r in lines):
        lines.append({"args": args, "outcome": "error", "error": (p.stderr.strip() or "no result line")[-300:]})
    return lines or [{"args": args, "outcome": "error", "error": "no result line"}]


def key(r):
    return (r.get("mode", ""), r.get("stage", 0), r.get("difficulty", ""), who(r), r.get("campaignSeed", 0),
            r.get("attempt", 1), r.get("seed", 0))


def roads_table(results):
    """The campaign played in order: how far each road got, in how many battles and how much time."""
    lines = [r for r in results if "campaignSeed" in r]
    if not lines:
        return []
    out = ["## Campaign in order", "",
           "Each road plays stages 1 to 53 in order from a fresh profile with `--campaign`, up to 5 tries a stage. "
           "The spending player buys the cheapest whole upgrade it can afford between battles (a talent level, the "
           "skill steps up to a skill's next level, or a costume set for every kind); the saving player buys nothing. Battles and minutes are the median over the seeds; the most "
           "tries are those of the hardest stage on any seed (which stage in brackets).", "",
           "| difficulty | player | seeds through stage 53 | battles | stages won at the first try | most tries | "
           "minutes of battle | skill steps, talent levels, sets at the end |",
           "|---|---|---:|---:|---:|---|---:|---|"]
    for d in ROAD_DIFFICULTIES:
        for road in ROADS:
            mine = [r for r in lines if r.get("difficulty") == d and who(r) == road]
            seeds = sorted({r["campaignSeed"] for r in mine})
            if not seeds:
                continue
            through, battles, first, minutes, bought = 0, [], [], [], []
            most, most_at = 0, []
            for seed in seeds:
                road_lines = [r for r in mine if r["campaignSeed"] == seed]
                won = {r["stage"] for r in road_lines if r["outcome"] == "won"}
                through += 53 in won
                battles.append(len(road_lines))
                tries = {}
                for r in road_lines:
                    tries[r["stage"]] = tries.get(r["stage"], 0) + 1
                first.append(sum(1 for s in won if tries[s] == 1))
                for s, n in sorted(tries.items()):
                    if n > most:
                        most, most_at = n, [s]
                    elif n == most and s not in most_at:
                        most_at.append(s)
                minutes.append(sum(r.get("battleSeconds", 0) for r in road_lines) / 60.0)
                up = road_lines[-1].get("upgrades", {})
                bought.append((up.get("skillLevels", 0), up.get("talentLevels", 0), up.get("costumes", 0)))
            last = sorted(bought)[len(bought) // 2]
            out.append("| %s | %s | %d/%d | %.0f | %.0f | %d (%s) | %.0f | %d, %d, %d |" % (
                d, road, through, len(seeds), median(battles), median(first), most,
                ", ".join(str(s) for s in sorted(most_at)[:6]) if most > 1 else "-", median(minutes), last[0], last[1], last[2]))
    return out + [""]


def chapters():
    """The campaign's chapters as the stage data is written from them: first and last stage, and
    the stages a boss fights in (battle bosses, late bosses and the guardian's stages)."""
    with open(os.path.join(ROOT, "tools", "datagen", "tables", "campaign.json")) as f:
        table = json.load(f)
    out = []
    for c in table["chapters"]:
        bosses = set(c["battleBoss"]["stages"]) | set(c["lateBoss"]["stages"])
        bosses |= {int(s) for s in table.get("guardians", {}) if c["first"] <= int(s) <= c["last"]}
        out.append((c["first"], c["last"], sorted(s for s in bosses if c["first"] <= s <= c["last"])))
    return out


def chapters_table(camp):
    """Per difficulty and chapter: whether the median time of the won stages grows along it, and
    whether its boss stages are its hardest (the lowest win rates; at the same rate, the wins that
    cost the fortress the most)."""
    out = ["## Chapters", "",
           "Per chapter, from the tables above: the stages whose median time of wins is shorter than that of a "
           "won stage before it in the chapter (none: the time grows along it), the boss stages, and the other "
           "stages harder than the chapter's easiest boss stage (none: its boss stages are its hardest). A lower "
           "win rate is harder; at the same win rate, the stage whose wins cost the fortress more of its hit points "
           "(the median of the most each won battle lost at any moment). That share does not grow with the battle's "
           "length, so a long stage after a boss stage is not the harder for being long.", "",
           "| difficulty | stages | time falls at | boss stages | win rate of the boss stages | fortress lost in their wins "
           "| stages harder than a boss stage |",
           "|---|---|---|---|---|---|---|"]
    for d in DIFFICULTIES:
        for first, last, bosses in chapters():
            rate, time, lost = {}, {}, {}
            for stage in range(first, last + 1):
                mine = [r for r in camp if r["difficulty"] == d and r["stage"] == stage and who(r) == "scripted"]
                if not mine:
                    continue
                wins = [r for r in mine if r["outcome"] == "won"]
                rate[stage] = len(wins) / len(mine)
                time[stage] = median([r["battleSeconds"] for r in wins])
                lost[stage] = fortress_lost(wins)
            if not rate:
                continue
            falls, longest = [], None
            for stage in sorted(time):
                if time[stage] is None:
                    continue
                if longest is not None and time[stage] < longest:
                    falls.append(stage)
                longest = max(longest or 0.0, time[stage])

            def hardness(stage):
                return (-rate[stage], lost[stage] if lost[stage] is not None else 1.0)
            played = [b for b in bosses if b in rate]
            easiest_boss = min((hardness(b) for b in played), default=None)
            harder = [s for s in sorted(rate) if s not in bosses and easiest_boss is not None
                      and hardness(s) > easiest_boss]
            out.append("| %s | %d-%d | %s | %s | %s | %s | %s |" % (
                d, first, last, ", ".join(map(str, falls)) or "none", ", ".join(map(str, played)) or "-",
                ", ".join("%.0f %%" % (100 * rate[b]) for b in played) or "-",
                ", ".join("%.0f %%" % (100 * lost[b]) if lost[b] is not None else "-" for b in played) or "-",
                ", ".join(map(str, harder)) or "none"))
    return out + [""]


def median(values):
    return statistics.median(values) if values else None


def fortress_lost(wins):
    """The median share of its fortress's hit points the player lost in its won battles."""
    return median([r.get("fortressLost", 0.0) for r in wins])


def table(results):
    camp = [r for r in results if r.get("mode") == "campaign" and "campaignSeed" not in r]
    out = ["# Balance sweep", "",
           "Written by `tools/balance/sweep.py` from `docs/balance.jsonl` (%d battles). Win rate is the scripted "
           "player's from a fresh profile; time is the median battle time of its wins; idle counts the idle "
           "player's wins; capped counts the wins of the scripted player with every troop kind unlocked and every "
           "talent at its cap. Fortress lost is the median, over the wins, of the most of its fortress's hit points "
           "the player had lost at any moment. Food is what the fresh scripted player had banked, looked at twice a second: the "
           "median of its battles' medians, the most it ever held, and the battles whose median stayed under the "
           "price of ten of its dearest troops (that price in brackets)." % len(results), ""]
    for d in DIFFICULTIES:
        out += ["## %s" % d.capitalize(), "",
                "| stage | wins | win rate | median time of wins (s) | fortress lost in wins | idle wins | capped wins | "
                "food banked median | worst | under ten dearest | ends |",
                "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"]
        for stage in sorted({r["stage"] for r in camp if r["difficulty"] == d}):
            mine = [r for r in camp if r["difficulty"] == d and r["stage"] == stage]
            scripted = [r for r in mine if who(r) == "scripted"]
            idle = [r for r in mine if who(r) == "idle"]
            capped = [r for r in mine if who(r) == "capped"]
            wins = [r for r in scripted if r["outcome"] == "won"]
            t = median([r["battleSeconds"] for r in wins])
            lost = fortress_lost(wins)
            ends = {}
            for r in scripted:
                reason = r.get("reason") or r["outcome"]
                ends[reason] = ends.get(reason, 0) + 1
            food = median([r.get("foodBankedMedian", 0) for r in scripted])
            worst = max([r.get("foodBankedWorst", 0) for r in scripted], default=0)
            under = sum(r.get("foodBankedMedian", 0) < r.get("tenDearest", 0) for r in scripted)
            price = max([r.get("tenDearest", 0) for r in scripted], default=0)
            out.append("| %d | %d/%d | %.0f %% | %s | %s | %d | %s | %s | %d | %d/%d (%d) | %s |" % (
                stage, len(wins), len(scripted), 100.0 * len(wins) / max(1, len(scripted)),
                "%.0f" % t if t is not None else "-", "%.0f %%" % (100 * lost) if lost is not None else "-", sum(r["outcome"] == "won" for r in idle),
                "%d/%d" % (sum(r["outcome"] == "won" for r in capped), len(capped)) if capped else "-",
                "%.0f" % food if food is not None else "-", worst, under, len(scripted), price,
                ", ".join("%s %d" % kv for kv in sorted(ends.items()))))
        out.append("")
    out += chapters_table(camp)
    for mode, unit in (("olympus", "coins"), ("hell", "nights")):
        rows = [r for r in results if r.get("mode") == mode]
        if not rows:
            continue
        out += ["## %s" % mode.capitalize(), "", "| stage | player | median %s | least | ends |" % unit,
                "|---:|---|---:|---:|---|"]
        for stage in sorted({r["stage"] for r in rows}):
            for player in PLAYERS:
                mine = [r for r in rows if r["stage"] == stage and who(r) == player]
                if mine:
                    ends = sorted({r.get("reason") or r["outcome"] for r in mine})
                    out.append("| %d | %s | %s | %s | %s |" % (stage, player, median([r.get(unit, 0) for r in mine]),
                                                              min(r.get(unit, 0) for r in mine), ", ".join(ends)))
        out.append("")
    out += roads_table(results)
    return "\n".join(out) + "\n"


def plot(results, path, w=1060, h=400):
    """Win rate (thick) and the median time of the wins scaled to 900 s (thin) per stage."""
    px = [[(255, 255, 255)] * w for _ in range(h)]
    left, right, top, bottom = 40, w - 20, 20, h - 30

    def put(x, y, c, r=0):
        for dx in range(-r, r + 1):
            for dy in range(-r, r + 1):
                if 0 <= x + dx < w and 0 <= y + dy < h:
                    px[y + dy][x + dx] = c

    def line(a, b, c, r):
        steps = max(abs(b[0] - a[0]), abs(b[1] - a[1]), 1)
        for i in range(steps + 1):
            put(round(a[0] + (b[0] - a[0]) * i / steps), round(a[1] + (b[1] - a[1]) * i / steps), c, r)
    for frac in (0, 0.25, 0.5, 0.75, 1):
        y = round(bottom - (bottom - top) * frac)
        line((left, y), (right, y), (225, 225, 225), 0)
    line((left, top), (left, bottom), (0, 0, 0), 0)
    line((left, bottom), (right, bottom), (0, 0, 0), 0)
    camp = [r for r in results if r.get("mode") == "campaign" and who(r) == "scripted"]
    stages = sorted({r["stage"] for r in camp})
    if not stages:
        return
    last = max(stages)
    for s in range(1, last + 1):
        x = round(left + (right - left) * (s - 1) / max(1, last - 1))
        line((x, bottom), (x, bottom + (6 if s % 5 == 0 else 3)), (0, 0, 0), 0)
    for d in DIFFICULTIES:
        rate, time = [], []
        for s in stages:
            mine = [r for r in camp if r["difficulty"] == d and r["stage"] == s]
            if not mine:
                continue
            wins = [r for r in mine if r["outcome"] == "won"]
            x = round(left + (right - left) * (s - 1) / max(1, last - 1))
            rate.append((x, round(bottom - (bottom - top) * len(wins) / len(mine))))
            t = median([r["battleSeconds"] for r in wins])
            if t is not None:
                time.append((x, round(bottom - (bottom - top) * min(1.0, t / 900.0))))
        for a, b in zip(rate, rate[1:]):
            line(a, b, COLOURS[d], 1)
        for a, b in zip(time, time[1:]):
            line(a, b, tuple(min(255, c + 90) for c in COLOURS[d]), 0)
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "dev", "hellas-sim"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3, 4, 5])
    ap.add_argument("--stages", type=int, nargs="+", default=list(range(1, 54)))
    ap.add_argument("--olympus", type=int, default=3, help="Olympus stages to play (0: none)")
    ap.add_argument("--no-hell", action="store_true")
    ap.add_argument("--no-roads", action="store_true", help="play no campaign in order")
    ap.add_argument("--from", dest="source", help="a JSON-lines file of earlier battles: no battle is played")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"))
    a = ap.parse_args()
    if a.source:
        with open(a.source) as f:
            results = [json.loads(line) for line in f if line.strip()]
    else:
        if not os.path.exists(a.sim):
            sys.exit("sweep.py: no %s: build hellas-sim first (or name it with --sim)" % a.sim)
        todo = list(runs(a.stages, a.seeds, a.olympus, not a.no_hell, not a.no_roads))
        results = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            for i, lines in enumerate(pool.map(lambda args: play(a.sim, args), todo)):
                results.extend(lines)
                if (i + 1) % 50 == 0:
                    print("sweep.py: %d of %d runs" % (i + 1, len(todo)), file=sys.stderr)
        results.sort(key=key)
        os.makedirs(a.out, exist_ok=True)
        with open(os.path.join(a.out, "balance.jsonl"), "w") as f:
            for r in results:
                f.write(json.dumps(r, sort_keys=True) + "\n")
    # Step times and the state hash vary with the machine, not the battle; the table leaves them out.
    os.makedirs(a.out, exist_ok=True)
    with open(os.path.join(a.out, "balance.md"), "w") as f:
        f.write(table(results))
    plot(results, os.path.join(a.out, "balance.png"))
    errors = [r for r in results if r.get("outcome") == "error"]
    for r in errors[:10]:
        print("sweep.py: error: %s" % r.get("error"), file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
