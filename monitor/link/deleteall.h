#pragma once

#include "fileinfo.h"
#include "linkrequests.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class RemoteListing;

// Deleting every session on the linked logger. Asked for by the user, it is
// carried out on the next listing of the logger's root folder: its raw
// files are deleted, and on an Oxa logger then the ".tln" files of
// "0:/SESSION" and the ".tkd" files of "0:/DAQ", each folder listed first.
// The logger takes each bare name in the folder listed last. One DeleteFile
// is outstanding at a time. The request belongs to the link it was made on:
// the link's end cancels it.
class DeleteAll : public QObject, public LinkFlow
{
    Q_OBJECT

public:
    DeleteAll(LinkRequests &link, RemoteListing &listing, QObject *parent = nullptr);

    // Marks the request; the root listing that carries it out is not this
    // object's to start.
    void request() { deleteAllRequested = true; }
    bool isRequested() const { return deleteAllRequested; }
    // The phase running: none, the root's files, then on an Oxa logger the
    // listing and files of "0:/SESSION", then those of "0:/DAQ".
    bool listsSessionFolder() const { return deleteSessionListed; }
    bool listsDaqFolder() const { return deleteDaqListed; }

    // The end of the root listing while the request waits: deletes the
    // entries' raw files, then goes on with the Oxa phases.
    void deleteAllFilesOnVrin(const QList<FileInfo> &rootEntries);
    void onReply(LinkRequests::Flow flow, std::uint8_t command, const std::uint8_t *payload,
                 std::uint16_t len) override;
    // The link ended: the request and its phases are dropped.
    void clear();

signals:
    // The deletion is over, done or (a listing refused) left for the next
    // root listing.
    void finished();

private:
    void collectEntry(const FileInfo &entry);
    void onListed();
    void deleteNextFile();
    void finishDeleteAll();

    LinkRequests &link;
    RemoteListing &listing;
    bool deleteAllRequested = false;
    bool deleteSessionListed = false;
    bool deleteDaqListed = false;
    // Entries of "0:/SESSION" and "0:/DAQ" listed by the Oxa phases.
    QList<FileInfo> filesToDeleteList;
    // Name fields still to send DeleteFile for, one at a time.
    QList<QByteArray> pendingDeletes;
};
