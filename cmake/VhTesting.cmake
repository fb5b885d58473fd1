find_package(GTest REQUIRED)
include(GoogleTest)

# Tests never touch the real home folder: every suite starts with a system root and a user
# root inside the build tree, which fixtures replace by temporary folders of their own.
set(VH_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  VH_SYSTEM_ROOT=${CMAKE_BINARY_DIR}/test-home/system
  VH_USER_ROOT=${CMAKE_BINARY_DIR}/test-home/user
  VH_BUILD_DIR=${CMAKE_BINARY_DIR}
  VH_BIN_DIR=${VH_BIN_DIR}
  VH_SOURCE_DIR=${VH_ROOT}
  # The audit trail's system log lines of the tests go to no daemon unless a test listens.
  VH_SYSLOG_SOCKET=${CMAKE_BINARY_DIR}/test-home/syslog.socket
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  LSAN_OPTIONS=suppressions=${VH_ROOT}/cmake/lsan.supp:print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# vh_add_test_suite(<name> SOURCES ... [LIBS ...] [DEPENDS ...] [RESOURCE_LOCK ...] [RUN_SERIAL])
# One GoogleTest executable; each test case becomes a CTest test. Its main() comes from
# tests/support/TestMain.cpp, where a skipped test fails the run, so that a missing tool
# cannot pass unnoticed.
function(vh_add_test_suite name)
  cmake_parse_arguments(ARG "RUN_SERIAL" "" "SOURCES;LIBS;DEPENDS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vh_test_support vh_all GTest::gtest GTest::gmock ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${VH_ROOT})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  # The test environment goes through env(1): gtest_discover_tests cannot carry a list-valued
  # ENVIRONMENT property (only its first entry arrives).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env ${VH_TEST_ENV})
  set(properties TIMEOUT 900)
  if(ARG_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
