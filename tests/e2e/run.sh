#!/usr/bin/env bash
# Runs the end-to-end tests: the real program (build/src/lumevrin, or $LUMEVRIN_BINARY) in a
# virtual X display, driven by WebKitWebDriver. Screenshots go to tests/e2e/output/.
set -euo pipefail
cd "$(dirname "$0")"
source ../../scripts/lib/tools-path.sh
npm ci --no-audit --no-fund --silent
export LUMEVRIN_BINARY="${LUMEVRIN_BINARY:-$(cd ../.. && pwd)/build/src/lumevrin}"
if [ ! -x "$LUMEVRIN_BINARY" ]; then
  echo "program not built: $LUMEVRIN_BINARY" >&2
  exit 1
fi
# Test files named on the command line run alone; otherwise every test file runs (other
# arguments go to node --test).
files=(./*.test.js)
for argument in "$@"; do
  if [[ "$argument" == *.test.js ]]; then files=(); break; fi
done
# One display for the whole run; each test starts its own program with its own folders.
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- node --test --test-concurrency=1 "$@" "${files[@]}"
