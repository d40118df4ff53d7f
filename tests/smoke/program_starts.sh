#!/usr/bin/env bash
# Whole-program smoke test: the reader starts under a real X server (Xvfb),
# shows its start window titled "听书匣", and keeps running until stopped.
# Skipped (exit 77) where Xvfb or xwininfo is not installed.
set -u
program=$1
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || exit 77

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$reader" "$xvfb" 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
reader=$!
for _ in $(seq 100); do
  if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"听书匣"'; then
    kill -0 "$reader" 2>/dev/null || { echo "the reader exited"; exit 1; }
    echo "the start window is shown"
    exit 0
  fi
  kill -0 "$reader" 2>/dev/null || { echo "the reader exited before showing a window"; exit 1; }
  sleep 0.1
done
echo "no window titled 听书匣 appeared"
exit 1
