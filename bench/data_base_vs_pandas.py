#!/usr/bin/python3
"""Opening the 1,000,000 x 10 .vsdb of data_base_bench side by side with pandas.read_csv on the
same numbers as CSV, and each of our figures against its floor.

    bench/data_base_vs_pandas.py BENCH_BINARY

Runs under Debian's python3, which has python3-pandas (scripts/bench.sh installs it). Exits
non-zero when a target is missed.
"""
import json
import statistics
import subprocess
import sys
import time

import pandas

ROUNDS = 5


def median_ms_of_ours(binary):
    out = subprocess.run(
        [binary, "--benchmark_format=json", f"--benchmark_repetitions={ROUNDS}",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    return {b["run_name"].split("/")[0]: b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def median_ms_of_pandas(csv):
    times = []
    for _ in range(ROUNDS):
        start = time.perf_counter()
        frame = pandas.read_csv(csv)
        times.append((time.perf_counter() - start) * 1e3)
        assert frame.shape == (1_000_000, 10) and all(t.kind == "f" for t in frame.dtypes)
    return statistics.median(times)


def main():
    binary = sys.argv[1]
    vsdb, csv = subprocess.run([binary, "--files"], check=True, capture_output=True,
                               text=True).stdout.split()
    peak = subprocess.run([binary, "--peak-memory"], check=True, capture_output=True,
                          text=True).stdout.strip()
    ours = median_ms_of_ours(binary)
    peer = median_ms_of_pandas(csv)
    print(f"pandas {pandas.__version__}; medians of {ROUNDS} runs")
    rows = [
        ("open .vsdb", ours["OpenVsdb"], "read file + find lines", ours["ReadFileAndFindLines"],
         2.0),
        ("one column to series", ours["ColumnToSeries"], "from_chars on its cells",
         ours["FromCharsOnAColumn"], 2.0),
        ("open + all 10 columns", ours["OpenAndConvertAllColumns"], "pandas.read_csv", peer, 0.5),
    ]
    met = True
    for what, mine, against, theirs, limit in rows:
        ratio = mine / theirs
        met = met and ratio <= limit
        print(f"{what:24} {mine:9.1f} ms   {against:24} {theirs:9.1f} ms   "
              f"ratio {ratio:5.2f} (target <= {limit})")
    print(peak)
    peak_ratio = float(peak.rsplit("(", 1)[1].split()[0])
    met = met and peak_ratio < 2.0
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
