# SPDX-License-Identifier: GPL-2.0-or-later
# The floors of the game's code, from the bottom up: each floor is one static library built from its
# folders of source/, and a floor may include and call only the floors before it in this list. A folder
# belongs to exactly one floor.
#   floor     folders
set(ZORV_FLOOR_TABLE
    base      Base          # errors, streams, INI parser, math and tables, random numbers, shared records
    threedo   ThreeDO       # CD image, Opera file system, CEL decoding, stream files and movies
    platform  Platform      # the only code that includes SDL: window, input devices, dialogs, audio device
    config    Config        # config.ini and the action bits it binds
    data      Data          # game data file system, resource file and manager, the resources facade
    gfx       GFX           # framebuffer, image cache, textures, sprites, blitter, drawing threads
    audio     Audio         # audio files and data, the mixer, the game's sound front end
    map       Map           # the level model, its records and geometry helpers
    sim       World         # world mechanics, level set-up, the game state and the thinker ring
    sim       Things        # map objects, their tables, the player, monsters, weapons
    renderer  Renderer      # the 3D view
    ui        UI            # the screen loop and the screens
    game      Game          # game flow, play screen, command line, recording, program driver
    main      Main          # the program entry
)

set(ZORV_FLOORS "")
set(ZORV_FLOOR_FOLDERS "")
list(LENGTH ZORV_FLOOR_TABLE tableLength)
math(EXPR tableLast "${tableLength} - 1")
foreach(i RANGE 0 ${tableLast} 2)
    math(EXPR j "${i} + 1")
    list(GET ZORV_FLOOR_TABLE ${i} floor)
    list(GET ZORV_FLOOR_TABLE ${j} folder)
    list(APPEND ZORV_FLOOR_FOLDERS ${folder})
    set(ZORV_FLOOR_OF_${folder} ${floor})
    list(FIND ZORV_FLOORS ${floor} known)
    if(known EQUAL -1)
        list(APPEND ZORV_FLOORS ${floor})
    endif()
endforeach()

# The floor of a file given by its path relative to source/: the floor of its first folder, empty when that
# folder is on no floor
function(zorv_floor_of path outVar)
    string(REGEX MATCH "^[^/]+/" folder "${path}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
    if(folder AND DEFINED ZORV_FLOOR_OF_${folder})
        set(${outVar} "${ZORV_FLOOR_OF_${folder}}" PARENT_SCOPE)
    else()
        set(${outVar} "" PARENT_SCOPE)
    endif()
endfunction()

function(zorv_floor_rank floor outVar)
    list(FIND ZORV_FLOORS "${floor}" rank)
    set(${outVar} ${rank} PARENT_SCOPE)
endfunction()

# The files of sourceDir that a file includes, as paths relative to sourceDir, each include once: a quoted
# include names a file of the including file's folder or a path from sourceDir. Includes of SDL are given
# as "<SDL>", other system includes are left out.
function(zorv_included_files file fileDir sourceDir outVar)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    set(targets "")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*<SDL")
            list(APPEND targets "<SDL>")
            continue()
        endif()
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(included "${CMAKE_MATCH_1}")
        if(fileDir AND EXISTS "${sourceDir}/${fileDir}/${included}")
            set(target "${fileDir}/${included}")
        elseif(EXISTS "${sourceDir}/${included}")
            set(target "${included}")
        else()
            continue()
        endif()
        cmake_path(NORMAL_PATH target)
        list(APPEND targets "${target}")
    endforeach()
    list(REMOVE_DUPLICATES targets)
    set(${outVar} "${targets}" PARENT_SCOPE)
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
            string(APPEND offences "  ${file} is in a folder on no floor: add the folder to cmake/Floors.cmake\n")
            continue()
        endif()
        zorv_floor_rank(${floor} rank)
        get_filename_component(dir "${file}" DIRECTORY)
        zorv_included_files("${sourceDir}/${file}" "${dir}" "${sourceDir}" targets)
        foreach(target IN LISTS targets)
            if(target STREQUAL "<SDL>")
                if(NOT floor STREQUAL "platform")
                    string(APPEND offences "  ${file} (${floor}) includes SDL: only platform files may\n")
                endif()
                continue()
            endif()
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
            "Move the shared part down, pass the value in at init, or move the file to the floor it belongs to.")
    endif()
endfunction()

# The highest floor that the given files (absolute paths) include from sourceDir, the game's source/: SDL
# counts as the platform floor, and files that include nothing of the game are on the base floor
function(zorv_floor_of_includes files sourceDir outVar)
    list(GET ZORV_FLOORS 0 highest)
    set(highestRank 0)
    foreach(file IN LISTS files)
        zorv_included_files("${file}" "" "${sourceDir}" targets)
        foreach(target IN LISTS targets)
            if(target STREQUAL "<SDL>")
                set(targetFloor platform)
            else()
                zorv_floor_of("${target}" targetFloor)
            endif()
            zorv_floor_rank("${targetFloor}" targetRank)
            if(targetRank GREATER highestRank)
                set(highest ${targetFloor})
                set(highestRank ${targetRank})
            endif()
        endforeach()
    endforeach()
    set(${outVar} ${highest} PARENT_SCOPE)
endfunction()

# Every floor library (zorv_<floor>) that a target links, directly or through the libraries it links
function(zorv_linked_floors target outVar)
    set(seen "")
    set(pending ${target})
    set(floors "")
    while(pending)
        list(POP_FRONT pending item)
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^zorv_(.+)$" AND CMAKE_MATCH_1 IN_LIST ZORV_FLOORS)
            list(APPEND floors ${CMAKE_MATCH_1})
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
        endif()
        get_target_property(type ${item} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            # $<LINK_ONLY:lib> names a private dependency of a static library, which is linked all the same
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
            list(APPEND pending "${link}")
        endforeach()
    endwhile()
    set(${outVar} "${floors}" PARENT_SCOPE)
endfunction()

# Stops when a target given with its floor (pairs: target floor ...) links a floor library above that floor
function(zorv_check_test_links)
    set(offences "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs target floor)
        zorv_floor_rank(${floor} rank)
        zorv_linked_floors(${target} linked)
        foreach(linkedFloor IN LISTS linked)
            zorv_floor_rank(${linkedFloor} linkedRank)
            if(linkedRank GREATER rank)
                string(APPEND offences "  ${target} (${floor}) links zorv_${linkedFloor}, which is on a higher floor\n")
            endif()
        endforeach()
    endwhile()
    if(offences)
        message(FATAL_ERROR
            "A test program links only its floor and the floors below it (floors from the bottom: ${ZORV_FLOORS}):\n"
            "${offences}"
            "Move the test to the folder of the floor it needs, or put a stand-in for the higher floor in the test's "
            "own support code.")
    endif()
endfunction()
