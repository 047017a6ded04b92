# The Tivrel LED display SDK: find_package(Tivrel) gives the imported target
# Tivrel::tivrel (libtivrel.so with tivrel.h and tivrel_cxx.h).
include("${CMAKE_CURRENT_LIST_DIR}/TivrelTargets.cmake")
set(Tivrel_FOUND TRUE)
