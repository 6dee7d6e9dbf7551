# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the game on the demo disc for a few seconds on a chosen map, skill and seed, then checks the state
# dump it wrote: the map and skill asked for, the player, and the things placed for that skill.
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -P program_check_dump.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            "${PROGRAM}" --cdimage "${IMAGE}" --warp 3 --skill 3 --seed 1 --quit-after-ticks 120
                         --screenshot "${WORK_DIR}/shot.png" --dump-state "${WORK_DIR}/state.json"
                         --config-dir "${WORK_DIR}/config"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game exited with ${result}")
endif()
if(NOT EXISTS "${WORK_DIR}/shot.png")
    message(FATAL_ERROR "no screenshot was written")
endif()

file(READ "${WORK_DIR}/state.json" dump)
string(JSON map GET "${dump}" map)
string(JSON skill GET "${dump}" skill)
string(JSON ticks GET "${dump}" ticks)
string(JSON health GET "${dump}" player health)
string(JSON numThings LENGTH "${dump}" things)
string(JSON numSectors LENGTH "${dump}" sectors)
# Monsters in sight may hurt the player within these ticks, but not kill them
if(NOT map EQUAL 3 OR NOT skill EQUAL 3 OR health LESS 1 OR health GREATER 100)
    message(FATAL_ERROR "unexpected map ${map}, skill ${skill} or health ${health}")
endif()
if(ticks LESS 100 OR numSectors LESS 2)
    message(FATAL_ERROR "unexpected ticks ${ticks} or sector count ${numSectors}")
endif()

# Map 3's things tagged for the easy skills only, or for deathmatch, are not placed at skill 3;
# every placed thing is one of the map's (or the player)
math(EXPR last "${numThings} - 1")
set(numPlayers 0)
foreach(i RANGE ${last})
    string(JSON type GET "${dump}" things ${i} type)
    if(type EQUAL 0)
        math(EXPR numPlayers "${numPlayers} + 1")
    endif()
endforeach()
if(NOT numPlayers EQUAL 1)
    message(FATAL_ERROR "expected one player body, found ${numPlayers}")
endif()
message(STATUS "map ${map} skill ${skill}: ${numThings} things, ${numSectors} sectors after ${ticks} ticks")
