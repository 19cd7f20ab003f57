/*
 * Holds at most one progress dialog, through a QPointer that turns null by itself if the dialog is
 * deleted elsewhere.
 */
#include "progressdialogowner.h"

#include "downloadinprogress.h"

ProgressDialogOwner::~ProgressDialogOwner()
{
    destroy();
}

DownloadInProgress *ProgressDialogOwner::open(const QString &title, const QString &text)
{
    if (m_dialog)
        return nullptr;
    m_dialog = new DownloadInProgress;
    m_dialog->setWindowTitle(title);
    m_dialog->setAdditionnelText(text);
    return m_dialog;
}

DownloadInProgress *ProgressDialogOwner::dialog() const
{
    return m_dialog;
}

void ProgressDialogOwner::close()
{
    if (m_dialog)
        m_dialog->close();
}

void ProgressDialogOwner::release()
{
    if (m_dialog)
        m_dialog->deleteLater();
    // Cleared at once, so that open can make a new dialog before the old one is deleted.
    m_dialog = nullptr;
}

void ProgressDialogOwner::destroy()
{
    delete m_dialog;
    m_dialog = nullptr;
}
