// The single-instance guard across processes: this program also serves as
// the instance that a test starts and kills ("--hold <key>").

#include "monitortestkit.h"
#include "runguard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

// Takes the guard, says so on its output and waits to be killed.
int holdGuard(const QString &key)
{
    RunGuard guard(key);
    std::puts(guard.tryToRun() ? "held" : "refused");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

} // namespace

class TestRunGuard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyHash_data();
    void keyHash();
    void secondGuardRefused();
    void guardReleasedAtItsEnd();
    void killedInstanceDoesNotBlock();
    void otherFailureStillRuns();

private:
    // A guard key of the test's own.
    QString key(const char *name) const
    {
        return QStringLiteral("tst_runguard_") + QLatin1String(name);
    }
};

void TestRunGuard::initTestCase()
{
    MonitorTestKit::useOwnTemporaryFolder();
}

void TestRunGuard::keyHash_data()
{
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("hash");
    // SHA-1 of "some_random_key" followed by the salt.
    QTest::newRow("semaphore") << "_memLockKey"
                               << "f90e5206ad04a96a53828a640a1fc2ad6ecc6a5f";
    QTest::newRow("shared memory") << "_sharedMemKey"
                                   << "1e0e741ee2f9e49030ed3748ba2a30d7428f51a4";
}

void TestRunGuard::keyHash()
{
    QFETCH(QString, salt);
    QFETCH(QString, hash);
    QCOMPARE(RunGuard::makeKeyHash(QLatin1String(RunGuard::monitorKey), salt), hash);
}

void TestRunGuard::secondGuardRefused()
{
    RunGuard first(key("second"));
    QVERIFY(first.tryToRun());
    RunGuard second(key("second"));
    QVERIFY(!second.tryToRun());
    QVERIFY(second.failure().isEmpty());
    // Another key is another program.
    RunGuard other(key("other"));
    QVERIFY(other.tryToRun());
}

void TestRunGuard::guardReleasedAtItsEnd()
{
    {
        RunGuard first(key("released"));
        QVERIFY(first.tryToRun());
    }
    RunGuard next(key("released"));
    QVERIFY(next.tryToRun());
}

// An instance killed while it holds the guard leaves its block behind; the
// next start releases it and runs.
void TestRunGuard::killedInstanceDoesNotBlock()
{
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold"), key("killed")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
    {
        RunGuard whileHeld(key("killed"));
        QVERIFY(!whileHeld.tryToRun());
    }
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);

    // The killed instance's block is still there.
    QSharedMemory left(RunGuard::makeKeyHash(key("killed"), QStringLiteral("_sharedMemKey")));
    QVERIFY(!left.create(8));
    QCOMPARE(left.error(), QSharedMemory::AlreadyExists);

    RunGuard next(key("killed"));
    QVERIFY(next.tryToRun());
    QVERIFY(next.failure().isEmpty());
    RunGuard third(key("killed"));
    QVERIFY(!third.tryToRun());
}

// A block that cannot be made for another reason than a running instance
// does not stop the program. Here the file that names the block is a link
// to nowhere, so the block gets no system key.
void TestRunGuard::otherFailureStillRuns()
{
    const QString name = RunGuard::makeKeyHash(key("failure"), QStringLiteral("_sharedMemKey"));
    // The system's own name for the block: the letters of its name, then
    // the name's SHA-1.
    QString letters = name;
    letters.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    const QString keyFile = QDir::tempPath() + QStringLiteral("/qipc_sharedmemory_") + letters
                            + QString::fromLatin1(
                                QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1)
                                    .toHex());
    QVERIFY(QFile::link(QDir::tempPath() + QStringLiteral("/nowhere"), keyFile));
    RunGuard guard(key("failure"));
    const bool runs = guard.tryToRun();
    QFile::remove(keyFile);
    QVERIFY(runs);
    QVERIFY(!guard.failure().isEmpty());
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0)
        return holdGuard(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestRunGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_runguard.moc"
