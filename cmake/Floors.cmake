# The floors of the game's code: each source file of source/ belongs to exactly one static library, and a
# library uses only the libraries below it. The rules below place every file by its path (relative to
# source/); the first rule that matches wins, so the specific rules come before the folder defaults.
# A header belongs where its source file of the same name belongs; a header alone falls to its folder's
# default.

# From the bottom up. A floor may include and call only the floors before it in this list.
set(ZORV_FLOORS base threedo platform config data gfx audio map sim renderer ui game main)

# Pairs of (regular expression on the path, floor).
set(ZORV_FLOOR_RULES
    # The platform alone includes SDL: window and framebuffer output, input devices, message boxes,
    # preferences folder, audio output device.
    "^Base/(Input|Dialogs|PrefsFolder)\\."                     platform
    "^GFX/VideoOutput\\."                                       platform
    "^Audio/AudioOutput"                                        platform

    # config.ini and the action bits it binds
    "^Game/(Config|ConfigDefaultText|Controls)\\."              config

    # The game's files: game data file system, resource file
    "^Base/ResourceMgr\\."                                      data
    "^Game/(GameDataFS|Resources)\\."                           data

    # Level model and loading; every other file of Map/ is world mechanics (simulation)
    "^Map/(MapData|MapRecords|MapUtil)\\."                      map

    # The simulation: things, world mechanics and the game state they share. A Game/ file that the
    # simulation calls (thinker ring, game state, level exits) is named here; the rest of Game/ (flow, play
    # screen, driver) is the top floor. The game-side sound calls stay on the audio floor: the play code
    # hands them the listener (the player's map object) through S_SetListenerFunc.
    "^Game/(Game|Thinkers)\\."                                 sim
    "^Things/"                                                  sim

    # The 3D view draws the level and its things
    "^GFX/Renderer"                                             renderer

    # Screens and the screen loop they run on
    "^Game/(GameLoop|TickCounter)\\."                           ui
    "^UI/"                                                      ui

    # Folder defaults
    "^Base/"                                                    base
    "^Game/Zorv(Defines|Rez)\\.h$"                              base
    "^ThreeDO/"                                                 threedo
    "^GFX/"                                                     gfx
    "^Audio/"                                                   audio
    "^Map/"                                                     sim
    "^Game/"                                                    game
    "^Main_StandardCpp/"                                        main
)

# The floor of a file given by its path relative to source/; empty when no rule matches
function(zorv_floor_of path outVar)
    set(rules ${ZORV_FLOOR_RULES})
    list(LENGTH rules numRules)
    math(EXPR last "${numRules} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET rules ${i} pattern)
        list(GET rules ${j} floor)
        if(path MATCHES "${pattern}")
            set(${outVar} "${floor}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${outVar} "" PARENT_SCOPE)
endfunction()

function(zorv_floor_rank floor outVar)
    list(FIND ZORV_FLOORS "${floor}" rank)
    set(${outVar} ${rank} PARENT_SCOPE)
endfunction()

# Checks every file under sourceDir: each quoted include of another file under sourceDir must be of the
# same floor or a lower one, and only platform files include SDL. Stops with every offence listed.
function(zorv_check_floors sourceDir)
    get_filename_component(sourceDir "${sourceDir}" ABSOLUTE)
    file(GLOB_RECURSE files RELATIVE "${sourceDir}" "${sourceDir}/*.cpp" "${sourceDir}/*.h")
    set(offences "")
    foreach(file IN LISTS files)
        zorv_floor_of("${file}" floor)
        if(floor STREQUAL "")
            string(APPEND offences "  ${file} is on no floor: add a rule for it in cmake/Floors.cmake\n")
            continue()
        endif()
        zorv_floor_rank(${floor} rank)
        get_filename_component(dir "${file}" DIRECTORY)
        file(STRINGS "${sourceDir}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS includes)
            if(line MATCHES "#[ \t]*include[ \t]*<SDL")
                if(NOT floor STREQUAL "platform")
                    string(APPEND offences "  ${file} (${floor}) includes SDL: only platform files may\n")
                endif()
                continue()
            endif()
            if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                continue()
            endif()
            set(included "${CMAKE_MATCH_1}")
            if(EXISTS "${sourceDir}/${dir}/${included}")
                set(target "${dir}/${included}")
            elseif(EXISTS "${sourceDir}/${included}")
                set(target "${included}")
            else()
                continue()
            endif()
            cmake_path(NORMAL_PATH target)
            zorv_floor_of("${target}" targetFloor)
            zorv_floor_rank("${targetFloor}" targetRank)
            if(targetRank GREATER rank)
                string(APPEND offences
                    "  ${file} (${floor}) includes ${target} (${targetFloor}), which is on a higher floor\n")
            endif()
        endforeach()
    endforeach()
    if(offences)
        message(FATAL_ERROR
            "A lower floor may not use a higher one (floors from the bottom: ${ZORV_FLOORS}):\n${offences}"
            "Move the shared part down, pass the value in at init, or change the rules in cmake/Floors.cmake.")
    endif()
endfunction()
