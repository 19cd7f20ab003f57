#include "map.h"
#include "session.h"
#include "sessionfilenames.h"
#include "sessionimport.h"
#include "sessiontreemenu.h"
#include "testfiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Entry = SessionTreeMenu::Entry;

class TestSessionTreeOperations : public QObject
{
    Q_OBJECT

private slots:
    void menuEntries_data();
    void menuEntries();
    void renameStartText_data();
    void renameStartText();
    void renamedName_data();
    void renamedName();
    void importFolder();
    void importCopiesWithoutReplacing();
    void importIntoAFolderThatCannotBeMade();
};

void TestSessionTreeOperations::menuEntries_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QStringList>("sessionMaps"); // one per selected loaded session; "" = no map
    QTest::addColumn<QList<Entry>>("entries");

    const QString file = "2026-05-01 at 09h05.tq1";
    const QList<Entry> fileEntries{Entry::Rename, Entry::Delete, Entry::ExportSession,
                                   Entry::ExportSessionData};
    QTest::newRow("one loaded session") << file << false << QStringList{"Line.map"} << fileEntries;
    QTest::newRow("a file not loaded")
        << file << false << QStringList{} << QList<Entry>{Entry::Rename, Entry::Delete};
    QTest::newRow("two sessions, one track") << file << false << QStringList{"Line.map", "Line.map"}
                                             << QList<Entry>{Entry::ComputeIdealTime};
    QTest::newRow("two sessions, one without a map")
        << file << false << QStringList{"", "Line.map"} << QList<Entry>{Entry::ComputeIdealTime};
    QTest::newRow("two sessions, two tracks")
        << file << false << QStringList{"Line.map", "Oval.map"}
        << QList<Entry>{Entry::Rename, Entry::Delete};
    QTest::newRow("a folder") << "Imported Sessions" << true << QStringList{}
                              << QList<Entry>{Entry::Rename, Entry::Delete, Entry::NewFolder};
    QTest::newRow("a logger's folder")
        << "Vrin (AA.BB.CC.DD.EE.FF)" << true << QStringList{} << QList<Entry>{Entry::NewFolder};
    QTest::newRow("an Oxa logger's folder") << "VRIN Oxa (AA.BB.CC.DD.EE.FF)" << true
                                            << QStringList{} << QList<Entry>{Entry::NewFolder};
    QTest::newRow("a file named after a logger, not loaded")
        << "vrin.tq1" << false << QStringList{} << QList<Entry>{};
    QTest::newRow("a file named after a logger, loaded")
        << "vrin.tq1" << false << QStringList{"Line.map"}
        << QList<Entry>{Entry::ExportSession, Entry::ExportSessionData};
}

void TestSessionTreeOperations::menuEntries()
{
    QFETCH(QString, current);
    QFETCH(bool, folder);
    QFETCH(QStringList, sessionMaps);
    QFETCH(QList<Entry>, entries);

    std::vector<std::unique_ptr<Session>> sessions;
    QList<Session *> selected;
    for (const QString &mapFile : sessionMaps) {
        auto &session = sessions.emplace_back(std::make_unique<Session>("s.tq1"));
        if (!mapFile.isEmpty()) {
            auto map = std::make_shared<Map>();
            map->setMapFileName(mapFile);
            session->setMapInfos(map);
        }
        selected.append(session.get());
    }
    QCOMPARE(SessionTreeMenu::entries(current, folder, selected), entries);
}

void TestSessionTreeOperations::renameStartText_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");
    QTest::newRow("session file") << "2026-05-01 at 09h05.tq1"
                                  << "2026-05-01 at 09h05";
    QTest::newRow("twice") << "a.tq1.tq1"
                           << "a";
    QTest::newRow("capitals stay") << "a.TQ1"
                                   << "a.TQ1";
    QTest::newRow("folder") << "Imported Sessions"
                            << "Imported Sessions";
}

void TestSessionTreeOperations::renameStartText()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    QCOMPARE(SessionFileNames::renameStartText(fileName), text);
}

void TestSessionTreeOperations::renamedName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "Morning race" << false << "Morning race.tq1";
    QTest::newRow("file named with its extension") << "a.tq1" << false << "a.tq1.tq1";
    QTest::newRow("folder") << "Spring" << true << "Spring";
    QTest::newRow("accents and brackets") << "Été (2) [a]" << false << "Été (2) [a].tq1";
    QTest::newRow("empty file name") << "" << false << "";
    QTest::newRow("empty folder name") << "" << true << "";
    for (const QChar c : QStringLiteral("\\/`~@#$%^&*:?\"<>|"))
        QTest::addRow("refused %c", c.toLatin1()) << QString("a%1b").arg(c) << false << "";
}

void TestSessionTreeOperations::renamedName()
{
    QFETCH(QString, text);
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QCOMPARE(SessionFileNames::renamedName(text, folder), name);
}

void TestSessionTreeOperations::importFolder()
{
    QCOMPARE(SessionFileNames::importFolder("/home/rider/RemoteDevice"),
             "/home/rider/RemoteDevice/Imported Sessions");
}

void TestSessionTreeOperations::importCopiesWithoutReplacing()
{
    QTemporaryDir elsewhere;
    QTemporaryDir root;
    const QString a = writeTestFile(elsewhere, "a.tq1", "session a");
    const QString b = writeTestFile(elsewhere, "b.tq1", "session b");
    QVERIFY(QDir(elsewhere.path()).mkdir("other"));
    const QString otherB = writeTestFile(elsewhere, "other/b.tq1", "another b");
    const QString folder = SessionFileNames::importFolder(root.path());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\(SessionImport\\) Cannot copy"));
    const SessionImport::Result result = SessionImport::copyInto(
        {a, b, otherB, elsewhere.filePath("missing.tq1")}, folder);
    QCOMPARE(result.imported, (QStringList{folder + "/a.tq1", folder + "/b.tq1"}));
    QCOMPARE(result.refused.size(), 2);
    QVERIFY(result.refused.at(0).startsWith("b.tq1: "));
    QVERIFY(result.refused.at(1).startsWith("missing.tq1: "));
    QCOMPARE(readTestFile(folder + "/a.tq1"), "session a");
    // The earlier b stays as it was.
    QCOMPARE(readTestFile(folder + "/b.tq1"), "session b");
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.tq1", "b.tq1"}));
    QCOMPARE(readTestFile(a), "session a"); // the sources stay

    const SessionImport::Result again = SessionImport::copyInto({a}, folder);
    QVERIFY(again.imported.isEmpty());
    QCOMPARE(again.refused.size(), 1);
}

void TestSessionTreeOperations::importIntoAFolderThatCannotBeMade()
{
    QTemporaryDir elsewhere;
    const QString a = writeTestFile(elsewhere, "a.tq1", "session a");
    // Only the last level is made: a root that does not exist refuses.
    const QString folder = SessionFileNames::importFolder(elsewhere.filePath("no/root"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\(SessionImport\\) Cannot create"));
    const SessionImport::Result result = SessionImport::copyInto({a}, folder);
    QVERIFY(result.imported.isEmpty());
    QCOMPARE(result.refused.size(), 1);
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestSessionTreeOperations)
#include "tst_sessiontreeoperations.moc"
