# The installation's layout: the folder of programs holds the program, the browsers' relays
# (which start the program from their own folder, and which the browsers' manifests name there)
# and the open-source credits that the About dialog opens beside the program;
# its engine host and the host's locale folder lie in the program's folder of helpers, its
# resource package in its folder of data, and the library carries a versioned name for the loader.
file(GLOB programs RELATIVE "${PREFIX}/${BIN}" "${PREFIX}/${BIN}/*")
list(SORT programs)
if(NOT programs STREQUAL "ChromeRelay;ClipperRelay;Credits.html;kestrin")
  message(FATAL_ERROR "${PREFIX}/${BIN} holds \"${programs}\", not kestrin, its two relays and its credits")
endif()

set(host "${PREFIX}/${HELPERS}/KestrinCefHost")
execute_process(COMMAND test -f "${host}" -a -x "${host}" RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "${host} is not installed as a program")
endif()
file(READ_SYMLINK "${PREFIX}/${HELPERS}/locales" locales)
if(NOT locales STREQUAL LOCALES)
  message(FATAL_ERROR "${PREFIX}/${HELPERS}/locales points to \"${locales}\", not ${LOCALES}")
endif()

if(NOT EXISTS "${PREFIX}/${DATA}/Kestrin.rsp" OR IS_DIRECTORY "${PREFIX}/${DATA}/Kestrin.rsp")
  message(FATAL_ERROR "Kestrin.rsp is not installed in ${PREFIX}/${DATA}")
endif()

execute_process(COMMAND readelf -d "${PREFIX}/${LIB}/libKestrinCore.so" OUTPUT_VARIABLE dynamic
                RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "Library soname: \\[libKestrinCore\\.so\\.[0-9]+\\]")
  message(FATAL_ERROR "libKestrinCore.so has no versioned soname:\n${dynamic}")
endif()
