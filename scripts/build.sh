#!/usr/bin/env bash
# Builds the front end (when present) and the program into build/, each only when something it
# is made from changed. CMAKE_BUILD_PARALLEL_LEVEL caps the compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tools-path.sh
bash scripts/setup-deps.sh

if [ ! -x build/src/lumevrin ]; then
  echo "Building Lumevrin for the first time: this takes several minutes (about 10 on 4 cores)."
fi

if [ -f frontend/package.json ]; then
  # The front end's build is the slow step; it is skipped while its sources, settings and
  # locked packages hash as they did at the last build.
  stamp=frontend/node_modules/.cache/lumevrin-dist.sha256
  sources_hash="$(find frontend -path frontend/node_modules -prune -o -path frontend/dist -prune -o -name "*.md" \
    -o -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum)"
  if [ ! -f frontend/dist/index.html ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$sources_hash" ]; then
    echo "Building the front end"
    (cd frontend && npm run --silent build)
    mkdir -p "$(dirname "$stamp")"
    printf '%s\n' "$sources_hash" >"$stamp"
  fi
fi

if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
