#!/usr/bin/env bash
# Usage: render.sh KAFORM PROGRAM=FORM... -- FORM...
# Renders every FORM and checks each picture shows a window; each PROGRAM's own headless screenshot
# must equal the picture of its FORM pixel for pixel.
set -uo pipefail
kaform=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pairs=()
while [[ $1 != -- ]]; do pairs+=("$1"); shift; done
shift
fail=0

n=0
for form in "$@"; do
  n=$((n + 1))
  shot=$work/form$n.png
  if ! "$kaform" render "$form" "$shot" 2>"$work/err"; then
    echo "$form: kaform render failed: $(cat "$work/err")" >&2
    fail=1
  else
    "$(dirname "$0")/../shows-window.sh" "$shot" "$form" || fail=1
  fi
done

for pair in "${pairs[@]}"; do
  program=${pair%%=*} form=${pair#*=}
  mkdir -p "$work/prefix"
  "$program" --headless --prefix "$work/prefix" --run-for 100 --screenshot "$work/program.png" &&
    "$kaform" render "$form" "$work/render.png" || { echo "$form: could not take both pictures" >&2; fail=1; continue; }
  differing=$(compare -metric AE "$work/program.png" "$work/render.png" /dev/null 2>&1)
  if [[ $differing != 0 ]]; then
    echo "$form: $differing pixels differ from $(basename "$program")'s own screenshot" >&2
    fail=1
  fi
done
exit $fail
