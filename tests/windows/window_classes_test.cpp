/*
 * Checks the table of window classes through RegisterClass and GetClassInfo: system classes can be
 * looked up without being registered here, names compare without regard to letter case, and a name
 * keeps its first definition. The tests that register successfully use names of their own, because
 * a second registration of a name fails and nothing here removes a class.
 */
#include "windows/windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Neither procedure is called here; their addresses tell which registration a lookup returns.
LRESULT FirstProcedure(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT SecondProcedure(HWND, UINT, WPARAM, LPARAM) { return 2; }

TEST(WindowClasses, SystemClassesAreKnownInAnyLetterCase) {
  for (const char* name : {"BUTTON", "button", "Edit", "STATIC", WC_DIALOG}) {
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(nullptr, name, &wc)) << name;
  }
  WNDCLASS dialog;
  ASSERT_TRUE(GetClassInfo(nullptr, WC_DIALOG, &dialog));
  EXPECT_EQ(dialog.lpfnWndProc, DefDlgProc);
  EXPECT_EQ(dialog.cbWndExtra, DLGWINDOWEXTRA);
}

TEST(WindowClasses, RegisteredClassIsFoundWithEveryField) {
  std::string name = "Test_Class_Fields";
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = FirstProcedure;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = name.c_str();
  // Fails before registration, so the later lookup can only succeed through RegisterClass.
  EXPECT_FALSE(GetClassInfo(nullptr, "TEST_CLASS_FIELDS", nullptr));
  ASSERT_TRUE(RegisterClass(&wc));
  // The lookup must still report the old name, so the class has to hold its own copy of the
  // string.
  name = "overwritten by the caller";

  WNDCLASS found;
  ASSERT_TRUE(GetClassInfo(nullptr, "TEST_CLASS_FIELDS", &found));
  EXPECT_EQ(found.style, CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(found.lpfnWndProc, FirstProcedure);
  EXPECT_EQ(found.cbClsExtra, 0);
  EXPECT_EQ(found.cbWndExtra, DLGWINDOWEXTRA);
  EXPECT_EQ(found.hCursor, LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(found.hbrBackground, wc.hbrBackground);
  EXPECT_EQ(found.hIcon, nullptr);
  EXPECT_STREQ(found.lpszClassName, "Test_Class_Fields");
}

TEST(WindowClasses, SecondRegistrationOfANameChangesNothing) {
  WNDCLASS first;
  first.lpfnWndProc = FirstProcedure;
  first.lpszClassName = "Test_Class_Twice";
  ASSERT_TRUE(RegisterClass(&first));

  WNDCLASS second;
  second.lpfnWndProc = SecondProcedure;
  second.cbWndExtra = 7;
  second.lpszClassName = "TEST_CLASS_TWICE";
  // Differs from the first name only in case, so it is refused; the 7 extra bytes must not replace
  // the first class's 0.
  EXPECT_FALSE(RegisterClass(&second));

  WNDCLASS found;
  ASSERT_TRUE(GetClassInfo(nullptr, "Test_Class_Twice", &found));
  EXPECT_EQ(found.lpfnWndProc, FirstProcedure);
  EXPECT_EQ(found.cbWndExtra, 0);
}

TEST(WindowClasses, SystemClassNamesAndEmptyNamesCannotBeRegistered) {
  WNDCLASS wc;
  wc.lpfnWndProc = FirstProcedure;
  for (const char* name : {"edit", "", static_cast<const char*>(nullptr)}) {
    wc.lpszClassName = name;
    EXPECT_FALSE(RegisterClass(&wc)) << (name ? name : "(null)");
  }
  EXPECT_FALSE(RegisterClass(nullptr));
  WNDCLASS edit;
  // The refused "edit" must have left the system class's own procedure in place.
  ASSERT_TRUE(GetClassInfo(nullptr, "EDIT", &edit));
  EXPECT_NE(edit.lpfnWndProc, FirstProcedure);
}

}  // namespace
