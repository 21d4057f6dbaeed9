# Authenticode signing of the shipped programs with osslsigncode (SHA-256), asked for by setting
# TAVRIX_SIGN_PKCS12. The password is read from a file, never passed on a command line.
include_guard(GLOBAL)

set(TAVRIX_SIGN_PKCS12 "" CACHE FILEPATH
    "PKCS#12 file with the code-signing certificate and its key; empty: nothing is signed")
set(TAVRIX_SIGN_PASSWORD_FILE "" CACHE FILEPATH
    "File holding the password of TAVRIX_SIGN_PKCS12 alone on one line")
set(TAVRIX_SIGN_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 time-stamp server for the signatures (optional)")

if(NOT TAVRIX_SIGN_PKCS12 AND (TAVRIX_SIGN_PASSWORD_FILE OR TAVRIX_SIGN_TIMESTAMP_URL))
  # Signing settings without a certificate would otherwise build unsigned programs unnoticed.
  message(FATAL_ERROR "TAVRIX_SIGN_PASSWORD_FILE or TAVRIX_SIGN_TIMESTAMP_URL is set but "
                      "TAVRIX_SIGN_PKCS12 is not: set it to sign, or clear both to build unsigned")
elseif(TAVRIX_SIGN_PKCS12)
  find_program(TAVRIX_OSSLSIGNCODE osslsigncode REQUIRED)
  foreach(input TAVRIX_SIGN_PKCS12 TAVRIX_SIGN_PASSWORD_FILE)
    if(NOT ${input} OR NOT EXISTS "${${input}}" OR IS_DIRECTORY "${${input}}")
      message(FATAL_ERROR "Signing needs ${input} to name a file (it is '${${input}}')")
    endif()
  endforeach()
endif()

# tavrix_signed_program(TARGET DESCRIPTION)
# Sets the target properties SHIPPED_FILE (the program file to ship) and SHIPPED_TARGET (the
# target that makes it). Unsigned, that is the linked file in bin/. Signed, TARGET links into
# unsigned/ and TARGET_signed writes the signed copy to bin/ (by way of a temporary file that is
# renamed, so no partly written program is ever taken as up to date); DESCRIPTION is the name
# the signature gives, which the elevation prompt shows.
function(tavrix_signed_program target description)
  set(file_name ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(shipped ${CMAKE_BINARY_DIR}/bin/${file_name})
  if(NOT TAVRIX_SIGN_PKCS12)
    set_target_properties(${target} PROPERTIES SHIPPED_FILE ${shipped} SHIPPED_TARGET ${target})
    return()
  endif()

  set(unsigned_dir ${CMAKE_BINARY_DIR}/unsigned)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${unsigned_dir})
  set(partial ${unsigned_dir}/${file_name}.signing)
  set(options -pkcs12 ${TAVRIX_SIGN_PKCS12} -readpass ${TAVRIX_SIGN_PASSWORD_FILE} -h sha256
              -n ${description})
  if(TAVRIX_SIGN_TIMESTAMP_URL)
    list(APPEND options -ts ${TAVRIX_SIGN_TIMESTAMP_URL})
  endif()
  # The options as a file, rewritten when they change: a new certificate, server or name signs
  # again.
  set(settings ${CMAKE_CURRENT_BINARY_DIR}/${target}_signing.txt)
  set(written "")
  if(EXISTS ${settings})
    file(READ ${settings} written)
  endif()
  if(NOT written STREQUAL "${options}\n")
    file(WRITE ${settings} "${options}\n")
  endif()

  add_custom_command(
    OUTPUT ${shipped}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${partial}
    COMMAND ${TAVRIX_OSSLSIGNCODE} sign ${options} -in $<TARGET_FILE:${target}> -out ${partial}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E rename ${partial} ${shipped}
    DEPENDS ${target} $<TARGET_FILE:${target}> ${settings} ${TAVRIX_SIGN_PKCS12}
            ${TAVRIX_SIGN_PASSWORD_FILE}
    COMMENT "Signing ${file_name}"
    VERBATIM)
  add_custom_target(${target}_signed ALL DEPENDS ${shipped})
  set_target_properties(${target} PROPERTIES SHIPPED_FILE ${shipped}
                                             SHIPPED_TARGET ${target}_signed)
endfunction()
