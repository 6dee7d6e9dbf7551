# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DPROGRAM=<exe> -DNAME=<name> -DSECTION=<n> -DSUMMARY=<text> -DVERSION=<v> -DOUTPUT=<file> -P MakeManPage.cmake
# A man page whose description is the program's --help, kept as it is printed
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" upper)
file(WRITE "${OUTPUT}"
".TH ${upper} ${SECTION} \"\" \"Ostrel Zorv ${VERSION}\"\n"
".SH NAME\n${NAME} \\- ${SUMMARY}\n"
".SH DESCRIPTION\n.nf\n${help}.fi\n")
