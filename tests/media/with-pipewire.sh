#!/bin/sh
# Runs a command with a PipeWire "Dummy Output" as the audio device: a
# private D-Bus session, PipeWire, its session manager and its Pulse server.
# Without PipeWire installed the command runs as it is (and skips).
if ! command -v pipewire >/dev/null || ! command -v dbus-run-session >/dev/null; then
  exec "$@"
fi
export XDG_RUNTIME_DIR="$(mktemp -d)"
exec dbus-run-session -- sh -c '
  pipewire & pw=$!
  sleep 0.5; wireplumber & wp=$!
  pipewire-pulse & pp=$!
  sleep 1.5
  "$@"; rc=$?
  kill $pp $wp $pw 2>/dev/null
  exit $rc' sh "$@"
