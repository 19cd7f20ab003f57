/*
 * Handles a drop one URL at a time: each item is checked against the target folder, held, then
 * moved or copied, so that one refusal does not stop the rest. Moves are announced one by one as
 * they succeed, refusals together after the loop.
 */
#include "sessionfilesystemmodel.h"

#include "sessionfilehold.h"
#include "viewslog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

SessionFileSystemModel::SessionFileSystemModel(QObject *parent)
    : QFileSystemModel(parent)
{
}

bool SessionFileSystemModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                          int column, const QModelIndex &parent)
{
    // Other actions, such as a link, keep the framework's handling.
    if (action != Qt::MoveAction && action != Qt::CopyAction)
        return QFileSystemModel::dropMimeData(data, action, row, column, parent);
    if (!data || !parent.isValid() || isReadOnly() || !isDir(parent))
        return false;

    const QDir folder(filePath(parent));
    QStringList refused;
    for (const QUrl &url : data->urls()) {
        const QString source = url.toLocalFile();
        const QFileInfo info(source);
        // Dropped back where it lies: nothing to do.
        if (QDir(info.absolutePath()) == folder)
            continue;
        const QString target = folder.filePath(info.fileName());
        if (QFileInfo::exists(target)) {
            refused.append(info.fileName());
            continue;
        }
        bool done = false;
        {
            // The hold lives only in this block, so it is gone before fileMoved is emitted and its
            // receivers run.
            SessionFileHold hold(source, action == Qt::MoveAction ? SessionFileHold::Purpose::Move
                                                                  : SessionFileHold::Purpose::Read);
            // A source that could not be held is neither moved nor copied, and counts as refused.
            done = hold.isHeld()
                   && (action == Qt::MoveAction ? hold.moveTo(target)
                                                : QFile::copy(source, target));
        }
        if (!done) {
            qCWarning(lcViews).noquote()
                << "(SessionFileSystemModel) Cannot move or copy" << source << "to" << target;
            refused.append(info.fileName());
            continue;
        }
        if (action == Qt::MoveAction)
            emit fileMoved(info.absoluteFilePath(), target);
    }
    if (!refused.isEmpty())
        emit dropRefused(refused, folder.absolutePath());
    // One refused name makes the whole drop report false, even when other files went through.
    return refused.isEmpty();
}
