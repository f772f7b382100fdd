#!/usr/bin/python3
"""Writes the reference values of the delay search's tests (tests/core/delay_fixtures/).

Run by hand with Debian's python3 and python3-numpy; the test suite only reads the files.
Each file holds the signal and what numpy gives for it: the normalised autocorrelation
(np.correlate) and the mutual information in bits of x(t) and x(t + tau) from
np.histogram2d over equal bins from the smallest value to the largest, ceil(sqrt(n / 5)) of
them, and the delay that follows: the first minimum of the mutual information (risen past by
more than the spread of independent values and 2 % of its fall), else the first zero of the
autocorrelation.
"""
import math
import os

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "core", "delay_fixtures")


def bins_for(n):
    return min(256, max(2, math.ceil(math.sqrt(n / 5))))


def decide(mi, acf, bins, n):
    """The delay and its rule ("minimum", or "zero" with the delay where the mutual
    information reached the level of independent values, 0 when it did not)."""
    spread = lambda pairs: (bins - 1) / (math.sqrt(2) * pairs) / math.log(2)
    level = lambda pairs: (bins - 1) ** 2 / (2 * pairs) / math.log(2) + 4 * spread(pairs)
    best = 0
    independent = 0
    for tau in range(1, len(mi)):
        if mi[tau] <= level(n - tau):
            independent = tau
            break
        if best == 0 or mi[tau] < mi[best]:
            best = tau
        elif mi[tau] > mi[best] + max(4 * spread(n - best), 0.02 * (mi[0] - mi[best])):
            return best, "minimum", 0, tau
    else:
        raise SystemExit("the mutual information needs more delays than written")
    zero = next(t for t in range(1, len(acf)) if acf[t] <= 0)
    return zero, "zero", independent, independent


def mutual_information(x, bins, lag):
    edges = np.linspace(x.min(), x.max(), bins + 1)
    a, b = (x, x) if lag == 0 else (x[:-lag], x[lag:])
    h, _, _ = np.histogram2d(a, b, bins=[edges, edges])
    p = h / h.sum()
    px = p.sum(axis=1)
    py = p.sum(axis=0)
    nz = p > 0
    return float(np.sum(p[nz] * np.log2(p[nz] / np.outer(px, py)[nz])))


def autocorrelation(x, max_lag):
    d = x - x.mean()
    full = np.correlate(d, d, mode="full")[len(d) - 1:]
    return full[: max_lag + 1] / full[0]


def lorenz_x(n, dt=0.01, skip=2000):
    def f(s):
        x, y, z = s
        return np.array([10.0 * (y - x), x * (28.0 - z) - y, x * y - 8.0 / 3.0 * z])

    s = np.array([1.0, 1.0, 1.0])
    out = []
    for i in range(skip + n):
        k1 = f(s)
        k2 = f(s + dt / 2 * k1)
        k3 = f(s + dt / 2 * k2)
        k4 = f(s + dt * k3)
        s = s + dt / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
        if i >= skip:
            out.append(s[0])
    return np.array(out)


def write(name, note, x, mi_lags, acf_lags):
    bins = bins_for(len(x))
    mi = [mutual_information(x, bins, lag) for lag in range(mi_lags + 1)]
    acf = autocorrelation(x, acf_lags)
    delay, rule, independent, last = decide(mi, acf, bins, len(x))
    mi = mi[: last + 1]
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        f.write("# " + note + "\n")
        f.write("# written by scripts/make_delay_fixtures.py with numpy " + np.__version__ + "\n")
        f.write("bins 1\n%d\n" % bins)
        f.write("delay 1\n%d\n" % delay)
        f.write("# 1 for the minimum of the mutual information, 2 for the zero of the "
                "autocorrelation\n")
        f.write("rule 1\n%d\n" % (1 if rule == "minimum" else 2))
        f.write("independent_at 1\n%d\n" % independent)
        for key, values in (("values", x), ("mutual_information", mi), ("autocorrelation", acf)):
            f.write("%s %d\n" % (key, len(values)))
            f.writelines("%.17g\n" % v for v in values)


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(20270104)
    n = 4000
    k = np.arange(n)
    write("sine", "a sine of period 100 samples with normal noise of 0.05",
          np.sin(2 * np.pi * k / 100.0) + 0.05 * rng.standard_normal(n), 60, 200)
    write("lorenz", "the Lorenz system's x (sigma 10, rho 28, beta 8/3), RK4 at dt = 0.01",
          lorenz_x(3000), 40, 200)
    write("noise", "white noise, uniform on [-1, 1)", rng.uniform(-1.0, 1.0, 2000), 10, 200)


if __name__ == "__main__":
    main()
