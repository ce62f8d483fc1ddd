#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs: the program, the
# desktop entry, the icons and the metainfo, and that both validators accept them.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=com.lumevrin.lumevrin
status=0
for file in bin/lumevrin share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  if [ ! -s "$prefix/$file" ]; then echo "not installed: $file"; status=1; fi
done
# The installed program carries no debug information.
if readelf -S "$prefix/bin/lumevrin" | grep -q '\.debug_info'; then echo "bin/lumevrin is not stripped"; status=1; fi
desktop-file-validate "$prefix/share/applications/$id.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || status=1
# The window's class is the product name: the entry's StartupWMClass must match it.
grep -qx 'StartupWMClass=Lumevrin' "$prefix/share/applications/$id.desktop" || { echo "StartupWMClass differs"; status=1; }
exit $status
