/*
 * Checks that loads and releases of one library are counted, and that its callbacks run at the
 * first load and the last release. The test library enters the table during static initialisation,
 * before a test runs, and its two callbacks do no more than raise counters. The tests compare
 * those counters with the load count after LoadLibrary and FreeLibrary calls.
 */
#include "windows/library_table.h"

#include <gtest/gtest.h>

namespace {

int attaches = 0;
int detaches = 0;

const bool inTable = RegisterLibrary({"testlib.dll", [] { ++attaches; }, [] { ++detaches; }});

TEST(Libraries, UnknownLibraryFailsWithASmallHandle) {
  const HINSTANCE handle = LoadLibrary("nosuch.dll");
  EXPECT_TRUE(IsLoadFailure(handle));
  EXPECT_EQ(LibraryLoadCount("nosuch.dll"), 0);
  FreeLibrary(handle);  // harmless
  EXPECT_TRUE(IsLoadFailure(LoadLibrary(nullptr)));
}

TEST(Libraries, AttachOnFirstLoadDetachOnLastRelease) {
  ASSERT_TRUE(inTable);
  attaches = detaches = 0;
  const HINSTANCE first = LoadLibrary("testlib.dll");
  ASSERT_FALSE(IsLoadFailure(first));
  EXPECT_EQ(attaches, 1);
  EXPECT_EQ(LoadLibrary("TESTLIB.DLL"), first);
  EXPECT_EQ(LoadLibrary("TestLib"), first);
  EXPECT_EQ(attaches, 1);
  EXPECT_EQ(LibraryLoadCount("testlib.dll"), 3);

  FreeLibrary(first);
  FreeLibrary(first);
  EXPECT_EQ(detaches, 0);
  EXPECT_EQ(LibraryLoadCount("TESTLIB.DLL"), 1);
  FreeLibrary(first);
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(LibraryLoadCount("testlib.dll"), 0);

  FreeLibrary(first);  // one release too many changes nothing
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(LibraryLoadCount("testlib.dll"), 0);

  LoadLibrary("testlib.dll");
  EXPECT_EQ(attaches, 2);
  // The handle from the first round must still release the library after its reload.
  FreeLibrary(first);
  EXPECT_EQ(detaches, 2);
}

}  // namespace
