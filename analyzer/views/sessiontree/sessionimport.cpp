#include "sessionimport.h"

#include "sessionfilehold.h"
#include "viewslog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

SessionImport::Result SessionImport::copyInto(const QStringList &files, const QString &folder)
{
    Result result;
    const QFileInfo target(folder);
    if (!target.isDir() && !QDir(target.absolutePath()).mkdir(target.fileName())) {
        qCWarning(lcViews).noquote() << "(SessionImport) Cannot create" << folder;
        for (const QString &file : files)
            result.refused.append(
                QCoreApplication::translate("SessionImport", "%1: the folder %2 cannot be created.")
                    .arg(QFileInfo(file).fileName(), folder));
        return result;
    }
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        const QString copy = QDir(folder).filePath(name);
        if (QFileInfo::exists(copy)) {
            result.refused.append(QCoreApplication::translate(
                                      "SessionImport", "%1: a file of that name is already there.")
                                      .arg(name));
            continue;
        }
        const SessionFileHold hold(file, SessionFileHold::For::Copy);
        if (!hold.isHeld()) {
            qCWarning(lcViews).noquote() << "(SessionImport) Cannot copy" << file << "to" << copy
                                         << ":" << hold.errorString();
            result.refused.append(QStringLiteral("%1: %2").arg(name, hold.errorString()));
            continue;
        }
        // QFile::copy writes a temporary file and renames it into place
        // without replacing anything.
        QFile source(file);
        if (!source.copy(copy)) {
            qCWarning(lcViews).noquote() << "(SessionImport) Cannot copy" << file << "to" << copy
                                         << ":" << source.errorString();
            result.refused.append(QStringLiteral("%1: %2").arg(name, source.errorString()));
            continue;
        }
        result.imported.append(copy);
    }
    return result;
}
