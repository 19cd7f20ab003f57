/*
 * Runs the signature verifier and the installer opener on a small made-up installer file and
 * expects both to refuse it with a debug message.
 */
#include "codesignatureverifier.h"
#include "systeminstalleropener.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// This platform has no signature check for installers and no "open"
// command: a downloaded installer must be refused and never run, whatever
// identity the build names.
class TestInstallerPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void verifierRefuses_data();
    void verifierRefuses();
    void openerOpensNothing();

private:
    QTemporaryDir m_dir;
    QString m_installer;
};

void TestInstallerPlatform::initTestCase()
{
#ifdef Q_OS_MACOS
    // A skip in initTestCase skips the tests of the whole class.
    QSKIP("The platform checks and opens installers itself");
#endif
    m_installer = writeTestFile(m_dir, "VrinAnalyzer-1.8.pkg", "installer");
    QVERIFY(!m_installer.isEmpty());
}

void TestInstallerPlatform::verifierRefuses_data()
{
    QTest::addColumn<QString>("identity");
    // An empty and a filled identity must end in the same refusal.
    QTest::newRow("no identity") << QString();
    QTest::newRow("an identity") << "Developer ID Installer: Tarquell (ABCDE12345)";
}

void TestInstallerPlatform::verifierRefuses()
{
    QFETCH(QString, identity);
    // Has to come before the call. The test also fails if no such message appears, so a silent
    // refusal does not pass.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("refused"));
    QVERIFY(!CodeSignatureVerifier(identity).verify(m_installer));
}

void TestInstallerPlatform::openerOpensNothing()
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("No installer opening"));
    // The file exists, so the refusal cannot be blamed on a missing file.
    QVERIFY(!SystemInstallerOpener().open(m_installer));
}

QTEST_GUILESS_MAIN(TestInstallerPlatform)
#include "tst_installerplatform.moc"
