/*
 * Checks the disk only for the requested language; the English path is returned unchecked.
 */
#include "usermanual.h"

#include <QFile>

QString UserManual::path(const QString &folder, const QString &name, const QString &code)
{
    const QString manual = folder + QStringLiteral("%1_%2.pdf").arg(name, code);
    return QFile::exists(manual) ? manual : folder + name + QStringLiteral("_en.pdf");
}
