# SPDX-License-Identifier: GPL-2.0-or-later
# A fight recorded in the arena (map 15 of the arena disc, zorvdisc demo --arena) replays exactly: played back twice, both state dumps
# (monsters, pickups, messages with their ticks) must equal the one kept beside the recording, in every
# build. When the arena or the simulation changes on purpose, regenerate the kept dump with
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -DDATA_DIR=... -DREGENERATE=ON -P program_replay_fight.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/ReplayTwice.cmake")

replay_twice(arena-fight --playdemo)

# The fight happened: monsters died and weapons were picked up
file(READ "${WORK_DIR}/arena-fight1.json" dump)
string(JSON kills GET "${dump}" player killCount)
string(JSON numMessages LENGTH "${dump}" messages)
if(kills LESS 10 OR numMessages LESS 5)
    message(FATAL_ERROR "the fight did not happen: ${kills} kills, ${numMessages} messages")
endif()
