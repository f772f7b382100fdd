#!/usr/bin/python3
"""The local smoothers beside their peers, in one run on the same column and with the same
outputs: Savitzky-Golay against scipy.signal.savgol_filter called for the value and for the
derivative, the moving average against pandas' centred rolling mean, the smoothing spline at a
given lambda against scipy.interpolate.make_smoothing_spline evaluated with its derivative.

    /usr/bin/python3 bench/smoothers_vs_scipy.py BUILD/bin/smoothers_bench [FILTER]

FILTER, a regular expression of Google Benchmark's, runs only the benchmarks it names.
"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
import pandas as pd
from scipy.interpolate import make_smoothing_spline
from scipy.signal import savgol_filter

N = 1_000_000


def column(n):
    seed = 42
    noise = np.empty(n)
    for k in range(n):
        seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        noise[k] = (seed >> 11) * 2.0**-52 - 1.0
    return 1000.0 + 10.0 * np.sin(1e-4 * np.arange(n, dtype=float)) + 0.05 * noise


def median_ms(work, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return 1e3 * statistics.median(times)


def ours(binary, *mode):
    only = [f"--benchmark_filter={sys.argv[2]}"] if len(sys.argv) > 2 else []
    out = subprocess.run([binary, *mode, *only, "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    return {b["run_name"].removesuffix("/real_time"): b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}


def main():
    fresh, warm = ours(sys.argv[1]), ours(sys.argv[1], "--warm")
    y = column(N)
    x = np.arange(N, dtype=float)
    y_short, x_short = column(65535), np.arange(65535, dtype=float)
    peers = {
        "savitzkyGolay/N:1000000/window:101": (
            "savgol_filter value + deriv=1", 5,
            lambda: (savgol_filter(y, 101, 3, mode="interp"),
                     savgol_filter(y, 101, 3, deriv=1, mode="interp"))),
        "movingAverage/N:1000000/window:101": (
            "pandas rolling(101, center=True).mean()", 10,
            lambda: pd.Series(y).rolling(101, center=True).mean()),
        "movingAverage/N:1000000/window:10001": (
            "pandas rolling(10001, center=True).mean()", 10,
            lambda: pd.Series(y).rolling(10001, center=True).mean()),
        "smoothingSplineAtLambda/N:1000000": (
            "make_smoothing_spline(lam=1e6), value and derivative", 2,
            lambda: (lambda s: (s(x), s(x, 1)))(make_smoothing_spline(x, y, lam=1e6))),
        "smoothingSplineByGcv/N:65535": (
            "make_smoothing_spline(lam=None) by GCV, N=65535", 1,
            lambda: (lambda s: (s(x_short), s(x_short, 1)))(
                make_smoothing_spline(x_short, y_short))),
    }
    # "fresh": our arrays in new pages, as the program makes them; "warm": from a heap that keeps
    # its memory, as numpy's arrays come after the first call. The ratio is the peer's time
    # over our warm one, the target as the issue puts it.
    print(f"{'ours':<40} {'fresh ms':>9} {'warm ms':>8}   {'peer':<52} {'ms':>8} {'ratio':>6}")
    for name, ms in fresh.items():
        line = f"{name:<40} {ms:9.2f} {warm[name]:8.2f}"
        if name in peers:
            label, target, work = peers[name]
            peer = median_ms(work, 1 if "Gcv" in name else 3)
            ratio = peer / warm[name]
            verdict = "met" if ratio >= target else "NOT met"
            line += f"   {label:<52} {peer:8.1f} {ratio:5.1f}x (target {target}x: {verdict})"
        print(line)


if __name__ == "__main__":
    main()
