#!/usr/bin/python3
"""Drives the guide's printing through the desktop's accessibility tree.

Run it inside a session bus: tests/media/atspi_print_check.sh BUILD_DIR
[SHOTS_DIR]. It starts a print system of its own (cupsd on 127.0.0.1 at a
free port, two queues whose jobs land as files, "Office" the default), an X
server (unless DISPLAY is set), the accessibility bus and `varnelle --guide`
on the sample title; enters the guide, presses Print, finds the printer
window's list and buttons by role and name, cancels, prints on a queue,
and saves a PDF through the file dialog, reading each job back with
pdftotext. With SHOTS_DIR it saves a picture of each step there. Exit
status 0 when every check holds.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from atspi_session import Session, wait_for  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
SHOTS = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None

BACKEND = """#!/bin/sh
if [ $# -eq 0 ]; then echo 'file pdfcopy "Unknown" "Copy of each job"'; exit 0; fi
umask 022
dir=${DEVICE_URI#pdfcopy:}
cp "$6" "$dir/job-$1.pdf.part" && mv "$dir/job-$1.pdf.part" "$dir/job-$1.pdf"
"""


class PrintSystem:
    """A cupsd of the check's own, in a temporary folder."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="varnelle-cups-")
        os.chmod(self.root, 0o755)
        for d in ("spool", "cache", "state", "log", "out", "bin/backend"):
            os.makedirs(os.path.join(self.root, d))
        os.chmod(os.path.join(self.root, "out"), 0o777)
        server_bin = next(d for d in ("/usr/lib/cups", "/usr/libexec/cups")
                          if os.path.exists(d + "/daemon/cups-exec"))
        os.symlink(server_bin + "/daemon", os.path.join(self.root, "bin/daemon"))
        backend = os.path.join(self.root, "bin/backend/pdfcopy")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o755)
        r = self.root
        with open(os.path.join(r, "cups-files.conf"), "w") as f:
            f.write("ServerRoot %s\nRequestRoot %s/spool\nTempDir %s/spool\nCacheDir %s/cache\n"
                    "StateDir %s/state\nErrorLog %s/log/error_log\nAccessLog %s/log/access_log\n"
                    "PageLog %s/log/page_log\nServerBin %s/bin\n" % ((r,) * 9))
            if os.geteuid() == 0:
                f.write("User lp\nGroup lp\n")
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        self.port = s.getsockname()[1]
        s.close()
        with open(os.path.join(r, "cupsd.conf"), "w") as f:
            f.write("Listen 127.0.0.1:%d\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                    "<Location />\nOrder allow,deny\nAllow 127.0.0.1\n</Location>\n"
                    "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow 127.0.0.1\n"
                    "</Limit>\n</Policy>\n" % self.port)
        # A copy of cupsd: the system's AppArmor profile of /usr/sbin/cupsd
        # keeps it to the system's own folders.
        daemon = os.path.join(r, "cupsd")
        shutil.copy(shutil.which("cupsd"), daemon)
        os.chmod(daemon, 0o755)
        self.proc = subprocess.Popen([daemon, "-f", "-c", r + "/cupsd.conf", "-s",
                                      r + "/cups-files.conf"], stderr=subprocess.DEVNULL)
        os.environ["CUPS_SERVER"] = "127.0.0.1:%d" % self.port
        wait_for(self.up, timeout=10)

    def up(self):
        try:
            socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
            return True
        except OSError:
            return False

    def add(self, queue, default=False):
        out = os.path.join(self.root, "out", queue)
        os.makedirs(out)
        os.chmod(out, 0o777)
        subprocess.run(["lpadmin", "-p", queue, "-v", "pdfcopy:" + out, "-E"], check=True)
        if default:
            subprocess.run(["lpadmin", "-d", queue], check=True)

    def jobs(self, queue):
        out = os.path.join(self.root, "out", queue)
        return sorted(os.path.join(out, f) for f in os.listdir(out) if f.endswith(".pdf"))

    def close(self):
        self.proc.terminate()
        self.proc.wait(5)
        shutil.rmtree(self.root, ignore_errors=True)


def pdf_lines(path):
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                          text=True).stdout
    return [" ".join(l.split()) for l in text.splitlines() if l.strip()]


def shoot(name, ext):
    """Saves the screen's part under ext (a window's extents)."""
    if not SHOTS:
        return
    os.makedirs(SHOTS, exist_ok=True)
    time.sleep(0.4)
    subprocess.run(["import", "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (ext.width, ext.height, ext.x, ext.y), "+repage",
                    os.path.join(SHOTS, name + ".png")], check=True)


def main():
    if shutil.which("cupsd") is None and not os.path.exists("/usr/sbin/cupsd"):
        print("skipped: cupsd is not installed (packages cups-daemon and cups-client)")
        return 0
    os.environ["PATH"] += ":/usr/sbin:/sbin"
    cups = PrintSystem()
    cups.add("Den")
    cups.add("Office", default=True)
    saved = tempfile.mkdtemp(prefix="varnelle-pdf-")
    try:
        return run(cups, saved)
    finally:
        cups.close()
        shutil.rmtree(saved, ignore_errors=True)


def run(cups, saved):
    with Session(BUILD) as session:
        check, app = session.check, session.app
        if app is None:
            return session.finish()
        import pyatspi

        find, extents, press = session.find, session.extents, session.press

        def key(*keys):
            subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True)

        quick = wait_for(lambda: find("frame", "Varnelle QuickStart"))
        if not check(quick is not None, "the quick start window shows"):
            return session.finish()
        press(find("push button", "Varnelle", quick))
        frame = wait_for(lambda: find("frame", "Varnelle: Table of Contents"))
        if not check(frame is not None, "the main window shows the contents"):
            return session.finish()
        title = find("label", "Contents", frame)
        check(title is not None, "the title label says \"Contents\"")
        header = "Varnelle: Contents"

        def open_printer_window():
            press(find("push button", "Print", frame))
            return wait_for(lambda: find("dialog", "Choose Printer"))

        # Cancel: nothing printed.
        dialog = open_printer_window()
        if not check(dialog is not None, "Print opens the window \"Choose Printer\""):
            return session.finish()
        combo = find("combo box", "Print to:", dialog)
        check(combo is not None, "the printer list is named by its label \"Print to:\"")
        chosen = combo and pyatspi.findDescendant(
            combo, lambda n: n is not None and n.getRoleName() == "list item" and
            n.getState().contains(pyatspi.STATE_SELECTED))
        check(chosen is not None and chosen.name == "Office",
              "the default queue is chosen (%s)" % (chosen.name if chosen else "-"))
        for name in ("OK", "Cancel"):
            b = find("push button", name, dialog)
            check(b is not None and b.queryAction().getName(0) == "Press",
                  "button %r with a Press action" % name)
        shoot("1-choose-printer", extents(dialog))
        press(find("push button", "Cancel", dialog))
        check(wait_for(lambda: find("dialog", "Choose Printer") is None),
              "Cancel closes the window")
        time.sleep(0.5)
        check(not cups.jobs("Office") and not cups.jobs("Den"), "and nothing is printed")
        check("load frmPrintMsg" not in session.trace(), "no notice window after Cancel")

        # The default queue, chosen from the start.
        dialog = open_printer_window()
        press(find("push button", "OK", dialog))
        job = wait_for(lambda: cups.jobs("Office"), timeout=20)
        check(bool(job), "OK prints on the default queue Office")
        if job:
            lines = pdf_lines(job[0])
            check(lines and lines[0] == header,
                  "the page's header is %r" % (lines[0] if lines else "-"))
        check("show frmPrintMsg" in session.trace(), "the notice window showed")
        check(not cups.jobs("Den"), "no job for the other queue")

        # Save as PDF: the last entry, chosen from the keyboard; the file
        # dialog takes a name.
        dialog = open_printer_window()
        combo = find("combo box", "Print to:", dialog)
        e = extents(combo)
        subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2),
                        str(e.y + e.height // 2), "click", "1"], check=True)
        item = wait_for(lambda: find("list item", "Save as PDF"), timeout=10)
        check(item is not None, "the list holds \"Save as PDF\"")
        if item is not None:
            shoot("2-list-open", extents(dialog))
            ie = extents(item)
            subprocess.run(["xdotool", "mousemove", str(ie.x + ie.width // 2),
                            str(ie.y + ie.height // 2), "click", "1"], check=True)
        time.sleep(0.3)
        press(find("push button", "OK", dialog))
        files = wait_for(lambda: find("dialog", "Save as PDF"), timeout=10)
        check(files is not None, "OK on \"Save as PDF\" asks for a file")
        if files is not None:
            shoot("3-save-as", extents(files))
            target = os.path.join(saved, "contents")
            key("ctrl+a")
            subprocess.run(["xdotool", "type", "--delay", "20", target], check=True)
            key("Return")
            pdf = wait_for(lambda: os.path.exists(target + ".pdf") and target + ".pdf",
                           timeout=20)
            check(bool(pdf), "the copy is saved as %s.pdf" % target)
            if pdf:
                lines = pdf_lines(pdf)
                check(lines and lines[0] == header,
                      "its header is %r" % (lines[0] if lines else "-"))
                check(len(cups.jobs("Office")) == 1, "and no job went to a queue")
        return session.finish()


if __name__ == "__main__":
    sys.exit(main())
