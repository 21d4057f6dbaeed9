# tavrix_pack_zip(OUTPUT <zip> SOURCE <dir> [PREFIX <p>] [ADD <name>=<file> ...] [DEPENDS ...])
#
# Packs the folder SOURCE into the archive OUTPUT with zippack (deterministic bytes), adding each
# ADD file under its member name. The archive is repacked when any file under SOURCE, any ADD
# file or anything in DEPENDS changes. Relative OUTPUT paths are taken in the current binary
# folder, relative SOURCE and ADD files in the current source folder. In the Windows build the
# host copy of zippack does the packing.
function(tavrix_pack_zip)
  cmake_parse_arguments(PACK "" "OUTPUT;SOURCE;PREFIX" "ADD;DEPENDS" ${ARGN})
  if(NOT PACK_OUTPUT OR NOT PACK_SOURCE)
    message(FATAL_ERROR "tavrix_pack_zip needs OUTPUT and SOURCE")
  endif()
  get_filename_component(output ${PACK_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  get_filename_component(source ${PACK_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(output_dir ${output} DIRECTORY)

  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS LIST_DIRECTORIES false ${source}/*)
  set(arguments ${output} ${source})
  if(DEFINED PACK_PREFIX AND NOT PACK_PREFIX STREQUAL "")
    list(APPEND arguments --prefix ${PACK_PREFIX})
  endif()
  foreach(addition ${PACK_ADD})
    string(FIND "${addition}" "=" equals)
    if(equals LESS 1)
      message(FATAL_ERROR "tavrix_pack_zip: ADD wants NAME=FILE, got '${addition}'")
    endif()
    string(SUBSTRING "${addition}" 0 ${equals} name)
    math(EXPR file_start "${equals} + 1")
    string(SUBSTRING "${addition}" ${file_start} -1 file)
    if(NOT IS_ABSOLUTE "${file}" AND NOT file MATCHES "^\\$<")
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    list(APPEND inputs ${file})
    list(APPEND arguments --add "${name}=${file}")
  endforeach()

  if(WIN32)
    set(tool ${CMAKE_BINARY_DIR}/host/zippack)
    set(tool_depends zippack_host ${tool})
  else()
    set(tool $<TARGET_FILE:zippack>)
    set(tool_depends zippack)
  endif()
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${output})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${tool} ${arguments}
    DEPENDS ${tool_depends} ${inputs} ${PACK_DEPENDS}
    COMMENT "Packing ${shown}"
    VERBATIM)
endfunction()
