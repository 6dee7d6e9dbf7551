# SPDX-License-Identifier: GPL-2.0-or-later
# Recorded play replays exactly: the walk through demo map 1 to its exit is played back twice (as fast
# as possible, every tick drawn) and both state dumps must equal the one kept beside the recording, in
# every build. A hand-written recording also plays headless with --playdemo and --quit-after-ticks.
# When the demo map or the simulation changes on purpose, regenerate the kept dump with
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -DDATA_DIR=... -DREGENERATE=ON -P program_replay.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/ReplayTwice.cmake")

replay_twice(map01-tour --timedemo "timedemo: 1671 ticks, 1671 frames, median frame [0-9.]+ ms, worst frame [0-9.]+ ms")

# A recording written by hand, without settings: map and skill from the command line
file(WRITE "${WORK_DIR}/hand.rec" "0-20 forward run\n21 use\n22-40 turn-left\n")
run_game(--warp 1 --playdemo "${WORK_DIR}/hand.rec" --quit-after-ticks 30 --dump-state "${WORK_DIR}/hand.json")
file(READ "${WORK_DIR}/hand.json" dump)
string(JSON map GET "${dump}" map)
string(JSON ticks GET "${dump}" ticks)
string(JSON x GET "${dump}" player x)
if(NOT map EQUAL 1 OR ticks LESS 20 OR ticks GREATER 30 OR x LESS_EQUAL 96)
    message(FATAL_ERROR "the hand-written recording did not play: map ${map}, ticks ${ticks}, x ${x}")
endif()

# The same walk on a harder skill, where the monsters kill the player half way: as played back, the map
# starts again at the next use, and the timed run goes on to the recording's last tick
file(READ "${DATA_DIR}/map01-tour.rec" tour)
string(REPLACE "\nskill 1\n" "\nskill 3\n" tour "${tour}")
file(WRITE "${WORK_DIR}/deadly-tour.rec" "${tour}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            "${PROGRAM}" --cdimage "${IMAGE}" --config-dir "${WORK_DIR}/config" --timedemo "${WORK_DIR}/deadly-tour.rec"
            --dump-state "${WORK_DIR}/deadly.json"
    TIMEOUT 300 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the timed run where the player dies did not end by itself (${result}): ${output}")
endif()
file(READ "${WORK_DIR}/deadly.json" dump)
string(JSON ticks GET "${dump}" ticks)
if(NOT output MATCHES "timedemo: 1671 ticks, 1671 frames" OR NOT ticks LESS 1600)
    message(FATAL_ERROR "the player was meant to die in deadly-tour.rec and play the map again: the last level "
                        "ran ${ticks} ticks, ${output}")
endif()
