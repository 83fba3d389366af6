#!/usr/bin/env python3
"""The real window on an X server (Xvfb), driven by xdotool as a user drives it: the window made
1920x1080, the frequency axis, a double click on a carrier, the wheel and the keys. What the
window shows is read from screenshots (ImageMagick's import); the LO, span and Run state from the
program's rigctl service, the LO with Hamlib's rigctl itself.

    grown_window_test.py PROGRAM SCENE [FOLDER]   (FOLDER keeps the screenshots)
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

PROGRAM, SCENE = sys.argv[1], sys.argv[2]
KEEP = sys.argv[3] if len(sys.argv) > 3 else None
GRID = (0xC0, 0xC0, 0xC0)  # the chart's outline and grid
MARKER = (0xC0, 0x00, 0xC0)  # the markers' dashed lines
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def free_display():
    n = 120
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return n


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Remote:
    def __init__(self, port):
        self.port = port

    def ask(self, command):
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall((command + "\n").encode())
            s.shutdown(socket.SHUT_WR)
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        return data.decode().strip()

    def lo(self):
        # Hamlib's own client on NET rigctl (model 2).
        out = subprocess.run(["rigctl", "-m", "2", "-r", f"127.0.0.1:{self.port}", "f"],
                             capture_output=True, text=True, timeout=20).stdout
        return float(out.split()[0])

    def trace(self):
        return [float(v) for v in self.ask("\\velmora_get_trace").split()]


class Screen:
    """A screenshot of the whole X screen as rows of (r, g, b)."""

    def __init__(self, folder, name):
        png = os.path.join(folder, name + ".png")
        subprocess.run(["import", "-window", "root", png], check=True)
        ppm = subprocess.run(["convert", png, "ppm:-"], check=True, capture_output=True).stdout
        header = ppm.split(maxsplit=4)
        self.width, self.height = int(header[1]), int(header[2])
        self.data = header[4]
        self.png = png

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def longest_run(self, test):
        """The longest run of pixels in one row that pass `test`: (length, x, y)."""
        best = (0, 0, 0)
        for y in range(self.height):
            run = 0
            for x in range(self.width):
                if test(self.at(x, y)):
                    run += 1
                    if run > best[0]:
                        best = (run, x - run + 1, y)
                else:
                    run = 0
        return best

    def chart(self):
        """The chart's columns and rows: its top outline is the longest grid-coloured row; its
        last column runs down from there until the window's background."""
        width, x0, y0 = self.longest_run(lambda p: p == GRID)
        background = self.at(x0 + width + 3, y0)
        y1 = y0
        while y1 + 1 < self.height and self.at(x0 + width - 1, y1 + 1) != background:
            y1 += 1
        return x0, y0, width, y1 - y0 + 1

    def waterfall_width(self):
        return self.longest_run(lambda p: p[2] > 180 and p[0] < 80 and p[1] < 80)[0]

    def colours(self, x0, y0, width, height):
        return {self.at(x, y) for y in range(y0, y0 + height) for x in range(x0, x0 + width)}


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout.strip()


def wait_for(condition, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.2)
    return False


def main():
    work = tempfile.mkdtemp(prefix="velmora-xdotool-")
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    program = None
    try:
        if not wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{display}"), 10):
            sys.exit("Xvfb did not start")
        env = dict(os.environ, DISPLAY=f":{display}", XDG_CONFIG_HOME=work,
                   QT_QPA_PLATFORM="xcb")
        os.environ["DISPLAY"] = f":{display}"
        port = free_port()
        program = subprocess.Popen([PROGRAM, "--demo", "--scene", SCENE, "--remote",
                                    f"127.0.0.1:{port}"], env=env, cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = xdotool("search", "--sync", "--onlyvisible", "--name", "simulated receiver")
        window = window.split()[0]
        remote = Remote(port)
        check(wait_for(lambda: remote.ask("\\velmora_get_run") == "1"), "the demo runs")
        time.sleep(1)
        first = Screen(work, "first")
        fx, fy, first_chart, first_height = first.chart()
        first_waterfall = first.waterfall_width()
        print(f"first size: chart {first_chart}x{first_height}, waterfall {first_waterfall} wide")

        xdotool("windowmove", window, 0, 0)
        xdotool("windowsize", window, 1920, 1080)
        time.sleep(1.5)
        big = Screen(work, "big")
        x0, y0, chart_width, chart_height = big.chart()
        waterfall = big.waterfall_width()
        print(f"1920x1080: chart {chart_width}x{chart_height} at {x0},{y0}, waterfall {waterfall}")
        check(chart_width >= 1.8 * first_chart, "the chart is at least 1.8 times as wide")
        check(waterfall >= 1.8 * first_waterfall, "the waterfall is at least 1.8 times as wide")
        check(chart_height >= 1.8 * first_height, "the chart is taller by the window's height")
        # Labels: groups of dark columns in the rows under the chart.
        band = range(y0 + chart_height + 1, y0 + chart_height + 24)
        def text(p):
            return p[0] == p[1] == p[2] and p[0] < 0x90

        dark = [any(text(big.at(x, y)) for y in band) for x in range(x0, x0 + chart_width)]
        labels = sum(1 for i, d in enumerate(dark) if d and (i == 0 or not any(dark[max(0, i - 8):i])))
        check(labels >= 4, f"the frequency axis shows labels ({labels})")

        xdotool("windowfocus", "--sync", window)
        # The span from the window's wider side, then the carrier under a double click.
        span = remote.ask("\\velmora_get_span").strip()
        check(span == "24 KHz", f"the demo's span is 24 KHz ({span!r})")
        hz_per_point = 24000 / 512
        lo = remote.lo()
        levels = remote.trace()
        peak = max(range(512), key=lambda i: levels[i])
        x = x0 + int((peak + 0.5) * chart_width / 512)
        y = y0 + chart_height // 2
        xdotool("mousemove", x, y, "click", "--repeat", "2", "--delay", "80", 1)
        expected = lo + (peak + 0.5) * hz_per_point - 12000
        check(wait_for(lambda: abs(remote.lo() - expected) <= 2 * 24000 / chart_width),
              f"a double click on the carrier at point {peak} tunes the LO to about {expected:.0f}")
        time.sleep(1.5)
        levels = remote.trace()
        centred = max(range(512), key=lambda i: levels[i])
        check(abs(centred - 256) <= 3, f"the carrier is in the middle of the chart (point {centred})")

        # Ctrl and the wheel: one notch towards the user widens the span around the pointer.
        lo = remote.lo()
        xdotool("mousemove", x0 + chart_width // 2, y, "keydown", "ctrl", "click", 5, "keyup", "ctrl")
        check(wait_for(lambda: remote.ask("\\velmora_get_span").strip() == "48 KHz"),
              "the wheel chooses the wider span")
        check(abs(remote.lo() - (lo - 12000)) <= 2 * 24000 / chart_width,
              "the frequency under the pointer stays under it")
        xdotool("keydown", "ctrl", "click", 4, "keyup", "ctrl")
        check(wait_for(lambda: remote.ask("\\velmora_get_span").strip() == "24 KHz"),
              "the wheel away from the user chooses the narrower span")
        check(abs(remote.lo() - lo) <= 2 * 24000 / chart_width, "and comes back to the same LO")

        # The keys, with the mouse out of the way.
        xdotool("mousemove", 5, 1075)
        lo = remote.lo()
        xdotool("key", "Right")
        check(wait_for(lambda: remote.lo() == lo + 1000), "Right steps the LO up by 1 kHz")
        xdotool("key", "Left", "Left")
        check(wait_for(lambda: remote.lo() == lo - 1000), "Left steps it down")
        xdotool("key", "Down")
        check(wait_for(lambda: remote.ask("\\velmora_get_span").strip() == "48 KHz"),
              "Down chooses the wider span")
        xdotool("key", "Up")
        check(wait_for(lambda: remote.ask("\\velmora_get_span").strip() == "24 KHz"),
              "Up the narrower one")
        before = big.colours(x0, y0, chart_width, chart_height)
        xdotool("key", "a")
        time.sleep(0.8)
        check(MARKER in Screen(work, "marker-a").colours(x0, y0, chart_width, chart_height),
              "A puts marker A on the chart")
        xdotool("key", "h")
        time.sleep(1.5)
        held = Screen(work, "hold").colours(x0, y0, chart_width, chart_height)
        check(len(held - before - {MARKER}) > 0, "H shows the max hold in its own colour")
        xdotool("key", "space")
        check(wait_for(lambda: remote.ask("\\velmora_get_run") == "0"), "Space stops Run")
        xdotool("key", "space")
        check(wait_for(lambda: remote.ask("\\velmora_get_run") == "1"), "Space starts it again")
    finally:
        if program:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
        xvfb.terminate()
        xvfb.wait(10)
    if KEEP:
        shutil.copytree(work, KEEP, dirs_exist_ok=True, ignore=shutil.ignore_patterns("velmora"))
    if failures:
        print(f"screenshots in {work}")
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)


main()
