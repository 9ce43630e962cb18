# Run by ctest before the tests (a directory's TEST_INCLUDE_FILES): registers one ctest test per test suite
# of TEST_EXECUTABLE, named "<binary>/<suite>.*" (two binaries can hold suites of one name) and run as
# --gtest_filter=<suite>.*, so the tests of a suite share one process and pay the engine's start-up once.
# The list is made again when the executable or this file is newer.
# Input: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE.
if(NOT EXISTS "${TEST_EXECUTABLE}")
  add_test("${TEST_EXECUTABLE}_NOT_BUILT" "${TEST_EXECUTABLE}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${CTEST_FILE}" OR NOT "${CTEST_FILE}" IS_NEWER_THAN "${TEST_EXECUTABLE}"
   OR NOT "${CTEST_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${listing}\n${errors}")
  endif()
  get_filename_component(binary "${TEST_EXECUTABLE}" NAME)
  set(content "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite line is "<suite>." (a typed suite adds "  # TypeParam = ..."); its tests are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(name "${binary}/${suite}.*")
      string(APPEND content
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
        " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    endif()
  endforeach()
  file(WRITE "${CTEST_FILE}" "${content}")
endif()
include("${CTEST_FILE}")
