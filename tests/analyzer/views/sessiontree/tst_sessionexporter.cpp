/*
 * Checks SessionExporter from the save dialog down to the bytes on disk, for its three exports:
 * the raw session file, the session as CSV and one lap as CSV. Before every data row init() builds
 * a new folder, session, lap and exporter, and replaces the save dialog by a lambda that logs the
 * request in m_calls and answers with m_answer. A test therefore sets m_answer first, then calls
 * the exporter, mostly through run(), and reads the target back. Two tests destroy the session
 * from a callback while the exporter is still at work.
 */
#include "csvexport.h"
#include "filesizelimit.h"
#include "lap.h"
#include "modaldialog.h"
#include "session.h"
#include "sessionexporter.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What the exporter asked the save dialog, and what it answers.
struct SaveDialogCall
{
    QWidget *parent;
    QString caption;
    QString proposedName;
    QString filter;
    QFileDialog::Options options;
};

// Only the time varies between points. No expected CSV is spelled out for these values: the tests
// compare an export with what CsvExport itself writes.
PointAcquisition point(double timeSec)
{
    PointAcquisition p;
    p.setDataTimeSec(timeSec);
    p.setDataCoordX(2.35);
    p.setDataCoordY(48.85);
    p.setDataSpeed(1234.5);
    p.addFrontSensorPoint({0, 12.5f, 3.0f});
    return p;
}

// Uses the same writer as the expected side of a comparison, so it tests the exporter's file
// handling; a wrong CSV format would appear on both sides and go unnoticed.
QByteArray sessionCsv(const Session &session)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvExport::writeSessionData(buffer, session);
    return buffer.data();
}

// Every progress dialog shown while it lives, with its text then; can drop
// the session when the first one shows.
class ProgressWatch : public QObject
{
public:
    explicit ProgressWatch(std::function<void()> onFirstShow = {})
        : m_onFirstShow(std::move(onFirstShow))
    {
        // A filter on the application sees the events of all objects in the main thread, so a
        // dialog made inside the exporter is noticed without a pointer to it.
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    const QStringList &shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            m_shown.append(dialog->windowTitle() + ": " + dialog->labelText());
            // The text is appended first, so the size is 1 at the first show alone and the
            // callback cannot run twice. An empty function is skipped.
            if (m_shown.size() == 1 && m_onFirstShow)
                m_onFirstShow();
        }
        // False passes the event on; true would keep the Show from the dialog.
        return false;
    }

private:
    std::function<void()> m_onFirstShow;
    QStringList m_shown;
};

} // namespace

class TestSessionExporter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogs_data();
    void dialogs();
    void cancelledWritesNothing_data();
    void cancelledWritesNothing();
    void sessionFileCopy();
    void existingFileIsReplacedWhole_data();
    void existingFileIsReplacedWhole();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void sessionGoneWhileTheDialogIsOpen_data();
    void sessionGoneWhileTheDialogIsOpen();
    void shortExportShowsNoProgress_data();
    void shortExportShowsNoProgress();
    void longExportShowsItsProgress_data();
    void longExportShowsItsProgress();

private:
    enum Operation { SessionFile, SessionData, LapData };
    bool run(Operation operation);
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

    // The test object lives across all rows, so cleanup() has to empty these itself.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<SessionExporter> m_exporter;
    std::unique_ptr<Session> m_session;
    LapPtr m_lap;
    QList<SaveDialogCall> m_calls;
    // Read by the dialog lambda when it is called. Empty, as init() leaves it, means that the user
    // cancelled.
    QString m_answer;
    QByteArray m_sessionBytes;
};

void TestSessionExporter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A check that fails in init() makes Qt Test skip the test function, so no test runs on a
    // half-built setup.
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir("Vrin (AA.BB.CC.DD.EE.FF)"));
    const QString sessionPath = filePath("Vrin (AA.BB.CC.DD.EE.FF)/2026-05-01 at 09h05.tq1");
    // Bytes enough to need several pieces and to cross the file size limit.
    m_sessionBytes = QByteArray(3 << 20, '\0');
    // The pattern repeats every 251 bytes, which fits no power-of-two block size, so a lost block
    // or two swapped neighbours change the content. Byte 1 is 7, for example, and byte 36 is 252 %
    // 251 = 1.
    for (qsizetype i = 0; i < m_sessionBytes.size(); ++i)
        m_sessionBytes[i] = char(i * 7 % 251);
    QVERIFY(writeFileBytes(sessionPath, m_sessionBytes));

    m_session = std::make_unique<Session>(sessionPath);
    // These points, from 0.0 to 19.9 seconds, have nothing to do with the bytes in the file: the
    // file export must copy the file, and the CSV exports must use the points.
    for (int i = 0; i < 200; ++i)
        m_session->addAcquisitionPoint(point(i / 10.0));
    m_lap = std::make_shared<Lap>(m_session.get());
    m_lap->setNumLap(4);
    m_lap->setLapPoints({point(1.0), point(1.1)});

    m_window = std::make_unique<QWidget>();
    m_exporter = std::make_unique<SessionExporter>(m_window.get());
    m_calls.clear();
    m_answer.clear();
    m_exporter->setSaveDialog([this](QWidget *parent, const QString &caption,
                                     const QString &proposed, const QString &filter,
                                     QFileDialog::Options options) {
        m_calls.append({parent, caption, proposed, filter, options});
        return m_answer;
    });
}

// Frees the users before what they were given as raw pointers: the exporter before the window, the
// lap before the session. The folder goes last, as QTemporaryDir deletes its content with it. A
// session already dropped by a test is a null pointer here, and resetting it does nothing.
void TestSessionExporter::cleanup()
{
    m_exporter.reset();
    m_window.reset();
    m_lap.reset();
    m_session.reset();
    m_dir.reset();
}

// Hands on the exporter's result, which is false for a cancelled export as well as for a failed
// one.
bool TestSessionExporter::run(Operation operation)
{
    switch (operation) {
    case SessionFile:
        return m_exporter->exportSessionFile(m_session.get());
    case SessionData:
        return m_exporter->exportSessionData(m_session.get());
    case LapData:
        return m_exporter->exportLap(m_session.get(), m_lap);
    }
    return false;
}

void TestSessionExporter::dialogs_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("proposedName");
    QTest::addColumn<QString>("filter");
    QTest::newRow("session file") << int(SessionFile) << "Export Session file"
                                  << "2026-05-01 at 09h05.tq1"
                                  << "TQ1 files (*.tq1)";
    QTest::newRow("session data") << int(SessionData) << "Export Session Data file"
                                  << "2026-05-01 at 09h05.tq1.csv"
                                  << "CSV files (*.csv)";
    QTest::newRow("lap") << int(LapData) << "Export Lap file"
                         << "2026-05-01 at 09h05.tq1_LapNum4.csv"
                         << "CSV files (*.csv)";
}

void TestSessionExporter::dialogs()
{
    QFETCH(int, operation);
    QFETCH(QString, caption);
    QFETCH(QString, proposedName);
    QFETCH(QString, filter);
    // The answer is still empty, so the export ends as cancelled, but only after the dialog has
    // been asked once.
    QVERIFY(!run(Operation(operation)));
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls.first().parent, m_window.get());
    QCOMPARE(m_calls.first().caption, caption);
    QCOMPARE(m_calls.first().proposedName, proposedName);
    QCOMPARE(m_calls.first().filter, filter);
    // The dialog asks before it lets the user pick an existing file.
    QVERIFY(!m_calls.first().options.testFlag(QFileDialog::DontConfirmOverwrite));
}

void TestSessionExporter::cancelledWritesNothing_data()
{
    dialogs_data();
}

void TestSessionExporter::cancelledWritesNothing()
{
    QFETCH(int, operation);
    // Hidden entries are listed too, so a temporary file left in this folder would show. The list
    // does not descend into the session's own folder.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);
    m_answer.clear();
    QVERIFY(!run(Operation(operation)));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

void TestSessionExporter::sessionFileCopy()
{
    m_answer = filePath("copy.tq1");
    QVERIFY(m_exporter->exportSessionFile(m_session.get()));
    QCOMPARE(readTestFile(m_answer), m_sessionBytes);

    // Onto the session file itself: it stays as it was.
    m_answer = m_session->getFileSessionPath();
    // Opening the target for writing would empty the source here. The check uses the bytes kept in
    // memory, because source and target are now one file.
    QVERIFY(m_exporter->exportSessionFile(m_session.get()));
    QCOMPARE(readTestFile(m_answer), m_sessionBytes);
}

// Once the dialog has the user's consent, an existing file gets the new
// content in full, with nothing of the old one left at its end.
void TestSessionExporter::existingFileIsReplacedWhole_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("session file") << int(SessionFile);
    QTest::newRow("session data") << int(SessionData);
    QTest::newRow("lap") << int(LapData);
}

void TestSessionExporter::existingFileIsReplacedWhole()
{
    QFETCH(int, operation);
    m_answer = filePath("existing");
    // 8 MiB is longer than the 3 MiB session file and the short CSVs, so a target not cut to its
    // new length would still end in x.
    QVERIFY(writeFileBytes(m_answer, QByteArray(8 << 20, 'x')));
    QVERIFY(run(Operation(operation)));
    QByteArray expected;
    if (operation == SessionFile) {
        expected = m_sessionBytes;
    } else if (operation == SessionData) {
        expected = sessionCsv(*m_session);
    } else {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        CsvExport::writeLap(buffer, *m_session, *m_lap);
        expected = buffer.data();
    }
    QCOMPARE(readTestFile(m_answer), expected);
    // Holds for the pattern too: its last byte is 3145727 * 7 % 251 = 110, not a line break.
    QVERIFY(!expected.endsWith('\n'));
    // The session file lies in a subfolder, so the target must be the only file here, with no
    // temporary file beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"existing"});
}

void TestSessionExporter::failedWriteIsReported_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("missingFolder");
    for (const auto &[name, operation] :
         {std::pair{"session file", SessionFile}, std::pair{"session data", SessionData},
          std::pair{"lap", LapData}}) {
        QTest::addRow("%s, missing folder", name) << int(operation) << true;
        QTest::addRow("%s, disk full", name) << int(operation) << false;
    }
}

void TestSessionExporter::failedWriteIsReported()
{
    QFETCH(int, operation);
    QFETCH(bool, missingFolder);
    const QByteArray old = "the rider's earlier export";
    m_answer = missingFolder ? filePath("no such folder/out") : filePath("out");
    if (!missingFolder)
        QVERIFY(writeFileBytes(m_answer, old));
    // The lap is short: the disk is full from its first bytes on.
    std::unique_ptr<FileSizeLimit> limit;
    if (!missingFolder) {
        limit = std::make_unique<FileSizeLimit>(operation == LapData ? 16 : 4096);
        if (!limit->isActive())
            QSKIP("the file size limit cannot be set here");
    }

    QString message;
    // Must exist before run(), which the error box holds up until OK is pressed. The text is
    // copied while the box is still alive.
    ModalDialog answer([&message](QWidget *box) {
        message = static_cast<QMessageBox *>(box)->text();
        QVERIFY(clickButton(box, "OK"));
    });
    // Qt Test also fails the test if an announced message never comes, so this checks that the
    // failure is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\(SessionExporter\\) Cannot write"));
    QVERIFY(!run(Operation(operation)));
    limit.reset();
    QVERIFY(answer.handled());
    QVERIFY2(message.contains(m_answer), qPrintable(message));

    if (missingFolder) {
        QVERIFY(!QFileInfo::exists(m_answer));
    } else {
        // A write that broke off must leave the earlier export untouched and no partial file next
        // to it.
        QCOMPARE(readTestFile(m_answer), old);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out"});
    }
}

void TestSessionExporter::sessionGoneWhileTheDialogIsOpen_data()
{
    existingFileIsReplacedWhole_data();
}

// The dialog runs an event loop, in which the session's file may be
// removed or the maps reloaded: the session is gone when it closes.
void TestSessionExporter::sessionGoneWhileTheDialogIsOpen()
{
    QFETCH(int, operation);
    // Dangles once the dialog lambda has run. It is still passed as a value, but the exporter must
    // find out that the session is gone before it follows the pointer. The lap itself lives on
    // through m_lap.
    Session *session = m_session.get();
    m_exporter->setSaveDialog(
        [this](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
            m_session.reset();
            // A usable path, so the refusal comes from the lost session and not from a cancelled
            // dialog.
            return filePath("out");
        });
    QTest::ignoreMessage(QtWarningMsg,
                         "(SessionExporter) The session went while its export was asked for");
    bool done = true;
    switch (Operation(operation)) {
    case SessionFile:
        done = m_exporter->exportSessionFile(session);
        break;
    case SessionData:
        done = m_exporter->exportSessionData(session);
        break;
    case LapData:
        done = m_exporter->exportLap(session, m_lap);
        break;
    }
    QVERIFY(!done);
    QVERIFY(!QFileInfo::exists(filePath("out")));
}

void TestSessionExporter::shortExportShowsNoProgress_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("session data") << int(SessionData);
    QTest::newRow("lap") << int(LapData);
}

void TestSessionExporter::shortExportShowsNoProgress()
{
    QFETCH(int, operation);
    m_answer = filePath("out.csv");
    // The progress delay stays at the exporter's own value: 200 points, or the lap's two, must be
    // written before a dialog would show.
    const ProgressWatch watch;
    QVERIFY(run(Operation(operation)));
    QCOMPARE(watch.shown(), QStringList());
}

void TestSessionExporter::longExportShowsItsProgress_data()
{
    shortExportShowsNoProgress_data();
}

// Once shown, the progress lets the event loop run between its steps, in
// which the session may go: the export goes on with what it took at its
// start and writes the whole file.
void TestSessionExporter::longExportShowsItsProgress()
{
    QFETCH(int, operation);
    QList<PointAcquisition> points;
    for (int i = 0; i < 20000; ++i)
        points.append(point(i / 10.0));
    m_session->setAcquisitionList(points);
    m_lap->setLapPoints(points);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    // The expected bytes are made now, while session and lap still hold their points; the watch
    // below takes both away during the export.
    if (operation == SessionData)
        QVERIFY(CsvExport::writeSessionData(expected, *m_session));
    else
        QVERIFY(CsvExport::writeLap(expected, *m_session, *m_lap));

    m_answer = filePath("out.csv");
    // Without a delay, the dialog shows however fast the machine writes the 20000 points.
    m_exporter->setProgressDelay(0);
    Session *session = m_session.get();
    const ProgressWatch watch([this] {
        m_session.reset();
        // Empties the shared lap in place, so an exporter that kept just the LapPtr, and not the
        // points, would write a short file.
        m_lap->setLapPoints({});
    });
    QVERIFY(operation == SessionData ? m_exporter->exportSessionData(session)
                                     : m_exporter->exportLap(session, m_lap));
    QCOMPARE(watch.shown(), QStringList{"Export: Writing out.csv…"});
    // Proves that the callback ran; otherwise the comparison below would say nothing about a lost
    // session.
    QVERIFY(!m_session);
    QCOMPARE(readTestFile(m_answer), expected.data());
}

// Creates the QApplication that the widgets and the event filter on qApp need.
QTEST_MAIN(TestSessionExporter)
#include "tst_sessionexporter.moc"
