# Shared build helpers for every deliverable.
#
# Build cost: every library and test executable is compiled in unity
# batches (K8_UNITY, K8_UNITY_BATCH sources a unit) over one shared
# precompiled header (K8_PCH): k8_pch_lib for the libraries, k8_pch_test
# for the test executables (benchmarks go without one: bench/CMakeLists.txt). A source that cannot join a
# batch is marked in its folder's CMakeLists.txt with
# k8_unity_exclude(<file> "<why, in one line>").

option(K8_UNITY "Compile each target's sources in unity batches" ON)
set(K8_UNITY_BATCH 16 CACHE STRING "Sources in one unity batch")
option(K8_PCH "Compile against the shared precompiled headers" ON)
if(K8_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${K8_UNITY_BATCH})
endif()

# A faster linker where the machine has one (optional: mold, then lld).
include(CheckLinkerFlag)
foreach(k8_ld mold lld)
  check_linker_flag(CXX "-fuse-ld=${k8_ld}" K8_HAS_LD_${k8_ld})
  if(K8_HAS_LD_${k8_ld})
    add_link_options("-fuse-ld=${k8_ld}")
    message(STATUS "Linking with ${k8_ld}")
    break()
  endif()
endforeach()

# k8_no_undefined(<library>): a shared library must resolve every symbol
# when it is linked (a record or class declared in a header and never
# instantiated in a source fails there, not when a program loads it).
# Under clang's sanitizers the run-time comes with the program, not with
# each library, so there the check is left to the default build.
function(k8_no_undefined target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# k8_unity_exclude(<source> <why>): compiles <source> on its own.
function(k8_unity_exclude src why)
  set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The headers every library and every test executable is compiled against.
set(K8_PCH_STD_HEADERS
  <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <utility> <vector> <fmt/format.h>)
set(K8_PCH_LIB_HEADERS ${K8_PCH_STD_HEADERS}
  <platform/platcore.h> <platform/platscreens.h> <platform/formkit.h> <platform/ledgerops.h>
  <platform/platanalysis.h> <platform/remote/request.h>)
set(K8_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> ${K8_PCH_LIB_HEADERS}
  <platform/testing/testkit.h>)

# Test code is compiled for what it is: lightly optimised, still with line
# tables for backtraces, while the libraries and programs it tests keep the
# build type's optimiser. (In optimised build types only; -Og compiles test
# batches about a third faster than -O2 and keeps them debuggable.)
set(K8_TEST_OPT "-Og" CACHE STRING "Optimisation flags of test code in optimised build types")
# Under the sanitizers the product is instrumented and the test code is
# not (K8_TEST_SANITIZE OFF): the tests still run every product path under
# AddressSanitizer and UBSan, and their own code, about half of what the
# sanitizer build compiles, compiles in about 60 % of the time.
option(K8_TEST_SANITIZE "Instrument test code too when the build sanitizes" ON)
# Uninstrumented test code compiles to the same objects in the default and
# the sanitizer build (test code keeps its frame pointers in both, for the
# sanitizer's fast unwinder): a sanitizer build given the folder of a
# default build of the same sources (K8_TEST_OBJECTS_FROM, as .ci/run does)
# links that build's test objects against its own instrumented libraries
# instead of compiling the tests a second time. A test executable whose
# compile definitions name something of its own build folder is compiled.
set(K8_TEST_OBJECTS_FROM "" CACHE PATH "Build folder whose test objects a sanitizer build links instead of compiling its own")
if(K8_TEST_OBJECTS_FROM AND K8_TEST_SANITIZE)
  message(FATAL_ERROR "K8_TEST_OBJECTS_FROM needs K8_TEST_SANITIZE OFF: instrumented test objects differ from the default build's")
endif()
function(k8_test_flags target)
  if(K8_TEST_OPT)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${K8_TEST_OPT}>")
  endif()
  target_compile_options(${target} PRIVATE -fno-omit-frame-pointer)
  if(NOT K8_TEST_SANITIZE)
    # The product it tests is sanitized; the object pool's switch is read by
    # the product's sources only, so the test objects stay those of the
    # default build.
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
  if(K8_TEST_OBJECTS_FROM AND NOT target STREQUAL "k8_pch_test")
    set_property(GLOBAL APPEND PROPERTY K8_SHARED_TEST_TARGETS ${target})
  endif()
endfunction()

# k8_share_test_objects(): called once every target is known; gives each
# test executable registered above the objects the build in
# K8_TEST_OBJECTS_FROM links it from (read from that build's ninja file).
function(k8_share_test_objects)
  if(NOT K8_TEST_OBJECTS_FROM)
    return()
  endif()
  set(ninja_file ${K8_TEST_OBJECTS_FROM}/build.ninja)
  if(NOT EXISTS ${ninja_file})
    message(FATAL_ERROR "K8_TEST_OBJECTS_FROM: ${ninja_file} not found (build that folder first)")
  endif()
  file(STRINGS ${ninja_file} link_lines REGEX "^build [^ :]+: CXX_EXECUTABLE_LINKER__")
  get_property(targets GLOBAL PROPERTY K8_SHARED_TEST_TARGETS)
  get_property(pch_targets GLOBAL PROPERTY K8_TEST_PCH_TARGETS)
  set(shared 0)
  foreach(target IN LISTS targets)
    get_target_property(defs ${target} COMPILE_DEFINITIONS)
    if(defs AND (defs MATCHES "\\$<" OR defs MATCHES "${CMAKE_BINARY_DIR}"))
      if(K8_PCH AND target IN_LIST pch_targets)
        set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM k8_pch_test)
      endif()
      continue()
    endif()
    set(objects)
    foreach(line IN LISTS link_lines)
      if(line MATCHES "^build [^ :]+: CXX_EXECUTABLE_LINKER__${target}_[A-Za-z]+ ([^|]*)")
        separate_arguments(inputs UNIX_COMMAND "${CMAKE_MATCH_1}")
        foreach(input IN LISTS inputs)
          if(input MATCHES "/CMakeFiles/${target}\\.dir/")
            list(APPEND objects ${K8_TEST_OBJECTS_FROM}/${input})
          endif()
        endforeach()
        break()
      endif()
    endforeach()
    if(NOT objects)
      message(FATAL_ERROR "K8_TEST_OBJECTS_FROM: ${target} is not linked in ${ninja_file}")
    endif()
    set_source_files_properties(${objects} TARGET_DIRECTORY ${target} PROPERTIES EXTERNAL_OBJECT ON GENERATED ON)
    set_property(TARGET ${target} PROPERTY SOURCES ${objects})
    math(EXPR shared "${shared} + 1")
  endforeach()
  message(STATUS "Test executables linked from ${K8_TEST_OBJECTS_FROM}'s objects: ${shared}")
endfunction()

# k8_pch_targets(): the two targets that build the shared precompiled
# headers; called once the platform's folders are known. Their flags are
# those of the targets that reuse them (position-independent code for
# libraries, executables' for tests), else the compiler ignores the header.
function(k8_pch_targets)
  if(NOT K8_PCH)
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/k8_pch_stub.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// Carries the shared precompiled header.\nint main() { return 0; }\n")
  add_library(k8_pch_lib OBJECT ${stub})
  target_include_directories(k8_pch_lib PRIVATE ${PROJECT_SOURCE_DIR}/platform/include)
  target_link_libraries(k8_pch_lib PRIVATE fmt::fmt)
  target_precompile_headers(k8_pch_lib PRIVATE ${K8_PCH_LIB_HEADERS})
  k8_warnings(k8_pch_lib)
  k8_pch_executable(k8_pch_test)
  k8_test_flags(k8_pch_test)
  if(K8_TEST_OBJECTS_FROM)
    # Built only if a test executable still compiles its own objects.
    set_target_properties(k8_pch_test PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  # A precompiled header is always compiled here, never taken from the
  # compiler cache: it names the headers by this checkout's paths and times,
  # and one made in another checkout (or from other header texts) makes every
  # header it holds count twice ("redefinition").
  set_target_properties(k8_pch_lib k8_pch_test PROPERTIES C_COMPILER_LAUNCHER "" CXX_COMPILER_LAUNCHER "")
endfunction()

# k8_pch_executable(<target>): a precompiled header of the test headers for
# executables: k8_pch_test for tests (with their light optimiser).
function(k8_pch_executable target)
  if(NOT K8_PCH)
    return()
  endif()
  add_executable(${target} ${CMAKE_BINARY_DIR}/k8_pch_stub.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/include
                                                 ${PROJECT_SOURCE_DIR}/platform/testing/include)
  target_link_libraries(${target} PRIVATE fmt::fmt GTest::gtest GTest::gmock)
  target_precompile_headers(${target} PRIVATE ${K8_PCH_TEST_HEADERS})
  k8_warnings(${target})
endfunction()

# k8_use_pch(<target> lib|test): compiles <target> against the shared
# precompiled header of its kind.
function(k8_use_pch target kind)
  if(kind STREQUAL "test" AND K8_TEST_OBJECTS_FROM)
    # Decided by k8_share_test_objects(): an executable linked from the
    # other build's objects compiles nothing and needs no header.
    set_property(GLOBAL APPEND PROPERTY K8_TEST_PCH_TARGETS ${target})
    return()
  endif()
  if(K8_PCH AND TARGET k8_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM k8_pch_${kind})
  endif()
endfunction()

function(k8_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # A member meant to override a virtual of its base says so; a signature
  # that drifts from the base then stops the build instead of silently
  # declaring a new function.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wsuggest-override)
  endif()
  if(K8_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source is an included file, so a class with a member
    # of a type from the source's unnamed namespace would be reported as if
    # it sat in a header. (GCC's warning; clang, for the fuzz targets, has none.)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Test executables are split into GoogleTest shards, each its own CTest
# test, so that "ctest -j" spreads a long executable over every core
# instead of waiting for it at the end.
set(K8_TEST_SHARDS 4 CACHE STRING "CTest shards of each test executable")
# Executables whose cases run longest (under the sanitizers above all) get more.
set(K8_SHARDS_assets_client 12)
set(K8_SHARDS_treasury_client 8)
set(K8_SHARDS_purchase_client 6)

# k8_add_sharded_test(<executable> [shards]): registers <executable> with
# CTest as <executable>_<i> for i in 0..shards-1 (one test, named as the
# executable, when shards is 1).
function(k8_add_sharded_test exe)
  set(shards ${K8_TEST_SHARDS})
  if(ARGC GREATER 1)
    set(shards ${ARGV1})
  endif()
  if(shards LESS_EQUAL 1)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES TIMEOUT 900)
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${exe}_${i} COMMAND ${exe})
    set_tests_properties(${exe}_${i} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# k8_tests(<deliverable> [SHARDS n] [LINKS libs...])
# Builds <deliverable>_tests from tests/*.cpp of the calling folder and
# registers it with CTest in shards (k8_add_sharded_test). Every test
# executable links the test kit (platform_testkit).
function(k8_tests name)
  cmake_parse_arguments(A "" "SHARDS" "LINKS" ${ARGN})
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
  k8_test_flags(${name}_tests)
  k8_use_pch(${name}_tests test)
  if(NOT A_SHARDS AND DEFINED K8_SHARDS_${name})
    set(A_SHARDS ${K8_SHARDS_${name}})
  endif()
  if(A_SHARDS)
    k8_add_sharded_test(${name}_tests ${A_SHARDS})
  else()
    k8_add_sharded_test(${name}_tests)
  endif()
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
  k8_no_undefined(${name})
  target_include_directories(${name} PUBLIC ${incs})
  target_link_libraries(${name} PUBLIC platform ${A_LINKS})
  k8_warnings(${name})
  k8_use_pch(${name} lib)
  set_property(GLOBAL APPEND PROPERTY K8_DELIVERABLES ${name})
  k8_tests(${name})
endfunction()
