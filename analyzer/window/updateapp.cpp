/*
 * Runs the update check as a chain of signals that checkForUpdate() starts. The finished feed
 * passes through onFeedFinished() to downloadConfFileFinished(), which puts the feed's entry in
 * m_item and, for a newer version, calls updateNewVersion(). From there the installer step reports
 * back through its own signals: progress moves the window's bar, the end of the transfer hides the
 * window, and an opened installer quits the program.
 */
#include "updateapp.h"

#include "codesignatureverifier.h"
#include "downloadinprogress.h"
#include "questionbox.h"
#include "suitebuild.h"
#include "systeminstalleropener.h"
#include "updatefeed.h"
#include "versiontext.h"
#include "windowlog.h"

#include <QCoreApplication>

namespace {

// Only writes to the log, one line per error; where tells the feed's download apart from the
// installer's.
void logSslErrors(const char *where, const QList<QSslError> &errors)
{
    for (qsizetype i = 0; i < errors.size(); ++i)
        qCDebug(lcWindow).nospace()
            << where << " SSL error " << i << ", reason: " << errors[i].errorString();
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
    , m_downloader(new UpdateDownloader(this))
    , m_installer(new InstallerUpdate(std::move(verifier), std::move(opener), this, this))
{
    connect(m_downloader, &UpdateDownloader::finished, this, &UpdateApp::onFeedFinished);
    connect(m_downloader, &UpdateDownloader::sslErrors, this, [](const QList<QSslError> &errors) {
        logSslErrors("(UpdateApp::checkForUpdate)", errors);
    });
    connect(m_installer, &InstallerUpdate::progress, this, &UpdateApp::downloadProgress);
    connect(m_installer, &InstallerUpdate::transferEnded, this,
            &UpdateApp::downloadNewVersionFinished);
    connect(m_installer, &InstallerUpdate::finished, this, &UpdateApp::onInstallerFinished);
    connect(m_installer->downloader(), &UpdateDownloader::sslErrors, this,
            [](const QList<QSslError> &errors) {
                logSslErrors("(UpdateApp::updateNewVersion)", errors);
            });
}

// Defaulted here because m_progress needs the complete DownloadInProgress to delete it, and the
// header only declares that class.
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
        qCInfo(lcWindow)
            << "(UpdateApp::checkForUpdate) No update server configured, no update check";
        return;
    }
    // A check during a running download is dropped, since its feed would replace m_item while the
    // earlier round is still at work.
    if (m_downloader->isRunning() || m_installer->isRunning())
        return;
    if (!m_downloader->start({UpdateFeed::url(m_host), UpdateFeed::maxBytes, {}, {}, nullptr}))
        qCDebug(lcWindow) << "(UpdateApp::checkForUpdate) No update feed:"
                          << m_downloader->errorString();
}

void UpdateApp::onFeedFinished(UpdateDownloader::Result result)
{
    // Kept in a member because the slot called next takes no argument. It starts as Failed, so
    // calling that slot before a fetch ends in the log message.
    m_feedResult = result;
    downloadConfFileFinished();
}

void UpdateApp::downloadConfFileFinished()
{
    if (m_feedResult != UpdateDownloader::Result::Fetched) {
        qCDebug(lcWindow) << "(UpdateApp::downloadConfFileFinished) No update feed:"
                          << m_downloader->errorString();
        return;
    }
    // The current item goes in under this program's feed name, and what UpdateFeed::read() leaves
    // there becomes m_item; a missing name would give a default-made item.
    QHash<QString, UpdateItem> items{{QLatin1String(feedItemName), m_item}};
    UpdateFeed::read(m_downloader->body(), items);
    m_item = items.value(QLatin1String(feedItemName));

    // Versions that differ only in a third part offer nothing, as with 2.5.1 in the feed and 2.5.0
    // running.
    if (isNewerVersion(m_item.version, QCoreApplication::applicationVersion()))
        updateNewVersion();
}

bool UpdateApp::askToDownload()
{
    return QuestionBox::askYesOrCancel(
        tr("Vrin Analyzer update"),
        tr("A new version of the application is available. \nDo you want to download it now?"),
        tr("Yes"), tr("Cancel"));
}

void UpdateApp::tellNotVerified()
{
    QuestionBox::warn(tr("Vrin Analyzer update"),
                      tr("The update could not be verified and was not kept."), tr("OK"));
}

void UpdateApp::updateNewVersion()
{
    if (!m_installer->offer(m_item))
        return;
    // Made once and reused, so cancelUpdate is connected a single time and one click does not
    // cancel repeatedly.
    if (!m_progress) {
        m_progress = std::make_unique<DownloadInProgress>();
        connect(m_progress.get(), &DownloadInProgress::cancelUpdate, this,
                &UpdateApp::downloadCancel);
    }
    m_progress->show();
}

void UpdateApp::downloadProgress(qlonglong recieved, qlonglong total)
{
    // A total of 0 gives 0, as the quotient would not fit an int. The cast cuts decimals: 1,500 of
    // 4,000 bytes is 37.5, shown as 37.
    const int percent = total == 0 ? 0 : static_cast<int>(double(recieved) / double(total) * 100.0);
    if (m_progress)
        m_progress->updateProgress(percent);
}

void UpdateApp::downloadCancel(bool cancelUpdate)
{
    if (cancelUpdate)
        m_installer->cancel();
}

void UpdateApp::downloadNewVersionFinished()
{
    // Hidden rather than deleted, so a later offer can show the same window again.
    if (m_progress)
        m_progress->hide();
}

void UpdateApp::onInstallerFinished(InstallerUpdate::Outcome outcome)
{
    // With another outcome the program keeps running.
    if (outcome == InstallerUpdate::Outcome::Opened)
        QCoreApplication::quit();
}
