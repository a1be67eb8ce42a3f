# Test executables run under Wine (the cross-compiling emulator); tests are listed at ctest time
# so that building never needs a running Wine.
enable_testing()
set(GTEST_SRC /usr/src/googletest)
if(EXISTS ${GTEST_SRC}/CMakeLists.txt AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${GTEST_SRC} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(t gtest gtest_main gmock gmock_main)
    if(TARGET ${t})
      # Google's sources are not ours to warn about, nor to recode into CP932
      target_compile_options(${t} PRIVATE -w -fexec-charset=UTF-8)
    endif()
  endforeach()
endif()
include(GoogleTest)

# fextor_add_gtest(<name> SOURCES ... LIBS ... [LABELS ...] [ENV ...] [TEST_PREFIX prefix])
# TEST_PREFIX keeps the test names apart when one source runs in two programs (two locales).
function(fextor_add_gtest name)
  cmake_parse_arguments(T "" "TEST_PREFIX" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest gtest_main)
  set(props TIMEOUT 120)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${T_TEST_PREFIX}"
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ${props})
endfunction()
