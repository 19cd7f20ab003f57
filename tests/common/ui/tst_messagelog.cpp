/*
 * Checks the log that MessageLog writes from Qt's message handler: the form of a line, the new
 * file at each start, whole lines from several threads and a path that cannot be opened. The line
 * format is tested alone with a fixed time; the other tests call start, log through Qt's own
 * macros and read the file back while the handler is still active. The handler is global to the
 * process, so each test that installs it keeps the previous one for cleanup to restore.
 */
#include "messagelog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

Q_LOGGING_CATEGORY(testCategory, "vrin.test")

const QRegularExpression linePattern(
    R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (Debug|Info|Warning|Critical|Fatal) [\w.]+: .*$)");

// Returns the lines without their line feeds. A file that cannot be opened gives the same empty
// list as an empty file. An unfinished last line gives a marker text instead, so that a line cut
// short shows up in the failed check.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    if (!text.isEmpty() && !text.endsWith('\n'))
        return {QStringLiteral("<last line without its line feed>")};
    QStringList lines = text.split('\n');
    // The text ends in a line feed, so the split leaves an empty piece at the end: "a\nb\n" gives
    // "a", "b" and "". For an empty file this removes the only piece.
    lines.removeLast();
    return lines;
}

} // namespace

class TestMessageLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void startCreatesFolderAndDropsPreviousRun();
    void handlerWritesEveryLevel();
    void linesFromTwoThreadsStayWhole();
    void unwritableLogIsSkipped();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QtMessageHandler m_previous = nullptr;
    // Tells cleanup whether there is a handler to put back. Passing a null m_previous to Qt would
    // install its default handler in place of the current one.
    bool m_started = false;
};

// Runs before each test and each data row. A new temporary folder replaces the last one, which is
// deleted with its contents.
void TestMessageLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Two folder levels that do not exist yet, so start has to create both.
    m_path = m_dir->filePath("Tarquell/Vrin Analyzer/logAnalyzer.txt");
}

void TestMessageLog::cleanup()
{
    if (m_started)
        qInstallMessageHandler(m_previous);
    m_started = false;
}

void TestMessageLog::lineFormat_data()
{
    QTest::addColumn<QtMsgType>("type");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("debug") << QtDebugMsg << QByteArray("default") << "hello"
                           << QByteArray("2024-03-05 07:08:09.045 Debug default: hello\n");
    QTest::newRow("info") << QtInfoMsg << QByteArray("vrin.link") << "(A::b) up"
                          << QByteArray("2024-03-05 07:08:09.045 Info vrin.link: (A::b) up\n");
    QTest::newRow("warning") << QtWarningMsg << QByteArray("qt.network") << "w"
                             << QByteArray("2024-03-05 07:08:09.045 Warning qt.network: w\n");
    QTest::newRow("critical") << QtCriticalMsg << QByteArray("default") << "c"
                              << QByteArray("2024-03-05 07:08:09.045 Critical default: c\n");
    QTest::newRow("fatal") << QtFatalMsg << QByteArray("default") << "f"
                           << QByteArray("2024-03-05 07:08:09.045 Fatal default: f\n");
    // The file is UTF-8 whatever the locale: é becomes the two bytes c3 a9. The escape ends before
    // the j, which is no hexadecimal digit.
    QTest::newRow("utf-8 text") << QtDebugMsg << QByteArray("default")
                                << QString::fromUtf8("Fréjus")
                                << QByteArray(
                                       "2024-03-05 07:08:09.045 Debug default: Fr\xc3\xa9jus\n");
}

void TestMessageLog::lineFormat()
{
    QFETCH(QtMsgType, type);
    QFETCH(QByteArray, category);
    QFETCH(QString, message);

    // The context keeps only the pointer to the category, so the byte array has to outlive it.
    // File, line and function are filled in but do not appear in the expected line.
    const QMessageLogContext context("file.cpp", 12, "function", category.constData());
    // 45 milliseconds must be written with three digits, as ".045".
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
    QTEST(MessageLog::formatLine(type, context, message, when), "line");
}

void TestMessageLog::startCreatesFolderAndDropsPreviousRun()
{
    // First run: no folder at all; the first message already reaches the log.
    m_previous = MessageLog::start(m_path);
    // Set directly after start, because a failed check returns from the function at once and
    // cleanup must still restore the handler.
    m_started = true;
    QCOMPARE(MessageLog::path(), m_path);
    qCWarning(testCategory) << "first run";
    // Read with the handler still installed: the line must be in the file by now, not waiting in a
    // buffer.
    QStringList lines = readLines(m_path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith(" Warning vrin.test: first run"));

    // Second run: only its own lines.
    qInstallMessageHandler(m_previous);
    MessageLog::start(m_path);
    qCInfo(testCategory) << "second run";
    lines = readLines(m_path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith(" Info vrin.test: second run"));
}

void TestMessageLog::handlerWritesEveryLevel()
{
    m_previous = MessageLog::start(m_path);
    m_started = true;
    qCDebug(testCategory, "debug %d", 1);
    qCInfo(testCategory, "info");
    qCWarning(testCategory, "warning");
    qCCritical(testCategory, "critical");
    // A message without a category is logged under "default". The fatal level is left out here
    // because it would end the program; lineFormat covers its text.
    qDebug("uncategorised");

    const QStringList lines = readLines(m_path);
    QCOMPARE(lines.size(), 5);
    for (const QString &line : lines)
        QVERIFY2(linePattern.match(line).hasMatch(), qPrintable(line));
    QVERIFY(lines[0].endsWith("Debug vrin.test: debug 1"));
    QVERIFY(lines[1].endsWith("Info vrin.test: info"));
    QVERIFY(lines[2].endsWith("Warning vrin.test: warning"));
    QVERIFY(lines[3].endsWith("Critical vrin.test: critical"));
    QVERIFY(lines[4].endsWith("Debug default: uncategorised"));
}

void TestMessageLog::linesFromTwoThreadsStayWhole()
{
    constexpr int perThread = 2000;
    m_previous = MessageLog::start(m_path);
    m_started = true;

    // The threads only log. The checks stay in the test's own thread, after both joins.
    const auto writer = [](char name) {
        for (int i = 0; i < perThread; ++i)
            qCInfo(testCategory, "thread %c line %d with some text to make the line longer", name,
                   i);
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();

    const QStringList lines = readLines(m_path);
    // 4000 lines: none lost and none split in two.
    QCOMPARE(lines.size(), 2 * perThread);
    const QRegularExpression body(
        R"(Info vrin.test: thread ([ab]) line (\d+) with some text to make the line longer$)");
    // The number expected next from thread a and from thread b. The threads may mix in any way,
    // but a missing, repeated or swapped line within one of them breaks its count.
    QList<int> next{0, 0};
    for (const QString &line : lines) {
        QVERIFY2(linePattern.match(line).hasMatch(), qPrintable(line));
        const auto match = body.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // Each thread's lines arrive in its own order.
        int &expected = next[match.captured(1) == "a" ? 0 : 1];
        QCOMPARE(match.captured(2).toInt(), expected);
        ++expected;
    }
}

void TestMessageLog::unwritableLogIsSkipped()
{
    // A log path that is a folder cannot be opened: messages are dropped and
    // the program goes on.
    QVERIFY(QDir().mkpath(m_path));
    m_previous = MessageLog::start(m_path);
    m_started = true;
    qCWarning(testCategory) << "dropped";
    // The folder must survive start, which drops the previous log but must not replace a folder by
    // a file.
    QVERIFY(QFileInfo(m_path).isDir());
}

QTEST_GUILESS_MAIN(TestMessageLog)
#include "tst_messagelog.moc"
