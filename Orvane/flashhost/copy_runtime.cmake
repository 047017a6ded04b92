# Copies what the Flash runtime plays with from its npm package FROM into
# TO: the script, its chunks, the WebAssembly builds and the licences; no
# source maps, no package files.
file(GLOB files ${FROM}/*.js ${FROM}/*.wasm ${FROM}/LICENSE_*)
if(NOT files)
  message(FATAL_ERROR "no Flash runtime in ${FROM}")
endif()
file(MAKE_DIRECTORY ${TO})
file(COPY ${files} DESTINATION ${TO})
