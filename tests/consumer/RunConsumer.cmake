cmake_minimum_required(VERSION 3.25)
# Configures and builds the consumer project in WORK, runs it, and checks that the repository put
# nothing into the consumer's top build folder but the subproject folder it was given.
# cmake -DVH_ROOT=<repository> -DWORK=<folder> -P RunConsumer.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${VH_ROOT}/tests/consumer/project -B ${WORK} -G Ninja
          -DVH_REPO=${VH_ROOT} -DCMAKE_BUILD_TYPE=Debug
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the consumer project does not configure")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target consumer -j ${cores}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the consumer project does not build")
endif()
execute_process(COMMAND ${WORK}/consumer RESULT_VARIABLE ran OUTPUT_VARIABLE said)
if(NOT ran EQUAL 0 OR NOT said MATCHES "consumer links vh_all")
  message(FATAL_ERROR "the consumer program failed: ${said}")
endif()
# .qt is Qt's own CMake package's, made for any project that finds Qt.
set(own CMakeCache.txt CMakeFiles build.ninja cmake_install.cmake .ninja_deps .ninja_log .qt
    consumer vh)
file(GLOB entries RELATIVE ${WORK} ${WORK}/* ${WORK}/.*)
foreach(entry IN LISTS entries)
  if(NOT entry IN_LIST own)
    message(FATAL_ERROR "the repository wrote '${entry}' into the consumer's top build folder")
  endif()
endforeach()
message("The consumer project builds, and its top build folder holds only its own files.")
