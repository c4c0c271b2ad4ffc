# Shared build helpers for every deliverable.

function(k8_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# k8_tests(<deliverable> [LINKS libs...])
# Builds <deliverable>_tests from tests/*.cpp of the calling folder and
# registers it with CTest as one test. Every test executable links the test
# kit (platform_testkit).
function(k8_tests name)
  cmake_parse_arguments(A "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_srcs)
    return()
  endif()
  add_executable(${name}_tests ${test_srcs})
  target_link_libraries(${name}_tests PRIVATE ${name} ${A_LINKS} platform_testkit GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  # The tests folder, for data files beside the tests (ctest runs them in
  # the build folder, where __FILE__ may be a relative path).
  target_compile_definitions(${name}_tests PRIVATE K8_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  k8_warnings(${name}_tests)
  add_test(NAME ${name}_tests COMMAND ${name}_tests)
  set_tests_properties(${name}_tests PROPERTIES TIMEOUT 900)
endfunction()

# k8_deliverable(<name> [DIRS dir...] [LINKS libs...])
# One shared library per deliverable, built from the *.cpp of the calling
# folder (or of the listed sub-folders). Headers sit beside their sources;
# the folder itself is the public include directory.
function(k8_deliverable name)
  cmake_parse_arguments(A "" "" "DIRS;LINKS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  set(srcs)
  set(incs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
    list(APPEND incs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${incs})
  target_link_libraries(${name} PUBLIC platform ${A_LINKS})
  k8_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY K8_DELIVERABLES ${name})
  k8_tests(${name})
endfunction()
