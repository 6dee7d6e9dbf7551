# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<name> -P EmbedBinaryFile.cmake
# Writes a C++ source that holds the file's bytes as NAMESPACE::DATA and their count as NAMESPACE::SIZE.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" numDigits)
math(EXPR size "${numDigits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}: do not edit\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n"
"    const uint8_t DATA[] = {\n        ${bytes}\n    };\n\n    const size_t SIZE = ${size};\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
