#!/usr/bin/python3
"""Recordings of the program read by Python's json and NumPy against the SigMF specification,
recordings of other tools replayed by the program, and the program's recordings replayed.

    sigmf_interop_test.py PROGRAM SCENE SCRIPTS_FOLDER
"""
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

PROGRAM, SCENE, SCRIPTS = (os.path.abspath(a) for a in sys.argv[1:4])

# The scene of the recordings: (Hz, dBFS).
CARRIERS = [(7018750, -25), (7006000, -50)]


def run(args, cwd, limit=None, expect=0):
    """Runs the program; its output when it ends with `expect`."""
    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([PROGRAM] + args, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=600, preexec_fn=limited)
    if done.returncode != expect:
        raise AssertionError(f"{args}: exit {done.returncode}, expected {expect}\n"
                             f"out: {done.stdout}\nerr: {done.stderr}")
    return done


def load_pair(base):
    """The metadata by json and the samples by NumPy, as complex numbers."""
    with open(base + ".sigmf-meta", encoding="utf-8") as f:
        meta = json.load(f)
    assert meta["global"]["core:datatype"] == "ci16_le"
    raw = np.fromfile(base + ".sigmf-data", dtype="<i2")
    assert raw.size % 2 == 0
    return meta, raw[0::2].astype(float) + 1j * raw[1::2].astype(float)


class SpecificationRules:
    """The rules of the SigMF specification's core namespace that a recording must keep."""

    VERSION = re.compile(r"^\d+\.\d+\.\d+$")
    DATETIME = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z$")

    @classmethod
    def check(cls, test, meta, samples):
        test.assertEqual(set(meta) & {"global", "captures", "annotations"},
                         {"global", "captures", "annotations"})
        g = meta["global"]
        test.assertIsInstance(g["core:datatype"], str)
        test.assertIsInstance(g["core:version"], str)
        test.assertRegex(g["core:version"], cls.VERSION)
        test.assertIsInstance(g["core:sample_rate"], float)
        test.assertEqual(g["core:sample_rate"], 48000.0)
        test.assertIsInstance(g["core:recorder"], str)
        test.assertIsInstance(g["core:hw"], str)
        for key in g:
            test.assertRegex(key, r"^[a-z]+:[a-z_]+$", "names are namespaced")
        test.assertIsInstance(meta["annotations"], list)
        captures = meta["captures"]
        test.assertIsInstance(captures, list)
        test.assertGreater(len(captures), 0)
        starts = []
        for c in captures:
            test.assertIsInstance(c["core:sample_start"], int)
            test.assertGreaterEqual(c["core:sample_start"], 0)
            test.assertIsInstance(c["core:frequency"], float)
            test.assertRegex(c["core:datetime"], cls.DATETIME)
            starts.append(c["core:sample_start"])
        test.assertEqual(starts, sorted(starts), "captures in sample order")
        test.assertEqual(starts[0], 0)
        test.assertLess(starts[-1], len(samples), "every segment holds samples")
        for a, b in zip(captures, captures[1:]):
            test.assertNotEqual(a["core:frequency"], b["core:frequency"],
                                "a new segment only where the LO changed")


def segments(meta, samples):
    captures = meta["captures"]
    ends = [c["core:sample_start"] for c in captures[1:]] + [len(samples)]
    for c, end in zip(captures, ends):
        yield c["core:frequency"], samples[c["core:sample_start"]:end]


def strongest_bin(buffer):
    """The loudest bin of a windowed 1024-point FFT, as a frequency offset in Hz, and its
    height above the median bin in dB."""
    spectrum = np.abs(np.fft.fftshift(np.fft.fft(buffer[:1024] * np.blackman(1024))))
    spectrum[512] = 0  # the receiver's DC offset at the LO
    peak = int(np.argmax(spectrum))
    return (peak - 512) * 48000 / 1024, 20 * np.log10(spectrum[peak] / np.median(spectrum))


def write_foreign(folder, name, datatype, rate, samples, frequency):
    """A recording as another tool writes it, by the SigMF rules."""
    samples.tofile(os.path.join(folder, name + ".sigmf-data"))
    meta = {
        "global": {"core:datatype": datatype, "core:sample_rate": float(rate),
                   "core:version": "1.0.0", "core:recorder": "numpy"},
        "captures": [{"core:sample_start": 0, "core:frequency": float(frequency),
                      "core:datetime": "2026-01-01T03:00:00Z"}],
        "annotations": [],
    }
    with open(os.path.join(folder, name + ".sigmf-meta"), "w", encoding="utf-8") as f:
        json.dump(meta, f)


class Interop(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velmora-sigmf-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def sweep(self, receiver, out):
        return run(["sweep"] + receiver + ["--range", "6.9M:7.5M", "--span", "1.53M",
                                           "--count", "2", "--out", out], self.folder)

    def test_a_recorded_sweep_keeps_the_rules_and_the_carriers_and_replays_the_same(self):
        self.sweep(["--demo", "--scene", SCENE, "--record", "sweep"], "recorded.csv")
        meta, samples = load_pair(self.path("sweep"))
        SpecificationRules.check(self, meta, samples)
        self.assertGreater(len(meta["captures"]), 60, "one segment per step of the sweep")
        seen = 0
        for lo, segment in segments(meta, samples):
            self.assertEqual(len(segment) % 1024, 0, "whole buffers")
            for hz, dbfs in CARRIERS:
                offset = hz - lo
                if dbfs > -30 and 1000 < abs(offset) < 20000:
                    found, height = strongest_bin(segment)
                    self.assertAlmostEqual(found, offset, delta=48000 / 1024,
                                           msg=f"LO {lo}: carrier at {hz}")
                    self.assertGreater(height, 40)
                    seen += 1
        self.assertGreater(seen, 1)

        self.sweep(["--replay", "sweep.sigmf-meta"], "replayed.csv")
        levels = []
        for name in ("recorded.csv", "replayed.csv"):
            with open(self.path(name), encoding="utf-8") as log:
                levels.append([row.split(",")[2:] for row in log])
        self.assertEqual(levels[0], levels[1])

        # A range beyond the recording is refused, naming the range its one sweep covers.
        done = run(["sweep", "--replay", "sweep.sigmf-meta", "--range", "6.9M:9M", "--span",
                    "1.53M", "--out", "beyond.csv"], self.folder, expect=2)
        self.assertIn("it sweeps with --range 6.9M:8.436M --span 1.53MHz", done.stderr)

    def test_a_sweep_that_cannot_hear_a_recording_is_refused_before_it_logs(self):
        # One capture at 10 MHz, 1.2 MS/s, a tone 9375 Hz above it: the window shows it at its
        # LO, but every sweep tunes to LOs it has nothing at.
        rate = 1200000
        tone = 0.5 * np.exp(2j * np.pi * 9375 * np.arange(rate // 4) / rate)
        samples = np.empty(2 * tone.size, dtype="<f4")
        samples[0::2], samples[1::2] = tone.real, tone.imag
        write_foreign(self.folder, "one", "cf32_le", rate, samples, 10e6)
        self.replay_tone("one")
        done = run(["sweep", "--replay", "one.sigmf-meta", "--range", "10M:10.2M", "--out",
                    "one.csv"], self.folder, expect=2)
        self.assertIn("the recording has nothing at 10,024,000 Hz", done.stderr)
        self.assertIn("No sweep plays it: it was recorded at 1 LO, 10,000,000 Hz", done.stderr)
        self.assertFalse(os.path.exists(self.path("one.csv")))

    def test_a_recording_made_in_the_window_replays_to_the_same_trace(self):
        run(["--headless", "--demo", "--scene", SCENE, "--script",
             os.path.join(SCRIPTS, "record.script")], self.folder)
        meta, samples = load_pair(self.path("window"))
        SpecificationRules.check(self, meta, samples)
        run(["--headless", "--replay", "window.sigmf-meta", "--script",
             os.path.join(SCRIPTS, "replay.script")], self.folder)
        with open(self.path("recorded.csv"), encoding="utf-8") as a, \
                open(self.path("replayed.csv"), encoding="utf-8") as b:
            self.assertEqual(a.read(), b.read())

    def replay_tone(self, name):
        script = self.path(name + ".script")
        with open(script, "w", encoding="utf-8") as f:
            f.write('set Text2 "10,000,000"\nclick Option6\nstart 3\n'
                    'expect-match Label19.caption "10,009,375 Hz  -?.?? dB"\n')
        run(["--headless", "--replay", name + ".sigmf-meta", "--script", script], self.folder)

    def test_other_tools_recordings_play_the_tone_at_its_frequency(self):
        # A tone 9375 Hz above the centre, at half of full scale.
        for name, datatype, rate in (("cf32", "cf32_le", 250000), ("rtl", "cu8", 2048000)):
            with self.subTest(datatype=datatype):
                t = np.arange(rate) / rate
                tone = 0.5 * np.exp(2j * np.pi * 9375 * t)
                if datatype == "cf32_le":
                    samples = np.empty(2 * rate, dtype="<f4")
                    samples[0::2], samples[1::2] = tone.real, tone.imag
                else:  # rtl_sdr's unsigned bytes, 127.5 being zero
                    samples = np.empty(2 * rate, dtype=np.uint8)
                    samples[0::2] = np.round(127.5 + 127.5 * tone.real)
                    samples[1::2] = np.round(127.5 + 127.5 * tone.imag)
                write_foreign(self.folder, name, datatype, rate, samples, 10e6)
                self.replay_tone(name)

    def test_a_full_disk_stops_the_recording_once_and_the_window_goes_on(self):
        limit = 50 * 4096 + 100
        script = self.path("full.script")
        data = self.path("full.sigmf-data")
        with open(script, "w", encoding="utf-8") as f:
            f.write('set Text2 "7,000,000"\nclick Option6\nstart 80\n'
                    f'expect-message "The I/Q recording stopped: {data}: File too large. '
                    'What was recorded before is kept."\n'
                    'expect menuRecordIq.checked 0\nstart 8\n'
                    'expect-match Label19.caption "7,018,750 Hz  -2?.?? dB"\n')
        run(["--headless", "--demo", "--scene", SCENE, "--record", self.path("full"), "--script",
             script], self.folder, limit=limit)
        meta, samples = load_pair(self.path("full"))
        SpecificationRules.check(self, meta, samples)
        self.assertEqual(os.path.getsize(data), limit // 4 * 4)

    def test_a_file_that_cannot_be_replayed_is_refused_before_anything_starts(self):
        with open(self.path("bad.sigmf-meta"), "w", encoding="utf-8") as f:
            f.write('{"global": {"core:datatype": "ci16_le",')
        for args in (["--headless", "--replay", "bad.sigmf-meta"],
                     ["sweep", "--replay", "bad.sigmf-meta", "--range", "1M:2M"]):
            done = run(args, self.folder, expect=2)
            self.assertIn("bad.sigmf-meta: it is not valid JSON", done.stderr)
        # Nested deeper than the parser's stack holds; a named pipe that nobody writes to.
        with open(self.path("deep.sigmf-meta"), "w", encoding="utf-8") as f:
            f.write('{"global": ' + "[" * 100000 + "]" * 100000 + "}")
        os.mkfifo(self.path("pipe.sigmf-meta"))
        for name, message in (("deep.sigmf-meta", "its JSON nests more than 64 levels deep"),
                              ("pipe.sigmf-meta", "it is not a file")):
            done = run(["sweep", "--replay", name, "--range", "1M:2M"], self.folder, expect=2)
            self.assertIn(f"{name}: {message}", done.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
