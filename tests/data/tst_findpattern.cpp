#include "data/FindPattern.h"

#include <QTest>

using tempolog::FindPattern;

class FindPatternTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("part of a name") << "ar"
                                        << "Barker" << true;
        QTest::newRow("case ignored") << "SPRING"
                                      << "Springfield" << true;
        QTest::newRow("case ignored beyond ASCII") << "müller"
                                                   << "MÜLLER & Co" << true;
        QTest::newRow("no match") << "zz"
                                  << "Barker" << false;
        QTest::newRow("star") << "b*r"
                              << "Baker" << true;
        QTest::newRow("question mark one character") << "B?k"
                                                     << "Baker" << true;
        QTest::newRow("question mark not zero characters") << "Ba?ker"
                                                           << "Baker" << false;
        QTest::newRow("question mark a whole emoji") << "a?b"
                                                     << "a😀b" << true;
        QTest::newRow("hash a digit") << "Suite #"
                                      << "Suite 4" << true;
        QTest::newRow("hash not a letter") << "Suite #"
                                           << "Suite A" << false;
        QTest::newRow("percent is itself") << "100%"
                                           << "100% Cotton" << true;
        QTest::newRow("percent not a wildcard") << "1%n"
                                                << "10 Cotton" << false;
        QTest::newRow("underscore is itself") << "a_b"
                                              << "axb" << false;
        QTest::newRow("bracket is itself") << "[A]"
                                           << "Tools [A] Ltd" << true;
        QTest::newRow("bracket not a class") << "[AB]"
                                             << "A" << false;
        QTest::newRow("apostrophe") << "o'br"
                                    << "O'Brien" << true;
        QTest::newRow("regular expression characters") << "a.c"
                                                       << "abc" << false;
        QTest::newRow("emoji itself") << "😀"
                                      << "Smile 😀 Inc" << true;
    }

    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        QCOMPARE(FindPattern(text).matches(value), expected);
    }
};

QTEST_GUILESS_MAIN(FindPatternTest)
#include "tst_findpattern.moc"
