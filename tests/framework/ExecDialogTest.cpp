// TModule::ExecDialog runs a dialog modally and disposes of the object in
// every case; failures are reported in the error box.
#include "ModalDriver.h"
#include "ProbeDialog.h"
#include "TestResources.h"
#include "framework/FrameworkErrors.h"
#include "framework/TApplication.h"
#include "framework/TEdit.h"

#include <gtest/gtest.h>

namespace {

// Answers every low-memory query with true, so ExecDialog can be driven down its out-of-memory
// path without using up any memory.
class TLowMemoryApplication : public TApplication {
 public:
  using TApplication::TApplication;
  bool LowMemory() override { return true; }
};

class ExecDialogTest : public ::testing::Test {
 protected:
  TApplication application{"Exec Test", TestModule(), nullptr, nullptr, SW_SHOWNORMAL};
  // Each ProbeDialog given this counter's address adds one in its destructor; a final value of 1
  // shows the object was deleted, and not twice.
  int destroyed = 0;
  std::vector<BoxSeen> boxes;
};

TEST_F(ExecDialogTest, ReturnsHowTheDialogEndedOrReportsWhyItCouldNotRun) {
  struct Case {
    const char* name;
    const char* templateName;
    bool withEdit;
    ProbeDialog::Action action;
    // Either the command that ended the dialog or, when its window could not be set up, the same
    // error status that the box reports.
    int result;
    std::vector<BoxSeen> boxes;
  } cases[] = {
      {"OK command", "EDIT_DIALOG", true, PressOk, IDOK, {}},
      {"Cancel command", "EDIT_DIALOG", true, PressCancel, IDCANCEL, {}},
      {"Close command", "EDIT_DIALOG", true, Close, IDCANCEL, {}},
      {"template missing", "NO_SUCH_DIALOG", false, PressOk, EM_INVALIDWINDOW,
       {ErrorBox("Exec Test", EM_INVALIDWINDOW)}},
      {"control missing", "BUTTONS_DIALOG", true, PressOk, EM_INVALIDCHILD, {ErrorBox("Exec Test", EM_INVALIDCHILD)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives for the whole test, so counter and box list carry over between cases;
    // without the reset the second case would see destroyed == 2.
    destroyed = 0;
    boxes.clear();
    auto* dialog = new ProbeDialog(nullptr, c.templateName, &destroyed, c.action);
    // The edit object attaches to the dialog through its parent argument. BUTTONS_DIALOG has no
    // control 104, so binding this child is what fails in the last case.
    if (c.withEdit) new TEdit(dialog, EditId, 80);
    // The driver has to be in place before ExecDialog, which returns only once the dialog has
    // ended. The cases that run normally show no box and leave boxes empty.
    ModalDriver driver({Answer(boxes, QMessageBox::Yes)});
    EXPECT_EQ(application.ExecDialog(dialog), c.result);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST_F(ExecDialogTest, NoObjectIsCancelWithoutReport) {
  ModalDriver driver({Answer(boxes, QMessageBox::Yes)});
  EXPECT_EQ(application.ExecDialog(nullptr), IDCANCEL);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ExecDialogTest, ObjectWithBadStatusIsReportedAndDisposedOfUnrun) {
  bool ran = false;
  auto* dialog = new ProbeDialog(nullptr, "EDIT_DIALOG", &destroyed, [&ran](HWND window) {
    // PressOk follows so that a dialog started by mistake closes again and fails the check on ran
    // instead of waiting forever.
    ran = true;
    PressOk(window);
  });
  dialog->Status = -2;
  ModalDriver driver({Answer(boxes, QMessageBox::Yes)});
  // A status set beforehand yields IDCANCEL, unlike a failed window creation, where the status
  // itself is the result; here -2 appears only in the box.
  EXPECT_EQ(application.ExecDialog(dialog), IDCANCEL);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(boxes, std::vector<BoxSeen>{ErrorBox("Exec Test", -2)});
}

TEST_F(ExecDialogTest, LowMemoryIsReportedAndTheDialogNotStarted) {
  // The box is expected under this object's name, which shows that the report comes from the
  // application that was asked and not from the fixture's.
  TLowMemoryApplication lowMemory{"Low Memory", TestModule(), nullptr, nullptr, SW_SHOWNORMAL};
  bool ran = false;
  auto* dialog = new ProbeDialog(nullptr, "EDIT_DIALOG", &destroyed, [&ran](HWND window) {
    ran = true;
    PressOk(window);
  });
  ModalDriver driver({Answer(boxes, QMessageBox::Yes)});
  EXPECT_EQ(lowMemory.ExecDialog(dialog), IDCANCEL);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(boxes, std::vector<BoxSeen>{ErrorBox("Low Memory", EM_OUTOFMEMORY)});
}

TEST_F(ExecDialogTest, OwnerIsDisabledWhileTheDialogRunsAndTheChildLeavesIt) {
  auto* owner = new ProbeDialog(nullptr, "EDIT_DIALOG", nullptr);
  ASSERT_TRUE(owner->Create());
  BOOL ownerEnabledMeanwhile = TRUE;
  auto* dialog = new ProbeDialog(owner, "EDIT_DIALOG", &destroyed, [&](HWND window) {
    // Sampled from inside the modal loop, since the owner is enabled again by the time ExecDialog
    // returns.
    ownerEnabledMeanwhile = IsWindowEnabled(owner->HWindow);
    PressOk(window);
  });
  EXPECT_EQ(owner->Children().size(), 1u);
  EXPECT_EQ(application.ExecDialog(dialog), IDOK);
  EXPECT_FALSE(ownerEnabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner->HWindow));
  // The disposed dialog must have left the owner's list, or deleting the owner below would meet a
  // dangling child.
  EXPECT_TRUE(owner->Children().empty());
  delete owner;
}

}  // namespace
