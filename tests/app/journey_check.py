#!/usr/bin/python3
"""From the first command to the guide, as a newcomer goes.

Run it through tests/app/journey_check.sh. It installs the sample title in a
folder of its own (for several users, or with --single for one, as `make
run` does), starts an X server (unless DISPLAY is set) and `varnelle`
without options, as `make run` does, and then, finding each control by its
accessible name and pressing it with xdotool where the accessibility tree
puts it:

1. steps through the demonstration with Next to its last segment, where the
   Guide button is;
2. presses Guide: the demonstration is unloaded, no disclaimer shows;
3. a new user types a first name, keeps "I Agree.", keeps the hard disk
   (with --single there is no sign-in);
4. the quick start tells a screen reader what the guide covers, and
   Varnelle on it enters the guide: the main window shows;
5. Exit and Yes leave.

Each step is checked against the program's trace. Exit status 0 when every
check holds; each failure is printed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

args = sys.argv[1:]
SINGLE = "--single" in args
SHOTS = None
if "--shots" in args:
    SHOTS = os.path.abspath(args[args.index("--shots") + 1])
    os.makedirs(SHOTS, exist_ok=True)
positional = [a for i, a in enumerate(args)
              if not a.startswith("--") and (i == 0 or args[i - 1] != "--shots")]
BUILD = os.path.abspath(positional[0] if positional else "build")
SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1") or 1)
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def wait_for(pred, timeout=20.0, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(step)
    return pred()


def trace_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [l.rsplit(" @", 1)[0] for l in f.read().splitlines()]
    except OSError:
        return []


def main():
    tmp = tempfile.mkdtemp(prefix="varnelle-journey-")
    procs = []
    try:
        if not os.environ.get("DISPLAY"):
            r, w = os.pipe()
            size = "%dx%dx24" % (int(1024 * SCALE), int(768 * SCALE))
            procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size,
                                           "-nolisten", "tcp"],
                                          pass_fds=(w,), stderr=subprocess.DEVNULL))
            os.close(w)
            os.environ["DISPLAY"] = ":" + os.read(r, 16).decode().strip()
            os.close(r)
        procs.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                       "--launch-immediately"], stderr=subprocess.DEVNULL))
        # The bus must be up before the program starts, or the program never
        # joins the tree.
        time.sleep(1.5)
        import pyatspi  # needs the accessibility bus, so only now

        windows, program = os.path.join(tmp, "windows"), os.path.join(tmp, "program")
        setup = [os.path.join(BUILD, "bin", "varnelle-setup"), "--windows", windows,
                 "--program", program, "--home", os.path.join(BUILD, "home"), "--cd", "D"]
        if not SINGLE:
            setup.append("--multiuser")
        subprocess.run(setup, check=True, stdout=subprocess.DEVNULL)
        trace = os.path.join(tmp, "trace.log")
        env = dict(os.environ, VARNELLE_WINDOWS=windows, VARNELLE_PROGRAM=program,
                   VARNELLE_TRACE=trace, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_XCB_GL_INTEGRATION="none")
        shot_number = [0]

        def find_app():
            for a in pyatspi.Registry.getDesktop(0):
                if a is not None and a.name.lower() == "varnelle":
                    return a
            return None

        def find(role, name=None, root=None):
            base = root or find_app()
            if base is None:
                return None
            return pyatspi.findDescendant(
                base, lambda n: n is not None and n.getRoleName() == role and
                (name is None or n.name == name) and n.getState().contains(pyatspi.STATE_SHOWING))

        def screen(node):
            ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return [int(round(v * SCALE)) for v in (ext.x, ext.y, ext.width, ext.height)]

        def click(node):
            x, y, w, h = screen(node)
            subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2),
                            "click", "1"], check=True)

        def shot(name, node=None):
            if not SHOTS:
                return
            shot_number[0] += 1
            out = os.path.join(SHOTS, "%02d-%s.png" % (shot_number[0], name))
            time.sleep(0.5)
            if node is None:
                subprocess.run(["import", "-window", "root", out], check=False)
                return
            x, y, w, h = screen(node)
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                            out], check=False)

        # With a window manager: a window of a fixed size may not be offered
        # as one that maximises.
        wm = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                            text=True).stdout
        window_manager = "window id" in wm

        def fixed_size(title):
            if not window_manager:
                return
            ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                                 capture_output=True, text=True).stdout.split()
            actions = "".join(subprocess.run(["xprop", "-id", i, "_NET_WM_ALLOWED_ACTIONS"],
                                             capture_output=True, text=True).stdout
                              for i in ids)
            check(bool(ids) and "MAXIMIZE" not in actions and "RESIZE" not in actions,
                  "the window manager offers %r neither Maximise nor a resize" % title)

        proc = subprocess.Popen([os.path.join(BUILD, "bin", "varnelle")], env=env,
                                stderr=subprocess.DEVNULL)
        procs.append(proc)

        # --- The demonstration, step by step to its end ---------------------
        demo = wait_for(lambda: find("frame", "Varnelle Demonstrator"), 30)
        if not check(demo is not None, "the demonstration opens after the splash"):
            return
        check(find("push button", "Guide", demo) is not None,
              "step by step, the Guide button is there from the start")
        segment = lambda: max([int(l.split()[1]) for l in trace_lines(trace)
                               if l.startswith("segment ")] or [0])
        for _ in range(40):
            if segment() >= 28:
                break
            before = segment()
            click(find("push button", "Next", demo))
            wait_for(lambda: segment() > before, 5, 0.05)
        if not check(segment() == 28, "Next leads to the last segment (%d)" % segment()):
            return
        # The segment's last picture, which names the Guide button, comes
        # three seconds in.
        time.sleep(4)
        guide = find("push button", "Guide", demo)
        if not check(guide is not None, "the last segment offers the Guide button"):
            return
        shot("last-segment", demo)
        fixed_size("Varnelle Demonstrator")

        # --- Guide ------------------------------------------------------------
        click(guide)
        check(wait_for(lambda: "unload frmPresentation" in trace_lines(trace)),
              "Guide unloads the demonstration")
        if not SINGLE:
            login = wait_for(lambda: find("dialog", "Welcome to Varnelle"), 30)
            if not check(login is not None, "the login window follows"):
                return
            shot("login-over-splash")
            fixed_size("Welcome to Varnelle")
            field = find("text", "Please enter your first name:", login)
            click(field)
            subprocess.run(["xdotool", "type", "--delay", "60", "Nora"], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
            terms = wait_for(lambda: find("dialog", "Varnelle License Agreement"))
            if not check(terms is not None, "a new user is shown the terms"):
                return
            shot("terms-over-splash")
            fixed_size("Varnelle License Agreement")
            click(find("push button", "OK", terms))
            first = wait_for(lambda: find("dialog", "File Save Options"))
            if not check(first is not None, "then the choice of where the figures are kept"):
                return
            click(find("push button", "OK", first))
        quick = wait_for(lambda: find("frame", "Varnelle QuickStart"), 30)
        if not check(quick is not None, "the quick start window shows"):
            return
        fixed_size("Varnelle QuickStart")
        check("Retirement: How much you will need" in (quick.description or ""),
              "a screen reader hears what the guide covers")
        click(find("push button", "Varnelle", quick))
        main_window = wait_for(lambda: find("frame", "Varnelle: Table of Contents"), 30)
        if not check(main_window is not None, "Varnelle opens the guide at the contents"):
            return
        shot("guide", main_window)
        fixed_size("Varnelle: Table of Contents")
        lines = trace_lines(trace)
        check("show frmMain" in lines, "the trace shows the main window")
        check(lines.index("unload frmPresentation") < lines.index("show frmMain"),
              "the demonstration was left before the guide showed")
        check(not any(l.endswith("frmDisclaimer") for l in lines),
              "no disclaimer: the user stayed")

        # --- Leave --------------------------------------------------------------
        click(find("push button", "Exit", main_window))
        yes = wait_for(lambda: find("push button", "Yes"))
        if check(yes is not None, "Exit asks first"):
            click(yes)
            check(wait_for(lambda: proc.poll() is not None, 20), "Yes ends the program")
        print("trace:", ", ".join(l for l in trace_lines(trace)
                                  if not l.startswith(("media", "segment", "setting"))),
              flush=True)
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


main()
