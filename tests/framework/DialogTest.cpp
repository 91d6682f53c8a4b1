// Modeless dialogs: creation from a template, binding of edit fields by ID,
// window class registration, and the shutdown of Cancel, OK and Close.
#include "ProbeDialog.h"
#include "TestResources.h"
#include "framework/FrameworkErrors.h"
#include "framework/TApplication.h"
#include "framework/TEdit.h"
#include "windows/control_classes.h"
#include "windows/edit_control.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Counts its deletion, which shows that the parent dialog owns its controls: the tests never
// delete one themselves.
class CountedEdit : public TEdit {
 public:
  CountedEdit(PTWindowsObject AParent, int* destroyed) : TEdit(AParent, EditId, 80), Destroyed(destroyed) {}
  ~CountedEdit() override { ++*Destroyed; }

 private:
  int* Destroyed;
};

class TClassDialog : public TDialog {
 public:
  TClassDialog() : TDialog(nullptr, "CLASS_DIALOG") {}
  LPCSTR GetClassName() override { return TestClassName; }
  // The base still fills in the class, so counting the call leaves the defaults as they are.
  void GetWindowClass(WNDCLASS& AWndClass) override {
    ++WindowClassCalls;
    TDialog::GetWindowClass(AWndClass);
  }
  static inline int WindowClassCalls = 0;
};

class DialogTest : public ::testing::Test {
 protected:
  // Made before a test's dialogs and destroyed after those on the stack; a dialog with neither
  // module nor parent takes this as its module.
  TApplication application{"Dialog Test", TestModule(), nullptr, nullptr, SW_SHOWNORMAL};
  int dialogsDestroyed = 0;
  int editsDestroyed = 0;
};

TEST_F(DialogTest, CreateBindsTheEditFieldAndLimitsItsText) {
  auto* dialog = new ProbeDialog(nullptr, "EDIT_DIALOG", &dialogsDestroyed);
  PTEdit edit = new CountedEdit(dialog, &editsDestroyed);
  EXPECT_EQ(edit->HWindow, nullptr);
  ASSERT_TRUE(dialog->Create());
  EXPECT_FALSE(dialog->IsModal);
  ASSERT_NE(dialog->HWindow, nullptr);
  EXPECT_EQ(edit->HWindow, GetDlgItem(dialog->HWindow, EditId));
  auto* field = dynamic_cast<EditControl*>(WidgetOfWindow(edit->HWindow));
  ASSERT_NE(field, nullptr);
  // The length 80 given to TEdit counts the terminating null, which leaves 79 characters.
  EXPECT_EQ(field->textLimit(), 79);
  char caption[32];
  GetWindowText(dialog->HWindow, caption, sizeof caption);
  EXPECT_STREQ(caption, "Edit Dialog");

  edit->SetText("abcdef");
  char text[80];
  EXPECT_EQ(edit->GetText(text, sizeof text), 6);
  EXPECT_STREQ(text, "abcdef");
  // The size includes the terminator: 4 bytes hold three characters and the null, and the result
  // is the length copied, not that of the field's text.
  EXPECT_EQ(edit->GetText(text, 4), 3);
  EXPECT_STREQ(text, "abc");

  HWND window = dialog->HWindow;
  delete dialog;
  EXPECT_EQ(dialogsDestroyed, 1);
  EXPECT_EQ(editsDestroyed, 1);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(DialogTest, CreateFailsWithTheFrameworkCode) {
  struct Case {
    const char* templateName;
    int status;
  } cases[] = {{"NO_SUCH_DIALOG", EM_INVALIDWINDOW}, {"BUTTONS_DIALOG", EM_INVALIDCHILD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    // On the stack, since a failed Create leaves the object to its caller, unlike closing a
    // modeless dialog, which deletes it.
    TDialog dialog(nullptr, c.templateName);
    PTStatic okButton = new TStatic(&dialog, IDOK, 0);  // bound before the edit field fails
    // BUTTONS_DIALOG has no control with EditId, so binding stops here with EM_INVALIDCHILD when
    // the window already exists and has to be destroyed again; a missing template fails earlier,
    // with EM_INVALIDWINDOW.
    new TEdit(&dialog, EditId, 80);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.Status, c.status);
    EXPECT_EQ(dialog.HWindow, nullptr);
    EXPECT_EQ(okButton->HWindow, nullptr) << "no handle of the destroyed window is kept";
  }
}

TEST_F(DialogTest, TheWindowClassIsRegisteredOnceWithTheDialogDefaults) {
  TClassDialog::WindowClassCalls = 0;
  TClassDialog first;
  ASSERT_TRUE(first.Create());
  TClassDialog second;
  ASSERT_TRUE(second.Create());
  EXPECT_EQ(TClassDialog::WindowClassCalls, 1);

  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(TestModule(), TestClassName, &wc));
  EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.lpfnWndProc, &DefDlgProc);
  EXPECT_EQ(wc.cbClsExtra, 0);
  // DefDlgProc keeps the dialog's own data in these extra bytes, so a class that uses it needs at
  // least this many.
  EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
  EXPECT_EQ(wc.hInstance, TestModule());
  EXPECT_EQ(wc.hIcon, LoadIcon(nullptr, IDI_APPLICATION));
  EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_ARROW));
  // A system colour stands in for a class brush as its index plus one, so that index 0 is not
  // taken for no brush.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(std::uintptr_t{COLOR_WINDOW + 1}));
  EXPECT_EQ(wc.lpszMenuName, nullptr);
  EXPECT_STREQ(wc.lpszClassName, TestClassName);
}

TEST_F(DialogTest, ModelessCancelOkAndCloseDestroyTheWindowAndDeleteTheObject) {
  struct Case {
    const char* name;
    void (*command)(HWND);
  } cases[] = {{"Cancel", PressCancel}, {"OK", PressOk}, {"Close", Close}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogsDestroyed = editsDestroyed = 0;
    // On the heap, because the closing command deletes the object; dialog must not be used after
    // that, hence the handle saved beforehand.
    auto* dialog = new ProbeDialog(nullptr, "EDIT_DIALOG", &dialogsDestroyed);
    new CountedEdit(dialog, &editsDestroyed);
    ASSERT_TRUE(dialog->Create());
    HWND window = dialog->HWindow;
    c.command(window);
    EXPECT_EQ(dialogsDestroyed, 1);
    EXPECT_EQ(editsDestroyed, 1);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(DialogTest, TheSessionMayEnd) {
  TDialog dialog(nullptr, "EDIT_DIALOG");
  ASSERT_TRUE(dialog.Create());
  application.MainWindow = &dialog;
  EXPECT_TRUE(SendMessage(dialog.HWindow, WM_QUERYENDSESSION, 0, 0));
  // The application outlives this dialog and deletes a main window it still has, which here would
  // be an object on the stack.
  application.MainWindow = nullptr;
}

TEST_F(DialogTest, ModuleIsOwnOrParentsOrTheApplications) {
  TModule library("Library", TestModule(), nullptr);
  TDialog withModule(nullptr, "EDIT_DIALOG", &library);
  // Without a module of its own it asks its parent before the application. Declared after the
  // parent, it is destroyed first, before the parent could delete it as a child.
  TDialog child(&withModule, "EDIT_DIALOG");
  TDialog orphan(nullptr, "EDIT_DIALOG");
  EXPECT_EQ(withModule.GetModule(), &library);
  EXPECT_EQ(child.GetModule(), &library);
  EXPECT_EQ(orphan.GetModule(), &application);
  EXPECT_EQ(child.GetApplication(), &application);
}

}  // namespace
