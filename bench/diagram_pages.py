#!/usr/bin/python3
"""The yardstick for the diagram pages: draws the same curves, value grid and station
axis as rilvex, three strips per landscape A4 page, with matplotlib.

    diagram_pages.py POINTS.txt STRIP_DM pdf OUT.pdf
    diagram_pages.py POINTS.txt STRIP_DM png OUT.png   (the first page only, 1920x1080)

POINTS.txt is `rilvex-batch export --decimal point --separator semicolon` output.
"""
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.backends.backend_pdf import PdfPages  # noqa: E402


def read_points(path):
    stations, values = [], []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("***"):
                break
        for line in f:
            fields = line.split(";")
            if len(fields) < 2:
                continue
            values.append(float(fields[0]))
            stations.append(round(float(fields[1]) * 10000))
    return stations, values


def draw_page(fig, stations, values, first, strip, index):
    fig.clear()
    for k in range(3):
        lo = first + k * strip
        hi = lo + strip
        ax = fig.add_axes([0.08, 0.70 - k * 0.30, 0.84, 0.2])
        i0 = index(lo)
        i1 = index(hi + 1)
        ax.plot(stations[i0:i1], values[i0:i1], linewidth=0.4, color="blue")
        ax.set_xlim(lo, hi)
        ax.set_ylim(25.0, -5.0)
        ax.set_yticks([-5, 0, 5, 10, 15, 20, 25])
        ax.grid(True, color="black", linewidth=0.3)
        ax.axhline(0.0, color="red", linewidth=0.5)
        ticks = list(range(lo, hi + 1, max(1, strip // 5)))
        ax.set_xticks(ticks)
        ax.set_xticklabels([f"{t / 10000:.4f}".replace(".", ",") for t in ticks])
        ax.set_xlabel("Station [km]")
        ax.set_ylabel("Abweichung [mm]")


def main():
    path, strip, kind, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    stations, values = read_points(path)
    import bisect

    def index(s):
        return bisect.bisect_left(stations, s)

    start = stations[0] // 100 * 100
    per_page = 3 * strip
    if kind == "png":
        began = time.perf_counter()
        fig = plt.figure(figsize=(19.2, 10.8), dpi=100)
        draw_page(fig, stations, values, start, strip, index)
        fig.savefig(out, dpi=100)
        print(f"{time.perf_counter() - began:.3f}")  # drawing alone, the points read
        return
    fig = plt.figure(figsize=(11.69, 8.27))
    pages = 0
    with PdfPages(out) as pdf:
        first = start
        while first <= stations[-1]:
            draw_page(fig, stations, values, first, strip, index)
            pdf.savefig(fig)
            first += per_page
            pages += 1
    print(pages)


main()
