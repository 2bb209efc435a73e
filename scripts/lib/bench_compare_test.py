#!/usr/bin/env python3
"""Tests of the benchmark comparison: paired rounds, what is judged on which time, and saving."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_compare  # noqa: E402


def write_result(path, figures, context=None):
    """A Google Benchmark JSON file: figures maps a benchmark's name to its (cpu, real) times in nanoseconds."""
    benchmarks = [{"name": name, "run_name": name, "run_type": "iteration", "cpu_time": cpu, "real_time": real,
                   "time_unit": "ns"} for name, (cpu, real) in figures.items()]
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"context": context or {}, "benchmarks": benchmarks}, f)


class Folder:
    """A results folder and a baseline folder, removed however the test ends."""

    def __init__(self, test):
        self._tmp = tempfile.TemporaryDirectory()
        test.addCleanup(self._tmp.cleanup)
        self.results = os.path.join(self._tmp.name, "results")
        self.baseline = os.path.join(self._tmp.name, "baseline")
        os.makedirs(self.results)
        os.makedirs(self.baseline)

    def rounds(self, program, side, rounds):
        for r, figures in enumerate(rounds, 1):
            write_result(os.path.join(self.results, f"{program}.{side}.{r}.json"), figures)


def run_main(*argv):
    out = io.StringIO()
    old = sys.argv
    sys.argv = ["bench_compare.py", *argv]
    try:
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
            status = bench_compare.main()
    finally:
        sys.argv = old
    return status, out.getvalue()


class JudgeTest(unittest.TestCase):
    def test_rounds_are_judged_by_their_median_paired_ratio_and_confirmed_by_seven(self):
        seven = [100] * 7
        # (base CPU times per round, now CPU times per round, verdict)
        cases = {
            "a regression in every round": (seven, [130, 128, 131, 126, 135, 129, 127], "slower"),
            "a regression with one round the other way": (seven, [130, 128, 90, 131, 126, 129, 127], "slower"),
            "slower in the median, two rounds the other way": (seven, [130, 128, 90, 95, 126, 129, 127], ""),
            "the machine twice as slow in some rounds, for both builds":
                ([100, 200, 100, 200, 100, 200, 100], [101, 199, 102, 201, 99, 202, 100], ""),
            "the machine slow during one build of a round": (seven, [190, 101, 99, 100, 101, 100, 99], ""),
            "the baseline's build slow during one round": ([180] + [100] * 6, [100] * 7, ""),
            "just under the threshold": (seven, [119] * 7, ""),
            "three rounds reading slower": ([100] * 3, [125, 190, 99], "unsettled"),
            "three rounds reading alike, one of them slow": ([100] * 3, [190, 101, 99], ""),
        }
        for what, (base, now, verdict) in cases.items():
            with self.subTest(what):
                judged = bench_compare.judge([{"BM_X": b} for b in base], [{"BM_X": n} for n in now], 1.20)
                self.assertEqual(judged["BM_X"].state, verdict)

    def test_unsettled_benchmarks_are_listed_for_more_rounds(self):
        folder = Folder(self)
        folder.rounds("p", "base", [{"BM_Alike": (100, 100), "BM_Slower": (100, 100)}] * 3)
        folder.rounds("p", "now", [{"BM_Alike": (101, 101), "BM_Slower": (150, 150)}] * 3)
        self.assertEqual(run_main("--baseline", folder.baseline, "--results", folder.results, "--unsettled", "p"),
                         (0, "BM_Slower\n"))
        folder.rounds("p", "now", [{"BM_Alike": (101, 101), "BM_Slower": (101, 101)}] * 3)
        self.assertEqual(run_main("--baseline", folder.baseline, "--results", folder.results, "--unsettled", "p"),
                         (1, ""))

    def test_a_benchmark_only_one_build_has_gets_no_ratio(self):
        judged = bench_compare.judge([{"BM_Old": 1.0}], [{"BM_New": 2.0}], 1.2)
        self.assertEqual(judged["BM_New"], (None, 2.0, None, None, None, ""))
        self.assertEqual(judged["BM_Old"], (1.0, None, None, None, None, ""))

    def test_cpu_time_is_compared_unless_the_name_asks_for_real_time(self):
        folder = Folder(self)
        # Real time doubled for both (another program ran); CPU time doubled for the real-time benchmark only.
        folder.rounds("p", "base", [{"BM_Cpu": (100, 100), "BM_Wait/real_time": (10, 100)}])
        folder.rounds("p", "now", [{"BM_Cpu": (100, 200), "BM_Wait/real_time": (20, 100)}])
        judged = bench_compare.judge(bench_compare.rounds_of(folder.results, "p", "base"),
                                     bench_compare.rounds_of(folder.results, "p", "now"), 1.2)
        self.assertAlmostEqual(judged["BM_Cpu"][2], 1.0)
        self.assertAlmostEqual(judged["BM_Wait/real_time"][2], 1.0)


class CompareTest(unittest.TestCase):
    def test_the_report_flags_a_regression_and_leaves_a_program_without_its_commit_unjudged(self):
        folder = Folder(self)
        write_result(os.path.join(folder.baseline, "judged.json"), {"BM_A": (100, 100)}, {"commit": "c0ffee"})
        write_result(os.path.join(folder.baseline, "alone.json"), {"BM_B": (100, 100)})
        folder.rounds("judged", "base", [{"BM_A": (100, 100)}] * 7)
        folder.rounds("judged", "now", [{"BM_A": (150, 150)}] * 7)
        # Five times the stored figure, but with nothing to run beside it: shown, never flagged.
        folder.rounds("alone", "now", [{"BM_B": (500, 500)}] * 3)
        with open(os.path.join(folder.results, "alone.why"), "w", encoding="utf-8") as f:
            f.write("bench/baseline/alone.json names no commit")
        status, out = run_main("--baseline", folder.baseline, "--results", folder.results, "judged", "alone")
        self.assertEqual(status, 0)
        lines = out.splitlines()
        self.assertTrue(any(line.startswith("BM_A") and line.endswith("SLOWER") for line in lines), out)
        self.assertTrue(any(line.startswith("BM_B") and "SLOWER" not in line for line in lines), out)
        self.assertIn("# alone: not judged: bench/baseline/alone.json names no commit", out)
        self.assertIn("bench: 1 benchmark(s) more than 20 % slower", out)

    def test_commits_are_listed_with_a_dash_where_none_or_no_object_name_was_recorded(self):
        folder = Folder(self)
        write_result(os.path.join(folder.baseline, "a.json"), {}, {"commit": "abc1234"})
        write_result(os.path.join(folder.baseline, "b.json"), {})
        write_result(os.path.join(folder.baseline, "d.json"), {}, {"commit": "--output=/tmp/x"})
        status, out = run_main("--baseline", folder.baseline, "--results", folder.results, "--commits",
                               "a", "b", "c", "d")
        self.assertEqual((status, out), (0, "a abc1234\nb -\nc -\nd -\n"))


class SaveTest(unittest.TestCase):
    def test_a_quiet_result_is_saved_with_its_commit_and_a_busy_one_refused(self):
        cases = {"quiet": ((95, 100), 0), "busy": ((50, 100), 1)}
        for what, (figure, expected) in cases.items():
            with self.subTest(what):
                folder = Folder(self)
                write_result(os.path.join(folder.results, "p.json"), {"BM_A": figure}, {"host_name": "here"})
                status, out = run_main("--baseline", folder.baseline, "--results", folder.results, "--save",
                                       "--commit", "0123abcd", "--compiler", "g++ 12", "p")
                self.assertEqual(status, expected, out)
                saved = os.path.join(folder.baseline, "p.json")
                self.assertEqual(os.path.exists(saved), expected == 0)
                if expected == 0:
                    with open(saved, encoding="utf-8") as f:
                        ctx = json.load(f)["context"]
                    self.assertEqual((ctx["commit"], ctx["compiler"]), ("0123abcd", "g++ 12"))
                    self.assertNotIn("host_name", ctx)
                else:
                    self.assertIn("CPU/real 0.50", out)


if __name__ == "__main__":
    unittest.main()
