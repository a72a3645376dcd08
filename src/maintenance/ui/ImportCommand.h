#pragma once

class QWidget;

namespace platform {
class Dialogs;
}

namespace tempolog {

struct AppContext;

// Import: the file dialog, the busy pointer, the merge with its progress over
// `window`, then one message telling what was taken in, or the error. Every
// box goes through `boxes`. The window's lists are not refilled.
void importDatabase(AppContext &context, platform::Dialogs &boxes, QWidget *window);

} // namespace tempolog
