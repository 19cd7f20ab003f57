#pragma once

#include "installerprompt.h"
#include "installerupdate.h"
#include "updatedownloader.h"
#include "updateitem.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class DownloadInProgress;
class InstallerOpener;
class InstallerVerifier;

// The Monitor's update component. One pass (checkForUpdate) reads the
// update feed, offers a newer Monitor installer, then brings the four local
// firmware files ("Uf", "Ub", "Ud", "Uo") up to date, one download at a
// time, each shown in the progress dialog. A firmware file is replaced only
// by a whole https download that reads back as firmware; when the pass wrote
// any, uFilesDownloaded() tells the window, which has the link read them
// again. Cancel in the dialog stops the downloads of the pass; the checks
// that follow still run. The installer goes through the installer step both
// programs share (asked here, opened only once saved and verified).
class UpdateApp : public QObject, private InstallerPrompt
{
    Q_OBJECT

public:
    // In the order of a pass.
    enum Kind {
        Application,
        DeviceFirmware,
        BluetoothFirmware,
        DisplayFirmware,
        OxaFirmware,
        KindCount
    };
    Q_ENUM(Kind)

    // Where the check the window tells the user about stands.
    enum class CheckState {
        Running,           // a pass runs
        NoUpdateServer,    // the build names no update server: no pass
        ServerUnreachable, // the feed could not be read
        UpToDate,          // nothing newer was offered
        Updated,           // every newer item was written
        NotAllUpdated,     // something newer was not downloaded or declined
    };
    Q_ENUM(CheckState)

    // The most a firmware image may weigh.
    static constexpr qint64 firmwareMaxBytes = 16 * 1024 * 1024;

    // The update server and signing identity of the build, with the
    // platform's signature check and installer opening.
    UpdateApp();
    // host: "name" or "name:port"; empty means no update check.
    UpdateApp(const QString &host, std::unique_ptr<InstallerVerifier> verifier,
              std::unique_ptr<InstallerOpener> opener);
    ~UpdateApp() override;

    // Starts one pass; ignored (one log line) while a pass runs, so that the
    // hourly check or the user's never starts a second one beside it.
    void checkForUpdate();
    bool isPassRunning() const { return passRunning; }

    // Whether the feed's candidate version is newer than the current one:
    // four numbers, the first that differs deciding.
    static bool checkVersionNumbers(const QString &candidate, const QString &current);

    // The feed's record of a kind, as the last passes left it.
    UpdateItem item(Kind kind) const;
    // The local file of a firmware kind.
    QString firmwarePath(Kind kind) const;
    DownloadInProgress *progressDialog() const { return progress.get(); }
    // Lets a test wait less for a server that stops answering.
    UpdateDownloader *downloader() const { return download; }

signals:
    // At the end of a pass that wrote at least one firmware file.
    void uFilesDownloaded();
    // A pass starts, or ends with its outcome; a check without an update
    // server ends at once.
    void checkStateChanged(UpdateApp::CheckState state);
    // The new installer is open: the program quits so that it can be
    // replaced.
    void quitRequested();

public slots:
    void downloadProgress(qlonglong recieved, qlonglong total);
    void downloadCancel(bool cancelUpdate);

private:
    void onDownloadFinished(UpdateDownloader::Result result);
    void downloadConfFileFinished(UpdateDownloader::Result result);
    void checkIfNewVersionAvailable();
    bool askToDownload() override;
    void tellNotVerified() override;
    void updateNewVersion();
    void downloadNewVersionFinished(InstallerUpdate::Outcome installed);
    // The four firmware kinds go alike.
    void checkIfNewFirmwareAvailable(Kind kind);
    void updateNewFirmware(Kind kind);
    void downloadNewFirmwareFinished(Kind kind, UpdateDownloader::Result result);
    void goOnAfter(Kind kind);
    void endPass();
    void showProgress(Kind kind);
    void logDownloadEnd(Kind kind, UpdateDownloader::Result result) const;
    CheckState outcome() const;

    QString host;
    std::array<UpdateItem, KindCount> items;
    // Where the firmware files lie.
    QString monitorFolder;
    // Set by Cancel: no download starts again in this pass.
    bool cancelled = false;
    // A firmware file was written in this pass.
    bool filesWritten = false;
    // The feed of this pass was read.
    bool feedRead = false;
    // Newer items this pass found, and those it wrote (or opened, for the
    // installer).
    int updatesFound = 0;
    int updatesObtained = 0;
    bool passRunning = false;
    // What the running download is for: the feed, or a firmware kind.
    enum class Running { None, Feed, Kind } running = Running::None;
    Kind runningKind = DeviceFirmware;
    UpdateDownloader *download = nullptr;
    InstallerUpdate *installer = nullptr;
    std::unique_ptr<DownloadInProgress> progress;
};
