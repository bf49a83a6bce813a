#!/usr/bin/env bash
# Runs PROGRAM (UncaughtProgram) both ways and checks what it prints and the status it ends with.
set -uo pipefail
program=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail=0
# expect ARGS... -- STATUS TEXT...: the run ends with STATUS and its standard error holds every TEXT.
expect() {
  local args=()
  while [[ $1 != -- ]]; do args+=("$1"); shift; done
  shift
  local want=$1; shift
  "$program" --headless "${args[@]}" 2>"$err"
  local status=$?
  if [[ $status != "$want" ]]; then
    echo "${args[*]}: status $status, expected $want; standard error:" >&2
    cat "$err" >&2
    fail=1
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" "$err"; then
      echo "${args[*]}: standard error lacks \"$text\":" >&2
      cat "$err" >&2
      fail=1
    fi
  done
}
expect --run-for 100 -- 0 "Error: 'x1' is not a valid integer value."
expect -- 1 "Error: 'x1' is not a valid integer value." "Exception EInvalidOperation: The program waits for input that cannot come"
exit $fail
