# SPDX-License-Identifier: GPL-2.0-or-later
# A recording of play alone goes on through the screens that follow its levels:
# - map01-to-map2.rec walks demo map 1 to its exit, lets the intermission count, lets OK go there and walks
#   into map 2; timed twice, both runs end in map 2 in the state dump kept beside it, and save.ini holds the
#   highest level reached, 2;
# - the walk of map01-tour.rec with 30 more ticks than it needs to reach the exit ends the program on the
#   intermission, with the dump of map 1 as the walk left it (map01-tour.expected.json).
# When the demo maps or the simulation change on purpose, regenerate the kept dump with
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -DDATA_DIR=... -DREGENERATE=ON -P program_replay_levels.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/ReplayTwice.cmake")

set(REPLAY_FRESH_CONFIG ON)
replay_twice(map01-to-map2 --timedemo "timedemo: 1913 ticks, 1913 frames")
file(READ "${WORK_DIR}/config/save.ini" prefs)
string(FIND "${prefs}" "MaxLevel = 2" found)
if(found EQUAL -1)
    message(FATAL_ERROR "save.ini lacks 'MaxLevel = 2' after map01-to-map2.rec:\n${prefs}")
endif()

file(READ "${DATA_DIR}/map01-tour.rec" tour)
string(REPLACE "\nticks 1671\n" "\nticks 1701\n" tour "${tour}")
file(WRITE "${WORK_DIR}/past-the-exit.rec" "${tour}")
file(COPY_FILE "${DATA_DIR}/map01-tour.expected.json" "${WORK_DIR}/past-the-exit.expected.json")
set(DATA_DIR "${WORK_DIR}")
set(REGENERATE OFF)
set(REPLAY_SCREEN intermission)
replay_twice(past-the-exit --playdemo)
