# The default linker spends about four times the CPU of lld on the program and its many test
# programs (mold, with this much debug information, lies between): take lld (scripts/setup
# installs it), else mold, else the default; KESTRIN_LINKER names another ("bfd").
include(CheckLinkerFlag)
set(KESTRIN_LINKER "" CACHE STRING "Linker passed as -fuse-ld= (empty: lld or mold when present)")
set(kestrin_linker "${KESTRIN_LINKER}")
if(NOT kestrin_linker)
  foreach(candidate lld mold)
    check_linker_flag(CXX "-fuse-ld=${candidate}" KESTRIN_LINKER_${candidate}_WORKS)
    if(KESTRIN_LINKER_${candidate}_WORKS)
      set(kestrin_linker ${candidate})
      break()
    endif()
  endforeach()
endif()
if(kestrin_linker)
  add_link_options(-fuse-ld=${kestrin_linker})
  message(STATUS "Linking with ${kestrin_linker}")
endif()
