# Run at build time, after a test binary is linked: lists its tests and writes
# the ctest tests that run them (tests/CMakeLists.txt, tandara_tests).
#   cmake -D TEST_EXECUTABLE=<binary> -D FOLDER=<folder> -D WORKING_DIRECTORY=<dir>
#         -D CTEST_FILE=<out.cmake> -P SuiteTests.cmake
# One ctest test per suite, <folder>.<Suite>, running the suite's tests in one
# process (a suite under a real X server, *RealX*, with one X server).
foreach(var TEST_EXECUTABLE FOLDER WORKING_DIRECTORY CTEST_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "SuiteTests.cmake needs -D ${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

set(script "")
macro(add_entry name filter)
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endmacro()

set(count 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( +#.*)?$")
    add_entry("${FOLDER}.${CMAKE_MATCH_1}" "${CMAKE_MATCH_1}.*")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
