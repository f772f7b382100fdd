#!/usr/bin/python3
"""The peer of the program's spline: scipy's natural cubic spline through N values at the
sample indices, evaluated with its derivative at the same 50 (N - 1) sub-points
u = 0.02 (j + 1). Prints the median wall time of several runs for each N.

    /usr/bin/python3 bench/spline_scipy.py [N ...]      (default: 65535 1000000)
"""
import statistics
import sys
import time

import numpy as np
from scipy.interpolate import CubicSpline


def column(n):
    """The measured-looking column of numerics_bench: a slow wave with noise on an offset."""
    seed = 42
    noise = np.empty(n)
    for k in range(n):
        seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        noise[k] = (seed >> 11) * 2.0**-52 - 1.0
    k = np.arange(n, dtype=float)
    return 1000.0 + 10.0 * np.sin(1e-4 * k) + 0.05 * noise


def sub_points(n):
    return (np.arange(n - 1, dtype=float)[:, None] + 0.02 * np.arange(1, 51)[None, :]).ravel()


def spline_with_derivative(x, y, u):
    s = CubicSpline(x, y, bc_type="natural")
    return s(u), s(u, 1)


def main():
    lengths = [int(a) for a in sys.argv[1:]] or [65535, 1000000]
    for n in lengths:
        x, y, u = np.arange(n, dtype=float), column(n), sub_points(n)
        runs = 9 if n < 200000 else 3
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            values, slopes = spline_with_derivative(x, y, u)
            times.append(time.perf_counter() - start)
            del values, slopes
        print(f"scipy CubicSpline natural, values and derivative, N={n}: "
              f"{1e3 * statistics.median(times):.1f} ms (median of {runs})")


if __name__ == "__main__":
    main()
