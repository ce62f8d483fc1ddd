#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would, on a minimal Debian 12 root made with
# debootstrap: root installs the Debian packages once (`setup-deps.sh --packages`), then a
# normal user runs `./scripts/test.sh`, which must run to its end and pass, and
# `./scripts/run.sh`, which must start the program (without rebuilding anything) and show the
# dashboard under Xvfb.
#
# Not part of CI: it needs Debian's and npm's registries and takes long (40 minutes or more).
# Run as root on a Debian machine with debootstrap. The project goes in as committed (HEAD).
# LUMEVRIN_FRESH_DIR holds the root, the logs and a screenshot (default /var/tmp/lumevrin-fresh);
# the packages debootstrap fetched are kept there, so a second check downloads less.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL cap the jobs inside (default 4).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${LUMEVRIN_FRESH_DIR:-/var/tmp/lumevrin-fresh}"
root="$work/root"
debs="$work/bookworm-minbase-debs.tgz"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
tests_jobs="${CTEST_PARALLEL_LEVEL:-4}"

if [ "$(id -u)" -ne 0 ]; then echo "run as root (debootstrap and chroot need it)" >&2; exit 1; fi
command -v debootstrap >/dev/null || { echo "debootstrap is missing: apt-get install debootstrap" >&2; exit 1; }

step() { printf '\n=== %s: %s\n' "$(date -u +%H:%M:%S)" "$*"; }

unmount_root() {
  for point in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$root/$point"; then umount -l "$root/$point"; fi
  done
}
trap unmount_root EXIT

mkdir -p "$work"
unmount_root
rm -rf "$root"
step "a minimal Debian 12 root (debootstrap --variant=minbase bookworm)"
if [ ! -f "$debs" ]; then
  debootstrap --variant=minbase --make-tarball="$debs" bookworm "$work/tarball-scratch" >/dev/null
  rm -rf "$work/tarball-scratch"
fi
debootstrap --variant=minbase --unpack-tarball="$debs" bookworm "$root" >"$work/debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# This machine's own certificate authorities (a TLS-inspecting proxy's, for example) go in too,
# so that the root reaches the registries as this machine does; Debian's ca-certificates takes
# them in when the set-up installs it, and Node is pointed at the resulting bundle.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
# The bind leaves /dev's submounts out; every real machine has a memory file system there.
mkdir -p "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"

user=newcomer
home="/home/$user"
step "a normal user, $user, with the project as committed ($(git -C "$repo" rev-parse --short HEAD)) in $home/lumevrin"
chroot "$root" useradd --create-home --shell /bin/bash "$user"
mkdir -p "$root$home/lumevrin"
git -C "$repo" archive --format=tar HEAD | tar -x -C "$root$home/lumevrin"
chroot "$root" chown -R "$user:$user" "$home/lumevrin"

# Runs a command in the user's checkout, as the user (or as root with --root).
inside() {
  local who=(--userspec="$user:$user") env_home="$home"
  if [ "$1" = "--root" ]; then who=(); env_home=/root; shift; fi
  chroot "${who[@]}" "$root" /usr/bin/env -i HOME="$env_home" USER="$user" LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
    CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$tests_jobs" \
    bash -c "cd $home/lumevrin || exit 1; $1"
}

step "the Debian packages, as root: ./scripts/setup-deps.sh --packages (log: $work/packages.log)"
inside --root "./scripts/setup-deps.sh --packages" >"$work/packages.log" 2>&1
if [ -n "$(find "$root$home/lumevrin" ! -user "$(chroot "$root" id -u "$user")" -print -quit)" ]; then
  echo "the packages step left files of root's in the checkout"
  exit 1
fi

step "./scripts/test.sh as $user (log: $work/test.log)"
started=$SECONDS
if inside ./scripts/test.sh >"$work/test.log" 2>&1; then test_status=0; else test_status=$?; fi
echo "exit status $test_status after $(((SECONDS - started) / 60)) min"
grep -E '^(# (tests|pass|fail)|[0-9]+% tests passed| *Tests +[0-9]| *Test Files)' "$work/test.log" || true

step "./scripts/run.sh as $user under Xvfb (log: $work/run.log)"
cat >"$root/tmp/dashboard-shown.py" <<'PY'
# Waits until the 1280x800 screen shows the dashboard, then saves it: the sidebar (a white
# column closed by a one-pixel border line from top to bottom) and the dashboard's first row
# of four figure cards (four white runs across the main area at the cards' height). The splash,
# a gradient, has neither.
import sys, time
import gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk
Gdk.init([])

def shows_dashboard(shot):
    pixels, channels, stride = shot.get_pixels(), shot.get_n_channels(), shot.get_rowstride()
    def at(x, y):
        i = y * stride + x * channels
        return pixels[i:i + 3]
    white = bytes([255, 255, 255])
    border = at(239, 400)
    if border == white or at(120, 400) != white or at(260, 400) == border:
        return False
    if any(at(239, y) != border for y in range(60, 790, 10)):
        return False
    runs, length = 0, 0
    for x in range(240, 1280):
        length = length + 1 if at(x, 150) == white else 0
        if length == 150:
            runs += 1
    return runs == 4

deadline = time.time() + float(sys.argv[1])
while time.time() < deadline:
    window = Gdk.get_default_root_window()
    shot = Gdk.pixbuf_get_from_window(window, 0, 0, window.get_width(), window.get_height())
    if shows_dashboard(shot):
        shot.savev(sys.argv[2], "png", [], [])
        print("the dashboard is shown")
        sys.exit(0)
    time.sleep(1)
shot.savev(sys.argv[2], "png", [], [])
print("no dashboard shown in time")
sys.exit(1)
PY
run_status=0
inside 'Xvfb :7 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
  export DISPLAY=:7
  sleep 2
  ./scripts/run.sh >'"$home"'/run.log 2>&1 & program=$!
  python3 /tmp/dashboard-shown.py 120 '"$home"'/dashboard.png; shown=$?
  kill $program 2>/dev/null; wait $program 2>/dev/null
  kill $xvfb; exit $shown' || run_status=$?
cp "$root$home/run.log" "$work/run.log"
[ -f "$root$home/dashboard.png" ] && cp "$root$home/dashboard.png" "$work/dashboard.png"
if grep -q "Building the front end" "$work/run.log"; then
  echo "run.sh rebuilt the front end although nothing changed"
  run_status=1
fi
tail -n 5 "$work/run.log"

step "result"
echo "test.sh: $([ "$test_status" -eq 0 ] && echo passed || echo "FAILED ($test_status)")"
echo "run.sh: $([ "$run_status" -eq 0 ] && echo "dashboard shown ($work/dashboard.png)" || echo "FAILED ($work/dashboard.png)")"
[ "$test_status" -eq 0 ] && [ "$run_status" -eq 0 ]
