# SPDX-License-Identifier: GPL-2.0-or-later
# What the replay checks share: a recording played back twice by the game, each state dump compared
# with the one kept beside the recording (or, with REGENERATE, the kept dump rewritten from the first).
# Needs PROGRAM, IMAGE, WORK_DIR and DATA_DIR set by the caller; with JSON_DIFF (the zorvtest_jsondiff
# program) a dump that differs is reported with the first field that differs.

# Runs the game on the disc image with the given options; fails on a non-zero exit status. Leaves
# what it printed in gOutput.
function(run_game)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                "${PROGRAM}" --cdimage "${IMAGE}" --config-dir "${WORK_DIR}/config" ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the game exited with ${result}: ${output}")
    endif()
    set(gOutput "${output}" PARENT_SCOPE)
endfunction()

# check_dump(ACTUAL EXPECTED WHAT): fails unless the state dump ACTUAL is byte for byte the kept one EXPECTED,
# saying WHAT ended in another state and, with JSON_DIFF, the first field that differs and both its values
function(check_dump actual expected what)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${expected}" RESULT_VARIABLE different)
    if(NOT different)
        return()
    endif()
    set(field "")
    if(JSON_DIFF)
        execute_process(COMMAND "${JSON_DIFF}" "${actual}" "${expected}"
                        OUTPUT_VARIABLE diffOutput ERROR_VARIABLE diffOutput
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
        set(field ": ${diffOutput}")
    endif()
    message(FATAL_ERROR "${what} ended in another state than ${expected} (see ${actual})${field}")
endfunction()

# replay_twice(NAME MODE [OUTPUT_REGEX]): plays ${DATA_DIR}/NAME.rec twice with MODE (--playdemo or
# --timedemo), checks what the game printed against OUTPUT_REGEX when given, checks that both runs ended on
# the screen REPLAY_SCREEN (play unless the caller sets it), and compares both dumps without that field
# (${WORK_DIR}/NAME1.level.json, NAME2.level.json) with ${DATA_DIR}/NAME.expected.json. With
# REPLAY_FRESH_CONFIG each run starts from a fresh config.ini and save.ini.
set(REPLAY_SCREEN play)

function(replay_twice name mode)
    foreach(run 1 2)
        if(REPLAY_FRESH_CONFIG)
            file(REMOVE_RECURSE "${WORK_DIR}/config")
        endif()
        run_game(${mode} "${DATA_DIR}/${name}.rec" --dump-state "${WORK_DIR}/${name}${run}.json")
        if(ARGC GREATER 2 AND NOT gOutput MATCHES "${ARGV2}")
            message(FATAL_ERROR "replay ${run} of ${name}.rec printed something else: ${gOutput}")
        endif()
    endforeach()

    # The screen the program ended on is the dump's last field, kept out of the comparison: the kept dumps
    # are of the level as the run left it
    foreach(run 1 2)
        file(READ "${WORK_DIR}/${name}${run}.json" dump)
        string(JSON screen GET "${dump}" screen)
        if(NOT screen STREQUAL "${REPLAY_SCREEN}")
            message(FATAL_ERROR "replay ${run} of ${name}.rec ended on the screen '${screen}', not '${REPLAY_SCREEN}'")
        endif()
        string(REGEX REPLACE ",\n  \"screen\": \"[a-z]+\"\n}\n$" "\n}\n" level "${dump}")
        file(WRITE "${WORK_DIR}/${name}${run}.level.json" "${level}")
    endforeach()

    if(REGENERATE)
        file(COPY_FILE "${WORK_DIR}/${name}1.level.json" "${DATA_DIR}/${name}.expected.json")
    endif()

    foreach(run 1 2)
        check_dump("${WORK_DIR}/${name}${run}.level.json" "${DATA_DIR}/${name}.expected.json" "replay ${run} of ${name}.rec")
    endforeach()
endfunction()
