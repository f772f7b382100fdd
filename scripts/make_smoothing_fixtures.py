#!/usr/bin/python3
"""Writes the expected values of the local smoothers' tests into tests/core/fixtures/smoothing/:
Savitzky-Golay from scipy.signal.savgol_filter (mode='interp'), the moving average from exact
sums (math.fsum) of each window, the smoothing spline from
scipy.interpolate.make_smoothing_spline with the same lambda, and, for the spline's parameter,
the degrees of freedom and the GCV minimum of the dense smoother matrix.

    /usr/bin/python3 scripts/make_smoothing_fixtures.py     (needs python3-scipy; takes minutes)

The signals are made here as tests/core/smoothing_signals.h makes them; a signal "offset" is a
small one on 1e9, whose expected values are worked on its deviations from 1e9 (exact in
doubles) and written as such, with offset=1e9 on the case line.
"""
import math
import os

import numpy as np
from scipy.interpolate import make_smoothing_spline
from scipy.optimize import minimize_scalar
from scipy.signal import savgol_filter

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "core", "fixtures", "smoothing")
OFFSET = 1e9


def noise(n):
    seed = 42
    r = np.empty(n)
    for k in range(n):
        seed = (seed * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        r[k] = (seed >> 11) * 2.0**-52 - 1.0
    return r


def signal(name, n):
    """The deviations of the signal (from 1e9 for "offset", else the signal itself)."""
    k = np.arange(n, dtype=float)
    if name == "line":
        return 0.5 + 0.25 * k
    if name == "sine":
        return 3.0 * np.sin(0.05 * k)
    if name == "noise":
        return noise(n)
    if name == "step":
        return np.where(k < n // 2, 0.0, 1.0)
    if name == "noisy":
        return 3.0 * np.sin(0.05 * k) + 0.3 * noise(n)
    if name == "offset":
        x = OFFSET + (100.0 * np.sin(0.01 * k) + noise(n))
        return x - OFFSET  # exact: x and 1e9 lie in one binade
    raise ValueError(name)


def shown_indices(n):
    """Every index of a short series; the ends and about 600 between of a long one."""
    if n <= 1000:
        return range(n)
    inner = np.unique(np.linspace(60, n - 61, 600).astype(int))
    return sorted(set(range(60)) | set(inner.tolist()) | set(range(n - 60, n)))


def write_case(f, header, name, n, values, derivative):
    f.write(f"case {header} signal={name} n={n}"
            + (f" offset={OFFSET!r}" if name == "offset" else "") + "\n")
    for k in shown_indices(n):
        f.write(f"{k} {float(values[k])!r} {float(derivative[k])!r}\n")
    f.write("end\n")


def whole_fit(y, degree):
    """One least-squares polynomial through the whole (short) series."""
    n = len(y)
    degree = min(degree, n - 1)
    k = np.arange(n, dtype=float)
    if degree == 0:
        return np.full(n, y.mean()), np.zeros(n)
    p = np.polynomial.Polynomial.fit(k, y, degree)
    return p(k), p.deriv()(k)


def savitzky_golay(f):
    cases = [("sine", 200, 21, 3), ("noise", 200, 21, 6), ("line", 50, 7, 1), ("step", 100, 11, 2),
             ("offset", 500, 101, 4), ("noisy", 200, 3, 6), ("sine", 3, 3, 2),
             ("noisy", 21, 21, 3), ("noisy", 20, 21, 3), ("sine", 2, 5, 2), ("sine", 1, 5, 2),
             ("noisy", 65535, 101, 3), ("offset", 10_000_000, 101, 2)]
    for name, n, window, degree in cases:
        y = signal(name, n)
        if n < window:
            values, derivative = whole_fit(y, degree)
        else:
            used = min(degree, window - 1)
            values = savgol_filter(y, window, used, mode="interp")
            derivative = savgol_filter(y, window, used, deriv=1, mode="interp")
        write_case(f, f"window={window} degree={degree}", name, n, values, derivative)


def moving_average(f):
    cases = [("sine", 200, 21), ("noise", 200, 5), ("step", 100, 11), ("offset", 500, 101),
             ("noisy", 3, 3), ("noisy", 20, 21), ("noisy", 21, 21), ("sine", 2, 5), ("sine", 1, 5),
             ("noisy", 65535, 1001), ("offset", 10_000_000, 10001)]
    for name, n, window in cases:
        y = signal(name, n)
        half = window // 2

        def mean(k):
            h = min(half, k, n - 1 - k)
            return math.fsum(y[k - h:k + h + 1]) / (2 * h + 1)

        values, derivative = {}, {}
        for k in shown_indices(n):
            values[k] = mean(k)
            before, after = max(k - 1, 0), min(k + 1, n - 1)
            derivative[k] = 0.0 if n == 1 else (mean(after) - mean(before)) / (after - before)
        write_case(f, f"window={window}", name, n, values, derivative)


def smoothing_spline(f):
    cases = [("sine", 200, 10.0), ("noise", 200, 1.0), ("step", 100, 100.0),
             ("offset", 500, 1000.0), ("line", 50, 1e6), ("noisy", 5, 0.5), ("noisy", 200, 0.0),
             ("noisy", 65535, 1e4), ("offset", 1_000_000, 1e6)]
    for name, n, lam in cases:
        y = signal(name, n)
        k = np.arange(n, dtype=float)
        s = make_smoothing_spline(k, y, lam=lam)
        write_case(f, f"lambda={lam!r}", name, n, s(k), s(k, 1))


def dense_smoother(n, lam):
    k = np.arange(n, dtype=float)
    return np.array([make_smoothing_spline(k, e, lam=lam)(k) for e in np.eye(n)]).T


def spline_parameters(f):
    n = 100
    for lam in [0.01, 1.0, 100.0, 1e4, 1e6]:
        f.write(f"dof n={n} lambda={lam!r} dof={float(np.trace(dense_smoother(n, lam)))!r}\n")
    y = signal("noisy", n)

    def gcv(log_lam):
        a = dense_smoother(n, 10.0**log_lam)
        r = y - a @ y
        return n * (r @ r) / (n - np.trace(a))**2

    best = minimize_scalar(gcv, bounds=(-2, 8), method="bounded", options={"xatol": 1e-7})
    f.write(f"gcv signal=noisy n={n} lambda={10.0**best.x!r}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for file_name, write in [("savitzky_golay.txt", savitzky_golay),
                             ("moving_average.txt", moving_average),
                             ("smoothing_spline.txt", smoothing_spline),
                             ("spline_parameters.txt", spline_parameters)]:
        with open(os.path.join(OUT, file_name), "w") as f:
            write(f)


if __name__ == "__main__":
    main()
