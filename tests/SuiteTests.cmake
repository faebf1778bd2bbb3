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

# A suite's cost orders the suites of a first run, when ctest has no times
# of its own yet, so that the longest start first: its number of tests, four
# times that under a real X server (its tests drive a real pointer and keys).
set(script "")
macro(add_entry suite tests)
  set(_cost ${tests})
  if(suite MATCHES "RealX$")
    math(EXPR _cost "${tests} * 4")
  endif()
  string(APPEND script
    "add_test([==[${FOLDER}.${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${FOLDER}.${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen COST ${_cost})\n")
endmacro()

set(count 0)
set(suite "")
set(tests 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( +#.*)?$")
    set(next ${CMAKE_MATCH_1})
    if(suite)
      add_entry(${suite} ${tests})
    endif()
    set(suite ${next})
    set(tests 0)
    math(EXPR count "${count} + 1")
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR tests "${tests} + 1")
  endif()
endforeach()
if(suite)
  add_entry(${suite} ${tests})
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
