#!/bin/sh
# Runs the accessibility check of the guide's search in a session bus of its
# own: tests/topics/atspi_search_check.sh [BUILD_DIR [SHOTS_DIR]]
# Needs xvfb, at-spi2-core, python3-pyatspi, dbus, xdotool and imagemagick.
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_search_check.py" "${1:-build}" ${2:+"$2"}
