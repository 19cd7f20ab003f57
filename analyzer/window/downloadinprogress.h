#pragma once

#include <QDialog>

namespace Ui {
class Downloadinprogress;
}

// The Analyzer's progress dialog: a percentage bar, a line of text and a
// Cancel button. Shown without blocking by the update download, the
// statistics loading and the one-time pass over all sessions.
class DownloadInProgress : public QDialog
{
    Q_OBJECT

public:
    explicit DownloadInProgress(QWidget *parent = nullptr);
    ~DownloadInProgress() override;

    void setAdditionnelText(const QString &text);
    void loadCancellationText();

public slots:
    void cancel();
    void updateProgress(int value);

signals:
    // The user pressed Cancel; what it cancels is up to the dialog's user.
    void cancelUpdate(bool isCancelled);

private:
    Ui::Downloadinprogress *ui;
};
