# Fails unless the newest release in METAINFO (the first one listed) is VERSION.
file(READ ${METAINFO} content)
string(REGEX MATCH "<release[^>]* version=\"([^\"]*)\"" found "${content}")
if(NOT found)
  message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO} lists release ${CMAKE_MATCH_1} first, the project is at ${VERSION}")
endif()
