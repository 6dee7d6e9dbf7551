# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DSOURCE_DIR=<folder> -P CheckFloors.cmake: fails when a file includes one of a higher floor
include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "Give the folder to check: -DSOURCE_DIR=<folder>")
endif()
zorv_check_floors("${SOURCE_DIR}")
message(STATUS "Floors of ${SOURCE_DIR}: every include goes down or stays level")
