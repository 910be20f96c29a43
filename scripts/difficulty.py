#!/usr/bin/env python3
"""Plays seeded fights per level with the built-in careful player (human reactions) and the
expert, headless, and prints the difficulty table: level, win rate of each bot, median fight length
and median health left of the careful player's fights.
Usage: scripts/difficulty.py [--brawler build/brawler] [--fights 20] [--levels 0-9] [--jobs 4]
A fight that neither side has won after --limit seconds counts as lost."""
import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fight(brawler, level, bot, seed, limit, work):
    lines = ["seed %d" % seed, "store set SavedSelectedLevel %d" % level, "load Gameplay", "step",
             "bot %s" % bot]
    # One reading a second: who has won, and the player's health. The end screens come at once
    # for a win and two seconds after the knockout for a loss.
    for _ in range(limit):
        lines += ["run 1", "active Canvas/LevelCompleteScreen", "active Canvas/LevelFailedScreen",
                  "get Fighters/Fighter0 HealthScript.HitPoints"]
    name = "%s-%d-%d" % (bot, level, seed)
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    out = subprocess.run([brawler, "--headless", "--script", script, "--store", os.path.join(work, name + ".db"),
                          "--settings", os.path.join(work, name + ".json")],
                         capture_output=True, text=True).stdout.split("\n")
    readings = out[5:]
    for second in range(limit):
        won, lost, health = readings[4 * second + 1: 4 * second + 4]
        if won == "true":
            return True, second + 1, float(health)
        if lost == "true":
            return False, second - 1, 0.0
    return False, limit, float(readings[4 * (limit - 1) + 3])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brawler", default=os.path.join(ROOT, "build", "brawler"))
    ap.add_argument("--fights", type=int, default=20)
    ap.add_argument("--levels", default="0-9")
    ap.add_argument("--limit", type=int, default=150)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--each", action="store_true", help="also print every fight: bot, level, seed, result")
    args = ap.parse_args()
    lo, _, hi = args.levels.partition("-")
    levels = range(int(lo), int(hi or lo) + 1)
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {(bot, level, seed): pool.submit(fight, args.brawler, level, bot, seed, args.limit, work)
                for level in levels for bot in ("careful", "expert") for seed in range(1, args.fights + 1)}
        print("| level | careful wins | expert wins | median fight (s), careful / expert "
              "| median health left, careful / expert |")
        print("| --- | --- | --- | --- | --- |")
        for level in levels:
            careful = [jobs[("careful", level, s)].result() for s in range(1, args.fights + 1)]
            expert = [jobs[("expert", level, s)].result() for s in range(1, args.fights + 1)]
            if args.each:
                for bot, runs in (("careful", careful), ("expert", expert)):
                    for seed, (won, length, health) in enumerate(runs, 1):
                        print("  %s level %d seed %d: %s in %d s, %.0f left" % (
                            bot, level, seed, "won" if won else "lost", length, health))
            rate = lambda runs: 100.0 * sum(1 for r in runs if r[0]) / len(runs)
            median = lambda runs, k: statistics.median(r[k] for r in runs)
            print("| %d | %.0f%% | %.0f%% | %.1f / %.1f | %.0f / %.0f |" % (
                level, rate(careful), rate(expert), median(careful, 1), median(expert, 1),
                median(careful, 2), median(expert, 2)), flush=True)


if __name__ == "__main__":
    sys.exit(main())
