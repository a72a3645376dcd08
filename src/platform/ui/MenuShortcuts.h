#pragma once

class QWidget;

namespace tempolog {

// Gives a window's menu shortcuts precedence over the editing keys of its
// boxes and lists: Ctrl+A in a name box runs the menu's Add instead of
// selecting the box's text. Call once every control of the window exists.
void giveMenuShortcutsPrecedence(QWidget *window);

} // namespace tempolog
