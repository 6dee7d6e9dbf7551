# SPDX-License-Identifier: GPL-2.0-or-later
# A replay that ends in another state names the first field that differs and both its values: two dumps
# one field apart go through the replays' own check. Needs WORK_DIR and JSON_DIFF.
include("${CMAKE_CURRENT_LIST_DIR}/ReplayTwice.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(kept [=[{
  "ticks": 10,
  "player": {
    "x": 1.5,
    "health": 100
  },
  "things": [
    { "type": 0, "health": 100 },
    { "type": 3, "health": 60 }
  ]
}
]=])
string(REPLACE "\"health\": 60" "\"health\": 0" ended "${kept}")
file(WRITE "${WORK_DIR}/kept.json" "${kept}")
file(WRITE "${WORK_DIR}/ended.json" "${ended}")
check_dump("${WORK_DIR}/kept.json" "${WORK_DIR}/kept.json" "the same dump")
check_dump("${WORK_DIR}/ended.json" "${WORK_DIR}/kept.json" "replay 1 of test.rec")
