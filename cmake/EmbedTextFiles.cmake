# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DOUTPUT=<file.cpp> -DBASE_DIR=<folder> -DFILES="a;b/c" -P EmbedTextFiles.cmake
# Writes a C++ source that holds each file's text as DemoSources::ALL (name relative to BASE_DIR, text).
set(out "// Generated from the demo disc's text sources: do not edit\n#include \"demo/DemoSources.h\"\n\n")
string(APPEND out "namespace DemoSources {\n    const Source ALL[] = {\n")
set(count 0)
foreach(name IN LISTS FILES)
    file(READ "${BASE_DIR}/${name}" text)
    if(text MATCHES "\\)zorvtext\"")
        message(FATAL_ERROR "${name} holds the raw string delimiter )zorvtext\"")
    endif()
    string(APPEND out "        { \"${name}\", R\"zorvtext(${text})zorvtext\" },\n")
    math(EXPR count "${count} + 1")
endforeach()
string(APPEND out "    };\n\n    const size_t NUM_SOURCES = ${count};\n}\n")
file(WRITE "${OUTPUT}.tmp" "${out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
