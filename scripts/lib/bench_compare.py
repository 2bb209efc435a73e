#!/usr/bin/env python3
"""Compares Google Benchmark JSON results with the committed baseline.

Prints one row per benchmark: baseline and current CPU time (the median of the
repetitions) and their ratio; a ratio above the threshold is flagged SLOWER.
CPU time is what a busy machine leaves alone: real time grows with the load of
other programs, CPU time only with the code's own work. Benchmarks that measure
real or their own time on purpose (names ending in "/real_time" or
"/manual_time": the work waits for the disk or runs in another process or
thread) are compared on that time. With --save, the results become the
baseline, stamped with the machine's core count and the compiler, but only when
the machine was quiet: a result whose CPU time is under 90 % of its real time
ran beside other programs and would make a poor baseline.

Other programs on the processor's other cores slow the code itself, in CPU time
as well (the cores share caches and memory, on a virtual machine whole physical
cores): a program run while other work kept more than half the cores busy (measured
by scripts/bench from /proc/stat, or else the load average at the run's start)
is shown but not judged, and is not saved as a baseline.
"""
import argparse
import json
import os
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
QUIET = 0.9


def uses_real_time(name):
    return name.endswith("/real_time") or name.endswith("/manual_time")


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
    out = {}
    for name, samples in runs.items():
        cpus = sorted(s[0] for s in samples)
        reals = sorted(s[1] for s in samples)
        out[name] = (cpus[len(cpus) // 2], reals[len(reals) // 2])
    out.update(medians)
    return data, {n: ((r if uses_real_time(n) else c), c, r) for n, (c, r) in out.items()}


def show(seconds):
    """A time in the unit that keeps three significant figures readable."""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:9.3f} {unit:2}"
    return f"{seconds / 1e-9:9.3f} ns"


def busy_load(data, others_path=None):
    """The cores other work kept busy during the run when they were more than half the cores, else None: measured
    by scripts/bench beside the results ("<program>.others"), or else the load average at the run's start."""
    ctx = data.get("context", {})
    cores = ctx.get("num_cpus") or os.cpu_count() or 1
    load = None
    if others_path and os.path.exists(others_path):
        with open(others_path, encoding="utf-8") as f:
            load = float(f.read().strip() or 0)
    else:
        loads = ctx.get("load_avg") or []
        load = loads[0] if loads else None
    return load if load is not None and load > cores / 2 else None


def busy_results(results, programs):
    """(program, benchmark, cpu/real) of every result that ran beside other work."""
    busy = []
    for p in programs:
        data, now = times(os.path.join(results, p + ".json"))
        load = busy_load(data, os.path.join(results, p + ".others"))
        if load is not None:
            busy.append((p, f"other work kept {load:.1f} cores busy", 0.0))
            continue
        for name, (_, cpu, real) in now.items():
            if not uses_real_time(name) and real > 0 and cpu / real < QUIET:
                busy.append((p, name, cpu / real))
    return busy


def save(args):
    busy = busy_results(args.results, args.programs)
    if busy and not args.force:
        print(f"bench: not saved: {len(busy)} result(s) ran at less than {round(QUIET * 100)} % CPU/real time, "
              "so the machine was busy; run again on a quiet machine (or pin to a free core with taskset), "
              "or pass --force", file=sys.stderr)
        for p, name, ratio in sorted(busy, key=lambda b: b[2])[:10]:
            print(f"  {p}: {name}" + (f": CPU/real {ratio:.2f}" if ratio > 0 else ""), file=sys.stderr)
        return 1
    os.makedirs(args.baseline, exist_ok=True)
    for p in args.programs:
        with open(os.path.join(args.results, p + ".json"), encoding="utf-8") as f:
            data = json.load(f)
        ctx = data.setdefault("context", {})
        ctx["cores"] = os.cpu_count()
        ctx["compiler"] = args.compiler
        for key in ("host_name", "executable"):
            ctx.pop(key, None)
        with open(os.path.join(args.baseline, p + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, sort_keys=True)
            f.write("\n")
    print(f"bench: baseline saved for {len(args.programs)} program(s) in {args.baseline}")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--baseline", required=True)
    ap.add_argument("--results", required=True)
    ap.add_argument("--compiler", default="")
    ap.add_argument("--threshold", type=float, default=1.20)
    ap.add_argument("--save", action="store_true")
    ap.add_argument("--force", action="store_true", help="save even when the machine was busy")
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()

    if args.save:
        return save(args)

    slower = 0
    unjudged = []
    print(f"{'benchmark (CPU time, median)':60} {'baseline':>12} {'now':>12} {'ratio':>7} {'cpu/real':>8}")
    for p in args.programs:
        base_path = os.path.join(args.baseline, p + ".json")
        data, now = times(os.path.join(args.results, p + ".json"))
        busy = busy_load(data, os.path.join(args.results, p + ".others"))
        if busy is not None:
            unjudged.append((p, busy))
        if not os.path.exists(base_path):
            print(f"{p}: no baseline ({base_path}); scripts/bench --save {p} writes one")
            continue
        base_data, base = times(base_path)
        ctx = base_data.get("context", {})
        print(f"# {p}: baseline on {ctx.get('cores', '?')} cores, {ctx.get('compiler', '?')}" +
              (f"; other work kept {busy:.1f} cores busy during this run: not judged" if busy is not None else ""))
        for name, (seconds, cpu, real) in now.items():
            load = f"{cpu / real:8.2f}" if real > 0 else f"{'-':>8}"
            shown = name + (" (real time)" if uses_real_time(name) else "")
            if name not in base:
                print(f"{shown:60} {'-':>12} {show(seconds)} {'new':>7} {load}")
                continue
            ratio = seconds / base[name][0] if base[name][0] > 0 else float("inf")
            flag = ""
            if ratio > args.threshold:
                flag = "  slower (busy)" if busy is not None else "  SLOWER"
                slower += busy is None
            print(f"{shown:60} {show(base[name][0])} {show(seconds)} {ratio:7.2f} {load}{flag}")
    if slower:
        print(f"bench: {slower} benchmark(s) more than {round((args.threshold - 1) * 100)} % slower than the baseline")
    if unjudged:
        names = ", ".join(f"{p} ({load:.1f} cores busy)" for p, load in unjudged)
        print(f"bench: not judged, the machine was busy: {names}; run them again on a quiet machine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
