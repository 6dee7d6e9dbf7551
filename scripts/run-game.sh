#!/usr/bin/env bash
# Builds the game and runs it; any arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_BENCH=OFF
exec "$root/build/release/ostrelzorv" "$@"
