# The format check: every source of the repository is as clang-format (the repository's
# .clang-format) would write it. Run with: cmake -DVH_ROOT=<repository> -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)
find_program(CLANG_FORMAT NAMES clang-format clang-format-14 REQUIRED)
file(GLOB_RECURSE sources
  ${VH_ROOT}/app/*.cpp ${VH_ROOT}/app/*.h ${VH_ROOT}/bench/*.cpp ${VH_ROOT}/bench/*.h
  ${VH_ROOT}/common/*.cpp ${VH_ROOT}/common/*.h ${VH_ROOT}/components/*.cpp ${VH_ROOT}/components/*.h
  ${VH_ROOT}/iis/*.cpp ${VH_ROOT}/iis/*.h ${VH_ROOT}/model/*.cpp ${VH_ROOT}/model/*.h
  ${VH_ROOT}/platform/*.cpp ${VH_ROOT}/platform/*.h ${VH_ROOT}/resources/*.cpp
  ${VH_ROOT}/resources/*.h ${VH_ROOT}/store/*.cpp ${VH_ROOT}/store/*.h ${VH_ROOT}/tests/*.cpp
  ${VH_ROOT}/tests/*.h ${VH_ROOT}/tools/*.cpp ${VH_ROOT}/tools/*.h ${VH_ROOT}/webaccess/*.cpp
  ${VH_ROOT}/webaccess/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${VH_ROOT} RESULT_VARIABLE result ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Sources that clang-format would change (run clang-format -i on them):\n${said}")
endif()
message("Every source is formatted.")
