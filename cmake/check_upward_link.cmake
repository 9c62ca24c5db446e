# Shows that the linker refuses a call that goes up a layer. Copies the tree's sources to
# WORK_DIR, builds TARGET there (it must build), then appends CALL_FILE (a function calling one of
# a higher folder's, declared by hand, so no include gives it away) to the copy's FILE and builds
# TARGET again: that build must fail on the undefined SYMBOL.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTARGET=... -DFILE=<path in the tree> -DCALL_FILE=...
#         -DSYMBOL=... [-DBUILD_TYPE=...] -P check_upward_link.cmake
foreach(required SOURCE_DIR WORK_DIR TARGET FILE CALL_FILE SYMBOL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_upward_link: ${required} is not set")
  endif()
endforeach()
if(NOT BUILD_TYPE)
  set(BUILD_TYPE RelWithDebInfo)
endif()

# The copy keeps its path from run to run, so the compiler cache serves the unchanged files; the
# build starts afresh, since a copied file keeps its time stamp and would look older than the
# objects of the last run.
set(copy "${WORK_DIR}/src")
set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${copy}")
foreach(part CMakeLists.txt cmake core app cefhost)
  file(COPY "${SOURCE_DIR}/${part}" DESTINATION "${copy}")
endforeach()

function(run_step name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${name}_result "${result}" PARENT_SCOPE)
  set(${name}_output "${out}" PARENT_SCOPE)
endfunction()

run_step(configure ${CMAKE_COMMAND} -S "${copy}" -B "${build}" -G Ninja
         -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
if(NOT configure_result EQUAL 0)
  message(FATAL_ERROR "The copy does not configure:\n${configure_output}")
endif()
# Few jobs: the test runs beside the others.
run_step(pristine ${CMAKE_COMMAND} --build "${build}" --target ${TARGET} -j2)
if(NOT pristine_result EQUAL 0)
  message(FATAL_ERROR "${TARGET} does not build even without the upward call:\n${pristine_output}")
endif()

file(READ "${CALL_FILE}" call)
file(APPEND "${copy}/${FILE}" "\n${call}")
run_step(upward ${CMAKE_COMMAND} --build "${build}" --target ${TARGET} -j2)
if(upward_result EQUAL 0)
  message(FATAL_ERROR "${TARGET} links although ${FILE} calls ${SYMBOL} of a folder above it")
endif()
if(NOT upward_output MATCHES "undefined reference to [^\n]*${SYMBOL}")
  message(FATAL_ERROR "${TARGET} failed, but not on the upward call to ${SYMBOL}:\n${upward_output}")
endif()
message(STATUS "${TARGET} refuses the upward call to ${SYMBOL}")
