#pragma once

#include <QPointer>
#include <QString>

class DownloadInProgress;

// The one progress dialog of the main window, for the one-time pass over all
// session files or for a statistics loading: at most one at a time, without
// parent (it is application-modal), and nobody else keeps or frees it.
class ProgressDialogOwner
{
public:
    ProgressDialogOwner() = default;
    ~ProgressDialogOwner();
    ProgressDialogOwner(const ProgressDialogOwner &) = delete;
    ProgressDialogOwner &operator=(const ProgressDialogOwner &) = delete;

    // A new dialog with the title and text, not shown yet; null while one
    // is held.
    DownloadInProgress *open(const QString &title, const QString &text);
    // The dialog held; null when none.
    DownloadInProgress *dialog() const;
    // Closes the dialog, which stays held.
    void close();
    // Lets the dialog go; it is deleted once control is back in the event
    // loop, since this may run within its own closing.
    void release();
    // Deletes the dialog at once (the program quits, or a pass ran outside
    // the event loop).
    void destroy();

private:
    QPointer<DownloadInProgress> m_dialog;
};
