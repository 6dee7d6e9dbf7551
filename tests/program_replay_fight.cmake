# A fight recorded in the arena (demo map 15) replays exactly: played back twice, both state dumps
# (monsters, pickups, messages with their ticks) must equal the one kept beside the recording, in every
# build. When the arena or the simulation changes on purpose, regenerate the kept dump with
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -DDATA_DIR=... -DREGENERATE=ON -P program_replay_fight.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

foreach(run 1 2)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                "${PROGRAM}" --cdimage "${IMAGE}" --config-dir "${WORK_DIR}/config"
                --playdemo "${DATA_DIR}/arena-fight.rec" --dump-state "${WORK_DIR}/fight${run}.json"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the game exited with ${result}: ${output}")
    endif()
endforeach()

if(REGENERATE)
    file(COPY_FILE "${WORK_DIR}/fight1.json" "${DATA_DIR}/arena-fight.expected.json")
endif()

# The fight happened: monsters died and weapons were picked up
file(READ "${WORK_DIR}/fight1.json" dump)
string(JSON kills GET "${dump}" player killCount)
string(JSON numMessages LENGTH "${dump}" messages)
if(kills LESS 10 OR numMessages LESS 5)
    message(FATAL_ERROR "the fight did not happen: ${kills} kills, ${numMessages} messages")
endif()

foreach(run 1 2)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/fight${run}.json" "${DATA_DIR}/arena-fight.expected.json"
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "replay ${run} of arena-fight.rec ended in another state than ${DATA_DIR}/arena-fight.expected.json (see ${WORK_DIR}/fight${run}.json)")
    endif()
endforeach()
