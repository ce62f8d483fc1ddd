#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: back end (CTest), front end (Vitest) and
# the end-to-end tests in the real window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tools-path.sh
bash scripts/build.sh
status=0
(cd build && ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}") || status=1
if [ -f frontend/package.json ]; then
  (cd frontend && npm run --silent check:layers) || status=1
  (cd frontend && npx vitest run) || status=1
fi
if [ -x tests/e2e/run.sh ]; then
  bash tests/e2e/run.sh || status=1
fi
exit $status
