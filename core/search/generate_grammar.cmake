cmake_minimum_required(VERSION 3.25)
# Runs the parser generator on GRAMMAR and renames its output to OUTPUT. The grammar leaves
# EXPECTED_CONFLICTS shift/reduce conflicts to the generator's shift; any other count, or any
# other complaint, fails the build.
execute_process(COMMAND ${LEMON} -s -d${OUTPUT_DIR} ${GRAMMAR}
                OUTPUT_VARIABLE stats ERROR_VARIABLE complaints RESULT_VARIABLE rc)
string(REGEX MATCH "conflicts\\.+ *([0-9]+)" ignored "${stats}")
set(conflicts "${CMAKE_MATCH_1}")
string(STRIP "${complaints}" complaints)
if(NOT conflicts STREQUAL "${EXPECTED_CONFLICTS}")
  message(FATAL_ERROR "the grammar has ${conflicts} conflicts, not ${EXPECTED_CONFLICTS}:\n"
                      "${stats}\n${complaints}")
endif()
if(NOT (rc EQUAL 0 OR complaints STREQUAL "${EXPECTED_CONFLICTS} parsing conflicts."))
  message(FATAL_ERROR "the parser generator failed:\n${complaints}")
endif()
get_filename_component(name ${GRAMMAR} NAME_WE)
file(RENAME ${OUTPUT_DIR}/${name}.c ${OUTPUT})
