#!/bin/sh
# Runs the accessibility check of the guide's printing in a session bus of
# its own: tests/media/atspi_print_check.sh [BUILD_DIR [SHOTS_DIR]]
# Needs cups-daemon, cups-client, xvfb, at-spi2-core, python3-pyatspi, dbus,
# xdotool, poppler-utils and imagemagick.
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_print_check.py" "${1:-build}" ${2:+"$2"}
