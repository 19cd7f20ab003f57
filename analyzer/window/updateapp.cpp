#include "updateapp.h"

#include "codesignatureverifier.h"
#include "downloadinprogress.h"
#include "questionbox.h"
#include "suitebuild.h"
#include "systeminstalleropener.h"
#include "updatefeed.h"
#include "versiontext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

void logSslErrors(const char *where, const QList<QSslError> &errors)
{
    for (qsizetype i = 0; i < errors.size(); ++i)
        qDebug().nospace() << where << " SSL error " << i
                           << ", reason: " << errors[i].errorString();
}

} // namespace

UpdateApp::UpdateApp()
    : UpdateApp(
        QString::fromUtf8(SuiteBuild::updateHost),
        std::make_unique<CodeSignatureVerifier>(QString::fromUtf8(SuiteBuild::signingIdentity)),
        std::make_unique<SystemInstallerOpener>())
{
}

UpdateApp::UpdateApp(const QString &host, std::unique_ptr<InstallerVerifier> verifier,
                     std::unique_ptr<InstallerOpener> opener)
    : m_host(host)
    , m_verifier(std::move(verifier))
    , m_opener(std::move(opener))
    , m_downloader(new UpdateDownloader(this))
{
    connect(m_downloader, &UpdateDownloader::progress, this, &UpdateApp::downloadProgress);
    connect(m_downloader, &UpdateDownloader::finished, this, &UpdateApp::onDownloadFinished);
    connect(m_downloader, &UpdateDownloader::sslErrors, this,
            [this](const QList<QSslError> &errors) {
                logSslErrors(m_step == Step::Feed ? "(UpdateApp::checkForUpdate)"
                                                  : "(UpdateApp::updateNewVersion)",
                             errors);
            });
}

UpdateApp::~UpdateApp() = default;

UpdateItem UpdateApp::item() const
{
    return m_item;
}

bool UpdateApp::isNewerVersion(const QString &remote, const QString &local)
{
    return VersionText::isNewerMajorMinor(remote, local);
}

void UpdateApp::checkForUpdate()
{
    if (m_host.isEmpty()) {
        qInfo() << "(UpdateApp::checkForUpdate) No update server configured, no update check";
        return;
    }
    if (m_downloader->isRunning())
        return;
    if (m_downloader->start({UpdateFeed::url(m_host), UpdateFeed::maxBytes, {}, {}, nullptr}))
        m_step = Step::Feed;
    else
        qDebug() << "(UpdateApp::checkForUpdate) No update feed:" << m_downloader->errorString();
}

void UpdateApp::onDownloadFinished(UpdateDownloader::Result result)
{
    m_result = result;
    const Step step = m_step;
    m_step = Step::None;
    if (step == Step::Feed)
        downloadConfFileFinished();
    else if (step == Step::Installer)
        downloadNewVersionFinished();
}

void UpdateApp::downloadConfFileFinished()
{
    if (m_result != UpdateDownloader::Result::Fetched) {
        qDebug() << "(UpdateApp::downloadConfFileFinished) No update feed:"
                 << m_downloader->errorString();
        return;
    }
    QHash<QString, UpdateItem> items{{QLatin1String(feedItemName), m_item}};
    UpdateFeed::read(m_downloader->body(), items);
    m_item = items.value(QLatin1String(feedItemName));

    if (!isNewerVersion(m_item.version, QCoreApplication::applicationVersion()))
        return;
    if (!UpdateDownloader::isAcceptedAddress(m_item.url)) {
        qDebug() << "(UpdateApp::downloadConfFileFinished) Refused installer address:"
                 << m_item.url;
        return;
    }
    if (askForUpdate())
        updateNewVersion();
}

bool UpdateApp::askForUpdate() const
{
    return QuestionBox::askYesOrCancel(
        tr("Vrin Analyzer update"),
        tr("A new version of the application is available. \nDo you want to download it now?"),
        tr("Yes"), tr("Cancel"));
}

void UpdateApp::updateNewVersion()
{
    // A name without a file part is found out once the download is done,
    // and then nothing is written.
    const UpdateDownloader::Request request{m_item.url,
                                            UpdateDownloader::installerMaxBytes,
                                            UpdateDownloader::installerPath(m_item.name),
                                            {},
                                            m_verifier.get()};
    if (!m_downloader->start(request)) {
        qDebug() << "(UpdateApp::updateNewVersion) Not downloaded:" << m_downloader->errorString();
        return;
    }
    m_step = Step::Installer;
    if (!m_progress) {
        m_progress = std::make_unique<DownloadInProgress>();
        connect(m_progress.get(), &DownloadInProgress::cancelUpdate, this,
                &UpdateApp::downloadCancel);
    }
    m_progress->show();
}

void UpdateApp::downloadProgress(qlonglong recieved, qlonglong total)
{
    const int percent = total == 0 ? 0 : static_cast<int>(double(recieved) / double(total) * 100.0);
    if (m_progress)
        m_progress->updateProgress(percent);
}

void UpdateApp::downloadCancel(bool cancelUpdate)
{
    if (cancelUpdate)
        m_downloader->cancel();
}

void UpdateApp::downloadNewVersionFinished()
{
    if (m_progress)
        m_progress->hide();
    switch (m_result) {
    case UpdateDownloader::Result::Saved:
        break;
    case UpdateDownloader::Result::Fetched:
        qDebug() << "(UpdateApp::downloadNewVersionFinished) No usable installer name:"
                 << m_item.name;
        return;
    case UpdateDownloader::Result::NotVerified:
        qDebug() << "(UpdateApp::downloadNewVersionFinished) Installer not verified, not opened:"
                 << UpdateDownloader::installerPath(m_item.name);
        return;
    default:
        qDebug() << "(UpdateApp::downloadNewVersionFinished) Installer not saved:" << m_result
                 << m_downloader->errorString();
        return;
    }
    const QString path = m_downloader->savedPath();
    qDebug().noquote()
        << QStringLiteral("(UpdateApp::downloadNewVersionFinished) Monitor new version updated, "
                          "app will reboot, file size (ko) : %1")
               .arg(QFileInfo(path).size() / 1024);
    if (!m_opener->open(path)) {
        qDebug() << "(UpdateApp::downloadNewVersionFinished) Installer could not be opened:"
                 << path;
        return;
    }
    QCoreApplication::quit();
}
