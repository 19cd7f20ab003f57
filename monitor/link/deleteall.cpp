/*
 * Works through a queue of name fields, sending one DeleteFile and waiting for its reply before
 * the next. deleteAllFilesOnVrin() fills the queue, deleteNextFile() drains it and onReply() keeps
 * it moving. When the queue runs empty on an Oxa logger, deleteNextFile() lists the next folder,
 * and the end of that listing comes back through onListed() to deleteAllFilesOnVrin(). The two
 * listed flags carry the phase across these calls.
 */
#include "deleteall.h"

#include "linkcommands.h"
#include "linkedlogger.h"
#include "linklog.h"
#include "loggerpaths.h"
#include "remotelisting.h"

#include <QStringList>

#include <algorithm>

namespace {

QList<QByteArray> nameFieldsOf(const QList<FileInfo> &entries, const QStringList &extensions)
{
    QList<QByteArray> fields;
    for (const FileInfo &entry : entries) {
        const QString name = entry.nameText();
        // The extension may stand anywhere in the name and in either case, so "12.KPW" matches
        // ".kpw".
        const bool named = std::any_of(
            extensions.cbegin(), extensions.cend(),
            [&](const QString &ext) { return name.contains(ext, Qt::CaseInsensitive); });
        if (named)
            fields.append(entry.nameField());
    }
    return fields;
}

} // namespace

DeleteAll::DeleteAll(LinkRequests &link, RemoteListing &listing, QObject *parent)
    : QObject(parent)
    , link(link)
    , listing(listing)
{
    link.route(LinkRequests::Flow::DeleteAll, this);
}

void DeleteAll::deleteAllFilesOnVrin(const QList<FileInfo> &rootEntries)
{
    // The flags tell whose entries are at hand: both false means the root, only the session flag
    // "0:/SESSION", both "0:/DAQ". rootEntries is read in the first case only.
    if (!deleteSessionListed) {
        pendingDeletes = nameFieldsOf(
            rootEntries, {QStringLiteral(".kpw"), QStringLiteral(".tpv"), QStringLiteral(".tkd")});
    } else if (!deleteDaqListed) {
        pendingDeletes = nameFieldsOf(filesToDeleteList, {QStringLiteral(".tln")});
    } else {
        pendingDeletes = nameFieldsOf(filesToDeleteList, {QStringLiteral(".tkd")});
    }
    // The names needed are queued by now; the list must be empty before deleteNextFile() starts a
    // listing that appends to it.
    filesToDeleteList.clear();
    deleteNextFile();
}

void DeleteAll::onReply(LinkRequests::Flow, std::uint8_t command, const std::uint8_t *,
                        std::uint16_t)
{
    if (command != LinkCommand::DeleteFile)
        return;
    // The payload is not looked at: the next file follows whatever the logger answered.
    link.take();
    deleteNextFile();
}

void DeleteAll::collectEntry(const FileInfo &entry)
{
    const bool ownDirectory = entry.isDotEntry() && entry.isDirectory();
    if (!ownDirectory && !filesToDeleteList.contains(entry))
        filesToDeleteList.append(entry);
}

void DeleteAll::onListed()
{
    deleteAllFilesOnVrin({});
}

void DeleteAll::deleteNextFile()
{
    if (!pendingDeletes.isEmpty()) {
        const QByteArray field = pendingDeletes.takeFirst();
        if (link.expect(LinkRequests::Flow::DeleteAll, LinkCommand::DeleteFile))
            link.commands().DeleteFile(field);
        return;
    }
    if (!link.logger().isOxa() || deleteDaqListed) {
        finishDeleteAll();
        return;
    }
    // The flag is set before the listing starts, because deleteAllFilesOnVrin() reads it at the
    // listing's end to choose the extension.
    const bool sessionsNext = !deleteSessionListed;
    if (sessionsNext)
        deleteSessionListed = true;
    else
        deleteDaqListed = true;
    const char *folder = sessionsNext ? LoggerPath::session : LoggerPath::daq;
    if (!listing.getFilesListOnVrin(
            folder, [this](const FileInfo &entry) { collectEntry(entry); },
            [this] { onListed(); })) {
        // Started again from "0:/" by the next cycle.
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::deleteAllFilesOnVrin) Listing of "
                              "%1 refused: the deletion starts again later")
                   .arg(QLatin1String(folder));
        // deleteAllRequested stays true here, unlike in finishDeleteAll(), so the request outlives
        // the refusal.
        deleteSessionListed = false;
        deleteDaqListed = false;
        emit finished();
    }
}

void DeleteAll::finishDeleteAll()
{
    deleteAllRequested = false;
    deleteSessionListed = false;
    deleteDaqListed = false;
    filesToDeleteList.clear();
    emit finished();
}

// Names may still be queued at this point, so the queue is emptied too; finished() is not emitted.
void DeleteAll::clear()
{
    deleteAllRequested = false;
    deleteSessionListed = false;
    deleteDaqListed = false;
    filesToDeleteList.clear();
    pendingDeletes.clear();
}
