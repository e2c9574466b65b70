#!/bin/sh
# Runs the accessibility check of the guide's main window in a session bus
# of its own: tests/storyboard/atspi_check.sh [BUILD_DIR]
# Needs xvfb, at-spi2-core, python3-pyatspi, dbus and xdotool.
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "${1:-build}"
