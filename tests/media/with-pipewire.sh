#!/bin/sh
# Runs a command with a PipeWire "Dummy Output" as the audio device: a
# private D-Bus session, PipeWire, its session manager and its Pulse server.
# Without PipeWire installed the command runs as it is (and skips). The
# daemons' own notices are left out; the command's output is kept.
if ! command -v pipewire >/dev/null || ! command -v dbus-run-session >/dev/null; then
  exec "$@"
fi
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
dbus-run-session -- sh -c '
  pipewire >/dev/null 2>&1 & pw=$!
  sleep 0.5; wireplumber >/dev/null 2>&1 & wp=$!
  pipewire-pulse >/dev/null 2>&1 & pp=$!
  sleep 1.5
  "$@" 2>&3; rc=$?
  kill $pp $wp $pw 2>/dev/null
  exit $rc' sh "$@" 3>&2 2>/dev/null
rc=$?
rm -rf "$XDG_RUNTIME_DIR"
exit $rc
