#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Dialogs;
}

namespace tempolog {

struct AppContext;

// The data directory a chosen file stands for: its directory, without a
// trailing separator, when the file is named as the database file in any
// case of its letters; nothing for any other file.
std::optional<QString> dataDirectoryOf(const QString &chosenFile);

// Data Location: the file dialog, the question, "DataDir", the message, a
// new start of the program by its own path, then `endAtOnce`, which ends this
// run without its closing steps. Every box goes through `boxes`.
void changeDataLocation(
    AppContext &context, platform::Dialogs &boxes, const std::function<void()> &endAtOnce);

} // namespace tempolog
