# The floors are checked by the build: a file of a library that includes a header of a folder whose
# library it does not link (directly, or through the public links of what it links) fails the build before
# any of the libraries compiles. Every library gets the whole source root as its include directory, so the
# compiler alone would let any file include any header.
#
# What each folder may see is read from CMake's own link graph once every library is declared, and written
# to <build>/floors.map; cmake/check_floors.py reads that map and the sources. Nothing here repeats the link
# lines, so the rule cannot drift from them.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TALVANE_FLOORS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_floors.py)
set(TALVANE_FLOORS_MAP ${CMAKE_BINARY_DIR}/floors.map)

# Checks the libraries whose folders lie under source_root, once the whole project is configured.
function(talvane_check_floors source_root)
  # A deferred call reads its arguments' variables when it runs, where this function's are gone: pass the
  # value itself.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
                                           CALL _talvane_write_floors [[${source_root}]])")
endfunction()

function(_talvane_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _talvane_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project's targets named by a link property. Entries may be generator expressions
# ($<LINK_LIBRARY:WHOLE_ARCHIVE,x>) or the markers CMake adds around links made from another directory.
# $<LINK_ONLY:x> is what a static library links privately: linked, but its headers are not handed on.
function(_talvane_linked target property out)
  set(found)
  get_target_property(entries ${target} ${property})
  if(entries)
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^::@" OR entry MATCHES "^\\$<LINK_ONLY:")
        continue()
      endif()
      # Names, namespaced ones (Qt6::Core) included; the rest of a generator expression falls away.
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" words "${entry}")
      foreach(word IN LISTS words)
        if(NOT TARGET "${word}")
          continue()
        endif()
        get_target_property(aliased ${word} ALIASED_TARGET)
        if(aliased)
          set(word ${aliased})
        endif()
        get_target_property(imported ${word} IMPORTED)
        if(NOT imported)
          list(APPEND found ${word})
        endif()
      endforeach()
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The target itself, what it links, and what those hand on through their public links.
function(_talvane_visible target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    _talvane_linked(${target} INTERFACE_LINK_LIBRARIES queue)
  else()
    _talvane_linked(${target} LINK_LIBRARIES queue)
  endif()
  set(seen ${target})
  while(queue)
    list(POP_FRONT queue next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    _talvane_linked(${next} INTERFACE_LINK_LIBRARIES handed_on)
    list(APPEND queue ${handed_on})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_talvane_folder target source_root out)
  get_target_property(directory ${target} SOURCE_DIR)
  cmake_path(IS_PREFIX source_root "${directory}" NORMALIZE under)
  set(folder "")
  if(under AND NOT directory STREQUAL source_root)
    file(RELATIVE_PATH folder ${source_root} ${directory})
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

function(_talvane_write_floors source_root)
  cmake_path(NORMAL_PATH source_root)
  string(REGEX REPLACE "/$" "" source_root "${source_root}")
  _talvane_collect_targets(${CMAKE_SOURCE_DIR} all_targets)

  # Each folder of the source root that holds a target, with the targets it holds.
  set(folders)
  set(library_targets)
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$"
       AND NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    _talvane_folder(${target} ${source_root} folder)
    if(folder STREQUAL "")
      continue()
    endif()
    list(APPEND folders ${folder})
    list(APPEND library_targets ${target})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND targets_of_${key} ${target})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)

  set(content "# Written by CMake from the libraries' link lines (cmake/CheckFloors.cmake): do not edit.\n")
  string(APPEND content "# folder <folder> <its targets> : <the folders its files may include from>\n")
  string(APPEND content "root ${source_root}\n")
  set(sources)
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    # Several targets in one folder (a library and its program) share its files: they see what any sees.
    set(visible_folders ${folder})
    foreach(target IN LISTS targets_of_${key})
      _talvane_visible(${target} visible)
      foreach(seen IN LISTS visible)
        _talvane_folder(${seen} ${source_root} seen_folder)
        if(NOT seen_folder STREQUAL "")
          list(APPEND visible_folders ${seen_folder})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES visible_folders)
    list(JOIN targets_of_${key} " " target_names)
    list(JOIN visible_folders " " visible_names)
    string(APPEND content "folder ${folder} ${target_names} : ${visible_names}\n")

    set(patterns)
    foreach(suffix IN ITEMS h hh hpp inl cpp cc cxx)
      list(APPEND patterns ${source_root}/${folder}/*.${suffix})
    endforeach()
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${patterns})
    list(APPEND sources ${folder_sources})
  endforeach()
  # Rewritten only when it changes, so that a configure alone does not run the check again.
  file(CONFIGURE OUTPUT ${TALVANE_FLOORS_MAP} CONTENT "${content}" @ONLY)

  set(stamp ${CMAKE_BINARY_DIR}/floors.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${TALVANE_FLOORS_SCRIPT} ${TALVANE_FLOORS_MAP}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${TALVANE_FLOORS_SCRIPT} ${TALVANE_FLOORS_MAP} ${sources}
    COMMENT "Checking that each library includes only headers of what it links"
    VERBATIM)
  add_custom_target(check_floors ALL DEPENDS ${stamp})
  # Before any of them compiles: the message names the include, not some later compile error.
  foreach(target IN LISTS library_targets)
    add_dependencies(${target} check_floors)
  endforeach()
endfunction()
