/*
 * Ties C++ objects to windows in a tree: the constructor joins the parent's list, SetupWindow
 * walks that list to bind controls, and the destructor takes the whole subtree down. Handles are
 * forgotten for a subtree at once, so that no child keeps one to a destroyed control. The
 * application's MainWindow pointer is cleared here too, whether the window or the object goes
 * first.
 */
#include "framework/TWindowsObject.h"

#include "framework/FrameworkErrors.h"
#include "framework/TApplication.h"

#include <algorithm>

const TResponseTable<TWindowsObject> TWindowsObject::ResponseTable{nullptr, {}};

TWindowsObject::TWindowsObject(PTWindowsObject AParent, PTModule AModule) : Parent(AParent), Module(AModule) {
  if (Parent != nullptr) Parent->AddChild(this);
}

// ReleaseWindow runs before DestroyWindow and clears the children's handles as well, so the
// children do not destroy their controls a second time. Each child's destructor erases the child
// from ChildList, which is what ends the loop.
TWindowsObject::~TWindowsObject() {
  // The derived parts are gone: the window must not reach this object again.
  if (HWindow != nullptr) DestroyWindow(ReleaseWindow());
  while (!ChildList.empty()) delete ChildList.back();
  if (Parent != nullptr) Parent->RemoveChild(this);
  PTApplication application = GetApplication();
  if (application != nullptr && application->MainWindow == this) application->MainWindow = nullptr;
}

PTModule TWindowsObject::GetModule() const {
  if (Module != nullptr) return Module;
  if (Parent != nullptr) return Parent->GetModule();
  return GetApplication();
}

PTApplication TWindowsObject::GetApplication() const { return TApplication::Running(); }

BOOL TWindowsObject::Create() {
  Status = EM_INVALIDWINDOW;
  return FALSE;
}

int TWindowsObject::Execute() {
  Status = EM_INVALIDWINDOW;
  return EM_INVALIDWINDOW;
}

void TWindowsObject::SetupWindow() {
  for (PTWindowsObject child : ChildList) {
    if (child->GetId() == 0) continue;
    child->HWindow = GetDlgItem(HWindow, child->GetId());
    if (child->HWindow == nullptr) {
      Status = EM_INVALIDCHILD;
      // Stops at the first missing control; the children after it stay unbound.
      return;
    }
    child->SetupWindow();
  }
}

BOOL TWindowsObject::CanClose() {
  return std::all_of(ChildList.begin(), ChildList.end(), [](PTWindowsObject child) { return child->CanClose(); });
}

BOOL TWindowsObject::DispatchCommand(TMessage& Msg) {
  // Control 5 gives 0x8000 + 5 = 0x8005.
  UINT messageNumber = ID_FIRST + static_cast<UINT>(LOWORD(static_cast<LPARAM>(Msg.WParam)));
  return GetResponseTable().Dispatch(*this, messageNumber, Msg) ? TRUE : FALSE;
}

// Unlike the destructor, this leaves the window hooked to the object during DestroyWindow, so that
// its procedure can still report the destruction. A null HWindow afterwards means the handles are
// already forgotten.
void TWindowsObject::ShutDownWindow() {
  if (HWindow != nullptr) {
    DestroyWindow(HWindow);
    // A window destroyed without telling its procedure still counts as gone.
    if (HWindow != nullptr) WindowDestroyed();
  }
  delete this;
}

void TWindowsObject::WindowDestroyed() {
  PTApplication application = GetApplication();
  if (application != nullptr && application->MainWindow == this) {
    PostQuitMessage(application->Status);
    application->MainWindow = nullptr;
  }
  ReleaseWindow();
}

HWND TWindowsObject::ReleaseWindow() {
  HWND window = HWindow;
  // The stored pointer is cleared only when it is this object's own; a window hooked to something
  // else is left as it is.
  if (window != nullptr && GetWindowLongPtr(window) == reinterpret_cast<LPARAM>(this)) SetWindowLongPtr(window, 0);
  ForgetWindows();
  return window;
}

void TWindowsObject::ForgetWindows() {
  HWindow = nullptr;
  for (PTWindowsObject child : ChildList) child->ForgetWindows();
}

void TWindowsObject::AddChild(PTWindowsObject AChild) { ChildList.push_back(AChild); }

void TWindowsObject::RemoveChild(PTWindowsObject AChild) { std::erase(ChildList, AChild); }
