#!/usr/bin/env python3
"""The window's receiver choice on an X server (Xvfb), driven by xdotool as a user drives it: a
plain velmora whose remembered SDR is not there opens on the simulated receiver and says why,
the message's "Choose Receiver..." opens the list, and the SDR chosen there (the test SoapySDR
module's) is remembered and the window opens again on it, in the same process.

    receiver_choice_test.py PROGRAM
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1]
TITLE = "RF Spectrum Analyzer"
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def free_display():
    n = 140
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return n


def wait_for(condition, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.2)
    return False


def windows(name):
    """The visible windows whose title matches the regular expression `name`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True)
    return found.stdout.split()


def press_until(name, keys, done, seconds=30):
    """Presses `keys` in the window titled `name` until `done()` holds. On a loaded machine a
    window found may be gone (or not yet taking keys) by the time it is focused: it is looked
    for and pressed again."""
    end = time.time() + seconds
    while time.time() < end:
        found = windows(name)
        if found:
            # A window just shown takes its keys once its events have settled.
            time.sleep(0.5)
            focused = subprocess.run(["xdotool", "windowfocus", "--sync", found[0]],
                                     capture_output=True)
            if focused.returncode == 0:
                subprocess.run(["xdotool", "key", *keys], capture_output=True)
                if wait_for(done, 5):
                    return True
        time.sleep(0.2)
    return False


def main():
    work = tempfile.mkdtemp(prefix="velmora-receiver-")
    os.makedirs(os.path.join(work, "velmora"))
    conf = os.path.join(work, "velmora", "velmora.conf")
    with open(conf, "w") as f:
        f.write("receiver=soapy:driver=nowhere\n")
    # The program runs as installed, its controls in ../lib/velmora: the window that closes as
    # Exit does keeps SAinit in the test's configuration folder, not beside the build's program,
    # where the other tests' windows would read it.
    prefix = os.path.join(work, "prefix")
    os.makedirs(os.path.join(prefix, "lib"))
    os.makedirs(os.path.join(prefix, "bin"))
    os.symlink(os.path.dirname(os.path.realpath(PROGRAM)), os.path.join(prefix, "lib", "velmora"))
    installed = shutil.copy2(PROGRAM, os.path.join(prefix, "bin", "velmora"))
    display = free_display()
    # -noreset: the window that closes is the server's last client, and a server that resets
    # then refuses the window that opens again while it does (as a desktop, never without
    # clients, does not).
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1600x1000x24",
                             "-nolisten", "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    program = None
    try:
        if not wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{display}"), 10):
            sys.exit("Xvfb did not start")
        env = dict(os.environ, DISPLAY=f":{display}", XDG_CONFIG_HOME=work,
                   QT_QPA_PLATFORM="xcb")
        os.environ["DISPLAY"] = f":{display}"
        with open(os.path.join(work, "err.txt"), "w") as err:
            program = subprocess.Popen([installed], env=env, cwd=work,
                                       stdout=subprocess.DEVNULL, stderr=err)
        check(wait_for(lambda: windows(f"^{TITLE} — simulated receiver$")),
              "the window opens on the simulated receiver, and its title says so")
        check(wait_for(lambda: windows(f"^{TITLE}$")), "a message over the window says why")
        # "Choose Receiver..." is the message's default button.
        check(press_until(f"^{TITLE}$", ["Return"], lambda: windows("^Receiver$")),
              "Choose Receiver... opens the list")
        # The list: the board, the module's SDR, a recording, the simulated receiver (the one
        # in use, selected).
        on_sdr = f"^{TITLE} — SDR driver=velmorasim,serial=sim0$"
        check(press_until("^Receiver$", ["Up", "Up", "Return"], lambda: windows(on_sdr)),
              "the window opens again on the SDR chosen")
        check(program.poll() is None, "in the same program")
        def remembered():
            with open(conf) as f:
                return "receiver=soapy:driver=velmorasim,serial=sim0\n" in f.read()
        check(wait_for(remembered, 10), "the SDR is remembered")
        check(wait_for(lambda: os.path.exists(os.path.join(work, "velmora", "SAinit")), 10),
              "the first window kept its parameters, as Exit does")
        time.sleep(1)
        check(not windows(f"^{TITLE}$"), "on the SDR, nothing more is said")
    finally:
        if program:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
        xvfb.terminate()
        xvfb.wait(10)
    if failures:
        with open(os.path.join(work, "err.txt")) as err:
            print(err.read())
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)


main()
