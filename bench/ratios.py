#!/usr/bin/env python3
"""Runs a benchmark binary and checks each candidate against its baseline from the same run.

Usage: python3 bench/ratios.py PATH/TO/core_benchmarks [--repetitions N] [extra benchmark args]
       python3 bench/ratios.py PATH/TO/quadratic_benchmarks ...
       python3 bench/ratios.py PATH/TO/window_benchmarks ...
       python3 bench/ratios.py PATH/TO/comparison_benchmarks ...
       python3 bench/ratios.py PATH/TO/plain_benchmarks --repetitions 1
       python3 bench/ratios.py PATH/TO/watch_benchmarks --repetitions 1

Checks the pairs of which the binary holds at least one half (each binary holds its own pairs),
and runs only their benchmarks unless the extra arguments hold a --benchmark_filter.
Prints, per pair, the median CPU time of candidate and baseline and their ratio; exits 1 when a
ratio is above its limit or a benchmark is missing. A pair without a limit is only shown. CPU
time rather than wall time, because the machine may be shared with builds.

A benchmark that measures candidate and baseline in turns itself reports their ratio as a
counter (the median over its pairs); such ratios are checked against COUNTERS, and one run of
the binary is enough. The ratios of every tab against its plain definition are also printed as
one table per size.
"""

import argparse
import json
import subprocess
import sys

# (candidate, baseline, highest allowed candidate/baseline ratio, or None to show it only)
PAIRS = [
    ("BM_StoreWholeTableCopy", "BM_Memcpy40MB", 1.20),
    ("BM_FillRandom1000x10000", "BM_FillReference", 1.50),
    ("BM_LoadArrays1000x10000", "BM_FromCharsLoop1000x10000", 1.50),
    ("BM_BubbleRun10000", "BM_BubbleReference10000", 0.05),
    ("BM_MinimaxRun10000", "BM_MinimaxReference10000", 0.50),
    ("BM_SimpleRun10000", "BM_SimpleReference10000", 0.05),
    ("BM_FieldRun10000", "BM_FieldReference10000", 0.20),
    ("BM_Sort10000/shell", "BM_StdSort10000", 0.90),
    ("BM_Sort10000/quick", "BM_StdSort10000", 0.85),
    ("BM_Sort10000/bucket", "BM_StdSort10000", 0.15),
    ("BM_Sort10000/index", "BM_StdSort10000", 0.10),
    ("BM_Sort10000/merge", "BM_StdSort10000", 0.45),
    # The n log n and linear tabs against the best public sort of their family.
    ("BM_Sort10000/quick", "BM_Peer10000/pdqsort", 1.5),
    ("BM_Sort10000/bucket", "BM_Peer10000/spreadsort", 0.6),
    ("BM_Sort10000/index", "BM_Peer10000/spreadsort", 0.4),
    ("BM_Sort10000/merge", "BM_Peer10000/flat_stable_sort", 0.5),
    ("BM_Sort10000/merge", "BM_Peer10000/spinsort", 0.5),
    ("BM_Sort10000/merge", "BM_Peer10000/stable_sort", 0.5),
    ("BM_Sort10000/minimax", "BM_Peer10000/insert_sort", 0.5),
    # The same tabs on 1000 elements and on the other fills, against std::sort there.
    *[
        (f"BM_Sort{case}/{tab}", f"BM_StdSort{case}", None)
        for case in ("1000", "Ascending10000", "Descending10000", "Equal10000")
        for tab in ("quick", "bucket", "index", "merge")
    ],
    ("BM_BrowseStep10000", "BM_BrowseStepReferenceListWidgets", 0.05),
    ("BM_Report9x4x1000", "BM_Measure9x4x1000", 0.05),
    ("BM_DialogComparison100x1000/process_time", "BM_BatchAlle100x1000/process_time", 1.05),
]

# (benchmark name or the start of names followed by "/", counter, highest allowed value or the
# (lowest, highest) allowed): ratios measured in turns within one benchmark.
COUNTERS = [
    ("BM_FastOverPlain", "ratio", 1.0),
    ("BM_TextbookOverNaive", "ratio", (0.9, 1.1)),
    ("BM_WindowSortOverRunsAlone10x10000", "ratio", 1.05),
    ("BM_WindowSortOverRunsAlone10x10000", "recorded_ratio", 1.03),
    ("BM_WatchFrameOverFill10000", "ratio", 4.0),
    ("BM_WindowSortWithWatch10x10000", "ratio", 1.05),
    ("BM_WindowSortWithWatch10x10000", "recorded_ratio", 1.05),
    ("BM_StreamOverCounter3000", "ratio", 2.0),
    # The batch runner's wall time against its recorded runs and fills, per fast tab. 1.05 is
    # the goal; the short runs still carry the two passes of the checks over 4 MB (see
    # docs/performance.md), so the limits keep what was reached, with room for a busy machine.
    ("BM_RunnerOverItsRuns1M/tab:3", "ratio", 1.08),
    ("BM_RunnerOverItsRuns1M/tab:4", "ratio", 1.12),
    ("BM_RunnerOverItsRuns1M/tab:5", "ratio", 1.18),
    ("BM_RunnerOverItsRuns1M/tab:6", "ratio", 1.35),
    ("BM_RunnerOverItsRuns1M/tab:7", "ratio", 1.12),
]

# The suffix Google Benchmark gives a benchmark run a fixed number of iterations with manual time.
FIXED_RUN = "/iterations:1/manual_time"


def run(binary, repetitions, extra):
    command = [
        binary,
        "--benchmark_format=json",
        f"--benchmark_repetitions={repetitions}",
        "--benchmark_report_aggregates_only=true",
        *extra,
    ]
    result = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True)
    return json.loads(result.stdout)


def listed(binary, extra):
    """The names of the benchmarks the binary would run with these arguments."""
    command = [binary, "--benchmark_list_tests=true", *extra]
    result = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True)
    return set(result.stdout.split())


def entries(report):
    """Per benchmark name (without FIXED_RUN), its entry in the report: the medians over the
    repetitions, or with one repetition the entry of that run."""
    out = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            continue
        name = entry["run_name"].removesuffix(FIXED_RUN)
        if entry.get("aggregate_name") == "median" or (
            entry.get("run_type") == "iteration" and name not in out
        ):
            out[name] = entry
    return out


def medians(report):
    """Median CPU time per benchmark name, converted to ms."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {
        name: entry["cpu_time"] * scale[entry.get("time_unit", "ns")]
        for name, entry in entries(report).items()
    }


def matches(name, pattern):
    return name == pattern or name.startswith(pattern + "/")


def check_counters(names, report):
    """Prints and checks every counter of COUNTERS the binary holds; returns whether one failed."""
    values = entries(report)
    failed = False
    for pattern, counter, limit in COUNTERS:
        for name in sorted(n for n in names if matches(n, pattern)):
            value = values.get(name, {}).get(counter)
            if value is None:
                print(f"{name} {counter}: missing or failed")
                failed = True
                continue
            low, high = limit if isinstance(limit, tuple) else (None, limit)
            verdict = ("  TOO HIGH" if value > high else
                       "  TOO LOW" if low is not None and value < low else "")
            failed |= bool(verdict)
            shown = f"{high:.2f}" if low is None else f"{low:.2f}-{high:.2f}"
            print(f"{name:<48}{counter:<16}{value:>8.3f}{shown:>10}{verdict}")
    return failed


def print_plain_tables(report):
    """The fast/plain ratios as one Markdown table per size: a row per tab, a column per shape."""
    grid = {}
    for name, entry in entries(report).items():
        parts = name.split("/")
        if parts[0] != "BM_FastOverPlain" or "ratio" not in entry:
            continue
        _, tab, shape, n = parts
        grid.setdefault(int(n), {}).setdefault(tab, {})[shape] = entry["ratio"]
    for n, rows in sorted(grid.items()):
        shapes = list(next(iter(rows.values())))
        print(f"\n{n} elements:\n")
        print("| tab | " + " | ".join(shapes) + " |")
        print("| --- |" + " ---: |" * len(shapes))
        for tab, ratios in rows.items():
            print(f"| {tab} | " + " | ".join(f"{ratios[s]:.2f}" for s in shapes) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--repetitions", type=int, default=5)
    args, extra = parser.parse_known_args()

    names = {name.removesuffix(FIXED_RUN) for name in listed(args.binary, extra)}
    pairs = [pair for pair in PAIRS if pair[0] in names or pair[1] in names]
    counted = {n for n in names for pattern, _, _ in COUNTERS if matches(n, pattern)}
    if not pairs and not counted:
        print(f"{args.binary} holds none of the benchmarks of the known pairs")
        return 1

    if not any(arg.startswith("--benchmark_filter") for arg in extra):
        wanted = {name for pair in pairs for name in pair[:2] if name in names} | counted
        pattern = "|".join(sorted(wanted))
        extra = [*extra, f"--benchmark_filter=^({pattern})({FIXED_RUN})?$"]
    report = run(args.binary, args.repetitions, extra)
    times = medians(report)
    context = report.get("context", {})
    print(f"{context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"{args.repetitions} repetitions, median CPU time")
    cw = max([26, *(len(pair[0]) + 2 for pair in pairs)])
    bw = max([36, *(len(pair[1]) + 2 for pair in pairs)])
    if pairs:
        print(f"{'candidate':<{cw}}{'baseline':<{bw}}{'cand ms':>10}{'base ms':>10}"
              f"{'ratio':>8}{'limit':>8}")

    failed = False
    for candidate, baseline, limit in pairs:
        if candidate not in times or baseline not in times:
            print(f"{candidate:<{cw}}{baseline:<{bw}}  missing or failed")
            failed = True
            continue
        ratio = times[candidate] / times[baseline]
        too_slow = limit is not None and ratio > limit
        failed |= too_slow
        shown_limit = "-" if limit is None else f"{limit:.2f}"
        print(f"{candidate:<{cw}}{baseline:<{bw}}{times[candidate]:>10.4f}{times[baseline]:>10.4f}"
              f"{ratio:>8.3f}{shown_limit:>8}{'  TOO SLOW' if too_slow else ''}")
    if counted:
        failed |= check_counters(counted, report)
        print_plain_tables(report)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
