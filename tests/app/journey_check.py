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
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from desktop_journey import Desktop, Tally, arguments, wait_for  # noqa: E402

BUILD, SHOTS, FLAGS = arguments({"--single"})
SINGLE = "--single" in FLAGS
tally = Tally()
check = tally.check


def main():
    with Desktop("varnelle-journey-", BUILD, SHOTS) as d:
        d.install(multiuser=not SINGLE)
        find, click, shot = d.find, d.click, d.shot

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

        proc = d.launch([])

        # --- The demonstration, step by step to its end ---------------------
        demo = wait_for(lambda: find("frame", "Varnelle Demonstrator"), 30)
        if not check(demo is not None, "the demonstration opens after the splash"):
            return
        check(find("push button", "Guide", demo) is not None,
              "step by step, the Guide button is there from the start")
        segment = lambda: max([int(l.split()[1]) for l in d.trace()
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
        check(wait_for(lambda: "unload frmPresentation" in d.trace()),
              "Guide unloads the demonstration")
        if not SINGLE:
            login = wait_for(lambda: find("dialog", "Welcome to Varnelle"), 30)
            if not check(login is not None, "the login window follows"):
                return
            shot("login-over-splash")
            fixed_size("Welcome to Varnelle")
            field = find("text", "Please enter your first name:", login)
            click(field)
            d.type("Nora")
            d.key("Return")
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
        lines = d.trace()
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
        print("trace:", ", ".join(l for l in d.trace()
                                  if not l.startswith(("media", "segment", "setting"))),
              flush=True)


main()
tally.finish()
