#!/usr/bin/env python3
"""Compares Google Benchmark JSON results with the committed baseline.

Prints one row per benchmark: baseline and current real time and their ratio;
a ratio above the threshold is flagged SLOWER. With --save, the results become
the baseline, stamped with the machine's core count and the compiler.
"""
import argparse
import json
import os
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def times(path):
    """Benchmark name -> real time in seconds (the median when repeated)."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out, medians = {}, {}
    for b in data.get("benchmarks", []):
        seconds = b["real_time"] * UNIT.get(b.get("time_unit", "ns"), 1e-9)
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = seconds
        else:
            out.setdefault(b.get("run_name", b["name"]), seconds)
    out.update(medians)
    return data, out


def show(seconds):
    """A time in the unit that keeps three significant figures readable."""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:9.3f} {unit:2}"
    return f"{seconds / 1e-9:9.3f} ns"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--baseline", required=True)
    ap.add_argument("--results", required=True)
    ap.add_argument("--compiler", default="")
    ap.add_argument("--threshold", type=float, default=1.20)
    ap.add_argument("--save", action="store_true")
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()

    if args.save:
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

    slower = 0
    print(f"{'benchmark':60} {'baseline':>12} {'now':>12} {'ratio':>7}")
    for p in args.programs:
        base_path = os.path.join(args.baseline, p + ".json")
        _, now = times(os.path.join(args.results, p + ".json"))
        if not os.path.exists(base_path):
            print(f"{p}: no baseline ({base_path}); scripts/bench --save {p} writes one")
            continue
        base_data, base = times(base_path)
        ctx = base_data.get("context", {})
        print(f"# {p}: baseline on {ctx.get('cores', '?')} cores, {ctx.get('compiler', '?')}")
        for name, seconds in now.items():
            if name not in base:
                print(f"{name:60} {'-':>12} {show(seconds)} {'new':>7}")
                continue
            ratio = seconds / base[name] if base[name] > 0 else float("inf")
            flag = "  SLOWER" if ratio > args.threshold else ""
            if flag:
                slower += 1
            print(f"{name:60} {show(base[name])} {show(seconds)} {ratio:7.2f}{flag}")
    if slower:
        print(f"bench: {slower} benchmark(s) more than {round((args.threshold - 1) * 100)} % slower than the baseline")
    return 0


if __name__ == "__main__":
    sys.exit(main())
