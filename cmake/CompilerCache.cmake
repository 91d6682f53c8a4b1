# ccache, when installed, serves compilations it has seen before, across build
# folders (tools/test builds twice). Compilations that use a precompiled
# header are cached only with the sloppiness pch_defines and time_macros, so
# the launcher sets it; a launcher given on the command line is kept, and a
# plain ccache there gets the same setting.
find_program(VESPREL_CCACHE ccache)
if(VESPREL_CCACHE)
  if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VESPREL_CCACHE})
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()
