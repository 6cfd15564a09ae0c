#!/usr/bin/python3
"""Runs a widget test program again as a screen reader's user would meet it:
on an X server with a window manager (Qt bridges its accessibility to the
AT-SPI bus only on the xcb platform) and a session bus with its
accessibility bus, accessibility always on. The program itself checks that the bridge became active (see
tests/common/TestMain.cpp), so a run that exercised nothing fails.

  accessible_run.py PROGRAM [WORKERS [FILTER]]   FILTER as --gtest_filter takes it

Each test runs in a process of its own, as CTest runs them, WORKERS (2) at
a time, each worker on a desktop of its own (two programs on one display
would take each other's focus and clipboard); the failures are shown with
their output and make the exit code 1.
"""

import os
import queue
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor


def fail(why):
    print("accessible_run: " + why, file=sys.stderr)
    sys.exit(1)


def start_session():
    """Xvfb on a free display, a session bus and openbox; returns the
    environment and the processes to end."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        fail("Xvfb did not start")
    # A runtime folder of its own: the accessibility bus's socket is named
    # after the display number only.
    runtime = tempfile.TemporaryDirectory()
    env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=runtime.name,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", DALVORIA_TEST_PLATFORM="xcb",
               DALVORIA_TEST_ACCESSIBLE="1")
    env.pop("QT_QPA_PLATFORM", None)
    if "ASAN_OPTIONS" in env:  # libxkbcommon-x11's strndup, as in desktop_session.py
        env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    out = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "=" in line:
            name, value = line.rstrip(";").split("=", 1)
            if name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SESSION_BUS_PID"):
                env[name] = value.strip("'")
    # Qt looks for the accessibility bus's launcher once, at its start, and
    # does not start it: ask the session bus to start it now.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=30)
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return env, [wm, xvfb], runtime


def test_names(program, env, pattern):
    out = subprocess.run([program, "--gtest_list_tests", "--gtest_filter=" + pattern], env=env, capture_output=True,
                         text=True, timeout=120)
    if out.returncode != 0:
        fail("%s --gtest_list_tests: exit code %d\n%s%s"
             % (program, out.returncode, out.stdout, out.stderr))
    names, suite = [], ""
    for line in out.stdout.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def stop_session(env, procs, runtime):
    if "DBUS_SESSION_BUS_PID" in env:
        try:
            os.kill(int(env["DBUS_SESSION_BUS_PID"]), 15)
        except ProcessLookupError:
            pass
    for p in procs:
        p.terminate()
        p.wait()
    runtime.cleanup()


def main():
    if len(sys.argv) < 2:
        fail("usage: accessible_run.py PROGRAM [WORKERS [FILTER]]")
    program = sys.argv[1]
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    sessions = []
    try:
        for _ in range(workers):
            sessions.append(start_session())
        names = test_names(program, sessions[0][0], sys.argv[3] if len(sys.argv) > 3 else "*")
        free = queue.Queue()
        for session in sessions:
            free.put(session[0])

        def run(name):
            env = free.get()
            try:
                r = subprocess.run([program, "--gtest_filter=" + name], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True, timeout=240)
                return name, r.returncode, r.stdout
            except subprocess.TimeoutExpired as e:
                return name, "timeout", e.stdout or ""
            finally:
                free.put(env)

        with ThreadPoolExecutor(workers) as pool:
            results = list(pool.map(run, names))
        failed = [(n, code, out) for n, code, out in results if code != 0]
        for n, code, out in failed:
            print("---- %s: exit code %s\n%s" % (n, code, out))
        print("accessible_run: %s: %d tests, %d failed%s"
              % (os.path.basename(program), len(names), len(failed),
                 "".join("\n  " + n for n, _, _ in failed)))
        return 1 if failed or not names else 0
    finally:
        for session in sessions:
            stop_session(*session)


if __name__ == "__main__":
    sys.exit(main())
