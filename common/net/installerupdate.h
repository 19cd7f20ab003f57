#pragma once

#include "updatedownloader.h"

#include <QObject>

#include <memory>

class InstallerOpener;
class InstallerPrompt;
class InstallerVerifier;
struct UpdateItem;

// The installer step of both programs' updates: the feed's installer is
// offered only from an https address; once the user agrees it is downloaded
// into the Downloads folder under a temporary name, verified there, renamed
// to the last component of the feed's name and opened at that path: the
// file opened is the very file verified. A refused one is deleted, nothing
// else in the folder changes, and the user is told.
class InstallerUpdate : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Opened,      // saved, verified and handed to the system: the program quits
        NotOpened,   // saved and verified, but the system did not open it
        NotVerified, // refused by the verification, deleted, the user told
        NotSaved,    // failed, cancelled, or no usable name: nothing written
    };
    Q_ENUM(Outcome)

    // prompt outlives the step.
    InstallerUpdate(std::unique_ptr<InstallerVerifier> verifier,
                    std::unique_ptr<InstallerOpener> opener, InstallerPrompt *prompt,
                    QObject *parent = nullptr);
    ~InstallerUpdate() override;

    // Offers the installer of the feed's item. True when its download
    // started, which transferEnded() and then finished() end; false when
    // there is nothing to wait for: an address that is not https, the user
    // declined, or the download could not start.
    bool offer(const UpdateItem &item);
    bool isRunning() const;
    // Ends the running download: nothing is written, finished(NotSaved).
    void cancel();

    // Lets a test wait less for a server that stops answering.
    UpdateDownloader *downloader() const { return m_downloader; }

signals:
    void progress(qint64 received, qint64 total);
    // The transfer is over (the progress can go); the verdict follows.
    void transferEnded();
    void finished(InstallerUpdate::Outcome outcome);

private:
    void onDownloadFinished(UpdateDownloader::Result result);
    Outcome conclude(UpdateDownloader::Result result);

    std::unique_ptr<InstallerVerifier> m_verifier;
    std::unique_ptr<InstallerOpener> m_opener;
    InstallerPrompt *m_prompt;
    UpdateDownloader *m_downloader;
};
