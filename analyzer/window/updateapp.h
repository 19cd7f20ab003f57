#pragma once

#include "updatedownloader.h"
#include "updateitem.h"

#include <QObject>
#include <QString>

#include <memory>

class DownloadInProgress;
class InstallerOpener;
class InstallerVerifier;

// The Analyzer's update check: at start it reads its own item of the update
// feed and, when the feed names a newer version, offers to download the
// installer, which is verified before it is opened; then the program quits so
// that the installer can replace it. The downloader fetches, saves and
// verifies; this class asks, shows the progress and opens.
class UpdateApp : public QObject
{
    Q_OBJECT

public:
    static constexpr char feedItemName[] = "Vrin Analyzer MacOS";

    // The update server and signing identity of the build, with the
    // platform's signature check and installer opening.
    UpdateApp();
    // host: "name" or "name:port"; empty means no update check.
    UpdateApp(const QString &host, std::unique_ptr<InstallerVerifier> verifier,
              std::unique_ptr<InstallerOpener> opener);
    ~UpdateApp() override;

    void checkForUpdate();
    void updateNewVersion();

    // Whether the feed's version is newer than the program's own: major,
    // then minor; a part that is not a number counts as 0, and a version of
    // fewer than two parts never is.
    static bool isNewerVersion(const QString &remote, const QString &local);

    UpdateItem item() const;

public slots:
    void downloadConfFileFinished();
    void downloadProgress(qlonglong recieved, qlonglong total);
    void downloadCancel(bool cancelUpdate);
    void downloadNewVersionFinished();

private:
    enum class Step { None, Feed, Installer };

    void onDownloadFinished(UpdateDownloader::Result result);
    bool askForUpdate() const;

    QString m_host;
    std::unique_ptr<InstallerVerifier> m_verifier;
    std::unique_ptr<InstallerOpener> m_opener;

    UpdateItem m_item;
    UpdateDownloader *m_downloader = nullptr;
    Step m_step = Step::None;
    UpdateDownloader::Result m_result = UpdateDownloader::Result::Failed;
    std::unique_ptr<DownloadInProgress> m_progress;
};
