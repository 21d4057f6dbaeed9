# Helpers for the two Windows programs: the program target itself and its "ZIP_RES" resources.
include_guard(GLOBAL)
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/Signing.cmake)

# tavrix_windows_program(NAME SOURCES... LIBS... RESOURCES...)
# A 32-bit GUI program with a wWinMain entry, statically linked, its resource scripts compiled
# by windres. Files named in the scripts are looked up beside them; RESOURCE_FILES are the files
# the scripts pull in, so that changing one rebuilds the resources.
function(tavrix_windows_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS;RESOURCES;RESOURCE_FILES" ${ARGN})
  add_executable(${name} WIN32 ${P_SOURCES} ${P_RESOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-municode>)
  # -s: the shipped programs carry no symbols. --tsaware: on a terminal server the programs see
  # the machine's own Windows folder, not a per-user copy.
  target_link_options(${name} PRIVATE -municode -Wl,--tsaware
                      $<$<CONFIG:MinSizeRel,Release>:-s>)
  target_link_libraries(${name} PRIVATE tavrix_fatal_exit ${P_LIBS})
  foreach(script ${P_RESOURCES})
    get_filename_component(folder ${script} DIRECTORY)
    # windres searches the include folders for the files a script names.
    set_property(SOURCE ${script} APPEND PROPERTY INCLUDE_DIRECTORIES ${folder})
    set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${P_RESOURCE_FILES})
  endforeach()
endfunction()

# tavrix_add_zip_resource(PROGRAM ID FILE [DEPENDS targets...])
# Stores FILE in PROGRAM as resource ID of the custom type "ZIP_RES" (skin archives, driver
# package). May be called from any folder after the program target exists; DEPENDS names the
# targets that produce FILE.
function(tavrix_add_zip_resource program id file)
  cmake_parse_arguments(Z "" "" "DEPENDS" ${ARGN})
  get_filename_component(file ${file} ABSOLUTE)
  get_target_property(program_binary_dir ${program} BINARY_DIR)
  # One script per program and id: programs of one folder may carry the same id.
  set(script ${program_binary_dir}/${program}_zip_res_${id}.rc)
  # windres reads the script as C: forward slashes need no escaping, quotes would.
  if(file MATCHES "\"")
    message(FATAL_ERROR "ZIP_RES file name holds a quote: ${file}")
  endif()
  file(CONFIGURE OUTPUT ${script} CONTENT "${id} ZIP_RES \"${file}\"\n")
  target_sources(${program} PRIVATE ${script})
  set_source_files_properties(${script} TARGET_DIRECTORY ${program}
                              PROPERTIES OBJECT_DEPENDS ${file})
  if(Z_DEPENDS)
    add_dependencies(${program} ${Z_DEPENDS})
  endif()
endfunction()

# Adds every "ID=FILE" pair of the list variable `list_name` to `program` (see above).
function(tavrix_add_zip_resources program list_name)
  foreach(pair ${${list_name}})
    if(NOT pair MATCHES "^([0-9]+)=(.+)$")
      message(FATAL_ERROR "${list_name}: expected ID=FILE, got '${pair}'")
    endif()
    tavrix_add_zip_resource(${program} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endforeach()
endfunction()
