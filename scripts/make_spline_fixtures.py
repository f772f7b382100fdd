#!/usr/bin/env python3
"""Writes tests/core/fixtures/spline/uneven_knots.txt: natural cubic splines over uneven knots
evaluated by scipy.interpolate.CubicSpline(t, y, bc_type='natural'), value and derivative, at
sub-points, at knots and between them. Run it where scipy is installed; the suite only reads
the file it writes."""
import math
import os

import numpy as np
from scipy.interpolate import CubicSpline


def cases():
    rng = np.random.default_rng(20270104)
    # A few uneven time bases: jittered steps, a logger that pauses, steps growing tenfold.
    yield "jittered", np.cumsum(0.5 + rng.random(40)), lambda t: np.sin(t) + 0.1 * t
    steps = np.full(30, 0.01)
    steps[10] = 0.5
    steps[20] = 2.0
    yield "paused", 1000.0 + np.cumsum(steps), lambda t: np.cos(3 * t) * 50.0
    yield "growing", np.cumsum(np.geomspace(0.1, 10.0, 25)), lambda t: np.sqrt(t) - 2.0
    yield "three", np.array([0.0, 0.3, 2.0]), lambda t: np.array([1.0, -2.0, 4.0])
    yield "noisy", np.cumsum(0.2 + rng.random(60)), lambda t: rng.standard_normal(len(t))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_path = os.path.join(here, "..", "tests", "core", "fixtures", "spline", "uneven_knots.txt")
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with open(out_path, "w") as out:
        for name, t, f in cases():
            y = f(t)
            s = CubicSpline(t, y, bc_type="natural")
            out.write(f"case {name} n={len(t)}\n")
            out.write("knots " + " ".join(repr(float(v)) for v in t) + "\n")
            out.write("values " + " ".join(repr(float(v)) for v in y) + "\n")
            # Sub-points k = 1..50 of every interval: x[i-1] + (x[i] - x[i-1]) k / 50.
            for i in range(1, len(t)):
                for k in (1, 7, 25, 49, 50):
                    j = 50 * (i - 1) + k - 1
                    u = t[i - 1] + (t[i] - t[i - 1]) * k / 50
                    out.write(f"sub {j} {float(s(u))!r} {float(s(u, 1))!r}\n")
            for u in np.linspace(t[0], t[-1], 17):
                out.write(f"at {float(u)!r} {float(s(u))!r} {float(s(u, 1))!r}\n")
        out.write("end\n")


if __name__ == "__main__":
    main()
