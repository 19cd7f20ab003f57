/*
 * Exports a session file, a session's data or a single lap to a path the user picks. Each export
 * checks its input, asks for the target, makes sure the session outlived the dialog and then
 * writes: the session file is copied under a hold, while both CSV exports go through writeCsv(),
 * which adds the progress dialog. A failed write is reported to the user here, so a false result
 * needs no further message from the caller; false also stands for a cancelled dialog.
 */
#include "sessionexporter.h"

#include "atomicfile.h"
#include "csvexport.h"
#include "lap.h"
#include "session.h"
#include "sessionfilehold.h"
#include "viewslog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>

// The dialogs and messages are the main window's texts (translation
// context "OrvikAnalyzer").

namespace {

// After the save dialog: whether the session is still there to export.
bool stillLoaded(const QPointer<Session> &session)
{
    if (!session)
        qCWarning(lcViews) << "(SessionExporter) The session went while its export was asked for";
    return session;
}

} // namespace

// The file dialog is kept as a function object through which every export passes, so
// setSaveDialog() can replace it for all of them.
SessionExporter::SessionExporter(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_saveDialog([](QWidget *parent, const QString &caption, const QString &proposedName,
                      const QString &filter, QFileDialog::Options options) {
        return QFileDialog::getSaveFileName(parent, caption, proposedName, filter, nullptr,
                                            options);
    })
{
}

void SessionExporter::setSaveDialog(SaveDialog dialog)
{
    m_saveDialog = std::move(dialog);
}

void SessionExporter::setProgressDelay(int milliseconds)
{
    // Takes effect at the next CSV export, as writeCsv() reads it when it creates its dialog.
    m_progressDelayMs = milliseconds;
}

QString SessionExporter::chooseTarget(const QString &caption, const QString &proposedName,
                                      const QString &filter) const
{
    // No DontConfirmOverwrite: the dialog asks before a file is replaced.
    return m_saveDialog(m_window, caption, proposedName, filter, QFileDialog::Options());
}

void SessionExporter::reportFailure(const QString &path, const QString &reason) const
{
    qCWarning(lcViews).noquote() << "(SessionExporter) Cannot write" << path << ":" << reason;
    QMessageBox::warning(
        m_window, QCoreApplication::translate("OrvikAnalyzer", "Export"),
        QCoreApplication::translate("OrvikAnalyzer", "The file %1 could not be written:\n%2")
            .arg(path, reason));
}

bool SessionExporter::writeCsv(const QString &target, const CsvWrite &write) const
{
    // The dialog shows itself once the points written so far say the whole
    // will take longer than the delay. While it shows, each report lets
    // the event loop run: the export has taken the points and names it
    // writes, so the session may go meanwhile.
    QProgressDialog progress(QCoreApplication::translate("OrvikAnalyzer", "Writing %1…")
                                 .arg(QFileInfo(target).fileName()),
                             QString(), 0, 1, m_window);
    progress.setWindowTitle(QCoreApplication::translate("OrvikAnalyzer", "Export"));
    progress.setWindowModality(Qt::WindowModal);
    // Without a button the user cannot cancel, which fits the report callback: it has no way to
    // tell the writer to stop.
    progress.setCancelButton(nullptr);
    progress.setMinimumDuration(m_progressDelayMs);
    // Starts the clock by which the dialog estimates the total time.
    progress.setValue(0);
    const CsvExport::Progress report = [&progress](qsizetype done, qsizetype total) {
        // The maximum is kept at 1 or more, because a range from 0 to 0 would turn the bar into a
        // busy indicator. With a total of 0 the bar stands at 0 of 1.
        progress.setMaximum(int(std::max<qsizetype>(total, 1)));
        progress.setValue(int(done));
    };
    QString error;
    if (!AtomicFile::write(
            target, [&write, &report](QIODevice &file) { return write(file, report); }, &error)) {
        // Hides the progress dialog before the modal message opens, so that the two do not stand
        // on screen together.
        progress.reset();
        reportFailure(target, error);
        return false;
    }
    return true;
}

bool SessionExporter::exportSessionFile(Session *session)
{
    // The guard is taken before the dialog opens, because the dialog runs an event loop in which
    // the session can be deleted. The raw pointer may be used again only after stillLoaded() has
    // passed.
    const QPointer<Session> guarded(session);
    if (!session)
        return false;
    const QString target = chooseTarget(
        QCoreApplication::translate("OrvikAnalyzer", "Export Session file"),
        session->getFileSessionName(), QStringLiteral("TQ1 files (*.tq1)"));
    // An empty target means the dialog was cancelled. It is tested first, so that a cancelled
    // export logs no warning about the session.
    if (target.isEmpty() || !stillLoaded(guarded))
        return false;
    // The hold lives until the function returns and so covers the whole copy.
    const SessionFileHold hold(session->getFileSessionPath(), SessionFileHold::Purpose::Read);
    // Starts with the hold's own error: if the file is not held, the copy is not tried and this is
    // the reason shown. Otherwise the copy gets the same string for its error.
    QString error = hold.errorString();
    if (!hold.isHeld() || !AtomicFile::copy(session->getFileSessionPath(), target, &error)) {
        reportFailure(target, error);
        return false;
    }
    return true;
}

bool SessionExporter::exportSessionData(Session *session)
{
    const QPointer<Session> guarded(session);
    if (!session)
        return false;
    const QString target = chooseTarget(
        QCoreApplication::translate("OrvikAnalyzer", "Export Session Data file"),
        session->getFileSessionName() + QStringLiteral(".csv"),
        QStringLiteral("CSV files (*.csv)"));
    if (target.isEmpty() || !stillLoaded(guarded))
        return false;
    return writeCsv(target, [session](QIODevice &file, const CsvExport::Progress &progress) {
        return CsvExport::writeSessionData(file, *session, QLocale(), progress);
    });
}

bool SessionExporter::exportLap(Session *session, const LapPtr &lap)
{
    const QPointer<Session> guarded(session);
    if (!session || !lap)
        return false;
    // For a session named "abc" and lap 3 this proposes "abc_LapNum3.csv".
    const QString proposed = QStringLiteral("%1_LapNum%2.csv")
                                 .arg(session->getFileSessionName(),
                                      QString::number(lap->getNumLap()));
    const QString target = chooseTarget(
        QCoreApplication::translate("OrvikAnalyzer", "Export Lap file"), proposed,
        QStringLiteral("CSV files (*.csv)"));
    if (target.isEmpty() || !stillLoaded(guarded))
        return false;
    return writeCsv(target, [session, &lap](QIODevice &file, const CsvExport::Progress &progress) {
        return CsvExport::writeLap(file, *session, *lap, QLocale(), progress);
    });
}
