#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The man pages cover the programs' help: every option of 'ostrelzorv --help' in ostrelzorv.6, every command
# of 'zorvdisc --help' and every option of its help in zorvdisc.1: program_man_pages.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build="$1"
man="$2/data/man"
missing=0

# Options as the page writes them: each '-' escaped
check_options() {  # PAGE HELP-TEXT
    for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$2" | sort -u); do
        if ! grep -qF -- "${option//-/\\-}" "$1"; then
            echo "$(basename "$1") does not describe $option"; missing=1
        fi
    done
}

check_options "$man/ostrelzorv.6" "$("$build/ostrelzorv" --help)"
check_options "$man/zorvdisc.1" "$("$build/zorvdisc" --help)"
for command in $("$build/zorvdisc" --help | awk '/^Commands:/ {on=1; next} on && !NF {exit} on {print $1}'); do
    grep -qE "^\.BI \"$command " "$man/zorvdisc.1" || { echo "zorvdisc.1 does not describe $command"; missing=1; }
    check_options "$man/zorvdisc.1" "$("$build/zorvdisc" "$command" --help)"
done
exit $missing
