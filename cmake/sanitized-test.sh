#!/usr/bin/env bash
# Runs one test of the sanitizer build. LeakSanitizer checks for leaks at
# exit by stopping the process under a tracer thread. That tracer faulted
# ("Tracer caught signal 11 … LeakSanitizer has encountered a fatal error")
# in runs that load and unload packages and the libraries they bring (the
# frame sweep): the dynamic thread-local blocks AddressSanitizer records
# through its __tls_get_addr interceptor go stale when a library is
# unloaded, and the tracer scans a bogus range. The interceptor is therefore
# off (intercept_tls_get_addr=0): thread-local blocks of the process's own
# libraries are still scanned, and the tests' leak reports stay what they
# were. Should the tracer still fault, and only then, the test is run a
# second time; a leak, any other sanitizer finding and any test failure
# fail at once.
set -uo pipefail
# Freed memory waits in a quarantine of 64 MB instead of the default 256 MB
# before AddressSanitizer hands it out again. A use after free of any block
# among the last 64 MB freed is still caught (a test's stale pointer is almost
# always to something freed moments before); a freed block older than that
# may be handed out again, so a use after free of it reads the new block
# unnoticed. In return a test reuses its pages instead of faulting in some
# hundred MB of fresh ones (a scenario script: 850 MB resident down to
# 550 MB). Options given in ASAN_OPTIONS (the test preset's) come after this
# one and win.
export ASAN_OPTIONS="quarantine_size_mb=64:intercept_tls_get_addr=0${ASAN_OPTIONS:+:${ASAN_OPTIONS}}"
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
