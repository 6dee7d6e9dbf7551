# SPDX-License-Identifier: GPL-2.0-or-later
# The screens around play, driven by recordings that start at the title:
# - a game chosen in the main menu (map 2, skill 4), the options opened in play, the music volume lowered and
#   the game left for the title, played back twice to the state dump kept beside the recording; save.ini
#   then holds the choices and the new volume;
# - BACK in the main menu returns to the title, not the credits;
# - "Exit Game" in the options of the main menu ends the program;
# - --record without an option that starts play records from the logos on, and that recording plays back;
# - without input the first logo shows at tick 60 and the title at tick 1200.
# When the demo disc or the screens change on purpose, regenerate the kept dump with
#   cmake -DPROGRAM=... -DIMAGE=... -DWORK_DIR=... -DDATA_DIR=... -DREGENERATE=ON -P program_replay_menus.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/ReplayTwice.cmake")

set(REPLAY_SCREEN title)
set(REPLAY_FRESH_CONFIG ON)
replay_twice(menus-to-map2 --playdemo)
file(READ "${WORK_DIR}/config/save.ini" prefs)
foreach(line "StartSkill = 3" "StartMap = 2" "MaxLevel = 3" "MusicVolume = 13")
    string(FIND "${prefs}" "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "save.ini lacks '${line}' after the menu recording:\n${prefs}")
    endif()
endforeach()

# Runs a recording written here and checks the screen the program ended on
function(expect_screen name text screen)
    file(WRITE "${WORK_DIR}/${name}.rec" "${text}")
    file(REMOVE_RECURSE "${WORK_DIR}/config")
    run_game(--playdemo "${WORK_DIR}/${name}.rec" --dump-state "${WORK_DIR}/${name}.json")
    file(READ "${WORK_DIR}/${name}.json" dump)
    string(JSON ended GET "${dump}" screen)
    if(NOT ended STREQUAL "${screen}")
        message(FATAL_ERROR "${name}.rec ended on the screen '${ended}', not '${screen}'")
    endif()
endfunction()

# The logos, the movies and the title skipped as in menus-to-map2.rec, then BACK in the menu on tick 25
set(toMenu "start title\n0-2 menu-ok\n4-5 menu-ok\n7-8 menu-ok\n10-11 menu-ok\n13-14 menu-ok\n")
expect_screen(back-to-title "${toMenu}ticks 104\n24 menu-back\n" title)

# Up to the options item, OK, down three times to "Exit Game", OK: the program ends long before the
# recording would, still in the menu
expect_screen(exit-game "${toMenu}ticks 3000\n49 menu-up\n54 menu-ok\n59 menu-down\n64 menu-down\n69 menu-down\n74 menu-ok\n" menu)

file(REMOVE_RECURSE "${WORK_DIR}/config")
run_game(--record "${WORK_DIR}/recorded.rec" --seed 3 --quit-after-ticks 150 --dump-state "${WORK_DIR}/recorded.json")
file(READ "${WORK_DIR}/recorded.rec" recorded)
foreach(line "start title" "map 1" "skill 3" "max-level 1" "seed 3")
    string(FIND "${recorded}" "\n${line}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the recording made from the logos lacks '${line}':\n${recorded}")
    endif()
endforeach()
run_game(--playdemo "${WORK_DIR}/recorded.rec" --dump-state "${WORK_DIR}/replayed.json")
file(READ "${WORK_DIR}/replayed.json" replayed)
string(JSON screen GET "${replayed}" screen)
if(NOT screen STREQUAL "logo")
    message(FATAL_ERROR "the recording made from the logos played back to the screen '${screen}'")
endif()

# Without input the program shows the first logo at tick 60 and, after the logos (485 ticks) and the demo
# disc's movies (540), the title at tick 1200
foreach(case "60;logo" "1200;title")
    list(GET case 0 ticks)
    list(GET case 1 expected)
    file(REMOVE_RECURSE "${WORK_DIR}/config")
    run_game(--quit-after-ticks ${ticks} --dump-state "${WORK_DIR}/idle${ticks}.json" --screenshot "${WORK_DIR}/idle${ticks}.png")
    file(READ "${WORK_DIR}/idle${ticks}.json" dump)
    string(JSON screen GET "${dump}" screen)
    if(NOT screen STREQUAL "${expected}" OR NOT EXISTS "${WORK_DIR}/idle${ticks}.png")
        message(FATAL_ERROR "after ${ticks} ticks without input the program showed '${screen}', not '${expected}'")
    endif()
endforeach()
