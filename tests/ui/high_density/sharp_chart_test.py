#!/usr/bin/env python3
"""The window on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, offscreen): the chart draws
at the screen's own pixels and the window shows them as they are, rather than each pixel of a
first-size chart as a 2 x 2 block; the script's mouse on the chart, in the chart's own pixels,
reads the carrier under it (the script fails otherwise).

    sharp_chart_test.py VELMORA SCENE SCRIPT FIRST_SIZE_PNG
"""

import os
import subprocess
import sys
import tempfile


def read_ppm(path):
    """Width, height and the rows of RGB bytes of a picture file."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", fields[:4]
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    stride = 3 * width
    return width, height, [pixels[y * stride:(y + 1) * stride] for y in range(height)]


def uneven_blocks(rows, width, height):
    """How many of the 2 x 2 blocks at even coordinates hold more than one colour."""
    count = 0
    for y in range(0, height - 1, 2):
        top, bottom = rows[y], rows[y + 1]
        for x in range(0, width - 1, 2):
            p = top[3 * x:3 * x + 3]
            if (top[3 * x + 3:3 * x + 6] != p or bottom[3 * x:3 * x + 3] != p
                    or bottom[3 * x + 3:3 * x + 6] != p):
                count += 1
    return count


def find(chart, window):
    """The top-left corner at which the window shows the chart's pixels, or None."""
    _, chart_height, chart_rows = chart
    _, window_height, window_rows = window
    for y in range(window_height - chart_height + 1):
        at = window_rows[y].find(chart_rows[0])
        while at >= 0:
            if at % 3 == 0 and all(
                    window_rows[y + k][at:at + len(chart_rows[k])] == chart_rows[k]
                    for k in range(chart_height)):
                return at // 3, y
            at = window_rows[y].find(chart_rows[0], at + 1)
    return None


def main():
    program, scene, script, first_size = (os.path.abspath(a) for a in sys.argv[1:5])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_SCALE_FACTOR="2",
                   XDG_CONFIG_HOME=work)
        subprocess.run([program, "--headless", "--demo", "--scene", scene, "--script", script],
                       cwd=work, env=env, check=True, stdout=subprocess.DEVNULL)
        window = read_ppm(os.path.join(work, "window.png"))
        chart = read_ppm(os.path.join(work, "chart.png"))
    first = read_ppm(first_size)

    # The window is the first size's in logical pixels, its picture twice as wide and tall; the
    # chart's own bitmap is twice the first size's 512 x 261.
    if window[:2] != (2 * first[0], 2 * first[1]):
        failures.append(f"the window's picture is {window[:2]}, not twice {first[:2]}")
    if chart[:2] != (1024, 522):
        failures.append(f"the chart's bitmap is {chart[:2]}, not 1024 x 522")
    # One-pixel grid dots and trace steps: a chart scaled up from its first size would be 2 x 2
    # blocks throughout.
    uneven = uneven_blocks(chart[2], chart[0], chart[1])
    if uneven < 2000:
        failures.append(f"only {uneven} of the chart's 2 x 2 blocks hold more than one colour")
    corner = find(chart, window)
    if corner is None:
        failures.append("the window does not show the chart's pixels as they are")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"chart {chart[0]} x {chart[1]} at {corner} in the window, {uneven} uneven blocks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
