# The compiler cache, set up by the build itself so that no user or machine configuration is
# needed. Paths under the source root reach the cache relative to it and the working folder is
# left out of the key, so a second clone of the same commit (its build folder inside it, as
# scripts/setup makes it) compiles almost nothing. The cost: debug information of an object
# taken from another clone names that clone's folder.
#
# Each build folder keeps its own log of the cache's answers, which scripts/cache-hit-rate
# reads.
find_program(CCACHE_PROGRAM ccache)
find_program(ENV_PROGRAM env)
if(CCACHE_PROGRAM AND ENV_PROGRAM)
  set(kestrin_compiler_launcher
      ${ENV_PROGRAM}
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_STATSLOG=${CMAKE_BINARY_DIR}/ccache-stats.log
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${kestrin_compiler_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kestrin_compiler_launcher})
endif()
