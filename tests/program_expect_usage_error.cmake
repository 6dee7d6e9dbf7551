# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the game with bad arguments: it must exit with status 2 and say on one line what is wrong,
# then where the usage is.
#   cmake -DPROGRAM=... "-DARGS=--warp;25" -P program_expect_usage_error.cmake
execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT result EQUAL 2)
    message(FATAL_ERROR "exit status ${result}, expected 2 (${err})")
endif()
if(NOT err MATCHES "^ostrelzorv: [^\n]+\nTry 'ostrelzorv --help'.\n$")
    message(FATAL_ERROR "not a one-line error and the pointer to --help: ${err}")
endif()
