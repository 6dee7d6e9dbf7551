#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the .deb from a configured and built build folder, unpacks it into a scratch root and runs both
# programs from there: test-package.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb="$(ls "$scratch"/package/*.deb)"
echo "package: $(basename "$deb")"

# Its dependencies come from the shared libraries the programs link
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
grep -q 'libsdl2' <<<"$depends"
grep -q 'libpng' <<<"$depends"

dpkg -x "$deb" "$scratch/root"
for f in usr/bin/ostrelzorv usr/bin/zorvdisc usr/share/applications/org.ostrelzorv.OstrelZorv.desktop \
         usr/share/icons/hicolor/scalable/apps/org.ostrelzorv.OstrelZorv.svg \
         usr/share/metainfo/org.ostrelzorv.OstrelZorv.metainfo.xml usr/share/man/man6/ostrelzorv.6 \
         usr/share/man/man1/zorvdisc.1; do
    test -s "$scratch/root/$f" || { echo "missing from the package: $f"; exit 1; }
done

"$scratch/root/usr/bin/ostrelzorv" --version | grep -q '^ostrelzorv '

# The installed disc tool needs no source tree: it names none, and builds the same disc as the build tree's
# (neither the source folder nor a path to one of its files, as debugging sections would)
if grep -a -q -F "$source_dir/tools/demo" "$scratch/root/usr/bin/zorvdisc" ||
   grep -a -q -E 'tools/demo/[A-Za-z/]+\.(cpp|h|txt|map)' "$scratch/root/usr/bin/zorvdisc"; then
    echo "the installed zorvdisc names the source tree"; exit 1
fi
(cd "$scratch" && "$scratch/root/usr/bin/zorvdisc" demo installed.img >/dev/null)
"$build/zorvdisc" demo "$scratch/built.img" >/dev/null
cmp "$scratch/installed.img" "$scratch/built.img"
echo "the installed programs run; zorvdisc demo gives the same bytes from both"
