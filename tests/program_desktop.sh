#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The game in a real window on a virtual display with a window manager, driven as a user would:
# program_desktop.sh GAME DEMO-IMAGE WORK-DIR (run under xvfb-run with a 1920 x 1080 screen). The window is
# resized and keeps the picture's aspect with black bars (seen in a capture of the display), Alt+Enter
# switches to fullscreen and back, F12 writes a screenshot, a focus loss pauses play, and render scale 6
# plays in a 1920 x 1080 fullscreen, scaled down to fit.
set -euo pipefail
export SDL_AUDIODRIVER=dummy OSTREL_ZORV_NO_DIALOGS=1
unset SDL_VIDEODRIVER
game="$1"
image="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/config"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
game_pid=""
trap 'kill $wm 2>/dev/null; [ -n "$game_pid" ] && kill $game_pid 2>/dev/null; true' EXIT
sleep 0.5

fail() { echo "FAILED: $*"; [ -f "$work/game.log" ] && cat "$work/game.log"; exit 1; }

# The display's pixels in a rectangle, as one byte a pixel (grey): the distinct values, sorted
pixel_values() {
    xwd -root -silent >"$work/display.xwd"
    ffmpeg -loglevel error -f xwd_pipe -i "$work/display.xwd" -vf "crop=$3:$4:$1:$2,format=gray" -f rawvideo - |
        od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' | sort -nu
}
expect_black() { [ "$(pixel_values "$@" | tr '\n' ' ')" = "0 " ] || fail "not black at $*"; }
expect_picture() { [ "$(pixel_values "$@" | wc -l)" -gt 16 ] || fail "no picture at $*"; }

window_geometry() {  # x y width height of the game's window
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                              /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

start_game() {    # straight into play on map 1 (without --warp the program would begin at the logos)
    "$game" --cdimage "$image" --config-dir "$work/config" --warp 1 --quit-after-ticks "$1" >"$work/game.log" 2>&1 &
    game_pid=$!
    win=""
    for _ in $(seq 50); do
        win="$(xdotool search --classname org.ostrelzorv.ostrelzorv 2>/dev/null | head -1)" && [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
    sleep 0.5
}

set_option() { sed -i "s/^$1 = .*/$1 = $2/" "$work/config/config.ini"; }

# A first start writes config.ini; then a window at render scale 1 with any scale factor
"$game" --cdimage "$image" --config-dir "$work/config" --quit-after-ticks 1 >/dev/null
set_option Fullscreen 0
set_option IntegerOutputScaling 0

start_game 100000

# Resized to 1000 x 400: the picture is 640 x 400, with bars of 180 left and right
xdotool windowsize --sync "$win" 1000 400
sleep 0.7
read -r x y w h <<<"$(window_geometry)"
[ "$w $h" = "1000 400" ] || fail "the window is $w x $h, not 1000 x 400"
expect_black "$x" "$y" 178 400
expect_picture $((x + 182)) "$y" 636 400
expect_black $((x + 822)) "$y" 178 400
echo "resized to 1000 x 400: the picture keeps its aspect between black bars"

# Alt+Enter: fullscreen over the 1920 x 1080 desktop, the picture 1728 x 1080 in the middle; and back
xdotool key alt+Return
sleep 1
read -r x y w h <<<"$(window_geometry)"
[ "$x $y $w $h" = "0 0 1920 1080" ] || fail "Alt+Enter gave $x $y $w x $h, not fullscreen"
expect_black 0 0 94 1080
expect_picture 98 0 1724 1080
expect_black 1826 0 94 1080
xdotool key alt+Return
sleep 1
read -r x y w h <<<"$(window_geometry)"
[ "$w $h" != "1920 1080" ] || fail "Alt+Enter again stayed fullscreen"
echo "Alt+Enter switched to fullscreen and back"

# F12: the frame as a PNG at the render resolution
xdotool keydown F12 && sleep 0.1 && xdotool keyup F12
sleep 0.5
shot="$(ls "$work"/config/Screenshots/*.png 2>/dev/null | head -1)"
[ -n "$shot" ] || fail "F12 wrote no screenshot"
[ "$(ffprobe -loglevel error -show_entries stream=width,height -of csv=p=0 "$shot")" = "320,200" ] ||
    fail "the screenshot is not 320 x 200"
echo "F12 wrote $(basename "$shot")"

# The focus goes elsewhere: play pauses
xdotool windowfocus "$(xwininfo -root | awk '/Window id/ {print $4}')"
sleep 0.5
grep -q "the game is paused" "$work/game.log" || fail "a focus loss did not pause play"
echo "a focus loss paused play"
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""

# Render scale 6 (1920 x 1200) in a 1920 x 1080 fullscreen: scaled down to fit, and it plays to its end
set_option Fullscreen 1
set_option RenderScale 6
start_game 90
expect_picture 98 0 1724 1080
wait "$game_pid" || fail "render scale 6 in fullscreen ended with status $?"
game_pid=""
grep -q "shown scaled down to fit" "$work/game.log" || fail "no notice of the scaling down"
echo "render scale 6 played in a 1920 x 1080 fullscreen"
