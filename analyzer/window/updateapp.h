#pragma once

#include "installerprompt.h"
#include "installerupdate.h"
#include "updatedownloader.h"
#include "updateitem.h"

#include <QObject>
#include <QString>

#include <memory>

class DownloadInProgress;
class InstallerOpener;
class InstallerVerifier;

// The Analyzer's update check: at start it reads its own item of the update
// feed and, when the feed names a newer version, has the installer step offer
// the installer (asked, downloaded, verified before it is kept, opened); once
// it is open the program quits so that the installer can replace it. This
// class reads the feed, asks in its own words and shows the progress.
class UpdateApp : public QObject, private InstallerPrompt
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
    void onFeedFinished(UpdateDownloader::Result result);
    void onInstallerFinished(InstallerUpdate::Outcome outcome);
    bool askToDownload() override;
    void tellNotVerified() override;

    QString m_host;
    UpdateItem m_item;
    UpdateDownloader *m_downloader = nullptr;
    InstallerUpdate *m_installer = nullptr;
    UpdateDownloader::Result m_feedResult = UpdateDownloader::Result::Failed;
    std::unique_ptr<DownloadInProgress> m_progress;
};
