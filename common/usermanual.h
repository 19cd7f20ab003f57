#pragma once

#include <QString>

namespace UserManual {

// The user manual "<name>_<code>.pdf" in folder (which ends with "/"); the
// English one when that language has none, be the code unknown or empty.
QString path(const QString &folder, const QString &name, const QString &code);

} // namespace UserManual
