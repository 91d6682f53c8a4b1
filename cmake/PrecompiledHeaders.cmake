# Precompiled headers. Parsing the Qt and GoogleTest headers was most of a
# clean build's compiler time (a GUI test file: 7.0 s without them, 3.8 s
# with, of which 1 s loads the precompiled file). Each
# header set below is compiled once, by its first target, and every other
# target of its kind reuses that one precompiled file. GCC accepts a
# precompiled header only when the compiler flags match; all targets share the
# project's flags, and -Winvalid-pch (added by CMake) warns when one does not.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them.

# Qt Widgets and the standard library, for the platform layer and the program.
set(VESPREL_QT_HEADERS
  <QApplication> <QAbstractButton> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMessageBox> <QPainter> <QPointer> <QPushButton> <QString> <QStyle> <QTimer> <QWidget>
  <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional> <span> <string>
  <string_view> <vector>)
# The same with QtTest and GoogleTest, for the GUI tests.
set(VESPREL_GUI_TEST_HEADERS ${VESPREL_QT_HEADERS}
  <QDir> <QFile> <QFileDialog> <QSignalSpy> <QTemporaryDir> <QTest> <gtest/gtest.h>)
# GoogleTest and the standard library, for the tests without Qt.
set(VESPREL_TEST_HEADERS
  <gtest/gtest.h> <algorithm> <cstdint> <cstring> <filesystem> <fstream> <functional>
  <random> <set> <string> <string_view> <vector>)

# The standard library's heavier headers, for the resource compiler.
set(VESPREL_STD_HEADERS
  <algorithm> <array> <charconv> <cstdint> <filesystem> <fstream> <iostream> <optional>
  <set> <span> <sstream> <string> <string_view> <utility> <vector>)

# Gives TARGET its own precompiled HEADERS, then lets each of the targets
# named after REUSERS that exists use it.
function(vesprel_precompile_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;REUSERS")
  if(NOT TARGET ${target})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
  foreach(reuser IN LISTS arg_REUSERS)
    if(TARGET ${reuser} AND NOT reuser STREQUAL target)
      target_precompile_headers(${reuser} REUSE_FROM ${target})
    endif()
  endforeach()
endfunction()

# Collects, into OUT, the executables and libraries defined in DIR and the
# folders below it.
function(vesprel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vesprel_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(compiled)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND compiled ${target})
    endif()
  endforeach()
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

# Sorts the test programs by what they link: the GUI tests share the support
# library's set, the others the GoogleTest set. A new test program needs no
# line here.
function(vesprel_precompile_test_headers)
  vesprel_targets_below(${PROJECT_SOURCE_DIR}/tests test_targets)
  set(gui_tests)
  set(plain_tests)
  foreach(target IN LISTS test_targets)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(target STREQUAL "gui_test_support")
      continue()
    elseif("gui_test_support" IN_LIST libraries)
      list(APPEND gui_tests ${target})
    elseif("GTest::gtest_main" IN_LIST libraries OR "GTest::gtest" IN_LIST libraries)
      list(APPEND plain_tests ${target})
    endif()
  endforeach()

  # QtTest defines the test's own source and build folder for every target,
  # so no two would agree. No test looks files up through them
  # (QFINDTESTDATA, QTEST_MAIN): they are undefined.
  if(TARGET gui_test_support)
    foreach(target IN LISTS gui_tests ITEMS gui_test_support)
      target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    endforeach()
  endif()

  # Test code is compiled with -Og: a third less compiler time per test file
  # than -O2 (3.8 s against 2.7 s measured), full debug information kept; the
  # code under test keeps the build's optimisation. The precompiled headers
  # get the same flag, or GCC would refuse them.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    foreach(target IN LISTS test_targets)
      target_compile_options(${target} PRIVATE -Og)
    endforeach()
  endif()
  vesprel_precompile_headers(gui_test_support HEADERS ${VESPREL_GUI_TEST_HEADERS} REUSERS ${gui_tests})

  # The GoogleTest set is compiled by a target of its own with no source but
  # an empty one: a test program's private definitions (say, a path) would
  # make GCC refuse the header to every other test.
  if(plain_tests)
    add_library(vesprel_test_headers OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled_headers.cpp)
    target_link_libraries(vesprel_test_headers PRIVATE GTest::gtest)
    set_target_properties(vesprel_test_headers PROPERTIES AUTOMOC OFF)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
      target_compile_options(vesprel_test_headers PRIVATE -Og)
    endif()
    vesprel_precompile_headers(vesprel_test_headers HEADERS ${VESPREL_TEST_HEADERS} REUSERS ${plain_tests})
  endif()
endfunction()

# The resource compiler runs at build time on one small script, so its own
# speed does not matter: -Og and the standard-library set take its compiler
# time from 8.6 s to 4.6 s.
function(vesprel_precompile_tool_headers)
  if(TARGET resource_compiler)
    target_compile_options(resource_compiler PRIVATE -Og)
    vesprel_precompile_headers(resource_compiler HEADERS ${VESPREL_STD_HEADERS})
  endif()
endfunction()
