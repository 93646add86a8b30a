#pragma once
// Window messages, as the window code of the suite speaks them: a number with
// two parameters and an answer. Standard numbers keep their usual values so
// that private ones (WM_USER + n) sit where the suite puts them.

#include <cstdint>

#include "platform/draw.h"

namespace kt {

class TWindow;

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr int LoWord(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int HiWord(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
constexpr WPARAM MakeWParam(int lo, int hi) {
  return static_cast<WPARAM>((lo & 0xFFFF) | (static_cast<std::uint32_t>(hi & 0xFFFF) << 16));
}
constexpr LPARAM MakeLParam(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::int32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
inline LPARAM ToLParam(const void* p) { return reinterpret_cast<LPARAM>(p); }
inline WPARAM ToWParam(const void* p) { return reinterpret_cast<WPARAM>(p); }

struct TMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  // Set by the default processing, so that the toolkit's own handling runs too.
  bool defaulted = false;

  template <class T>
  T* LParamAs() const { return reinterpret_cast<T*>(lParam); }
  template <class T>
  T* WParamAs() const { return reinterpret_cast<T*>(wParam); }

  // WM_COMMAND: id in the low word of wParam, notification code in the high
  // word (1 for accelerators), the control in lParam (0 for menus and keys).
  int Id() const { return LoWord(wParam); }
  int NotifyCode() const { return HiWord(wParam); }
  TWindow* Control() const { return reinterpret_cast<TWindow*>(lParam); }
  // Mouse messages: the point in client coordinates.
  int X() const { return static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam))); }
  int Y() const { return static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(lParam))); }
};

// Standard messages. Parameters as noted.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_SIZE = 0x0005;       // wParam size type, lParam MakeLParam(w, h)
inline constexpr UINT WM_ACTIVATE = 0x0006;   // wParam 1 active / 0 inactive
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;      // wParam TDC*, lParam TRect* (area to paint)
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028; // wParam TWindow* (lParam 1) or 0 next / 1 previous
inline constexpr UINT WM_DRAWITEM = 0x002B;   // wParam control id, lParam TDrawItemStruct*
inline constexpr UINT WM_MEASUREITEM = 0x002C;// wParam control id, lParam TMeasureItemStruct*
inline constexpr UINT WM_VKEYTOITEM = 0x002E; // wParam MakeWParam(vk, caret), lParam control;
                                              // answer -1 default, -2 done, >= 0 select
inline constexpr UINT WM_SETFONT = 0x0030;    // wParam const TFontSpec* (0 system), lParam redraw
inline constexpr UINT WM_KEYDOWN = 0x0100;    // wParam virtual key, lParam repeat count
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;       // wParam the character (Windows-1252)
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112; // wParam the command
inline constexpr UINT WM_TIMER = 0x0113;      // wParam timer id
inline constexpr UINT WM_HSCROLL = 0x0114;    // wParam MakeWParam(scroll code, position),
inline constexpr UINT WM_VSCROLL = 0x0115;    //   lParam the scroll bar control (0: the window's own)
inline constexpr UINT WM_INITMENU = 0x0116;   // wParam TMenu*
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;  // wParam TMenu*, lParam MakeLParam(pos, system)
inline constexpr UINT WM_MOUSEMOVE = 0x0200;  // wParam MK_ flags, lParam MakeLParam(x, y)
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;  // wParam 1 activated / 0 deactivated,
                                                // lParam the other child (TWindow*) or 0
inline constexpr UINT WM_MDIGETACTIVE = 0x0229; // answer the active child (TWindow*)
inline constexpr UINT WM_MDISETMENU = 0x0230;   // wParam TMenu* bar, lParam TMenu* window menu;
                                                // answer the previous bar
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE types.
inline constexpr int SIZE_RESTORED = 0;
inline constexpr int SIZE_MINIMIZED = 1;
inline constexpr int SIZE_MAXIMIZED = 2;

// Mouse key flags.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;

// System commands.
inline constexpr int SC_SIZE = 0xF000;
inline constexpr int SC_MOVE = 0xF010;
inline constexpr int SC_MINIMIZE = 0xF020;
inline constexpr int SC_MAXIMIZE = 0xF030;
inline constexpr int SC_NEXTWINDOW = 0xF040;
inline constexpr int SC_CLOSE = 0xF060;
inline constexpr int SC_RESTORE = 0xF120;
inline constexpr int SC_TASKLIST = 0xF130;

// Dialog answers and standard button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Control notifications (high word of WM_COMMAND's wParam).
inline constexpr int BN_CLICKED = 0;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;

// Scroll codes.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Check states of buttons.
inline constexpr int BF_UNCHECKED = 0;
inline constexpr int BF_CHECKED = 1;
inline constexpr int BF_GRAYED = 2;

// Virtual keys.
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F7 = 0x76;
inline constexpr int VK_F8 = 0x77;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F11 = 0x7A;
inline constexpr int VK_F12 = 0x7B;

// Owner-drawn list rows.
struct TMeasureItemStruct {
  int ctlId = 0;
  int itemId = 0;
  int itemHeight = 0;  // the answer
  std::intptr_t itemData = 0;
};

inline constexpr unsigned ODA_DRAWENTIRE = 0x0001;
inline constexpr unsigned ODA_SELECT = 0x0002;
inline constexpr unsigned ODA_FOCUS = 0x0004;
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_DISABLED = 0x0004;
inline constexpr unsigned ODS_FOCUS = 0x0010;

struct TDrawItemStruct {
  int ctlId = 0;
  int itemId = -1;  // the row; -1 for an empty list (focus only)
  unsigned itemAction = ODA_DRAWENTIRE;
  unsigned itemState = 0;
  TWindow* control = nullptr;
  TDC* dc = nullptr;
  TRect rcItem;
  std::intptr_t itemData = 0;
};

}  // namespace kt
