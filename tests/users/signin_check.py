#!/usr/bin/python3
"""The interactive start as a user meets it, end to end.

Run it through tests/users/signin_check.sh, which gives it a session bus and
an audio device. It installs the sample title for several users in a folder
of its own, starts an X server (unless DISPLAY is set) and `varnelle
--guide`, and then, finding each window and control by its accessible name
and acting with xdotool at the place the accessibility tree reports:

1. a new user types a first name in the login window and presses Enter,
   keeps "I Agree." in the terms, chooses "Save to hard drive.";
2. the quick start plays the introduction (all of it with --watch, else
   until the second presenter speaks) and comes back;
3. Varnelle enters the guide at the contents, a link leads into a module,
   Exit and Yes leave: the storyboard on screen and the workbook are saved;
4. the program starts again: the user is listed, is chosen with the
   keyboard, is asked whether to carry on where they left off, answers Yes
   and finds the same storyboard; Exit and Yes leave again.

Each step is checked against the program's trace and its files. Exit
status 0 when every check holds; each failure is printed.
"""
import configparser
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from desktop_journey import Desktop, Tally, arguments, wait_for  # noqa: E402

BUILD, SHOTS, FLAGS = arguments({"--watch"})
WATCH = "--watch" in FLAGS
tally = Tally()
check = tally.check


def settings(windows):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read(os.path.join(windows, "varnelle.ini"), encoding="utf-8")
    return parser


def main():
    with Desktop("varnelle-signin-", BUILD, SHOTS) as d:
        windows, program = d.install(multiuser=True)
        pyatspi = d.pyatspi
        find, click, key, shot = d.find, d.click, d.key, d.shot

        def checked(node):
            return node is not None and node.getState().contains(pyatspi.STATE_CHECKED)

        # --- A new user ------------------------------------------------------
        proc = d.launch(["--guide"])
        login = wait_for(lambda: find("dialog", "Welcome to Varnelle"), 30)
        if not check(login is not None, "the login window shows"):
            return
        check(checked(find("radio button", "I'm a new user:", login)),
              "an empty list of users starts in new-user mode")
        ok = find("push button", "OK", login)
        check(ok is not None and not ok.getState().contains(pyatspi.STATE_ENABLED),
              "OK waits for a name")
        field = find("text", "Please enter your first name:", login)
        if not check(field is not None, "the name field is named by its label"):
            return
        click(field)
        d.type("Mary Jo")
        shot("login", login)
        check(wait_for(lambda: find("push button", "OK", login).getState()
                       .contains(pyatspi.STATE_ENABLED)), "a typed name enables OK")
        key("Return")

        terms = wait_for(lambda: find("dialog", "Varnelle License Agreement"))
        if not check(terms is not None, "a new user is shown the terms"):
            return
        check(checked(find("radio button", "I Agree.", terms)), "I Agree. is marked")
        check(find("radio button", "I Don't Agree.", terms) is not None,
              "I Don't Agree. is there")
        shot("terms", terms)
        click(find("push button", "OK", terms))

        first = wait_for(lambda: find("dialog", "File Save Options"))
        if not check(first is not None, "then the first save choice"):
            return
        for label in ("Save to hard drive.", "Save to floppy drive (A:)",
                      "Don't save my information."):
            check(find("radio button", label, first) is not None, "choice %r" % label)
        shot("first-save", first)
        click(find("radio button", "Save to hard drive.", first))
        click(find("push button", "OK", first))

        quick = wait_for(lambda: find("frame", "Varnelle QuickStart"))
        if not check(quick is not None, "the quick start window follows"):
            return
        for name in ("Varnelle", "Introduction", "Credits", "Exit"):
            check(find("push button", name, quick) is not None, "quick start button %s" % name)
        shot("quick-start", quick)
        ini = settings(windows)
        check(ini.get("USERS", "Names", fallback="") == "MARY JO;", "the user is listed")
        check(ini.get("MARY JO", "File", fallback="") == "C:\\VARNELLE\\MaryJo\\varnelle.vts"
              and os.path.isfile(os.path.join(program, "MaryJo", "varnelle.vts")),
              "the user's folder holds a copy of the empty workbook")

        # --- The introduction ------------------------------------------------
        click(find("push button", "Introduction", quick))
        intro = wait_for(lambda: find("dialog", "Varnelle Introduction"))
        if not check(intro is not None, "the introduction opens"):
            return
        plays = lambda: [l for l in d.trace()
                         if l.startswith("media play") and "host" in l]
        video = "netintro" not in " ".join(d.trace())
        if WATCH:
            check(wait_for(lambda: len(plays()) >= 9, 260, 0.5),
                  "all nine segments play, one after the other")
            time.sleep(6)
            shot("introduction-end", intro)
        else:
            check(wait_for(lambda: len(plays()) >= 2, 60, 0.2),
                  "the second segment starts when the first has played")
            shot("introduction", intro)
        order = [l.split("\\")[-1].split("/")[-1] for l in plays()]
        print("     segments played:", ", ".join(order), flush=True)
        expected = ["hostc.avi", "hosta.avi", "hostb.avi", "hostc.avi", "hosta.avi",
                    "hostb.avi", "hostc.avi", "hosta.avi", "hostc.avi"]
        check(order == expected[:len(order)], "the presenters speak in the order of the table")
        click(find("push button", "Exit", intro))
        check(wait_for(lambda: find("frame", "Varnelle QuickStart") is not None),
              "Exit goes back to the quick start")

        # --- The guide ------------------------------------------------------
        click(find("push button", "Varnelle", find("frame", "Varnelle QuickStart")))
        main = wait_for(lambda: find("frame", "Varnelle: Table of Contents"), 30)
        if not check(main is not None, "Varnelle opens the guide at the contents"):
            return
        pane = find("document frame", "Topic", main)
        links = [pane[i] for i in range(pane.childCount)] if pane else []
        if not check(len(links) > 0, "the contents has links"):
            return
        links[0].queryAction().doAction(0)
        main = wait_for(lambda: pyatspi.findDescendant(
            d.find_app(), lambda n: n is not None and n.getRoleName() == "frame" and
            n.name.startswith("Varnelle: ") and n.name != "Varnelle: Table of Contents"))
        check(main is not None, "a link leads into a module")
        nxt = find("push button", "Next", main)
        if nxt is not None:
            click(nxt)
            time.sleep(1)
        shot("main", main)
        jumps = [l.split(" ", 1)[1] for l in d.trace() if l.startswith("jump ")]
        left_at = jumps[-1]
        print("     left the guide at", left_at, flush=True)
        click(find("push button", "Exit", main))
        yes = wait_for(lambda: find("push button", "Yes"))
        if not check(yes is not None, "Exit asks first"):
            return
        click(yes)
        check(wait_for(lambda: proc.poll() is not None, 20), "Yes ends the program")
        ini = settings(windows)
        check(ini.get("MARY JO", "Storyboard", fallback="") == left_at,
              "the storyboard on screen is saved (%s)" % ini.get("MARY JO", "Storyboard",
                                                                  fallback="none"))
        lines = d.trace()
        check("setting MARY JO Storyboard" in lines and
              "save C:\\VARNELLE\\MaryJo\\varnelle.vts" in lines,
              "the trace shows the resume point and the workbook written")

        # --- The same user again --------------------------------------------
        d.clear_trace()
        proc = d.launch(["--guide"])
        login = wait_for(lambda: find("dialog", "Welcome to Varnelle"), 30)
        if not check(login is not None, "the login window shows again"):
            return
        check(checked(find("radio button", "I have used Varnelle before:", login)),
              "a list of users starts in returning-user mode")
        combo = find("combo box", "Please select your name:", login)
        if not check(combo is not None, "the list is named by its label"):
            return
        names = [c.name for c in pyatspi.findAllDescendants(
            combo, lambda n: n is not None and n.getRoleName() == "list item")]
        check(names == ["MARY JO"], "the list names the users: %s" % names)
        click(combo)
        time.sleep(0.5)
        key("Down", "Return")
        check(wait_for(lambda: find("dialog", "Welcome to Varnelle") is None),
              "choosing the name and Enter signs in")
        quick = wait_for(lambda: find("frame", "Varnelle QuickStart"))
        if not check(quick is not None, "the quick start follows"):
            return
        click(find("push button", "Varnelle", quick))
        question = wait_for(lambda: find("dialog", "Varnelle"))
        if not check(question is not None, "the guide asks whether to carry on"):
            return
        shot("resume-question", question)
        check(any(l.startswith("msgbox Would you like to start from where you last left off")
                  for l in d.trace()), "the resume question")
        click(find("push button", "Yes", question))
        main = wait_for(lambda: pyatspi.findDescendant(
            d.find_app(), lambda n: n is not None and n.getRoleName() == "frame" and
            n.name.startswith("Varnelle: ")), 30)
        jumps = [l.split(" ", 1)[1] for l in d.trace() if l.startswith("jump ")]
        check(bool(jumps) and jumps[0] == left_at,
              "Yes opens the guide at the same storyboard (%s)" % (jumps[0] if jumps else "none"))
        click(find("push button", "Exit", main))
        click(wait_for(lambda: find("push button", "Yes")))
        check(wait_for(lambda: proc.poll() is not None, 20), "Yes ends the program again")
        print("trace:", ", ".join(l for l in d.trace()
                                  if not l.startswith("media")), flush=True)


main()
tally.finish()
