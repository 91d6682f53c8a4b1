// Command dispatch through command tables: the derived class's entry wins,
// the base class's table stands behind it, an unbound ID does nothing.
#include "framework/TWindowsObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Handlers append a word to Calls instead of doing work, so a test can compare which ones ran and
// in what order.
class TBaseWindow : public TWindowsObject {
 public:
  TBaseWindow() : TWindowsObject(nullptr) {}
  void First(TMessage&) { Calls += "base-first "; }
  void Second(TMessage& Msg) { Calls += "base-second:" + std::to_string(Msg.LP.Hi) + " "; }

  static const TResponseTable<TBaseWindow> ResponseTable;
  const TResponseTableBase& GetResponseTable() const override { return ResponseTable; }

  std::string Calls;
};

// The first member links to the parent class's table, where the search goes on when an ID has no
// entry here. Entries are keyed by ID_FIRST plus the command ID.
const TResponseTable<TBaseWindow> TBaseWindow::ResponseTable{
    &TWindowsObject::ResponseTable,
    {
        {ID_FIRST + 1, &TBaseWindow::First},
        {ID_FIRST + 2, &TBaseWindow::Second},
    }};

class TDerivedWindow : public TBaseWindow {
 public:
  // Hides the base handler without overriding it, as First is not virtual; only the entry in the
  // derived table makes this one run.
  void First(TMessage&) { Calls += "derived-first "; }
  void Third(TMessage&) { Calls += "derived-third "; }

  static const TResponseTable<TDerivedWindow> ResponseTable;
  const TResponseTableBase& GetResponseTable() const override { return ResponseTable; }
};

const TResponseTable<TDerivedWindow> TDerivedWindow::ResponseTable{
    &TBaseWindow::ResponseTable,
    {
        {ID_FIRST + 1, &TDerivedWindow::First},
        {ID_FIRST + 0x7FFF, &TDerivedWindow::Third},
    }};

// Builds the message with the bare command ID, without ID_FIRST. The notification code goes into
// the high word of LP and the low word is 0.
TMessage Command(WPARAM id, WORD notification = BN_CLICKED) {
  return TMessage(nullptr, WM_COMMAND, id, MAKELPARAM(0, notification));
}

TEST(ResponseTable, DerivedEntryWinsAndBaseStandsBehind) {
  TDerivedWindow window;
  struct Case {
    // ID 2 has no derived entry and is found in the base table, giving "base-second:0" because
    // BN_CLICKED is 0. ID 3 is in neither table, so the result is FALSE.
    WPARAM id;
    BOOL handled;
    std::string calls;
  } cases[] = {
      {1, TRUE, "derived-first "},
      {2, TRUE, "base-second:0 "},
      {0x7FFF, TRUE, "derived-third "},
      {3, FALSE, ""},
      {0xFFFF, FALSE, ""},  // static texts carry -1
  };
  for (const Case& c : cases) {
    // One window serves all cases, so the log has to be emptied before each dispatch.
    window.Calls.clear();
    TMessage msg = Command(c.id);
    EXPECT_EQ(window.DispatchCommand(msg), c.handled) << "id " << c.id;
    EXPECT_EQ(window.Calls, c.calls) << "id " << c.id;
  }
}

TEST(ResponseTable, BaseObjectUsesItsOwnTableOnly) {
  TBaseWindow window;
  TMessage first = Command(1);
  // Bound only in the derived table, which a base object must not reach: the links run from
  // derived to base.
  TMessage third = Command(0x7FFF);
  window.DispatchCommand(first);
  EXPECT_FALSE(window.DispatchCommand(third));
  EXPECT_EQ(window.Calls, "base-first ");
}

TEST(ResponseTable, HandlerSeesTheNotificationCodeInLPHi) {
  TDerivedWindow window;
  TMessage msg = Command(2, 0x0300);
  window.DispatchCommand(msg);
  // 0x0300 is 768 in decimal, the form std::to_string gives.
  EXPECT_EQ(window.Calls, "base-second:768 ");
  EXPECT_EQ(msg.LP.Lo, 0);
}

TEST(ResponseTable, PlainWindowObjectBindsNothing) {
  TWindowsObject window(nullptr);
  TMessage msg = Command(IDOK);
  EXPECT_FALSE(window.DispatchCommand(msg));
}

}  // namespace
