#pragma once

#include "csvexport.h"
#include "lap.h"

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class Session;

// Takes a session's data out of the program: a copy of its session file,
// its points as SessionDataCsv, one lap's points as LapCsv. Each asks for
// the target in a save dialog, which asks before an existing file is
// replaced; the file is written in full under a temporary name and only
// then put in place, and a write that fails is reported in a message box.
// A CSV export that looks like taking more than half a second shows its
// progress in a dialog over the window meanwhile.
class SessionExporter : public QObject
{
    Q_OBJECT

public:
    // The save dialog: parent, caption, proposed file name, filter and
    // options in; the chosen path out, empty when cancelled.
    using SaveDialog = std::function<QString(QWidget *, const QString &, const QString &,
                                             const QString &, QFileDialog::Options)>;

    // The dialogs and messages open over the given window.
    explicit SessionExporter(QWidget *window);

    // The platform save dialog unless replaced (tests).
    void setSaveDialog(SaveDialog dialog);
    // How long a CSV export may look like taking before its progress shows;
    // 0 shows it from the start (tests).
    void setProgressDelay(int milliseconds);

    // Each returns true once the file is written, false when the dialog was
    // cancelled or the write failed (and reported). The session may go while
    // the dialog is open (its file removed, the maps reloaded): nothing is
    // written then.
    bool exportSessionFile(Session *session);
    bool exportSessionData(Session *session);
    bool exportLap(Session *session, const LapPtr &lap);

private:
    static constexpr int defaultProgressDelayMs = 500;
    using CsvWrite = std::function<bool(QIODevice &, const CsvExport::Progress &)>;

    QString chooseTarget(const QString &caption, const QString &proposedName,
                         const QString &filter) const;
    void reportFailure(const QString &path, const QString &reason) const;
    // Writes a CSV file in place, with a progress dialog while it lasts.
    bool writeCsv(const QString &target, const CsvWrite &write) const;

    QWidget *m_window;
    SaveDialog m_saveDialog;
    int m_progressDelayMs = defaultProgressDelayMs;
};
