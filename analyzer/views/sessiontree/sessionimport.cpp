/*
 * Takes the files one by one through the same steps: a look at the content, the folder, a free
 * name, a hold on the source, the copy. The first step that fails puts the file in the refused
 * list with its reason and goes on to the next file, so each file ends in exactly one of the two
 * lists.
 */
#include "sessionimport.h"

#include "sessionfilehold.h"
#include "sessionfilereader.h"
#include "viewslog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// A file refused, and why.
QString refusal(const QString &name, const QString &why)
{
    return QCoreApplication::translate("SessionImport", "%1: %2").arg(name, why);
}

// Made on the first file worth copying, so that an import refusing every
// file leaves the tree as it was.
bool makeFolder(const QString &folder)
{
    // A folder already there counts as success. mkdir makes the last level only, so the parent
    // must exist.
    const QFileInfo target(folder);
    if (target.isDir() || QDir(target.absolutePath()).mkdir(target.fileName()))
        return true;
    qCWarning(lcViews).noquote() << "(SessionImport) Cannot create" << folder;
    return false;
}

} // namespace

SessionImport::Result SessionImport::copyInto(const QStringList &files, const QString &folder)
{
    Result result;
    // Empty until a first file passes the peek, then the outcome for the whole import: a folder
    // that could not be made is neither tried nor logged again for the files after it.
    std::optional<bool> folderMade;
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        // Only sessions come in: the tree shows every ".tq1" file as one.
        const SessionFilePeek peek = SessionFileReader::peek(file);
        if (!peek.canShow()) {
            qCWarning(lcViews).noquote()
                << "(SessionImport) Not imported" << file << ":" << peek.reasonForLog();
            result.refused.append(refusal(name, peek.reason()));
            continue;
        }
        if (!folderMade)
            folderMade = makeFolder(folder);
        if (!*folderMade) {
            result.refused.append(
                QCoreApplication::translate("SessionImport", "%1: the folder %2 cannot be created.")
                    .arg(name, folder));
            continue;
        }
        const QString copy = QDir(folder).filePath(name);
        // This also catches two files of one name in the same import: with a/run.tq1 and
        // b/run.tq1, the second finds the copy of the first and is refused.
        if (QFileInfo::exists(copy)) {
            result.refused.append(QCoreApplication::translate(
                                      "SessionImport", "%1: a file of that name is already there.")
                                      .arg(name));
            continue;
        }
        // Declared in the loop body, so the hold lasts through the copy and ends before the next
        // file's turn.
        const SessionFileHold hold(file, SessionFileHold::Purpose::Read);
        if (!hold.isHeld()) {
            qCWarning(lcViews).noquote() << "(SessionImport) Cannot copy" << file << "to" << copy
                                         << ":" << hold.errorString();
            result.refused.append(refusal(name, hold.failure().text()));
            continue;
        }
        // QFile::copy writes a temporary file and renames it into place
        // without replacing anything.
        QFile source(file);
        if (!source.copy(copy)) {
            // The reason is read from source because the copy was called on that object, which
            // keeps the error.
            const FileFailure failure = FileFailure::ofFile(source);
            qCWarning(lcViews).noquote()
                << "(SessionImport) Cannot copy" << file << "to" << copy << ":" << failure.detail;
            result.refused.append(refusal(name, failure.text()));
            continue;
        }
        result.imported.append(copy);
    }
    return result;
}
