#!/usr/bin/env bash
# Sets everything up, builds, and runs the program on its default database.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tools-path.sh
bash scripts/build.sh
exec ./build/src/lumevrin "$@"
