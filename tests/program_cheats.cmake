# SPDX-License-Identifier: GPL-2.0-or-later
# A recording types the cheats on demo map 1 (tests/data/cheats-on-demo.rec): the automap's reveal, god
# mode, then the warp to map 5. The game must end on map 5 with the player at full health, and replay to
# the same state twice.
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -DDATA_DIR=... -P program_cheats.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/ReplayTwice.cmake")

foreach(run 1 2)
    run_game(--playdemo "${DATA_DIR}/cheats-on-demo.rec" --dump-state "${WORK_DIR}/cheats${run}.json"
             --screenshot "${WORK_DIR}/cheats${run}.png")
endforeach()

file(READ "${WORK_DIR}/cheats1.json" dump)
string(JSON map GET "${dump}" map)
string(JSON ticks GET "${dump}" ticks)
string(JSON health GET "${dump}" player health)
if(NOT map EQUAL 5 OR NOT health EQUAL 100 OR ticks LESS 200)
    message(FATAL_ERROR "the typed warp and god mode did not take: map ${map}, health ${health}, ${ticks} ticks on it")
endif()

check_dump("${WORK_DIR}/cheats2.json" "${WORK_DIR}/cheats1.json" "the second replay of cheats-on-demo.rec")
message(STATUS "map ${map}, health ${health} after ${ticks} ticks on it")
