# Builds each layer probe (cmake -DBUILD_DIR=... -DPROBES=target|header;... -P)
# and checks the outcome: the first probe (a header of the layer itself or
# below it) must build, every other must fail because its header is out of
# the layer's reach.
set(first TRUE)
foreach(probe ${PROBES})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 target)
  list(GET parts 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(first)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${target}: ${header} should compile within its layer:\n${out}")
    endif()
    set(first FALSE)
  else()
    string(FIND "${out}" "${header}: No such file" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${target}: ${header} was reachable from a layer below it:\n${out}")
    endif()
    message(STATUS "${target}: ${header} is out of reach, as it should be")
  endif()
endforeach()
