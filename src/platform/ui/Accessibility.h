#pragma once

class QWidget;

namespace platform {

// Makes a window readable by screen readers and walkable by Tab, from its
// controls as they are placed: once the window is first shown (its layouts
// have then placed every control), the tab order runs row by row, top to
// bottom and left to right; a picture button without a name takes its
// tooltip (or else its status-bar hint) as its name; a label standing just left of or just above a
// text box becomes the box's buddy, so the box is read by the label's text.
void makeAccessible(QWidget *window);

} // namespace platform
