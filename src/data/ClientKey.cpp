/*
 * Folds names by whole code points, not 16-bit units, so letters stored as surrogate pairs fold
 * too, and compares the results.
 */
#include "data/ClientKey.h"

#include <QList>
#include <QStringView>

namespace tempolog {

QString clientKey(const QString &name)
{
    QString key;
    key.reserve(name.size());
    for (const char32_t codePoint : QStringView(name).toUcs4())
        key.append(QChar::fromUcs4(QChar::toCaseFolded(codePoint)));
    return key;
}

bool sameClient(const QString &a, const QString &b)
{
    return clientKey(a) == clientKey(b);
}

} // namespace tempolog
