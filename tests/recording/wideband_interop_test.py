#!/usr/bin/python3
"""Recordings of `velmora sweep --rbw` read by Python's json and NumPy: one cf32_le capture a
hop at the device's rate, by the SigMF rules, whose samples hold the scene's carrier where the
hop's centre says; and the log's times are the captures' times, so a replay logs the same file.

    wideband_interop_test.py PROGRAM
"""
import calendar
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

PROGRAM = os.path.abspath(sys.argv[1])
CARRIER = 100300000  # Hz, -30 dBFS
RATE = 2400000
FFT = 2048  # for --rbw 2k with Hann
TRANSFORMS = 8


def run(args, cwd):
    env = dict(os.environ, HOME=cwd, XDG_CONFIG_HOME=os.path.join(cwd, "config"))
    done = subprocess.run([PROGRAM] + args, cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=600)
    if done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}\nerr: {done.stderr}")
    return done


class WidebandInterop(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="velmora-wideband-")
        with open(self.path("band.scene"), "w", encoding="utf-8") as f:
            f.write(f"signal {CARRIER} -30\n")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def record_and_replay(self, range_, count):
        sweep = ["sweep", "--range", range_, "--rbw", "2k", "--transforms", str(TRANSFORMS),
                 "--count", str(count)]
        run(sweep + ["--demo", "--scene", "band.scene", "--record", "hops", "--out", "live.csv"],
            self.folder)
        run(sweep + ["--replay", "hops.sigmf-meta", "--out", "replayed.csv"], self.folder)
        with open(self.path("live.csv"), encoding="utf-8") as a, \
                open(self.path("replayed.csv"), encoding="utf-8") as b:
            self.assertEqual(a.read(), b.read(), "the replay logs the same file")
        with open(self.path("hops.sigmf-meta"), encoding="utf-8") as f:
            meta = json.load(f)
        samples = np.fromfile(self.path("hops.sigmf-data"), dtype="<c8")
        with open(self.path("live.csv"), newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f, skipinitialspace=True))
        return meta, samples, rows

    def check_rules(self, meta, samples, rows):
        g = meta["global"]
        self.assertEqual(g["core:datatype"], "cf32_le")
        self.assertEqual(g["core:sample_rate"], float(RATE))
        self.assertRegex(g["core:version"], r"^\d+\.\d+\.\d+$")
        self.assertIsInstance(g["core:recorder"], str)
        self.assertEqual(g["core:hw"], "the simulated receiver as a 2400 kHz SDR")
        self.assertEqual(g["core:extensions"],
                         [{"name": "velmora", "version": "1.0.0", "optional": True}])
        self.assertEqual((g["velmora:usable_fraction"], g["velmora:dc_spike"]), (0.8, True))
        for key in g:
            self.assertRegex(key, r"^[a-z]+:[a-z_]+$", "names are namespaced")
        self.assertEqual(meta["annotations"], [])
        captures = meta["captures"]
        self.assertEqual(len(captures), len(rows), "one capture a hop")
        starts = [c["core:sample_start"] for c in captures]
        self.assertEqual(starts, [i * FFT * TRANSFORMS for i in range(len(captures))])
        self.assertEqual(samples.size, len(captures) * FFT * TRANSFORMS)
        for c, row in zip(captures, rows):
            self.assertIsInstance(c["core:frequency"], float)
            self.assertRegex(c["core:datetime"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")
            self.assertEqual(int(row[5]), FFT * TRANSFORMS, "samples: the hop's")

    def check_times(self, meta, rows, hops):
        """Each pass's rows have the local time of its first hop's capture."""
        for i, row in enumerate(rows):
            stamp = meta["captures"][i // hops * hops]["core:datetime"]
            utc = calendar.timegm(time.strptime(stamp[:19], "%Y-%m-%dT%H:%M:%S"))
            self.assertEqual(row[0] + " " + row[1],
                             time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(utc)))

    def test_a_sweep_records_a_capture_a_hop_with_the_carrier_where_its_centre_says(self):
        meta, samples, rows = self.record_and_replay("100M:103M", 2)
        self.check_rules(meta, samples, rows)
        self.check_times(meta, rows, 4)
        frequencies = [c["core:frequency"] for c in meta["captures"]]
        self.assertEqual(frequencies[:4], frequencies[4:], "each pass tunes alike")
        self.assertEqual(len(set(frequencies)), 4)
        window = np.hanning(FFT)
        found = 0
        for i, c in enumerate(meta["captures"]):
            low, high = int(rows[i][2]), int(rows[i][3])
            if not low <= CARRIER < high:
                continue
            hop = samples[i * FFT * TRANSFORMS:(i + 1) * FFT * TRANSFORMS].reshape(TRANSFORMS, FFT)
            power = np.mean(np.abs(np.fft.fftshift(np.fft.fft(hop * window, axis=1), axes=1)) ** 2,
                            axis=0)
            power[FFT // 2 - 3:FFT // 2 + 4] = 0  # the mixer's leakage at the centre
            offset = (int(np.argmax(power)) - FFT // 2) * RATE / FFT
            self.assertAlmostEqual(c["core:frequency"] + offset, CARRIER, delta=RATE / FFT)
            found += 1
        self.assertEqual(found, 2, "the carrier's hop in each pass")

    def test_a_live_view_records_a_capture_a_pass_at_its_one_frequency(self):
        meta, samples, rows = self.record_and_replay("100.2M:100.4M", 3)
        self.check_rules(meta, samples, rows)
        self.check_times(meta, rows, 1)
        self.assertEqual(len({c["core:frequency"] for c in meta["captures"]}), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
