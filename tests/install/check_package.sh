#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine (as root: run it on a machine you can
# spare, such as a fresh container) and converts a clip with the installed lanying-cli.
# usage: tests/install/check_package.sh [build dir]
set -euo pipefail
build="${1:-build}"
cd "$(dirname "$0")/../.."
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls -t "$build"/lanying_*.deb | head -1)
echo "package: $package"
dpkg-deb --info "$package" | grep -E 'Depends|Package'
apt-get install -y "./$package" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine -t 2 -shortest "$work/clip.mp4"
HOME="$work/home" lanying-cli convert --format mkv --out "$work/out" "$work/clip.mp4"
test -s "$work/out/clip.mkv"
test -d "$work/home/.local/share/lanying" # the run directory of an installed program
test -f /usr/share/applications/lanying.desktop
test -f /usr/share/icons/hicolor/scalable/apps/lanying.svg
echo "installed package converts: ok"
