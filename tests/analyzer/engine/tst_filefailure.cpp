/*
 * Checks how FileFailure sorts an error into a kind, and the two wordings it carries. One test
 * feeds errno values from a table through ofErrno, one passes real QFile objects to ofFile, and
 * one installs a translator to see that text() follows it while detail does not. The tests share
 * no objects, and the translator is removed again at the end of its test.
 */
#include "filefailure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cerrno>

// Lets a Kind be stored in a QVariant, which addColumn<Kind> and QFETCH need.
Q_DECLARE_METATYPE(FileFailure::Kind)

// Why a file could not be opened or copied: the rider reads words of the
// program's own, which the catalogue translates; the system's words, in the
// system's language, are kept for the log.
class TestFileFailure : public QObject
{
    Q_OBJECT

private slots:
    void systemErrors_data();
    void systemErrors();
    void fileErrors();
    void translated();
};

void TestFileFailure::systemErrors_data()
{
    using Kind = FileFailure::Kind;
    QTest::addColumn<int>("error");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing") << ENOENT << Kind::Missing << "no such file or folder";
    // ENOTDIR means that a part of the path before its last name is not a folder, so for the rider
    // it counts as missing, like ENOENT.
    QTest::newRow("folder on the way missing")
        << ENOTDIR << Kind::Missing << "no such file or folder";
    QTest::newRow("no right") << EACCES << Kind::Denied << "access denied";
    QTest::newRow("read-only disk") << EROFS << Kind::Denied << "access denied";
    QTest::newRow("a folder") << EISDIR << Kind::NotAFile << "not a regular file";
    QTest::newRow("busy") << EBUSY << Kind::InUse << "in use";
    QTest::newRow("disk full") << ENOSPC << Kind::NoRoom << "the disk is full";
    QTest::newRow("disk error") << EIO << Kind::Unreadable << "the disk cannot read it";
    QTest::newRow("anything else") << EINVAL << Kind::Other << "refused by the system";
}

void TestFileFailure::systemErrors()
{
    QFETCH(int, error);
    QFETCH(FileFailure::Kind, kind);
    QFETCH(QString, text);
    const FileFailure failure = FileFailure::ofErrno(error);
    QCOMPARE(failure.kind, kind);
    QCOMPARE(failure.text(), text);
    QCOMPARE(failure.detail, qt_error_string(error));
    QVERIFY(failure.isFailure());
}

void TestFileFailure::fileErrors()
{
    const QTemporaryDir folder;
    QFile missing(folder.filePath("none.tq1"));
    // The source file was never created, so the copy fails and leaves its error in the QFile for
    // ofFile to read.
    QVERIFY(!missing.copy(folder.filePath("copy.tq1")));
    const FileFailure failure = FileFailure::ofFile(missing);
    QVERIFY(failure.isFailure());
    QCOMPARE(failure.detail, missing.errorString());
    QVERIFY(!failure.text().isEmpty());

    QFile fine(folder.filePath("fine"));
    QVERIFY(fine.open(QIODevice::WriteOnly));
    // After a successful open the QFile holds no error, which must give no failure and an empty
    // text.
    QVERIFY(!FileFailure::ofFile(fine).isFailure());
    QVERIFY(FileFailure::ofFile(fine).text().isEmpty());
}

void TestFileFailure::translated()
{
    class French : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            // A null QString means "no translation", so any other text falls back to its source
            // words.
            return QByteArray(context) == "FileFailure" && QByteArray(source) == "access denied"
                       ? QStringLiteral("accès refusé")
                       : QString();
        }
        // The base class reports empty while no catalogue is loaded, and installTranslator would
        // then return false.
        bool isEmpty() const override { return false; }
    };
    French french;
    QVERIFY(QCoreApplication::installTranslator(&french));
    const FileFailure failure = FileFailure::ofErrno(EACCES);
    QCOMPARE(failure.text(), "accès refusé");
    QCOMPARE(failure.detail, qt_error_string(EACCES));
    QVERIFY(QCoreApplication::removeTranslator(&french));
}

QTEST_GUILESS_MAIN(TestFileFailure)
#include "tst_filefailure.moc"
