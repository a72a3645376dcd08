#pragma once

#include "platform/Dialogs.h"

#include <QTest>

namespace testing {

// Fails the running test unless the box was asked for exactly as expected:
// text, title, icon, buttons and default button.
inline void compareMessage(
    const platform::MessageRequest &actual, const platform::MessageRequest &expected)
{
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.title, expected.title);
    QCOMPARE(actual.icon, expected.icon);
    QCOMPARE(actual.buttons, expected.buttons);
    QCOMPARE(actual.defaultButton, expected.defaultButton);
}

} // namespace testing
