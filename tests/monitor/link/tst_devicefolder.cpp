#include "devicefolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestDeviceFolder : public QObject
{
    Q_OBJECT

private slots:
    void safeName_data();
    void safeName();
    void staysInsideTheAcquisitionFolder_data();
    void staysInsideTheAcquisitionFolder();
    void existingFolderOfTheAddress_data();
    void existingFolderOfTheAddress();
};

void TestDeviceFolder::safeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("plain") << "Vrin 12"
                           << "Vrin 12";
    QTest::newRow("slash") << "Vrin A/B"
                           << "Vrin A_B";
    QTest::newRow("backslash") << "Vrin A\\B"
                               << "Vrin A_B";
    QTest::newRow("NUL") << QStringLiteral("Vrin") + QChar(0) + QStringLiteral("x") << "Vrin_x";
    QTest::newRow("climbing") << "../../etc"
                              << ".._.._etc";
    QTest::newRow("blanks around") << "  Vrin 12\t"
                                   << "Vrin 12";
    QTest::newRow("empty") << ""
                           << "Vrin";
    QTest::newRow("blank") << "   "
                           << "Vrin";
    QTest::newRow("dot") << "."
                         << "Vrin";
    QTest::newRow("dot dot") << ".."
                             << "Vrin";
    QTest::newRow("dot dot with blanks") << " .. "
                                         << "Vrin";
    QTest::newRow("three dots") << "..."
                                << "...";
}

void TestDeviceFolder::safeName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(DeviceFolder::safeName(name), safe);
}

void TestDeviceFolder::staysInsideTheAcquisitionFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");

    QTest::newRow("plain") << "Vrin 12"
                           << "Vrin 12 (00.11.22.33.44.55)";
    QTest::newRow("climbing") << "../../x"
                              << ".._.._x (00.11.22.33.44.55)";
    QTest::newRow("absolute") << "/tmp/x"
                              << "_tmp_x (00.11.22.33.44.55)";
    QTest::newRow("dot dot") << ".."
                             << "Vrin (00.11.22.33.44.55)";
    QTest::newRow("windows path") << "..\\..\\x"
                                  << ".._.._x (00.11.22.33.44.55)";
}

void TestDeviceFolder::staysInsideTheAcquisitionFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);

    QTemporaryDir base;
    const QString acquisition = base.filePath(QStringLiteral("RemoteDevice"));
    const QString path = DeviceFolder::locate(acquisition, name,
                                              QStringLiteral("00.11.22.33.44.55"));
    QCOMPARE(path, acquisition + QLatin1Char('/') + folder);
    QCOMPARE(QFileInfo(QDir::cleanPath(path)).absolutePath(), acquisition);
    QVERIFY(QDir().mkpath(path));
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("RemoteDevice")});
}

void TestDeviceFolder::existingFolderOfTheAddress_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");

    const QString mac = QStringLiteral(" (00.11.22.33.44.55)");
    QTest::newRow("none") << QStringList() << "Vrin 12"
                          << "Vrin 12" + mac;
    QTest::newRow("same name") << QStringList{"Vrin 12" + mac} << "Vrin 12"
                               << "Vrin 12" + mac;
    QTest::newRow("renamed logger") << QStringList{"Vrin" + mac} << "Vrin 12"
                                    << "Vrin" + mac;
    QTest::newRow("another logger's folder")
        << QStringList{"Vrin 12 (66.77.88.99.AA.BB)"} << "Vrin 12"
        << "Vrin 12" + mac;
    QTest::newRow("address in other case") << QStringList{"vrin (00.11.22.33.44.55)"} << "Vrin 12"
                                           << "vrin (00.11.22.33.44.55)";
    QTest::newRow("several, first by name")
        << QStringList{"Vrin 9" + mac, "Vrin 12" + mac} << "Vrin 9"
        << "Vrin 12" + mac;
    QTest::newRow("a file, not a folder") << QStringList{"file:Vrin" + mac} << "Vrin 12"
                                          << "Vrin 12" + mac;
}

void TestDeviceFolder::existingFolderOfTheAddress()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, folder);

    QTemporaryDir acquisition;
    for (const QString &entry : existing) {
        if (entry.startsWith(QLatin1String("file:"))) {
            QFile file(acquisition.filePath(entry.mid(5)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir(acquisition.path()).mkdir(entry));
        }
    }
    QCOMPARE(DeviceFolder::locate(acquisition.path(), name, QStringLiteral("00.11.22.33.44.55")),
             acquisition.path() + QLatin1Char('/') + folder);
}

QTEST_GUILESS_MAIN(TestDeviceFolder)
#include "tst_devicefolder.moc"
