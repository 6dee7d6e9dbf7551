#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the .deb from a configured and built build folder, checks it against Debian's policy (lintian), its
# desktop entry and AppStream metainfo, unpacks it into a scratch root and runs both programs from there, the
# game for a new user with an empty home: test-package.sh BUILD-DIR SOURCE-DIR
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

# Debian's policy: no error and no warning (lintian refuses to be quiet about running as root)
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)

dpkg -x "$deb" "$scratch/root"
app="org.ostrelzorv.ostrelzorv"
for f in usr/games/ostrelzorv usr/games/zorvdisc usr/share/applications/$app.desktop \
         usr/share/icons/hicolor/scalable/apps/$app.svg usr/share/metainfo/$app.metainfo.xml \
         usr/share/man/man6/ostrelzorv.6.gz usr/share/man/man1/zorvdisc.1.gz \
         usr/share/doc/ostrelzorv/copyright usr/share/doc/ostrelzorv/changelog.gz \
         usr/share/games/ostrelzorv/ZorvDemo.img; do
    test -s "$scratch/root/$f" || { echo "missing from the package: $f"; exit 1; }
done
desktop-file-validate "$scratch/root/usr/share/applications/$app.desktop"
appstreamcli validate --pedantic --no-net "$scratch/root/usr/share/metainfo/$app.metainfo.xml"

"$scratch/root/usr/games/ostrelzorv" --version | grep -q '^ostrelzorv '

# A new user: an empty home, no settings, no disc of their own. The game writes config.ini, says so on
# one line, and plays the demo disc installed with it.
mkdir -p "$scratch/home" "$scratch/cwd"
out="$(cd "$scratch/cwd" && env -u OSTREL_ZORV_CONFIG_DIR -u XDG_DATA_HOME HOME="$scratch/home" \
       SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy OSTREL_ZORV_NO_DIALOGS=1 \
       "$scratch/root/usr/games/ostrelzorv" --quit-after-ticks 60)"
printf '%s\n' "$out"
grep -q "the default settings were written to '$scratch/home/.local/share/org.ostrelzorv/ostrel_zorv/config.ini'" <<<"$out"
grep -q "playing the free demo disc '$scratch/root/usr/share/games/ostrelzorv/ZorvDemo.img'" <<<"$out"
test -s "$scratch/home/.local/share/org.ostrelzorv/ostrel_zorv/config.ini"

# The installed disc tool needs no source tree: it names none, and builds the same disc as the build tree's
# (neither the source folder nor a path to one of its files, as debugging sections would)
if grep -a -q -F "$source_dir/tools/demo" "$scratch/root/usr/games/zorvdisc" ||
   grep -a -q -E 'tools/demo/[A-Za-z/]+\.(cpp|h|txt|map)' "$scratch/root/usr/games/zorvdisc"; then
    echo "the installed zorvdisc names the source tree"; exit 1
fi
(cd "$scratch" && "$scratch/root/usr/games/zorvdisc" demo installed.img >/dev/null)
"$build/zorvdisc" demo "$scratch/built.img" >/dev/null
cmp "$scratch/installed.img" "$scratch/built.img"
cmp "$scratch/installed.img" "$scratch/root/usr/share/games/ostrelzorv/ZorvDemo.img"
echo "the package is clean; the installed programs run; the installed game plays its demo disc"
