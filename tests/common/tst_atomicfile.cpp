#include "atomicfile.h"
#include "filesizelimit.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWholeFile();
    void fullDisk_data();
    void fullDisk();
};

void TestAtomicFile::writesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Download");
    QVERIFY(writeFileBytes(path, "old"));
    QVERIFY(AtomicFile::write(path, QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00", 8)));
    QCOMPARE(readTestFile(path), QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Download"});
}

void TestAtomicFile::fullDisk_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");

    QTest::newRow("beyond the write buffer") << 100000 << 4096;
    // The bytes wait in the file's write buffer until the commit writes
    // them; their failure there once went unnoticed and the file was cut.
    QTest::newRow("within the write buffer") << 200 << 100;
    QTest::newRow("one byte too many") << 101 << 100;
}

// A disk that fills up: the write fails, the earlier file stays as it was
// and no temporary file is left.
void TestAtomicFile::fullDisk()
{
    QFETCH(int, size);
    QFETCH(int, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("Download");
    QVERIFY(writeFileBytes(path, "old"));
    bool written = true;
    QString error;
    {
        const FileSizeLimit sizeLimit{rlim_t(limit)};
        if (!sizeLimit.isActive())
            QSKIP("the file size limit cannot be set here");
        written = AtomicFile::write(path, QByteArray(size, 'x'), &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readTestFile(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Download"});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
