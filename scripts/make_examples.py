#!/usr/bin/env python3
"""Writes the example data bases in examples/ (python3, standard library only).

    scripts/make_examples.py [OUTPUT_FOLDER]

  pendulum.vsdb      a damped pendulum: t, angle, angular speed (400 samples, 0.05 s apart)
  weather.vsdb       an automatic weather station: hour, temperature, humidity, pressure,
                     wind speed (240 hourly samples, ten days)
  temperature.txt    a one-column temperature log with its header (288 readings, every 5 min)

.vsdb: line 0 the column count, line 1 the row count including the header row, then the cells
column by column (each column: its header, then its values one per line). Numbers use '.' as
the decimal point; every line ends with CR LF. The data are simulated with fixed seeds, so the
files come out the same every time.
"""

import math
import os
import random
import sys


def write_lines(path, lines):
    with open(path, "w", encoding="utf-8", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def number(value, digits):
    text = f"{value:.{digits}f}"
    if text.startswith("-") and float(text) == 0:
        text = text[1:]
    return text


def write_vsdb(path, columns):
    """columns: list of (header, values as text)."""
    rows = 1 + max(len(values) for _, values in columns)
    lines = [str(len(columns)), str(rows)]
    for header, values in columns:
        lines.append(header)
        lines.extend(values)
    write_lines(path, lines)


def pendulum(path):
    # theta'' = -(g / L) sin(theta) - c theta', integrated with RK4 at a fine step and
    # sampled every 0.05 s; the "measured" angle and speed carry a little sensor noise.
    g, length, damping = 9.81, 1.0, 0.18
    theta, omega = 0.6, 0.0
    dt, substeps, samples = 0.05, 20, 400
    rng = random.Random(1961)

    def accel(th, om):
        return -(g / length) * math.sin(th) - damping * om

    times, angles, speeds = [], [], []
    for k in range(samples):
        times.append(number(k * dt, 2))
        angles.append(number(theta + rng.gauss(0, 0.002), 4))
        speeds.append(number(omega + rng.gauss(0, 0.01), 4))
        h = dt / substeps
        for _ in range(substeps):
            k1t, k1o = omega, accel(theta, omega)
            k2t, k2o = omega + h / 2 * k1o, accel(theta + h / 2 * k1t, omega + h / 2 * k1o)
            k3t, k3o = omega + h / 2 * k2o, accel(theta + h / 2 * k2t, omega + h / 2 * k2o)
            k4t, k4o = omega + h * k3o, accel(theta + h * k3t, omega + h * k3o)
            theta += h / 6 * (k1t + 2 * k2t + 2 * k3t + k4t)
            omega += h / 6 * (k1o + 2 * k2o + 2 * k3o + k4o)
    write_vsdb(path, [("t", times), ("angle", angles), ("angular speed", speeds)])


def weather(path):
    rng = random.Random(2024)
    hours = 240
    front = 130  # a cold front passes on the sixth day
    columns = {"hour": [], "temperature": [], "humidity": [], "pressure": [], "wind speed": []}
    drift = 0.0
    for h in range(hours):
        day_phase = 2 * math.pi * ((h % 24) - 9) / 24  # warmest in mid-afternoon
        after = 1 / (1 + math.exp(-(h - front) / 4))  # 0 before the front, 1 after it
        drift += rng.gauss(0, 0.15)
        drift *= 0.97
        temp = 17 + 6 * math.sin(day_phase) - 7 * after + drift + rng.gauss(0, 0.3)
        humidity = 62 - 18 * math.sin(day_phase) + 15 * math.exp(-((h - front) / 8) ** 2)
        humidity = min(99.0, max(20.0, humidity + rng.gauss(0, 2)))
        pressure = 1016 - 9 * math.exp(-((h - front) / 14) ** 2) + 4 * after + rng.gauss(0, 0.3)
        wind = 2.5 + 1.5 * max(0.0, math.sin(day_phase)) + 7 * math.exp(-((h - front) / 6) ** 2)
        wind = max(0.0, wind + rng.gauss(0, 0.6))
        columns["hour"].append(str(h))
        columns["temperature"].append(number(temp, 1))
        columns["humidity"].append(number(humidity, 0))
        columns["pressure"].append(number(pressure, 1))
        columns["wind speed"].append(number(wind, 1))
    write_vsdb(path, list(columns.items()))


def temperature_log(path):
    # A greenhouse sensor read every five minutes for a day: night, sunrise, a cloudy spell
    # around noon, the vents opening in the afternoon.
    rng = random.Random(7)
    lines = ["Greenhouse temperature, C"]
    for k in range(288):
        hour = k * 5 / 60
        sun = max(0.0, math.sin(math.pi * (hour - 6) / 14)) if 6 <= hour <= 20 else 0.0
        cloud = 3.5 * math.exp(-((hour - 12.5) / 0.8) ** 2)
        vents = 2.5 / (1 + math.exp(-(hour - 15) * 2))
        value = 14.5 + 13 * sun - cloud - vents * sun + rng.gauss(0, 0.15)
        lines.append(number(value, 2))
    write_lines(path, lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "examples")
    os.makedirs(out, exist_ok=True)
    pendulum(os.path.join(out, "pendulum.vsdb"))
    weather(os.path.join(out, "weather.vsdb"))
    temperature_log(os.path.join(out, "temperature.txt"))


if __name__ == "__main__":
    main()
