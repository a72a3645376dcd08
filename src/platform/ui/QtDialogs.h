#pragma once

#include "platform/Dialogs.h"

namespace platform {

// The real message, input, file and print dialogs, each over its owning window (the
// active one only when the caller named none); a topmost owner's box is topmost.
class QtDialogs final : public Dialogs {
public:
    Answer message(const MessageRequest &request) override;
    std::optional<QString> input(const InputRequest &request) override;
    std::optional<QString> openFile(const FileRequest &request) override;
    std::optional<QString> saveFile(const FileRequest &request) override;
    std::optional<QString> chooseDirectory(const FileRequest &request) override;
    bool choosePrinter(QPrinter &printer, const PrintRequest &request) override;
};

} // namespace platform
