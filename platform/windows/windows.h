// The windowing system as programs built on this layer see it: handles,
// messages, message boxes, cursors, icons, window classes, resources, the
// dialog manager, libraries and the message loop. Implemented on Qt 6 Widgets;
// no Qt type appears here, so program code reads as plain windowing code.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Basic types ----------------------------------------------------------
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Handles are opaque; 0 (nullptr) is "none".
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
using HICON = HICON__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDROP__;
using HDROP = HDROP__*;

// A handle that LoadLibrary returns is a failure when it is 32 or less.
constexpr std::uintptr_t HINSTANCE_ERROR = 32;
inline bool IsLoadFailure(HINSTANCE h) { return reinterpret_cast<std::uintptr_t>(h) <= HINSTANCE_ERROR; }

constexpr WORD LOWORD(LPARAM l) { return static_cast<WORD>(static_cast<std::uintptr_t>(l) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM l) { return static_cast<WORD>((static_cast<std::uintptr_t>(l) >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>((DWORD(hi) << 16) | lo); }

// Resource names: a string, or a number carried in the pointer (high bits 0).
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// ---- Messages ---------------------------------------------------------------
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
// Posted to a dialog with a control's handle and lParam TRUE: the focus
// moves to that control, after WM_INITDIALOG has set the first one.
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_INITDIALOG = 0x0110;
// WPARAM: the control ID. LPARAM: low word 0, high word the notification code.
constexpr UINT WM_COMMAND = 0x0111;
// WPARAM: the HDROP of files dropped onto a window that accepts them.
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_USER = 0x0400;

constexpr WORD BN_CLICKED = 0;

// Virtual keys that the dialog manager understands.
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Standard IDs -------------------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- Window and control styles -----------------------------------------
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;  // shares its bit with WS_GROUP: top-level windows only
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;  // shares its bit with WS_TABSTOP: top-level windows only

constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_TYPEMASK = 0x000F;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_LEFTTEXT = 0x0020;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

// ---- Show commands ----------------------------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// ---- Message boxes ------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;

// Shows a modal message box owned by hwndOwner (none when 0), disabling the
// owner meanwhile; returns the button pressed (IDOK, IDYES or IDNO).
int MessageBox(HWND hwndOwner, LPCSTR text, LPCSTR caption, UINT style);

// ---- Cursors and icons ------------------------------------------------------
// System cursors and icons are named by these numbers with hInstance 0.
inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name);
// Shows the cursor at once, also while the caller keeps the thread busy, and
// returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The icon resource of the module (hInstance 0: a system icon), or 0.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);

// ---- Window classes -----------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr int COLOR_WINDOW = 5;
constexpr int DLGWINDOWEXTRA = 30;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// Fills *wc and returns TRUE when a class of that name is registered (by the
// system, or by the module hInstance); FALSE otherwise.
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc);
// Registers a class; FALSE when the name is taken already (nothing changes).
BOOL RegisterClass(const WNDCLASS* wc);
// The system's dialog class, used by templates that name no class; its window
// procedure is DefDlgProc. "BUTTON", "EDIT" and "STATIC" are system classes too.
inline LPCSTR WC_DIALOG = "#32770";

// ---- Windows ----------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The default window procedure: WM_CLOSE destroys the window; everything else
// is ignored (0).
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int showCommand);
// A window's rectangle: of a top-level window on the screen, frame included
// once it is shown; of a control in its dialog's client area.
struct RECT {
  LONG left, top, right, bottom;
};
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// Gives the window the rectangle (x, y, width, height), as GetWindowRect
// measures it.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// ---- Dropped files ------------------------------------------------------------
// A window that accepts files gets WM_DROPFILES when local files are dropped
// onto it (not onto an edit control, which takes the first file's path as its
// text). The HDROP lives while the message is handled.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// The number of files for index 0xFFFFFFFF; else copies the path of file
// `index` with its NUL into `buffer` and returns its length, or returns 0 and
// copies nothing when the path does not fit whole into `size` bytes.
UINT DragQueryFile(HDROP hDrop, UINT index, LPSTR buffer, UINT size);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND GetParent(HWND hwnd);
// Copies at most maxCount - 1 characters and a NUL; returns the count copied.
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowTextLength(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
// Per-window value of the program's own (the framework keeps its object here).
LPARAM GetWindowLongPtr(HWND hwnd);
void SetWindowLongPtr(HWND hwnd, LPARAM value);

// ---- Edit controls ------------------------------------------------------
constexpr UINT EM_LIMITTEXT = 0x0415;

// ---- Dialog manager -----------------------------------------------------
HWND GetDlgItem(HWND hDlg, int id);
// Creates a modeless dialog from the template `templateName` in hInstance's
// resources: the template's window class supplies the window procedure; the
// dialog procedure gets WM_INITDIALOG (lParam = initParam) before the window
// is shown. Hidden unless the template has WS_VISIBLE. 0 on failure.
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                       LPARAM initParam);
// Creates the dialog owned by hwndOwner, disables the owner, shows the dialog
// and runs a nested message loop until EndDialog; returns its result, or -1
// when the dialog cannot be created.
int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                   LPARAM initParam);
BOOL EndDialog(HWND hDlg, int result);
// The default dialog window procedure: hands each message to the dialog
// procedure first and does the standard processing when it returns FALSE.
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog keyboard interface: Tab / Shift+Tab, Enter, Esc. TRUE when the
// message was a dialog key and has been handled.
BOOL IsDialogMessage(HWND hDlg, LPMSG msg);

// ---- Libraries ------------------------------------------------------------
// Loads a library that the program has by name (letter case ignored); a handle
// of 32 or less means failure. Each load must be released by one FreeLibrary.
HINSTANCE LoadLibrary(LPCSTR libraryName);
void FreeLibrary(HINSTANCE hLibrary);

// ---- Message loop -----------------------------------------------------------
// Waits for the next posted message, processing window-system events meanwhile;
// returns FALSE for WM_QUIT.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);

// ---- Entry point ----------------------------------------------------------
// Defined by the program; the platform's start-up calls it once with the
// program's instance (its resources), no previous instance, the command line
// and the first show state, and exits with its result.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
