cmake_minimum_required(VERSION 3.25)
# Fails when the shared library exports C++ symbols beyond the logger accessors and the
# library's exception classes, or when a C
# function that a header in API_DIR declares with KESTRIN_CORE_API is not defined in it.
execute_process(COMMAND nm -D --defined-only ${LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(bad "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  if(name MATCHES "^_Z" AND NOT name MATCHES "^_ZN11KestrinCore1[0-9](GetDefaultLogger|GetSqlLogger)Ev$"
     AND NOT name MATCHES "^_Z(T[ISV]N|NK?)11KestrinCore[0-9]+[A-Za-z]*Exception"
     AND NOT name MATCHES "^_Z(T[ISV]N|NK?)11KestrinCore(13CriterionImpl|14CriteriaCopier)"
     AND NOT name MATCHES "^_ZN11KestrinCore[0-9]+Create[A-Za-z]*CriterionE"
     AND NOT name MATCHES "^_ZN11KestrinCore[0-9]+CreateMissing[A-Za-z]*E"
     AND NOT name MATCHES "^_ZN11KestrinCore[0-9]+(GetNoteTemplateName|GetNoteUrl|NoteHasNonNullValueForAttribute|TouchNoteUpdated)(B5cxx11)?E"
     AND NOT name MATCHES "^_ZN11KestrinCore[0-9]+(PerspectiveOptions(To|From)Json|SetupSystemPerspective|CreateAndSetupSystemPerspective|CreateAndSetDefaultSectionPerspective)(B5cxx11)?E")
    list(APPEND bad "${name}")
  endif()
endforeach()
if(bad)
  list(LENGTH bad count)
  list(SUBLIST bad 0 20 shown)
  message(FATAL_ERROR "${count} internal symbols exported, among them: ${shown}")
endif()

# Every C name the headers promise must be there: a declaration without a definition would only
# show when the program first calls it.
if(API_DIR)
  set(defined "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([A-Za-z_][A-Za-z0-9_]*)$")
      list(APPEND defined "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Functions of the KestrinCore namespace, by their plain names; one returning a std::string
  # carries an ABI tag ("[abi:cxx11]") before its parameters.
  execute_process(COMMAND nm -DC --defined-only ${LIB} OUTPUT_VARIABLE demangled)
  string(REGEX MATCHALL "KestrinCore::[A-Za-z_][A-Za-z0-9_]*(\\[abi:[A-Za-z0-9]+\\])?\\("
         qualified "${demangled}")
  foreach(name IN LISTS qualified)
    string(REGEX REPLACE "^KestrinCore::([A-Za-z0-9_]*).*$" "\\1" name "${name}")
    list(APPEND defined "${name}")
  endforeach()
  file(GLOB headers ${API_DIR}/*.h)
  list(FILTER headers EXCLUDE REGEX "/export\\.h$")  # the macro's own definition
  set(missing "")
  set(declared 0)
  foreach(header IN LISTS headers)
    file(READ ${header} text)
    # The name is the last word before the parameter list; it may sit on the next line.
    string(REGEX MATCHALL "KESTRIN_CORE_API[^(;{}]*\\(" declarations "${text}")
    foreach(declaration IN LISTS declarations)
      string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\($" ignored "${declaration}")
      set(name "${CMAKE_MATCH_1}")
      # The logger accessors are C++ functions, checked above under their mangled names.
      if(name STREQUAL "GetDefaultLogger" OR name STREQUAL "GetSqlLogger")
        continue()
      endif()
      math(EXPR declared "${declared} + 1")
      if(NOT name IN_LIST defined)
        list(APPEND missing "${name}")
      endif()
    endforeach()
  endforeach()
  if(declared EQUAL 0)
    message(FATAL_ERROR "no KESTRIN_CORE_API declarations found under ${API_DIR}")
  endif()
  if(missing)
    message(FATAL_ERROR "declared but not exported: ${missing}")
  endif()
  message(STATUS "${declared} declared C functions are exported")
endif()
