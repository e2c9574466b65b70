#!/usr/bin/python3
"""Drives the guide's main window through the desktop's accessibility tree.

Run it inside a session bus: tests/storyboard/atspi_check.sh BUILD_DIR.
It starts an X server of its own (unless DISPLAY is set), the accessibility
bus, and `varnelle --guide` on the sample title in BUILD_DIR/home; then it
finds the window's buttons, tabs and topic pane by role and name, reads the
topic's text and links, presses Next, a link and Contents through the
accessibility actions, clicks Next with xdotool at the place the tree
reports, and checks the program's trace for each step. It reads a
storyboard's picture and a tip card from the tips index by their names and
descriptions, which must be the words the build wrote beside them. Exit
status 0 when every check holds; each failure is printed.
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from atspi_session import Session, wait_for  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")


def picture_words():
    """The words beside the home's pictures: title -> the other lines."""
    words = {}
    folder = os.path.join(BUILD, "home", "Images")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                lines = [l.strip() for l in f.read().split("\n")]
            words[lines[0]] = "\n".join(l for l in lines[1:] if l)
    return words


def main():
    with Session(BUILD) as session:
        check, app, app_proc = session.check, session.app, session.app_proc
        if app is None:
            return session.finish()
        import pyatspi

        find = session.find

        # The quick start window comes after the splash window; its Varnelle
        # button opens the main window.
        quick = wait_for(lambda: find("frame", "Varnelle QuickStart"))
        check(quick is not None, "the quick start window shows")
        if quick is None:
            return
        enter = find("push button", "Varnelle", quick)
        check(enter is not None, "the quick start has a Varnelle button")
        if enter is None:
            return
        enter.queryAction().doAction(0)
        frame = wait_for(lambda: find("frame", "Varnelle: Table of Contents"))
        check(frame is not None, "the main window shows the contents")
        if frame is None:
            return session.finish()
        for name in ("Contents", "Glossary", "Options", "Search", "Print", "Exit"):
            b = find("push button", name, frame)
            check(b is not None and b.description != "" and
                  b.queryAction().getName(0) == "Press",
                  "button %s with a description and a Press action" % name)
        pane = find("document frame", "Topic", frame)
        check(pane is not None, "the topic pane is a document named Topic")
        if pane is None:
            return session.finish()
        text = pane.queryText().getText(0, -1)
        check(len(text.split()) > 10, "the pane gives the topic's text (%d words)" % len(text.split()))
        links = [pane[i] for i in range(pane.childCount)]
        names = [l.name for l in links if l.getRoleName() == "link"]
        check(len(names) > 0 and all(names), "the pane's links have names: %s" % ", ".join(names))
        check(all(l.queryAction().getName(0) == "Press" for l in links),
              "every link can be pressed")
        # The contents' first link leads into the guide.
        links[0].queryAction().doAction(0)
        frame = wait_for(lambda: pyatspi.findDescendant(
            app, lambda n: n is not None and n.getRoleName() == "frame" and
            n.name.startswith("Varnelle: ") and n.name != "Varnelle: Table of Contents"))
        check(frame is not None, "pressing the link %r leaves the contents for %s" %
              (names[0], frame.name if frame else "nothing"))
        if frame is None:
            return session.finish()
        for name in ("Back", "Next", "Basics", "Details", "Strategies", "Monitoring"):
            b = find("push button", name, frame)
            check(b is not None and b.description != "", "%s is a named button" % name)

        # A storyboard's picture is an image read by the words beside it.
        words = picture_words()
        image = None
        for _ in range(6):
            image = wait_for(lambda: find("image", None, frame), timeout=3)
            if image is not None:
                break
            find("push button", "Next", frame).queryAction().doAction(0)
        check(image is not None and image.name in words and
              image.description == words[image.name],
              "a storyboard's picture is an image read by its words: %r, %r" %
              (image.name if image else None,
               image.description[:60] if image else None))

        title = lambda: find("label", None, frame)
        first_title = wait_for(lambda: title() and title().name)
        nxt = find("push button", "Next", frame)
        nxt.queryAction().doAction(0)
        check(wait_for(lambda: title() and title().name != first_title),
              "pressing Next shows the next storyboard (%s)" % (title().name if title() else "?"))

        # xdotool clicks where the tree says the Next arrow is.
        second_title = title().name
        ext = find("push button", "Next", frame).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(ext.x + ext.width // 2),
                        str(ext.y + ext.height // 2), "click", "1"], check=True)
        check(wait_for(lambda: title() and title().name != second_title),
              "a click at the Next arrow's place shows the next storyboard")

        find("push button", "Contents", frame).queryAction().doAction(0)
        check(wait_for(lambda: find("frame", "Varnelle: Table of Contents") is not None),
              "pressing Contents shows the contents")
        frame = find("frame", "Varnelle: Table of Contents")
        check(find("push button", "Bookmark", frame) is not None,
              "the bookmark leads back from the contents")

        # The tips index opens a tip card, which a reader reads by its words.
        pane = find("document frame", "Topic", frame)
        index = next((pane[i] for i in range(pane.childCount)
                      if pane[i].getRoleName() == "link" and "tips" in pane[i].name.lower()),
                     None)
        check(index is not None, "the contents link to the tips index")
        if index is not None:
            index.queryAction().doAction(0)
            wait_for(lambda: not find("frame", "Varnelle: Table of Contents"))
            frame = wait_for(lambda: pyatspi.findDescendant(
                app, lambda n: n is not None and n.getRoleName() == "frame" and
                n.name.startswith("Varnelle: ")))
            pane = find("document frame", "Topic", frame)
            tips = [pane[i] for i in range(pane.childCount) if pane[i].getRoleName() == "link"]
            check(len(tips) > 5, "the tips index lists the cards (%d links)" % len(tips))
            tips[0].queryAction().doAction(0)
            card = wait_for(lambda: pyatspi.findDescendant(
                app, lambda n: n is not None and n.getRoleName() == "push button" and
                n.name.startswith("Tip: ") and n.getState().contains(pyatspi.STATE_SHOWING)))
            title = card.name[len("Tip: "):] if card else None
            check(card is not None and title in words and
                  card.description.startswith(words[title] + "\n"),
                  "the tip card is read as %r with its tip: %r" %
                  (card.name if card else None, card.description[:60] if card else None))
            dialog = find("dialog", card.name) if card else None
            check(dialog is not None, "its window is the dialog %r" % (card.name if card else ""))
            if card is not None:
                card.queryAction().doAction(0)
                check(wait_for(lambda: find("dialog", card.name) is None, timeout=10),
                      "pressing the card puts it away")
            find("push button", "Contents", frame).queryAction().doAction(0)
            frame = wait_for(lambda: find("frame", "Varnelle: Table of Contents"))

        find("push button", "Exit", frame).queryAction().doAction(0)
        box = wait_for(lambda: find("push button", "No"))
        check(box is not None and find("push button", "Yes") is not None,
              "Exit asks with Yes and No")
        if box is not None:
            box.queryAction().doAction(0)
            time.sleep(0.5)
            check(app_proc.poll() is None, "No keeps the guide running")
            find("push button", "Exit").queryAction().doAction(0)
            wait_for(lambda: find("push button", "Yes")).queryAction().doAction(0)
            check(wait_for(lambda: app_proc.poll() is not None), "Yes ends the program")
        print("trace:", ", ".join(l for l in session.trace() if not l.startswith("media")),
              flush=True)
    return session.finish()


sys.exit(main())
