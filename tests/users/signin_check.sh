#!/bin/sh
# The interactive start end to end, driven as a user with xdotool, with a
# session bus and an audio device of its own:
#   tests/users/signin_check.sh [BUILD_DIR] [--watch] [--shots DIR]
# --watch waits for the whole introduction (about three minutes);
# --shots saves a screenshot of each window. Needs xvfb, xdotool,
# at-spi2-core, python3-pyatspi, dbus and (for the sound) pipewire.
here="$(dirname "$0")"
exec "$here/../media/with-pipewire.sh" /usr/bin/python3 "$here/signin_check.py" "$@"
