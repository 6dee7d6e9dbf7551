#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds everything and runs every test: once in an optimised build, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-packages.sh"

export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
export OSTREL_ZORV_NO_DIALOGS=1
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs="$(nproc)"

echo "== format"
"$root/scripts/check-format.sh"

# Release, as the run command and the package build the game: -O3 inlines more and warns of more
echo "== optimised build"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON
(cd "$root/build/asan" && ctest --output-on-failure -j "$jobs")

# The drawing threads under ThreadSanitizer: only the renderer's tests, which run the view, the
# blitter, the thread pool and the scaling of the frame into the window on several threads
echo "== thread sanitizer build (renderer tests)"
"$root/scripts/build.sh" "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_SANITIZE_THREAD=ON -- test_GFX test_Renderer
(cd "$root/build/tsan" && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    setarch "$(uname -m)" -R ctest --output-on-failure -j "$jobs" -R '^(DrawThreads|RendererThreads|RendererGolden|WeaponView|Blit|FrameScaler|VideoDevice)\.')
