#!/usr/bin/env bash
# Usage: shows-window.sh PNG WHAT
# Succeeds when PNG is a 1024x768 screen with a window on it: the bare desktop is one colour, a window
# with frame, caption and controls brings dozens. Otherwise says so about WHAT and fails.
read -r width height colours < <(identify -format '%w %h %k\n' "$1")
if [[ $width != 1024 || $height != 768 || $colours -lt 20 ]]; then
  echo "$2: the picture is ${width}x${height} with $colours colours, not a window on the screen" >&2
  exit 1
fi
