#!/usr/bin/python3
"""Writes tests/core/fixtures/lsm_times.txt: least-squares polynomials over uneven sample times,
with gaps, from numpy.polyfit over the same times (mapped onto [-1, 1], as a careful fit does),
their values and derivatives per second at every sample.

    /usr/bin/python3 scripts/make_lsm_time_fixtures.py     (needs python3-numpy)

Each case line gives the degree and the count; each sample line gives its time, its value
("nan" for a gap) and the expected value and derivative ("nan" at a gap). A case with an offset
(a small signal on 1e9) is fitted on its deviations from it, exact in doubles, and its expected
values are those deviations.
"""
import os

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "core", "fixtures", "lsm_times.txt")


def jittered_times(n, start, step, jitter, rng):
    steps = step * (1 + jitter * (2 * rng.random(n) - 1))
    steps[0] = 0
    return start + np.cumsum(steps)


def cases():
    rng = np.random.default_rng(7)
    # A logger's dates, jittering around one second, a noisy wave.
    t = jittered_times(300, 1704067200.0, 1.0, 0.4, rng)
    y = 20 + 3 * np.sin((t - t[0]) / 40) + 0.2 * rng.standard_normal(300)
    yield "dates", 7, t, y, 0
    # The same with gaps: 30 values missing, some in runs.
    g = y.copy()
    g[[5, 6, 7, 50, 51, 120, 121, 122, 123, 200] + list(range(250, 270))] = np.nan
    yield "dates-gaps", 7, t, g, 0
    # Seconds from 0 with a hole in time (the logger stopped), degree 10.
    t = np.concatenate([np.sort(rng.uniform(0, 20, 120)), np.sort(rng.uniform(35, 50, 80))])
    y = np.cos(t / 6) * (1 + t / 50) + 0.05 * rng.standard_normal(200)
    yield "hole", 10, t, y, 0
    # A small signal on a large offset, milliseconds apart.
    t = jittered_times(150, 0.0, 0.004, 0.3, rng)
    y = 1e9 + np.sin(t * 200) + 0.01 * rng.standard_normal(150)
    yield "offset", 3, t, y, 1e9
    # Fewer values than the degree wants: the polynomial through all of them.
    t = np.array([0.0, 0.7, 1.1, 3.0])
    y = np.array([1.0, -2.0, 0.5, 4.0])
    yield "through", 7, t, y, 0


def fit(degree, t, y):
    present = ~np.isnan(y)
    tp, yp = t[present], y[present]
    first, width = tp.min(), tp.max() - tp.min()
    s = 2 * (t - first) / width - 1
    degree = min(degree, len(tp) - 1)
    p = np.polyfit(s[present], yp, degree)
    values = np.where(present, np.polyval(p, s), np.nan)
    derivative = np.where(present, np.polyval(np.polyder(p), s) * 2 / width, np.nan)
    return values, derivative


def main():
    with open(OUT, "w") as f:
        for name, degree, t, y, offset in cases():
            values, derivative = fit(degree, t, y - offset)
            f.write(f"case name={name} degree={degree} n={len(t)} offset={offset!r}\n")
            for row in zip(t, y, values, derivative):
                f.write(" ".join(repr(float(x)) for x in row) + "\n")
            f.write("end\n")


main()
