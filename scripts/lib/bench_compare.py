#!/usr/bin/env python3
"""Judges benchmark results against the baseline's own commit, run beside them.

scripts/bench builds the commit each bench/baseline/<program>.json was recorded
from and runs the two builds in rounds, back to back on one core, alternating
which goes first ("<program>.base.<round>.json", "<program>.now.<round>.json").
Each round gives every benchmark a ratio of its CPU time now to the baseline
commit's in that round. When the median of those ratios is above the threshold
after the first rounds, scripts/bench runs more (--unsettled lists what they must
decide), and the benchmark is flagged SLOWER when the median of seven or more is
still above it and all rounds but one read it slower. A busy machine, or a virtual machine whose host is
busy, slows both builds of a round alike, whereas against stored figures it reads
as a regression: on one idle guest the same build read 1.3 to 1.8 times its
figures of 45 minutes before, and a core whose host neighbour was busy ran the
same code at 1.8 times another's. The stored figures are shown beside the rounds.
Benchmarks that measure real or their own time on purpose (names ending in
"/real_time" or "/manual_time": the work waits for the disk or runs in another
process or thread) are compared on that time.

With --save, the results ("<program>.json") become the baseline, stamped with the
commit they were built from, the core count and the compiler, but only when the
machine was quiet: a result whose CPU time is under 90 % of its real time ran
beside other programs and would make a poor record of the figures.
"""
import argparse
import json
import os
import re
import sys
from typing import NamedTuple, Optional

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
QUIET = 0.9
CONFIRM_ROUNDS = 7


def uses_real_time(name):
    return name.endswith("/real_time") or name.endswith("/manual_time")


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def times(path):
    """Benchmark name -> (compared seconds, cpu seconds, real seconds), the medians when repeated."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs, medians = {}, {}
    for b in data.get("benchmarks", []):
        scale = UNIT.get(b.get("time_unit", "ns"), 1e-9)
        name = b.get("run_name", b["name"])
        cpu, real = b["cpu_time"] * scale, b["real_time"] * scale
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = (cpu, real)
        else:
            runs.setdefault(name, []).append((cpu, real))
    out = {name: (median(s[0] for s in samples), median(s[1] for s in samples)) for name, samples in runs.items()}
    out.update(medians)
    return data, {n: ((r if uses_real_time(n) else c), c, r) for n, (c, r) in out.items()}


def show(seconds):
    """A time in the unit that keeps three significant figures readable."""
    if seconds is None:
        return f"{'-':>12}"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:9.3f} {unit:2}"
    return f"{seconds / 1e-9:9.3f} ns"


def baseline_commit(baseline, program):
    """The commit a program's baseline was recorded from, or None (no baseline, or one that names no commit)."""
    path = os.path.join(baseline, program + ".json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        commit = json.load(f).get("context", {}).get("commit")
    # Only an object name: the script hands it to git, where anything else could read as an option.
    return commit if isinstance(commit, str) and re.fullmatch(r"[0-9a-f]{7,64}", commit) else None


def rounds_of(results, program, side):
    """The compared times of every round one side ran, in round order: a list of {name: seconds}."""
    found = []
    r = 1
    while os.path.exists(path := os.path.join(results, f"{program}.{side}.{r}.json")):
        found.append({name: t[0] for name, t in times(path)[1].items()})
        r += 1
    return found


class Verdict(NamedTuple):
    base: Optional[float]   # the baseline commit's median over the rounds
    now: Optional[float]    # this build's
    ratio: Optional[float]  # the median of the rounds' ratios, now over baseline
    low: Optional[float]
    high: Optional[float]
    state: str              # "" judged not slower, "unsettled" (more rounds decide) or "slower"


def judge(base_rounds, now_rounds, threshold):
    """Benchmark name -> Verdict.

    Rounds are paired: a round's two runs ran back to back on one core, so whatever slowed the machine during the
    round slowed both. What the machine does within a round still moves single ratios by a third either way (a
    frame of the software device at 1920x1080 read 0.68 to 1.26 of itself under load), so a median ratio over the
    threshold is only unsettled until CONFIRM_ROUNDS rounds have run, and slower when all of them but one read the
    baseline faster. Benchmarks only one side ran have no ratio."""
    names = {}
    for side, rounds in ((1, now_rounds), (0, base_rounds)):  # in the order this build ran them
        for rnd in rounds:
            for name, seconds in rnd.items():
                names.setdefault(name, ([], []))[side].append(seconds)
    out = {}
    for name, (base, now) in names.items():
        ratios = [n[name] / b[name] for b, n in zip(base_rounds, now_rounds)
                  if name in b and name in n and b[name] > 0]
        if not ratios:
            out[name] = Verdict(median(base) if base else None, median(now) if now else None, None, None, None, "")
            continue
        ratio = median(ratios)
        state = ""
        if ratio > threshold:
            settled = len(ratios) >= CONFIRM_ROUNDS
            state = "unsettled" if not settled else "slower" if sum(r <= 1 for r in ratios) <= 1 else ""
        out[name] = Verdict(median(base), median(now), ratio, min(ratios), max(ratios), state)
    return out


def stored_figures(baseline, program):
    path = os.path.join(baseline, program + ".json")
    if not os.path.exists(path):
        return {}, {}
    data, figures = times(path)
    return data.get("context", {}), {name: t[0] for name, t in figures.items()}


def read_text(path):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read().strip()


def compare(args):
    slower, unsettled, unjudged = [], [], []
    print(f"{'benchmark (CPU time; medians of the rounds)':60} {'stored':>12} {'baseline':>12} {'now':>12} "
          f"{'ratio':>6} {'range':>11}")
    for p in args.programs:
        ctx, stored = stored_figures(args.baseline, p)
        base_rounds = rounds_of(args.results, p, "base")
        now_rounds = rounds_of(args.results, p, "now")
        others = read_text(os.path.join(args.results, p + ".others"))
        why = read_text(os.path.join(args.results, p + ".why"))
        commit = ctx.get("commit", "")
        busy = f"; other work kept {others} cores busy" if others is not None else ""
        if base_rounds:
            print(f"# {p}: against {commit[:12]} in {len(base_rounds)} round(s){busy}; "
                  f"stored on {ctx.get('cores', '?')} cores, {ctx.get('compiler', '?')}")
        else:
            print(f"# {p}: not judged: {why or 'the baseline commit did not run'}{busy}")
            unjudged.append(p)
        for name, v in judge(base_rounds, now_rounds, args.threshold).items():
            shown = name + (" (real time)" if uses_real_time(name) else "")
            if v.ratio is None:
                note = "new" if v.now is not None and base_rounds else ("gone" if v.now is None else "")
                print(f"{shown:60} {show(stored.get(name))} {show(v.base)} {show(v.now)} {note:>6}")
                continue
            spread = f"{v.low:.2f}-{v.high:.2f}"
            print(f"{shown:60} {show(stored.get(name))} {show(v.base)} {show(v.now)} {v.ratio:6.2f} {spread:>11}"
                  + {"slower": "  SLOWER", "unsettled": "  slower? (too few rounds to tell)"}.get(v.state, ""))
            if v.state:
                (slower if v.state == "slower" else unsettled).append(f"{p}: {name}")
    percent = round((args.threshold - 1) * 100)
    if slower:
        print(f"bench: {len(slower)} benchmark(s) more than {percent} % slower in CPU time than their baseline "
              "commit in the same rounds")
    if unsettled:
        print(f"bench: {len(unsettled)} benchmark(s) read more than {percent} % slower in too few rounds to tell "
              f"({CONFIRM_ROUNDS} decide): {', '.join(unsettled)}")
    if unjudged:
        print(f"bench: not judged (no baseline commit ran beside them): {', '.join(unjudged)}")
    return 0


def list_unsettled(args):
    """Prints the benchmarks of one program that more rounds must decide; the status is 0 when there are any."""
    (p,) = args.programs
    verdicts = judge(rounds_of(args.results, p, "base"), rounds_of(args.results, p, "now"), args.threshold)
    names = [name for name, v in verdicts.items() if v.state == "unsettled"]
    for name in names:
        print(name)
    return 0 if names else 1


def save(args):
    busy = []
    for p in args.programs:
        for name, (_, cpu, real) in times(os.path.join(args.results, p + ".json"))[1].items():
            if not uses_real_time(name) and real > 0 and cpu / real < QUIET:
                busy.append((p, name, cpu / real))
    if busy and not args.force:
        print(f"bench: not saved: {len(busy)} result(s) ran at less than {round(QUIET * 100)} % CPU/real time, "
              "so the machine was busy; run again on a quiet machine (or pin to a free core with BENCH_CPU), "
              "or set BENCH_FORCE=1", file=sys.stderr)
        for p, name, ratio in sorted(busy, key=lambda b: b[2])[:10]:
            print(f"  {p}: {name}: CPU/real {ratio:.2f}", file=sys.stderr)
        return 1
    os.makedirs(args.baseline, exist_ok=True)
    for p in args.programs:
        with open(os.path.join(args.results, p + ".json"), encoding="utf-8") as f:
            data = json.load(f)
        ctx = data.setdefault("context", {})
        ctx["cores"] = os.cpu_count()
        ctx["compiler"] = args.compiler
        ctx["commit"] = args.commit
        for key in ("host_name", "executable"):
            ctx.pop(key, None)
        with open(os.path.join(args.baseline, p + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, sort_keys=True)
            f.write("\n")
    print(f"bench: baseline saved for {len(args.programs)} program(s) in {args.baseline}, from {args.commit[:12]}")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--baseline", required=True)
    ap.add_argument("--results", required=True)
    ap.add_argument("--compiler", default="")
    ap.add_argument("--commit", default="", help="with --save: the commit the results were built from")
    ap.add_argument("--threshold", type=float, default=1.20)
    ap.add_argument("--save", action="store_true")
    ap.add_argument("--force", action="store_true", help="save even when the machine was busy")
    ap.add_argument("--commits", action="store_true", help="print each program and its baseline's commit ('-': none)")
    ap.add_argument("--unsettled", action="store_true",
                    help="list one program's benchmarks that more rounds must decide; status 1 when none")
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()

    if args.commits:
        for p in args.programs:
            print(p, baseline_commit(args.baseline, p) or "-")
        return 0
    if args.save:
        return save(args)
    if args.unsettled:
        return list_unsettled(args)
    return compare(args)


if __name__ == "__main__":
    sys.exit(main())
