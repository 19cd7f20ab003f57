/*
 * Checks the paths that UserFolders builds below the user's home, and how makePath creates folders
 * and reports failure. The path tests compare the functions with each other, so they hold for
 * whatever base folder the platform gives. The test deletes and creates real folders, so it needs
 * a HOME set aside for it. The functions run in the order of their declaration, and the
 * application and organisation names changed by one are not put back for the next.
 */
#include "userfolders.h"

#include "logcapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

class TestUserFolders : public QObject
{
    Q_OBJECT

private slots:
    void foldersLieBelowHome();
    void sameWithAndWithoutApplicationName();
    void makePathCreatesParents();
};

void TestUserFolders::foldersLieBelowHome()
{
    // The test runs with a HOME of its own; nothing may point elsewhere.
    const QString home = qEnvironmentVariable("HOME");
    // Needed before the comparisons below: each string starts with an empty one, so without a HOME
    // they would pass for any path.
    QVERIFY(!home.isEmpty());
    QVERIFY(UserFolders::settingsFolder().startsWith(home));
    QCOMPARE(UserFolders::configIniPath(), UserFolders::settingsFolder() + "/Tarquell/Config.ini");
    QCOMPARE(UserFolders::analyzerFolder(),
             UserFolders::settingsFolder() + "/Tarquell/Vrin Analyzer");
    QCOMPARE(UserFolders::monitorFolder(),
             UserFolders::settingsFolder() + "/Tarquell/Vrin Monitor");
    QCOMPARE(UserFolders::defaultAcquisitionFolder(),
             UserFolders::settingsFolder() + "/Tarquell/RemoteDevice");
    QCOMPARE(UserFolders::analyzerConfigPath(),
             UserFolders::analyzerFolder() + "/ConfigAnalyzer.ini");
    QCOMPARE(UserFolders::analyzerLogPath(), UserFolders::analyzerFolder() + "/logAnalyzer.txt");
    QCOMPARE(UserFolders::monitorLogPath(), UserFolders::monitorFolder() + "/logMonitor.txt");
    QCOMPARE(UserFolders::monitorConfigPath(), UserFolders::monitorFolder() + "/ConfigMonitor.ini");
    QCOMPARE(UserFolders::monitorSpecificConfigPath(),
             UserFolders::monitorFolder() + "/ConfigSpecificMacOS.ini");
    QVERIFY(UserFolders::documentsFolder().startsWith(home));
    QCOMPARE(UserFolders::defaultMapsFolder(), UserFolders::documentsFolder() + "/Map");
    QVERIFY(UserFolders::downloadsFolder().startsWith(home));
    // Fixed to "Downloads" directly under home, while downloadsFolder only has to lie somewhere
    // below it.
    QCOMPARE(UserFolders::installerDownloadFolder(), home + "/Downloads");
}

void TestUserFolders::makePathCreatesParents()
{
    const QString folder = UserFolders::analyzerFolder();
    // Removes the parent as well, so that makePath has to create two levels and not just the last.
    QDir(UserFolders::settingsFolder() + "/Tarquell").removeRecursively();
    QVERIFY(UserFolders::makePath(folder));
    QVERIFY(QDir(folder).exists());
    // A folder that already exists counts as success.
    QVERIFY(UserFolders::makePath(folder));
    // The shared code's lines go under their own category, text unchanged.
    LogCapture log;
    // The proc file system refuses new folders even to root, which makes the failure independent
    // of the user's rights.
    QVERIFY(!UserFolders::makePath("/proc/no-folder-here"));
    QCOMPARE(
        log.lines(),
        QStringList{"(UserFolders::makePath) Cannot create the folder \"/proc/no-folder-here\""});
    QCOMPARE(log.categories(), QStringList{"vrin.common"});
}

void TestUserFolders::sameWithAndWithoutApplicationName()
{
    const QString withName = UserFolders::settingsFolder();
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // AppDataLocation ends in the application name, a single path part while no organisation is
    // set. Cutting at the last slash leaves the shared base, for example "/home/u/.local/share"
    // from "/home/u/.local/share/app".
    QCOMPARE(appData.left(appData.lastIndexOf('/')), withName);
    QCoreApplication::setApplicationName(QString());
    QCoreApplication::setOrganizationName(QString());
    QCOMPARE(UserFolders::settingsFolder(), withName);
}

QTEST_GUILESS_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
