// The framework's window object: the C++ object behind one window. It keeps
// its parent, a list of child objects that are deleted with it, the window's
// handle once the window exists, and a Status that is 0 while all is well and
// a negative framework error code otherwise.
#pragma once

#include "framework/ResponseTable.h"
#include "windows/windows.h"

#include <vector>

class TModule;
class TApplication;
class TWindowsObject;
using PTModule = TModule*;
using PTApplication = TApplication*;
using PTWindowsObject = TWindowsObject*;

class TWindowsObject {
 public:
  // Joins AParent's child objects at once. Without a module of its own the
  // object uses its parent's, or the application's.
  explicit TWindowsObject(PTWindowsObject AParent, PTModule AModule = nullptr);
  // Destroys the window if it still exists, deletes the child objects and
  // leaves the parent's list; a main window leaves the application too.
  virtual ~TWindowsObject();

  TWindowsObject(const TWindowsObject&) = delete;
  TWindowsObject& operator=(const TWindowsObject&) = delete;

  PTModule GetModule() const;
  PTApplication GetApplication() const;
  const std::vector<PTWindowsObject>& Children() const { return ChildList; }

  // The control ID this object is bound to in its parent's dialog; 0: none.
  virtual int GetId() const { return 0; }

  // Creates the window (modeless); FALSE and Status set when it cannot.
  virtual BOOL Create();
  // Runs the window modally; a non-negative result, or a negative error code.
  virtual int Execute();
  // Called once the window exists: binds each child object that has a control
  // ID to that control of this window and sets it up. A missing control sets
  // Status to EM_INVALIDCHILD, and the window's creation fails.
  virtual void SetupWindow();
  // Whether the window may close: TRUE unless a child object refuses.
  virtual BOOL CanClose();

  // Command dispatch: the command of control n goes to the handler bound to
  // ID_FIRST + n; FALSE when no table binds it (nothing is done).
  BOOL DispatchCommand(TMessage& Msg);

  static const TResponseTable<TWindowsObject> ResponseTable;
  virtual const TResponseTableBase& GetResponseTable() const { return ResponseTable; }

  PTWindowsObject Parent;
  HWND HWindow = nullptr;  // 0 until the window exists, and again once it is destroyed
  int Status = 0;

 protected:
  // Destroys the window at once, without asking, and then deletes this
  // object with its children. Nothing of the object may be used afterwards.
  void ShutDownWindow();
  // The window has been destroyed: a main window posts the quit message with
  // the application's Status and leaves the application; the handles of this
  // object and its children are forgotten.
  void WindowDestroyed();
  // Unhooks the window from this object, so it no longer reaches it, and
  // forgets the handles of this object and its children. Returns the handle
  // the object had.
  HWND ReleaseWindow();

 private:
  void ForgetWindows();
  void AddChild(PTWindowsObject AChild);
  void RemoveChild(PTWindowsObject AChild);

  PTModule Module;
  std::vector<PTWindowsObject> ChildList;
};
