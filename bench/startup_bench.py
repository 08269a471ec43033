#!/usr/bin/env python3
"""The editor's start-up beside an empty main window of the same size with a
menu bar, both under one Xvfb started here, in alternating runs: the time
from exec until the main window is mapped, and the peak memory (VmHWM) at
that moment. Prints the medians of both programs and the median of the
per-round ratios, each with its goal (ok / MISSED). A missed goal is not a
failing exit status; a program that shows no window is.

usage: startup_bench.py BUILD_DIR [ROUNDS]

BUILD_DIR holds app/mokorin-builder, bench/mkc_startup_launcher and
bench/mkc_startup_baseline. Needs Xvfb."""

import os
import select
import statistics
import subprocess
import sys
import tempfile

# The editor's main window (ui/main_window.cpp) and the baseline's.
EDITOR_TITLE = "もこりんキャラ作成ツール"
BASELINE_TITLE = "empty window"
DEFAULT_ROUNDS = 20
WARM_UP_ROUNDS = 2  # first runs fill the page cache and the font caches
TIME_GOAL = 1.25
MEMORY_GOAL = 1.25


class Failure(Exception):
    pass


def clean_environment(tmp):
    """The user's settings kept out: a home, XDG folders and a TMPDIR of this
    run's (the programs are killed, so what they leave goes with it), no
    session bus, no Qt variables."""
    dropped = ("QT_", "XDG_", "DBUS_", "KDE_", "GNOME_", "GTK_", "WAYLAND_")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(dropped) and k not in ("DISPLAY", "SESSION_MANAGER")}
    home = os.path.join(tmp, "home")
    folders = {
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_RUNTIME_DIR": os.path.join(tmp, "runtime"),
        "TMPDIR": os.path.join(tmp, "tmp"),
    }
    for folder in folders.values():
        os.makedirs(folder, mode=0o700, exist_ok=True)
    env.update(folders)
    env["QT_QPA_PLATFORM"] = "xcb"
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(tmp, "no-bus")
    return env


def start_xvfb(env):
    """One Xvfb, on a display number it picks itself; it names it once it
    accepts connections. -noreset: no reset between two runs, when no client
    is connected."""
    # Made at boot on most systems; Xvfb run by a user cannot make it itself.
    if not os.path.isdir("/tmp/.X11-unix"):
        os.mkdir("/tmp/.X11-unix")
        os.chmod("/tmp/.X11-unix", 0o1777)
    read_end, write_end = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        raise Failure("Xvfb is not installed (Debian: xvfb; make deps installs it)")
    finally:
        os.close(write_end)
    with os.fdopen(read_end) as pipe:
        ready, _, _ = select.select([pipe], [], [], 30)
        number = pipe.readline().strip() if ready else ""
    if not number:
        stop(xvfb)
        raise Failure("Xvfb did not start")
    return xvfb, ":" + number


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def launch(launcher, title, command, env):
    """(milliseconds to the map, (width, height), peak KiB) of one start."""
    result = subprocess.run([launcher, title] + command, env=env, capture_output=True,
                            text=True, timeout=90)
    if result.returncode != 0:
        raise Failure("%s: %s" % (os.path.basename(command[0]), result.stderr.strip()))
    ms, width, height, peak = result.stdout.split()
    return float(ms), (int(width), int(height)), int(peak)


def goal_line(what, editor, baseline, ratio, goal, unit_format):
    met = ratio <= goal
    print("%-20s %12s %14s %8.2f  <= %.2f %s"
          % (what, unit_format % editor, unit_format % baseline, ratio, goal,
             "ok" if met else "MISSED"))
    return met


def measure(build, rounds, tmp):
    editor = [os.path.join(build, "app", "mokorin-builder")]
    launcher = os.path.join(build, "bench", "mkc_startup_launcher")
    baseline_program = os.path.join(build, "bench", "mkc_startup_baseline")
    for path in (editor[0], launcher, baseline_program):
        if not os.access(path, os.X_OK):
            raise Failure("%s is not built" % path)

    env = clean_environment(tmp)
    xvfb, display = start_xvfb(env)
    try:
        env["DISPLAY"] = display
        # The editor's own size, which the empty window takes.
        _, size, _ = launch(launcher, EDITOR_TITLE, editor, env)
        baseline = [baseline_program, str(size[0]), str(size[1])]
        runs = {"editor": [], "baseline": []}
        for i in range(WARM_UP_ROUNDS + rounds):
            # Alternating which goes first, so that neither always follows the other.
            order = [("editor", EDITOR_TITLE, editor), ("baseline", BASELINE_TITLE, baseline)]
            if i % 2:
                order.reverse()
            for name, title, command in order:
                ms, shown, peak = launch(launcher, title, command, env)
                if shown != size:
                    raise Failure("the %s window is %d x %d, the editor's %d x %d"
                                  % (name, shown[0], shown[1], size[0], size[1]))
                if i >= WARM_UP_ROUNDS:
                    runs[name].append((ms, peak))
    finally:
        stop(xvfb)
    return size, runs


def main(argv):
    if len(argv) < 2 or len(argv) > 3:
        print(__doc__)
        return 2
    build = os.path.abspath(argv[1])
    rounds = int(argv[2]) if len(argv) > 2 else DEFAULT_ROUNDS
    with tempfile.TemporaryDirectory(prefix="mkc-startup-") as tmp:
        try:
            size, runs = measure(build, rounds, tmp)
        except (Failure, subprocess.TimeoutExpired) as error:
            print("start-up benchmark: %s" % error, file=sys.stderr)
            return 1

    editor_ms = [ms for ms, _ in runs["editor"]]
    baseline_ms = [ms for ms, _ in runs["baseline"]]
    editor_kib = [kib for _, kib in runs["editor"]]
    baseline_kib = [kib for _, kib in runs["baseline"]]
    time_ratio = statistics.median(e / b for e, b in zip(editor_ms, baseline_ms))
    memory_ratio = statistics.median(e / b for e, b in zip(editor_kib, baseline_kib))

    print("\nStart-up under Xvfb, %d rounds after %d to warm up, both windows %d x %d"
          % (rounds, WARM_UP_ROUNDS, size[0], size[1]))
    print("(medians; the ratio is the median of the rounds' ratios)")
    print("%-20s %12s %14s %8s  %s" % ("", "editor", "empty window", "ratio", "goal"))
    met = goal_line("mapped after", statistics.median(editor_ms), statistics.median(baseline_ms),
                    time_ratio, TIME_GOAL, "%.1f ms")
    met = goal_line("peak memory", statistics.median(editor_kib) / 1024,
                    statistics.median(baseline_kib) / 1024, memory_ratio, MEMORY_GOAL,
                    "%.1f MiB") and met
    # Timings vary from run to run, so a miss is reported, not turned into a failure.
    print("All goals met." if met else "A goal was missed.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
