#pragma once

#include <QString>

namespace tempolog {

// A client's name is its identity, compared without regard to the case of any
// letter (MÜLLER, Müller and müller are one client). The key is the name with
// every letter case-folded (Unicode simple case folding); two names are the
// same client when their keys are equal. Times rows keep their client's name
// as typed and carry this key beside it (Times.ClientKey).
QString clientKey(const QString &name);
bool sameClient(const QString &a, const QString &b);

} // namespace tempolog
