#pragma once

#include <QDialog>

namespace Ui {
class Downloadinprogress;
}

// The Monitor's update progress dialog: what is being downloaded, a
// percentage bar and a Cancel button. The update component shows it at
// every download of its chain and hides it at the download's end; Cancel
// hides it and stops the downloads of the running pass. Closing it without
// Cancel only hides it: the download goes on.
class DownloadInProgress : public QDialog
{
    Q_OBJECT

public:
    explicit DownloadInProgress(QWidget *parent = nullptr);
    ~DownloadInProgress() override;

    // Values outside 0 to 100 leave the bar as it is.
    void updateProgress(int value);
    void updateSoftName(const QString &name);

public slots:
    void cancel();

signals:
    // The user pressed Cancel; always true.
    void cancelUpdate(bool isCancelled);

private:
    Ui::Downloadinprogress *ui;
};
