#!/usr/bin/env bash
# Builds the game and runs it; any arguments go to the game.
#
# Without a disc of your own it plays the free demo disc (build/demo/ZorvDemo.img, built when missing
# or older than the disc tool). Your own data counts as configured when config.ini (found as the game
# finds it: --config-dir, OSTREL_ZORV_CONFIG_DIR or the preferences folder) asks for a data directory,
# or when the CD image it names (default "Zorv3DO.img", relative to the current folder) exists;
# --cdimage or --datadir on the command line also take precedence.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-packages.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_BENCH=OFF

# The value of KEY in the [GameData] section of an ini file (empty when absent)
game_data_setting() {
    awk -v key="$2" '
        /^[ \t]*\[/ { section = $0; gsub(/[ \t\[\]]/, "", section); next }
        section == "GameData" && $0 ~ "^[ \t]*" key "[ \t]*=" {
            sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t\r]*$/, ""); value = $0
        }
        END { print value }' "$1"
}

uses_own_data() {
    local arg config_dir="${OSTREL_ZORV_CONFIG_DIR:-}" take_dir=0
    for arg in "$@"; do
        if [ "$take_dir" = 1 ]; then config_dir="$arg"; take_dir=0; continue; fi
        case "$arg" in
            --cdimage|--datadir) return 0 ;;
            --config-dir) take_dir=1 ;;
        esac
    done

    # config.ini is in the --config-dir folder, else in OSTREL_ZORV_CONFIG_DIR, else in the preferences folder
    local candidates=("${XDG_DATA_HOME:-$HOME/.local/share}"/ostrel_zorv/config.ini
                      "${XDG_DATA_HOME:-$HOME/.local/share}"/*/ostrel_zorv/config.ini)
    [ -n "$config_dir" ] && candidates=("$config_dir/config.ini")

    local config image="Zorv3DO.img"
    for config in "${candidates[@]}"; do
        [ -f "$config" ] || continue
        [ "$(game_data_setting "$config" UseDataDirectory)" = "1" ] && return 0
        image="$(game_data_setting "$config" CDImagePath)"
        break
    done

    [ -n "$image" ] && [ -f "$image" ]
}

if uses_own_data "$@"; then
    exec "$root/build/release/ostrelzorv" "$@"
fi

demo="$root/build/demo/ZorvDemo.img"
if [ ! -f "$demo" ] || [ "$root/build/release/zorvdisc" -nt "$demo" ]; then
    mkdir -p "$(dirname "$demo")"
    "$root/build/release/zorvdisc" demo "$demo"
fi

echo "No disc of your own is configured: playing the free demo disc $demo"
exec "$root/build/release/ostrelzorv" --cdimage "$demo" "$@"
