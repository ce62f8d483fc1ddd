#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on Debian 12.
# Idempotent: packages already present are left alone. With --packages, only the Debian
# packages (for root to run once, before a user runs the rest).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tools-path.sh

packages=(
  build-essential cmake pkg-config ninja-build
  libsqlite3-dev nlohmann-json3-dev libsimdjson-dev uuid-dev libicu-dev libbrotli-dev brotli
  libcurl4-openssl-dev libsodium-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libnotify-dev
  googletest libgtest-dev libgmock-dev
  media-types ca-certificates
  xvfb xauth webkit2gtk-driver dbus dbus-x11 minisign openssl python3-gi
  at-spi2-core gir1.2-atspi-2.0
  desktop-file-utils appstream
)

# The front end's tools (vite, vitest, jsdom) need this Node or later; Debian 12 ships 18.
node_minimum=20.19.0
# Brought from the npm registry, as packages, when the system's Node is older.
node_version=22.24.0
npm_version=10.9.4

# Only the Debian packages need root: as another user they are asked for through sudo, or the
# one command to run is printed. Everything else is done as the user who runs this.
apt_install() {
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Some Debian packages are missing. Install them as root, then run this again:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends $*" >&2
      exit 1
    fi
    echo "Installing Debian packages with sudo (asks for your password)"
    apt=(sudo "${apt[@]}")
  fi
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "$@"
}

# One query for every package: a query per package would slow every start.
declare -A installed=()
while IFS=$'\t' read -r name status; do
  [ "$status" = "install ok installed" ] && installed["$name"]=1
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# A Node and an npm already on PATH (the system's or the project's own) are kept; otherwise
# Debian's, whose npm then fetches a newer Node when Debian's is too old.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  apt_install "${missing[@]}"
fi
# --packages: the Debian packages only (what root is needed for), nothing in the checkout.
if [ "${1:-}" = "--packages" ]; then exit 0; fi

node_is_recent() {
  local version
  version="$(node --version 2>/dev/null)" || return 1
  version="${version#v}"
  [ "$(printf '%s\n%s\n' "$node_minimum" "$version" | sort -V | head -n1)" = "$node_minimum" ]
}

if ! node_is_recent; then
  case "$(dpkg --print-architecture)" in
    amd64) node_arch=x64 ;;
    arm64) node_arch=arm64 ;;
    *) echo "no Node package for $(dpkg --print-architecture); install Node $node_minimum or later" >&2; exit 1 ;;
  esac
  echo "Node $(node --version) is older than $node_minimum, which the front end's build needs:"
  echo "fetching Node $node_version and npm $npm_version from the npm registry into .tools/"
  download="$(mktemp -d)"
  trap 'rm -rf "$download"' EXIT
  npm pack --loglevel=error --pack-destination "$download" "node-linux-$node_arch@$node_version" "npm@$npm_version" >/dev/null
  rm -rf .tools/node .tools/npm .tools/bin
  mkdir -p .tools/node .tools/npm .tools/bin
  tar -xzf "$download/node-linux-$node_arch-$node_version.tgz" -C .tools/node --strip-components=1
  tar -xzf "$download/npm-$npm_version.tgz" -C .tools/npm --strip-components=1
  ln -s ../node/bin/node .tools/bin/node
  for tool in npm npx; do
    printf '#!/bin/sh\nhere="$(dirname "$(readlink -f "$0")")"\nexec "$here/../node/bin/node" "$here/../npm/bin/%s-cli.js" "$@"\n' \
      "$tool" >".tools/bin/$tool"
    chmod +x ".tools/bin/$tool"
  done
  hash -r
  if ! node_is_recent; then
    echo "Node $node_version from .tools/ does not run here ($(node --version 2>&1 || true))" >&2
    exit 1
  fi
  echo "Using Node $(node --version) and npm $(npm --version) from .tools/ (the scripts put .tools/bin first on PATH)"
fi

if [ -f frontend/package-lock.json ]; then
  stamp=frontend/node_modules/.lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s frontend/package-lock.json "$stamp"; then
    echo "Installing the front end's packages (npm ci)"
    (cd frontend && npm ci --no-audit --no-fund)
    cp frontend/package-lock.json "$stamp"
  fi
fi
