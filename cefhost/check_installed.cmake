# The installation's layout: the folder of programs holds the program and the browsers' relays
# (which start the program from their own folder, and which the browsers' manifests name there)
# and nothing else; its engine host and the host's locale folder lie in the program's folder of
# helpers, its resource package in its folder of data, the open-source credits with its
# documents, and its libraries in a folder of their own, where the programs find them and the
# library carries a versioned name for the loader.
file(GLOB programs RELATIVE "${PREFIX}/${BIN}" "${PREFIX}/${BIN}/*")
list(SORT programs)
if(NOT programs STREQUAL "ChromeRelay;ClipperRelay;kestrin")
  message(FATAL_ERROR "${PREFIX}/${BIN} holds \"${programs}\", not kestrin and its two relays")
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

if(NOT EXISTS "${PREFIX}/${DOCUMENTS}/Credits.html")
  message(FATAL_ERROR "Credits.html is not installed in ${PREFIX}/${DOCUMENTS}")
endif()

file(GLOB core RELATIVE "${PREFIX}/${LIB}" "${PREFIX}/${LIB}/libKestrinCore.so*")
list(SORT core)
if(NOT core MATCHES "^libKestrinCore\\.so\\.[0-9]+;libKestrinCore\\.so\\.[0-9.]+$")
  message(FATAL_ERROR "${PREFIX}/${LIB} holds \"${core}\", not the versioned library alone")
endif()
list(GET core 0 soname)
execute_process(COMMAND readelf -d "${PREFIX}/${LIB}/${soname}" OUTPUT_VARIABLE dynamic
                RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "Library soname: \\[${soname}\\]")
  message(FATAL_ERROR "${soname} has not its own name as soname:\n${dynamic}")
endif()
file(GLOB elsewhere "${PREFIX}/lib/libKestrin*" "${PREFIX}/lib/*/libKestrin*")
if(elsewhere)
  message(FATAL_ERROR "libraries outside ${PREFIX}/${LIB}: ${elsewhere}")
endif()

# Each program finds the libraries relative to itself, whatever the prefix.
foreach(program IN ITEMS ${BIN}/kestrin ${BIN}/ChromeRelay ${BIN}/ClipperRelay)
  execute_process(COMMAND readelf -d "${PREFIX}/${program}" OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "Library runpath: \\[\\$ORIGIN/\\.\\./${LIB}\\]")
    message(FATAL_ERROR "${program} does not look for its libraries in ${LIB}:\n${dynamic}")
  endif()
endforeach()
