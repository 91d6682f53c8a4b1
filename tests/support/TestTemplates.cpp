/*
 * Fills dialog and control templates from plain arguments, so that a test can state a dialog in
 * code; the items from ControlItem go into DialogOf's list.
 */
#include "TestTemplates.h"

DialogItemTemplate ControlItem(const char* className, WORD id, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy,
                               const char* text) {
  // Members not set here keep the defaults of DialogItemTemplate.
  DialogItemTemplate item;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.id = id;
  item.style = style;
  item.className = className;
  item.text.name = text;
  return item;
}

DialogTemplate DialogOf(const char* caption, DWORD style, SHORT x, SHORT y, SHORT cx, SHORT cy,
                        std::vector<DialogItemTemplate> items, const char* className) {
  DialogTemplate dialog;
  dialog.style = style;
  dialog.x = x;
  dialog.y = y;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.className = className;
  dialog.caption = caption;
  dialog.pointSize = 10;
  dialog.faceName = "System";
  dialog.items = std::move(items);
  return dialog;
}
