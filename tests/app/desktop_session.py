#!/usr/bin/python3
"""Runs the program as a clerk does: on an X server with a window manager and
an accessibility bus that a client (as a screen reader would be) reads the
whole time, driven by real keys and clicks.

  desktop_session.py PROGRAM exit [RUNS]   search from the blank new record,
      Cancel, close the reservation window, File > Exit: each run ends with
      exit code 0, no core file, the log merged into Tour.mdb
  desktop_session.py PROGRAM terminate     a typed change, then SIGTERM:
      the change is stored, the log merged, exit code 0
  desktop_session.py PROGRAM places        windows opened by clicks and keys
      have their frames (title bar included) where they belong
"""

import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# Imported once the session bus is known: it connects to the bus it finds then.
pyatspi = None

PASSWORD = "secret"
TIMEOUT = 45  # the sanitizers make the program slow to start


def fail(why):
    print("desktop_session: " + why, file=sys.stderr)
    sys.exit(1)


class Desktop:
    """Xvfb on a free display, openbox and a session bus with the
    accessibility bus on it."""

    def __init__(self, screen="1366x768"):
        read, write = os.pipe()
        self.procs = []
        self.procs.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", screen + "x24", "-nolisten", "tcp"],
            pass_fds=[write], stderr=subprocess.DEVNULL))
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            fail("Xvfb did not start")
        # A runtime folder of its own: the accessibility bus's socket is named
        # after the display number only.
        self.runtime = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, DISPLAY=":" + number, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=self.runtime.name)
        self.env.pop("QT_QPA_PLATFORM", None)
        # On a real X display libxkbcommon-x11 calls strndup on a buffer that
        # is not NUL-terminated but long enough; the sanitizers' strict string
        # check takes that for an overflow. It is not ours: off for this test.
        if "ASAN_OPTIONS" in self.env:
            self.env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=self.env, check=True,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            if "=" in line and line.split("=", 1)[0] in ("DBUS_SESSION_BUS_ADDRESS",
                                                         "DBUS_SESSION_BUS_PID"):
                name, value = line.rstrip(";").split("=", 1)
                self.env[name] = value.strip("'")
        self.bus_pid = int(self.env["DBUS_SESSION_BUS_PID"])
        os.environ.update({k: self.env[k]
                           for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        global pyatspi
        import pyatspi
        # Started before the program, which looks for it once at its start.
        pyatspi.Registry.getDesktop(0)
        self.procs.append(subprocess.Popen(["openbox"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)

    def close(self):
        for p in reversed(self.procs):
            p.terminate()
            p.wait()
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.runtime.cleanup()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)


def nodes(root, depth=0):
    yield root
    if depth > 40:
        return
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child, depth + 1)


def find(role, name, window=None):
    """The program's first node of the role and name (inside the titled
    window when given), or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for a in range(desktop.childCount):
        app = desktop.getChildAtIndex(a)
        if app is None or app.name != "Dalvoria":
            continue
        for top in (app.getChildAtIndex(i) for i in range(app.childCount)):
            if top is None or (window is not None and top.name.strip() != window.strip()):
                continue
            for node in nodes(top):
                try:
                    if node.getRoleName() == role and node.name.strip() == name.strip():
                        return node
                except Exception:  # a node that went away meanwhile
                    pass
    return None


def wait_for(role, name, window=None):
    end = time.time() + TIMEOUT
    while time.time() < end:
        node = find(role, name, window)
        if node is not None:
            return node
        time.sleep(0.2)
    shown = []
    desktop = pyatspi.Registry.getDesktop(0)
    for a in range(desktop.childCount):
        app = desktop.getChildAtIndex(a)
        for top in (app.getChildAtIndex(i) for i in range(app.childCount)):
            shown += ["%s %r" % (n.getRoleName(), n.name) for n in nodes(top)
                      if n.getRoleName() in ("filler", "frame", "dialog", "push button")]
    fail("no %s %r%s; shown: %s" % (role, name, " in " + window if window else "",
                                    ", ".join(shown)))


def message_shown():
    desktop = pyatspi.Registry.getDesktop(0)
    for a in range(desktop.childCount):
        app = desktop.getChildAtIndex(a)
        if app is None or app.name != "Dalvoria":
            continue
        for top in (app.getChildAtIndex(i) for i in range(app.childCount)):
            if top is not None and top.getRoleName() in ("alert", "dialog"):
                return top.name or "(untitled)"
    return None


def click(desk, role, name, window=None):
    node = wait_for(role, name, window)
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    desk.xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                 "click", "1")
    time.sleep(0.4)


def keys(desk, *names):
    for name in names:
        desk.xdotool("key", name)
        time.sleep(0.3)


def type_text(desk, text):
    desk.xdotool("type", "--delay", "20", text)
    time.sleep(0.3)


class Program:
    """The program on a fresh sample data folder, read the whole time by an
    accessibility client."""

    def __init__(self, desk, program, folder):
        self.folder = folder
        subprocess.run([program, "init", "--data-dir", folder, "--sample", "--supervisor", "SUP"],
                       input=PASSWORD + "\n", text=True, check=True, capture_output=True)
        # What the program says on its way out (a sanitizer's report) is
        # shown when it does not end cleanly.
        self.log = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen([program, "--data-dir", folder], env=desk.env,
                                     cwd=folder, stdout=subprocess.DEVNULL, stderr=self.log)
        self.reader = subprocess.Popen([sys.executable, __file__, "--read-tree"], env=desk.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("text", "User:", "Login to Dalvoria")
        time.sleep(0.5)
        type_text(desk, "SUP")
        keys(desk, "Tab")
        type_text(desk, PASSWORD)
        keys(desk, "Return", "Return")
        click(desk, "push button", "Reservations", " Dalvoria")
        wait_for("push button", "Ok ", "Reservation Entry")

    def wait(self):
        try:
            code = self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("the program did not end")
        finally:
            self.reader.terminate()
            self.reader.wait()
        return code

    def check_ended_cleanly(self, code):
        print("exit code %d" % code)
        if code != 0:
            self.log.seek(0)
            fail("exit code %d\n%s" % (code, self.log.read()[-6000:]))
        cores = [f for f in os.listdir(self.folder) if f.startswith("core")]
        if cores:
            fail("core files left: %s" % cores)
        wal = os.path.join(self.folder, "Tour.mdb-wal")
        if os.path.exists(wal) and os.path.getsize(wal) > 0:
            fail("the log was left unmerged")


def exit_sequence(desk, program):
    with tempfile.TemporaryDirectory() as folder:
        p = Program(desk, program, folder)
        click(desk, "push button", "Ok ", "Reservation Entry")
        keys(desk, "alt+t", "s")
        wait_for("push button", "Cancel", "Reservation Search")
        type_text(desk, "smith")
        keys(desk, "Return", "Return")
        time.sleep(0.5)
        # The clerk answers any message the search shows.
        if message_shown():
            print("run: the search showed a message", file=sys.stderr)
            keys(desk, "Return")
        click(desk, "push button", "Cancel", "Reservation Search")
        click(desk, "push button", "Close", "Reservation Entry")
        keys(desk, "alt+f", "x")
        p.check_ended_cleanly(p.wait())


def terminate_with_typed_change(desk, program):
    typed = "Typed before the logout"
    with tempfile.TemporaryDirectory() as folder:
        p = Program(desk, program, folder)
        name = wait_for("text", "Name:", "Reservation Entry")
        box = name.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        desk.xdotool("mousemove", str(box.x + 5), str(box.y + box.height // 2), "click", "1")
        keys(desk, "ctrl+a")
        type_text(desk, typed)
        p.proc.send_signal(signal.SIGTERM)
        p.check_ended_cleanly(p.wait())
        db = sqlite3.connect(os.path.join(folder, "Tour.mdb"))
        stored = db.execute("SELECT count(*) FROM Res WHERE rName = ?", (typed,)).fetchone()[0]
        db.close()
        if stored != 1:
            fail("the typed change was not stored")


def frame_corner(desk, window):
    """The top-left corner of the window manager's frame around window: its
    ancestor just below the root (xwininfo of the window itself gives the
    client area, a title bar's height lower)."""
    while True:
        tree = subprocess.run(["xwininfo", "-tree", "-id", window], env=desk.env,
                              capture_output=True, text=True, check=True).stdout
        value = {}
        for line in tree.splitlines():
            if ":" in line:
                name, _, rest = line.strip().partition(":")
                value[name] = rest.strip().split(" ")[0]
        if value["Parent window id"] == value["Root window id"]:
            break
        window = value["Parent window id"]
    info = subprocess.run(["xwininfo", "-id", window], env=desk.env, capture_output=True,
                          text=True, check=True).stdout
    value = {}
    for line in info.splitlines():
        if ":" in line:
            name, _, rest = line.strip().partition(":")
            value[name] = rest.strip()
    return int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"])


def frame_position(desk, title, want):
    """Where the titled window's frame settled: read again for a few seconds
    until it is at want (a loaded machine delivers the window manager's moves
    late), then what it is."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                            "^%s *$" % title], env=desk.env, capture_output=True,
                           text=True, timeout=TIMEOUT).stdout.split()
    if not found:
        fail("no window %r" % title)
    end = time.time() + 5.0
    while True:
        time.sleep(0.5)
        at = frame_corner(desk, found[-1])
        if at == want or time.time() > end:
            return at


def placed_windows(desk, program):
    """Twips at 96 dpi: 15 to the pixel."""
    failures = []

    def expect(title, top, left):
        want = (left // 15, top // 15)
        at = frame_position(desk, title, want)
        if at != want:
            failures.append("%s at %s, not %s" % (title, at, want))

    with tempfile.TemporaryDirectory() as folder:
        p = Program(desk, program, folder)
        keys(desk, "alt+t", "s")
        expect("Reservation Search", 1500, 3000)
        click(desk, "push button", "Cancel", "Reservation Search")
        click(desk, "push button", "Close", "Reservation Entry")
        click(desk, "push button", "Agencies", " Dalvoria")
        click(desk, "push button", "Add", "Tour Agencies")
        expect("Agency Details", 600, 225)
        click(desk, "push button", "Cancel", "Agency Details")
        # Again through Edit on an agency of the list.
        click(desk, "list item", "Trade Wind Travel", "Tour Agencies")
        click(desk, "push button", "Edit", "Tour Agencies")
        expect("Agency Details", 600, 225)
        click(desk, "push button", "Cancel", "Agency Details")
        click(desk, "push button", "Close", "Tour Agencies")
        click(desk, "push button", "Tours", " Dalvoria")
        click(desk, "push button", "Add", "Tours")
        expect("Tour Details", 555, 90)
        type_text(desk, "Placed")
        click(desk, "push button", "Add", "Tour Details")
        expect("Tour Special Details", 3315, 375)
        p.proc.kill()
        p.wait()
    if failures:
        fail("; ".join(failures))


def read_tree():
    """The accessibility client: reads every node of every application, again
    and again, as a screen reader follows the windows."""
    while True:
        try:
            for _ in nodes(pyatspi.Registry.getDesktop(0)):
                pass
        except Exception:
            pass
        time.sleep(0.1)


def main():
    if sys.argv[1:] == ["--read-tree"]:
        global pyatspi
        import pyatspi
        read_tree()
        return
    if len(sys.argv) < 3 or sys.argv[2] not in ("exit", "terminate", "places"):
        fail("usage: desktop_session.py PROGRAM exit|terminate|places [RUNS]")
    program, what = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    desk = Desktop()
    try:
        for run in range(runs):
            start = time.time()
            if what == "exit":
                exit_sequence(desk, program)
            elif what == "terminate":
                terminate_with_typed_change(desk, program)
            else:
                placed_windows(desk, program)
            print("run %d: ended cleanly in %.1f s" % (run + 1, time.time() - start))
    finally:
        desk.close()


if __name__ == "__main__":
    main()
