/*
 * Runs an update pass as a chain of completions instead of a loop: the feed is fetched, a newer
 * installer is offered, then the firmware kinds are taken in enum order. onDownloadFinished hands
 * a completion of the shared downloader to the step waiting for it, by way of running and
 * runningKind, while the installer step reports through its own signal. A step must either leave a
 * transfer running or call the next step itself; otherwise endPass is not reached and passRunning
 * blocks later checks. The counters raised on the way decide the outcome told at the end.
 */
#include "updateapp.h"

#include "codesignatureverifier.h"
#include "downloadinprogress.h"
#include "firmwarefile.h"
#include "questionbox.h"
#include "suitebuild.h"
#include "systeminstalleropener.h"
#include "updatefeed.h"
#include "userfolders.h"
#include "versiontext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// What tells the kinds apart; the rest of a pass treats them alike.
struct KindInfo
{
    // The key of the kind's record in the table given to the feed reader, and its label in the
    // log.
    const char *feedName;
    const char *fileName; // none for the installer
    // Only marked for translation here; showProgress translates it when the dialog is shown, so a
    // change of language needs no new table.
    const char *progressText;
    const char *writtenLine;
    const char *errorLine;
};

// Indexed by Kind, so the rows must stay in the order of that enum: a row moved alone would pair
// one kind's record with another kind's file.
constexpr std::array<KindInfo, UpdateApp::KindCount> kinds{{
    // The installer step writes the installer's line itself.
    {"Vrin Monitor MacOS", nullptr, QT_TRANSLATE_NOOP("UpdateApp", "Vrin Monitor update"), nullptr,
     "(UpdateApp::errorInNewVersionDownload) ErrorInNewVersionDownload, code : "},
    {"Vrin Firmware", FirmwareFile::deviceFileName,
     QT_TRANSLATE_NOOP("UpdateApp", "Vrin Firmware update"),
     "(UpdateApp::downloadNewVrinfirmFinished) Uf - Vrin Firm updated, file size (ko) : ",
     "(UpdateApp::errorInNewFirmDownload) ErrorInNewFirmDownload, code : "},
    {"BT Firmware", FirmwareFile::bluetoothFileName,
     QT_TRANSLATE_NOOP("UpdateApp", "BlueTooth Firmware update"),
     "(UpdateApp::downloadNewBTfirmFinished) Ub - Bluetooth Firm updated, file size (ko) : ",
     "(UpdateApp::errorInBTFirmDownload) ErrorInBTFirmDownload, code : "},
    {"Display Firmware", FirmwareFile::displayFileName,
     QT_TRANSLATE_NOOP("UpdateApp", "Display Firmware update"),
     "(UpdateApp::downloadNewDisplayfirmFinished) Ud - Display Firm updated, file size (ko) : ",
     "(UpdateApp::errorInDisplayfirmDownload) ErrorInDisplayFirmDownload, code : "},
    {"Vrin Oxa Firmware", FirmwareFile::oxaFileName,
     QT_TRANSLATE_NOOP("UpdateApp", "Vrin Oxa Firmware update"),
     "(UpdateApp::downloadNewOxafirmFinished) Uo - Oxa Firm updated, file size (ko) : ",
     "(UpdateApp::errorInOxafirmDownload) ErrorInOxaFirmDownload, code : "},
}};

// The file a firmware download writes: the feed's name and version, then
// the image; refused unless it reads back as firmware with the same texts
// and image, as the link will read it.
UpdateDownloader::Check firmwareCheck(const UpdateItem &item)
{
    // Name and version are copied into the lambda because it outlives this call, and with it the
    // reference to the item.
    return [name = item.name, version = item.version](const QByteArray &body,
                                                      QString *why) -> std::optional<QByteArray> {
        const std::optional<QByteArray> bytes = FirmwareFile::compose(name, version, body);
        if (!bytes) {
            *why = QStringLiteral("the header cannot carry the name \"%1\" and the version \"%2\"")
                       .arg(name, version);
            return std::nullopt;
        }
        // The composed bytes are parsed again, so a header that changes or shortens a text is
        // caught before a good local file is replaced.
        const std::optional<FirmwareFile> firmware = FirmwareFile::parse(*bytes, why);
        if (!firmware || firmware->name != name.toUtf8() || firmware->version != version.toUtf8()
            || firmware->image != body) {
            // A failed parse may have given its own reason, which is kept; a mere mismatch has
            // none and gets the general text.
            if (why->isEmpty())
                *why = QStringLiteral("the file does not read back as written");
            return std::nullopt;
        }
        // The result is the composed file with its header, not the body as it was received.
        return bytes;
    };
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
    : host(host)
    , monitorFolder(UserFolders::monitorFolder())
    , download(new UpdateDownloader(this))
    , installer(new InstallerUpdate(std::move(verifier), std::move(opener), this, this))
    , progress(std::make_unique<DownloadInProgress>())
{
    connect(progress.get(), &DownloadInProgress::cancelUpdate, this, &UpdateApp::downloadCancel);
    connect(download, &UpdateDownloader::progress, this, &UpdateApp::downloadProgress);
    connect(download, &UpdateDownloader::finished, this, &UpdateApp::onDownloadFinished);
    // Both sources of progress feed one slot and one dialog, which works because a pass has one
    // transfer at a time.
    connect(installer, &InstallerUpdate::progress, this, &UpdateApp::downloadProgress);
    // The dialog covers the transfer only; the pass itself goes on at finished.
    connect(installer, &InstallerUpdate::transferEnded, progress.get(), &DownloadInProgress::hide);
    connect(installer, &InstallerUpdate::finished, this, &UpdateApp::downloadNewVersionFinished);
    // The errors are only logged, and only for the feed, which running tells apart from a firmware
    // download. Nothing in this handler asks for the connection to go on despite them.
    connect(
        download, &UpdateDownloader::sslErrors, this, [this](const QList<QSslError> &errors) {
            if (running != Running::Feed)
                return;
            for (qsizetype i = 0; i < errors.size(); ++i)
                qDebug().noquote()
                    << QStringLiteral(
                           "(UpdateApp::errorSSLInConfFileDownload) errorSSLInConfFileDownload, "
                           "error number : %1, reason :%2")
                           .arg(i)
                           .arg(errors.at(i).errorString());
        });
}

// Defined here because the unique_ptr needs the complete DownloadInProgress to delete it, and the
// header only declares that class.
UpdateApp::~UpdateApp() = default;

// The order of the arguments matters: swapped, an older release would count as an update.
bool UpdateApp::checkVersionNumbers(const QString &candidate, const QString &current)
{
    return VersionText::isNewerRelease(candidate, current);
}

// Returns a copy, an empty record until a feed has filled it. KindCount is no valid argument: at()
// throws on it.
UpdateItem UpdateApp::item(Kind kind) const
{
    return items.at(kind);
}

// For firmware kinds only, as the installer's row has no file name.
QString UpdateApp::firmwarePath(Kind kind) const
{
    return monitorFolder + QLatin1Char('/') + QLatin1String(kinds.at(kind).fileName);
}

void UpdateApp::checkForUpdate()
{
    // Answered before any pass state is touched, so no endPass is needed here.
    if (host.isEmpty()) {
        qInfo() << "(UpdateApp::checkForUpdate) No update server configured, no update check";
        emit checkStateChanged(CheckState::NoUpdateServer);
        return;
    }
    // The counters, the flags and the downloader are shared by the whole pass, so a second pass
    // would overwrite those of the first.
    if (passRunning) {
        qDebug() << "(UpdateApp::checkForUpdate) An update pass runs already: no second one";
        return;
    }
    // Set before the Running signal goes out, so that a slot calling checkForUpdate again is
    // turned away.
    passRunning = true;
    filesWritten = false;
    feedRead = false;
    updatesFound = 0;
    updatesObtained = 0;
    cancelled = false;
    emit checkStateChanged(CheckState::Running);
    // Set before the start, since the handlers of completion and SSL errors use it to recognise
    // the feed.
    running = Running::Feed;
    // The path and the check stay empty: the feed is not written to a file but read from body()
    // afterwards.
    if (!download->start({UpdateFeed::url(host), UpdateFeed::maxBytes, {}, {}, nullptr})) {
        running = Running::None;
        // A start that returns false is handled as a failed feed, so the pass still reaches its
        // end.
        downloadConfFileFinished(UpdateDownloader::Result::Failed);
    }
}

void UpdateApp::onDownloadFinished(UpdateDownloader::Result result)
{
    // Cleared before the handler runs, because the handler may start the next download and set
    // running anew; clearing it afterwards would lose that download's completion.
    const Running finished = std::exchange(running, Running::None);
    if (finished == Running::Feed)
        downloadConfFileFinished(result);
    else if (finished == Running::Kind)
        downloadNewFirmwareFinished(runningKind, result);
}

void UpdateApp::downloadConfFileFinished(UpdateDownloader::Result result)
{
    // Stays false for the rest of the pass after a failure, so the outcome is ServerUnreachable
    // even if a firmware file is then written from an earlier record.
    feedRead = result == UpdateDownloader::Result::Fetched;
    if (feedRead) {
        // The table starts with the records already held, so an entry the reader leaves alone
        // keeps its earlier value.
        QHash<QString, UpdateItem> read;
        for (int kind = 0; kind < KindCount; ++kind)
            read.insert(QLatin1String(kinds.at(kind).feedName), items.at(kind));
        UpdateFeed::read(download->body(), read);
        for (int kind = 0; kind < KindCount; ++kind)
            items.at(kind) = read.value(QLatin1String(kinds.at(kind).feedName));
    } else {
        // The pass goes on with the records of the earlier passes.
        if (!download->errorName().isEmpty())
            qDebug().noquote()
                << QStringLiteral(
                       "(UpdateApp::errorInConfFileDownload) ErrorInConfFileDownload, code : ")
                       + download->errorName();
        qDebug() << "(UpdateApp::downloadConfFileFinished) Conf file _infos.xml is empty";
        if (!download->errorString().isEmpty())
            qDebug().noquote()
                << QStringLiteral(
                       "(UpdateApp::downloadConfFileFinished) Error String for _infos.xml: ")
                       + download->errorString();
    }
    checkIfNewVersionAvailable();
}

void UpdateApp::checkIfNewVersionAvailable()
{
    if (!checkVersionNumbers(items.at(Application).version,
                             QCoreApplication::applicationVersion())) {
        checkIfNewFirmwareAvailable(DeviceFirmware);
        return;
    }
    // Counted before the user is asked: a declined offer leaves one found and none obtained, which
    // ends as NotAllUpdated.
    ++updatesFound;
    updateNewVersion();
}

bool UpdateApp::askToDownload()
{
    return QuestionBox::askYesOrCancel(
        tr("Vrin Monitor update"),
        tr("A new version of the application is available. \nDo you want to download it now?"),
        tr("Yes"), tr("Cancel"));
}

void UpdateApp::tellNotVerified()
{
    QuestionBox::warn(tr("Vrin Monitor update"),
                      tr("The update could not be verified and was not kept."), tr("OK"));
}

void UpdateApp::updateNewVersion()
{
    // When no offer is under way, the firmware checks start from here; otherwise
    // downloadNewVersionFinished carries the pass on.
    if (!installer->offer(items.at(Application))) {
        checkIfNewFirmwareAvailable(DeviceFirmware);
        return;
    }
    showProgress(Application);
}

void UpdateApp::downloadNewVersionFinished(InstallerUpdate::Outcome installed)
{
    const QString errorName = installer->downloader()->errorName();
    if (installed == InstallerUpdate::Outcome::NotSaved && !errorName.isEmpty())
        qDebug().noquote() << QLatin1String(kinds.at(Application).errorLine) + errorName;
    // Every outcome but an opened installer goes on to the firmware, including a cancelled one,
    // where the cancelled flag then keeps new downloads from starting.
    if (installed != InstallerUpdate::Outcome::Opened) {
        checkIfNewFirmwareAvailable(DeviceFirmware);
        return;
    }
    // The program quits: no firmware download would be finished.
    ++updatesObtained;
    // The pass ends first, so that listeners have its outcome before they are asked to quit.
    endPass();
    emit quitRequested();
}

void UpdateApp::checkIfNewFirmwareAvailable(Kind kind)
{
    // After Cancel the remaining kinds are passed over without looking at their files, and they do
    // not count as found.
    if (cancelled) {
        goOnAfter(kind);
        return;
    }
    // A missing file is fetched without comparing versions, as there is nothing to compare with.
    QFile file(firmwarePath(kind));
    if (!file.exists()) {
        updateNewFirmware(kind);
        return;
    }
    // Stays empty when the file cannot be opened; the log line then takes the reason from the file
    // itself.
    QString error;
    const std::optional<FirmwareFile> kept = file.open(QIODevice::ReadOnly)
                                                 ? FirmwareFile::parse(file.readAll(), &error)
                                                 : std::nullopt;
    if (!kept) {
        // The link refuses such a file: it is replaced whatever its version.
        qDebug().noquote() << QStringLiteral(
                                  "(UpdateApp::checkIfNewFirmwareAvailable) %1 is not whole (%2), "
                                  "downloaded again")
                                  .arg(firmwarePath(kind),
                                       error.isEmpty() ? file.errorString() : error);
        updateNewFirmware(kind);
        return;
    }
    // The local version comes from the file's own header, so no separate note of what is installed
    // can disagree with it.
    if (checkVersionNumbers(items.at(kind).version, QString::fromUtf8(kept->version)))
        updateNewFirmware(kind);
    else
        goOnAfter(kind);
}

void UpdateApp::updateNewFirmware(Kind kind)
{
    const UpdateItem &record = items.at(kind);
    // A kind the feed does not offer is not an update found.
    updatesFound += record.url.isEmpty() ? 0 : 1;
    // The size limit and the check go along with the path, so the downloader can refuse an image
    // before it takes the place of the local file.
    if (!download->start(
            {record.url, firmwareMaxBytes, firmwarePath(kind), firmwareCheck(record), nullptr})) {
        qDebug().noquote() << QStringLiteral("(UpdateApp::updateNewFirmware) %1 not downloaded: %2")
                                  .arg(QLatin1String(kinds.at(kind).fileName),
                                       download->errorString());
        goOnAfter(kind);
        return;
    }
    // Noted only for a download that started; its completion finds the kind through these two.
    running = Running::Kind;
    runningKind = kind;
    showProgress(kind);
}

void UpdateApp::downloadNewFirmwareFinished(Kind kind, UpdateDownloader::Result result)
{
    progress->hide();
    if (result == UpdateDownloader::Result::Saved) {
        // Whole units of 1024 bytes, rounded down: 300000 bytes are logged as 292.
        qDebug().noquote() << QLatin1String(kinds.at(kind).writtenLine)
                                  + QString::number(QFileInfo(download->savedPath()).size() / 1024);
        // Kept apart from updatesObtained, which also counts an opened installer and so cannot
        // tell whether the link has files to read again.
        filesWritten = true;
        ++updatesObtained;
    } else {
        logDownloadEnd(kind, result);
    }
    goOnAfter(kind);
}

void UpdateApp::goOnAfter(Kind kind)
{
    // From OxaFirmware, 4 + 1 equals KindCount and the pass ends; from DeviceFirmware, 1 + 1 leads
    // to BluetoothFirmware.
    if (kind + 1 < KindCount)
        checkIfNewFirmwareAvailable(Kind(kind + 1));
    else
        endPass();
}

void UpdateApp::endPass()
{
    // The state is reset and the outcome taken before any signal, because a slot may start a new
    // pass at once, which sets the counters back to zero.
    passRunning = false;
    cancelled = false;
    const CheckState state = outcome();
    if (std::exchange(filesWritten, false))
        emit uFilesDownloaded();
    emit checkStateChanged(state);
}

// The order of the tests matters: without a feed, zero updates found does not mean up to date.
// With three found and two obtained the result is NotAllUpdated.
UpdateApp::CheckState UpdateApp::outcome() const
{
    if (!feedRead)
        return CheckState::ServerUnreachable;
    if (updatesFound == 0)
        return CheckState::UpToDate;
    return updatesObtained == updatesFound ? CheckState::Updated : CheckState::NotAllUpdated;
}

void UpdateApp::showProgress(Kind kind)
{
    progress->updateSoftName(tr(kinds.at(kind).progressText));
    progress->show();
}

void UpdateApp::logDownloadEnd(Kind kind, UpdateDownloader::Result result) const
{
    // A network error has a name and gets the kind's own line; other endings are logged with the
    // enumerator's name and the error text.
    if (result == UpdateDownloader::Result::Failed && !download->errorName().isEmpty()) {
        qDebug().noquote() << QLatin1String(kinds.at(kind).errorLine) + download->errorName();
        return;
    }
    qDebug().noquote() << QStringLiteral("(UpdateApp::downloadFinished) %1 not written (%2): %3")
                              .arg(QLatin1String(kinds.at(kind).feedName),
                                   QString::fromLatin1(
                                       QMetaEnum::fromType<UpdateDownloader::Result>().valueToKey(
                                           int(result))),
                                   download->errorString());
}

void UpdateApp::downloadProgress(qlonglong recieved, qlonglong total)
{
    // An unknown total passes the count received, as the bar takes only
    // 0 to 100 and leaves itself as it is otherwise.
    const double value = total != 0 ? double(recieved) / double(total) * 100.0 : double(recieved);
    // Clamped because converting a double outside the range of int is undefined: 3000000000 bytes
    // of an unknown total become 2147483647. With a known total, 512 of 2048 bytes give 25.
    progress->updateProgress(int(std::clamp(value, double(std::numeric_limits<int>::min()),
                                            double(std::numeric_limits<int>::max()))));
}

void UpdateApp::downloadCancel(bool cancelUpdate)
{
    if (!cancelUpdate)
        return;
    // Set before the cancels, since the completion they cause runs the next check, which would
    // otherwise start another download.
    cancelled = true;
    // Ends at once through its completion, which goes on with the checks.
    installer->cancel();
    download->cancel();
}
