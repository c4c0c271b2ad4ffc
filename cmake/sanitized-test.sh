#!/usr/bin/env bash
# Runs one test of the sanitizer build. LeakSanitizer checks for leaks at
# exit by stopping the process under a tracer thread; on a loaded machine
# that tracer itself can fault ("LeakSanitizer has encountered a fatal
# error"), which says nothing about the test. Only then is the test run a
# second time; a leak, any other sanitizer finding and any test failure
# fail at once.
set -uo pipefail
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
if ((rc != 0)) && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
   ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out"; then
  echo "sanitized-test: the leak checker's tracer failed, not the test; running it again"
  "$@"
  rc=$?
fi
exit "$rc"
