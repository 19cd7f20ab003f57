/*
 * Takes one installer from the feed's item to an opened file. The address is checked, the user is
 * asked, and the downloader then fetches, verifies and saves; its result comes back through a
 * signal and is turned into an outcome, opening the file only after a save. The step owns the
 * verifier and lends it to the downloader for the time of the request.
 */
#include "installerupdate.h"

#include "installeropener.h"
#include "installerprompt.h"
#include "installerverifier.h"
#include "updateitem.h"

#include <QDebug>
#include <QFileInfo>

InstallerUpdate::InstallerUpdate(std::unique_ptr<InstallerVerifier> verifier,
                                 std::unique_ptr<InstallerOpener> opener, InstallerPrompt *prompt,
                                 QObject *parent)
    : QObject(parent)
    , m_verifier(std::move(verifier))
    , m_opener(std::move(opener))
    , m_prompt(prompt)
    , m_downloader(new UpdateDownloader(this))
{
    connect(m_downloader, &UpdateDownloader::progress, this, &InstallerUpdate::progress);
    connect(m_downloader, &UpdateDownloader::finished, this, &InstallerUpdate::onDownloadFinished);
}

// Defined here because the unique_ptr members need the complete verifier and opener types, which
// the header only forward-declares. Those members go before the child downloader, whose own
// destructor disconnects its reply before aborting it, so no late result reaches the verifier.
InstallerUpdate::~InstallerUpdate() = default;

bool InstallerUpdate::offer(const UpdateItem &item)
{
    // Checked before the prompt, so the user is not asked about an address that start() would
    // refuse.
    if (!UpdateDownloader::isAcceptedAddress(item.url)) {
        qDebug() << "(InstallerUpdate::offer) Refused installer address:" << item.url;
        return false;
    }
    if (!m_prompt->askToDownload())
        return false;
    // A name without a file part is found out once the download is done,
    // and then nothing is written.
    if (!m_downloader->start({item.url,
                              UpdateDownloader::installerMaxBytes,
                              UpdateDownloader::installerPath(item.name),
                              {},
                              m_verifier.get()})) {
        qDebug() << "(InstallerUpdate::offer) Not downloaded:" << m_downloader->errorString();
        return false;
    }
    return true;
}

bool InstallerUpdate::isRunning() const
{
    return m_downloader->isRunning();
}

void InstallerUpdate::cancel()
{
    m_downloader->cancel();
}

void InstallerUpdate::onDownloadFinished(UpdateDownloader::Result result)
{
    // Sent before conclude(), which may call the prompt and the opener, so progress display can
    // end first.
    emit transferEnded();
    emit finished(conclude(result));
}

InstallerUpdate::Outcome InstallerUpdate::conclude(UpdateDownloader::Result result)
{
    switch (result) {
    case UpdateDownloader::Result::Saved:
        break;
    case UpdateDownloader::Result::NotVerified:
        qDebug() << "(InstallerUpdate::conclude) Installer not verified, deleted:"
                 << m_downloader->errorString();
        m_prompt->tellNotVerified();
        return Outcome::NotVerified;
    // Fetched means the request had an empty target: installerPath() found no file name, so the
    // body was never written.
    case UpdateDownloader::Result::Fetched:
        qDebug() << "(InstallerUpdate::conclude) No usable installer name, nothing written";
        return Outcome::NotSaved;
    // Covers cancelled, failed, oversized, empty and unwritable downloads. Rejected cannot come
    // from offer(), which passes no check.
    default:
        qDebug() << "(InstallerUpdate::conclude) Installer not saved:" << result
                 << m_downloader->errorName() << m_downloader->errorString();
        return Outcome::NotSaved;
    }
    const QString path = m_downloader->savedPath();
    qDebug().noquote()
        << QStringLiteral("(UpdateApp::downloadNewVersionFinished) Monitor new version updated, "
                          "app will reboot, file size (ko) : %1")
               .arg(QFileInfo(path).size() / 1024);
    // Only the file this download saved, once verified, is opened.
    if (!m_opener->open(path)) {
        qDebug() << "(InstallerUpdate::conclude) Installer could not be opened:" << path;
        return Outcome::NotOpened;
    }
    return Outcome::Opened;
}
