#include "userfolders.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

class TestUserFolders : public QObject
{
    Q_OBJECT

private slots:
    void foldersLieBelowHome();
    void sameWithAndWithoutApplicationName();
};

void TestUserFolders::foldersLieBelowHome()
{
    // The test runs with a HOME of its own; nothing may point elsewhere.
    const QString home = qEnvironmentVariable("HOME");
    QVERIFY(!home.isEmpty());
    QVERIFY(UserFolders::settingsFolder().startsWith(home));
    QCOMPARE(UserFolders::configIniPath(), UserFolders::settingsFolder() + "/Tarquell/Config.ini");
    QCOMPARE(UserFolders::analyzerFolder(), UserFolders::settingsFolder() + "/Tarquell/Vrin Analyzer");
    QCOMPARE(UserFolders::monitorFolder(), UserFolders::settingsFolder() + "/Tarquell/Vrin Monitor");
    QCOMPARE(UserFolders::defaultAcquisitionFolder(),
             UserFolders::settingsFolder() + "/Tarquell/RemoteDevice");
    QVERIFY(UserFolders::documentsFolder().startsWith(home));
    QVERIFY(UserFolders::downloadsFolder().startsWith(home));
}

void TestUserFolders::sameWithAndWithoutApplicationName()
{
    const QString withName = UserFolders::settingsFolder();
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(appData.left(appData.lastIndexOf('/')), withName);
    QCoreApplication::setApplicationName(QString());
    QCoreApplication::setOrganizationName(QString());
    QCOMPARE(UserFolders::settingsFolder(), withName);
}

QTEST_GUILESS_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
