/*
 * Stores each map entry under its key and syncs before returning, so the file is ready to read.
 */
#include "mappagetestsupport.h"

#include <QSettings>

QString writeIniValues(const QString &path, const QVariantMap &values)
{
    QSettings settings(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
    return path;
}
