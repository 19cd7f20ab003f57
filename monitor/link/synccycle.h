#pragma once

#include "fileinfo.h"
#include "linkrequests.h"
#include "remotefileread.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class DeleteAll;
class QTimer;
class RemoteListing;

// One synchronisation cycle of the linked logger's sessions: list "0:/",
// keep its new raw files, list "0:/DAQ" into the same list, keep the new
// ones again, then download them one at a time, lowest number first: each
// is opened, read whole, decoded, saved as a session file named after its
// time stamp, and only then recorded in the logger's download registry. The
// first file that cannot be saved ends the cycle unrecorded, so the next
// cycle fetches it again before any higher number. A cycle's end starts the
// timer of the next one. A delete-all waiting when "0:/" has been listed
// takes that listing instead.
class SyncCycle : public QObject, public LinkFlow
{
    Q_OBJECT

public:
    SyncCycle(LinkRequests &link, RemoteListing &listing, DeleteAll &deleteAll,
              const QString &configIniPath, QObject *parent = nullptr);

    // The pause between a cycle's end and the next one.
    void setInterval(int milliseconds) { interval = milliseconds; }

    // Starts a cycle, unless one or a file transfer runs. Refused for now
    // (the logger records, its protocol version is not known yet, an update
    // runs), it is asked again once the interval has passed.
    void checkForFilesOnVrin();
    // Asks for every session on the logger to be deleted: at once when the
    // link is idle, else on the next cycle's listing of "0:/".
    void deleteFilesOnVrin();
    // A cycle runs: listing, deleting or downloading.
    bool isRunning() const { return _VrinDownloading; }
    // A raw file is open for download.
    bool isDownloading() const { return fileDownloadInProgress; }
    // The next cycle comes once the interval has passed.
    void postpone();
    // Whether the next cycle is due when the interval has passed.
    bool isScheduled() const;
    // The linked logger's folder below the acquisition folder (read anew at
    // each use); empty while no logger is linked.
    QString deviceFolder() const;
    // Forgets the listing of the cycle and sends CloseDirectory.
    void closeDirectory();
    void onReply(LinkRequests::Flow flow, std::uint8_t command, const std::uint8_t *payload,
                 std::uint16_t len) override;
    // The link ended: no cycle runs, none is due, no file is held.
    void clear();

signals:
    // The interval has passed since the last cycle ended (or was refused).
    void due();
    void fileDownloading(QString name, int percent);
    void infoMessage(QString message);

private:
    bool getFilesListOnVrin(const std::string &path);
    void collectEntry(const FileInfo &entry);
    void endOfListing();
    void readAlreadyDownloadedFiles();
    void checkForNewFiles();
    // Records the current file's number; false when it could not be stored.
    bool writeDownloadFile();
    void endCycle();
    void onDeleteAllFinished();
    QString registryPath() const;

    void downloadNewFilesOnVrin();
    QString convertDateToFilename(const FileInfo &entry) const;
    // The free session-file path for sessionName, which it may extend.
    QString fileAutoRename();
    bool isTkdValidToDownload() const;
    void OnCreateFileReceived(const std::uint8_t *data, std::uint16_t length);
    void OnReadFileReceived(const std::uint8_t *data, std::uint16_t length);
    void OnCloseFileReceived();
    // Decodes, saves and records the file read whole; false when the
    // session could not be saved or recorded.
    bool saveDownloadedSession();

    LinkRequests &link;
    RemoteListing &listing;
    DeleteAll &deleteAll;
    QString configIniPath;
    QTimer *filesTimer;
    int interval = 10000;

    bool _VrinDownloading = false;
    bool fileDownloadInProgress = false;
    bool daqListed = false;
    // Entries of the cycle's listings; once filtered, the raw files still to
    // download, lowest number first.
    QList<FileInfo> _newFilesToDownloadList;
    QList<std::int32_t> kpwNumberList;
    QList<std::int32_t> tkdNumberList;
    QList<std::uint32_t> downloadedNumberList;

    // The raw file being downloaded and the session made of it.
    RemoteFileRead download;
    std::int32_t currentFileNumber = 0;
    QString currentSuffix;
    QString sessionName;
    QString sessionFilePath;
    bool tkdChecked = false;
};
