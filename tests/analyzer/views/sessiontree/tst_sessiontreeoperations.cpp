/*
 * Pins down the rules behind the session tree's menu, renaming and import by calling their
 * functions directly, without a tree view. The menu and naming tests are tables of inputs and
 * expected results. The import tests write small files into a temporary folder, have them copied
 * to an import folder, and compare both the returned Result and what is then on disk. The tests
 * share no state: each builds the sessions and folders it needs.
 */
#include "logcapture.h"
#include "map.h"
#include "session.h"
#include "sessionfilebuilder.h"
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
    void importTakesOnlySessions();
    void importIntoAFolderThatCannotBeMade();
};

// For an ordinary file the loaded sessions decide. One adds the exports to Rename and Delete, two
// on the same map leave only the ideal time, and two on different maps leave only Rename and
// Delete. The order of the entries counts, since whole lists are compared.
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
    // A session without a map is not a second track: an empty name and Line.map still count as
    // one.
    QTest::newRow("two sessions, one without a map")
        << file << false << QStringList{"", "Line.map"} << QList<Entry>{Entry::ComputeIdealTime};
    QTest::newRow("two sessions, two tracks")
        << file << false << QStringList{"Line.map", "Oval.map"}
        << QList<Entry>{Entry::Rename, Entry::Delete};
    QTest::newRow("a folder") << "Imported Sessions" << true << QStringList{}
                              << QList<Entry>{Entry::Rename, Entry::Delete, Entry::NewFolder};
    // A logger's folder loses Rename and Delete, unlike the ordinary folder above.
    QTest::newRow("a logger's folder")
        << "Vrin (AA.BB.CC.DD.EE.FF)" << true << QStringList{} << QList<Entry>{Entry::NewFolder};
    QTest::newRow("an Oxa logger's folder") << "VRIN Oxa (AA.BB.CC.DD.EE.FF)" << true
                                            << QStringList{} << QList<Entry>{Entry::NewFolder};
    // The name is matched without regard to case, and for files as well: vrin.tq1 loses Rename and
    // Delete. With nothing loaded that leaves an empty menu, and with one session loaded just the
    // exports.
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
        // The vector owns the sessions and the selection holds raw pointers to them. Growth of the
        // vector moves the unique_ptrs but not the sessions, so earlier pointers stay valid; the
        // reference itself is good only until the next emplace_back().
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
    // Every .tq1 at the end is taken off, not just the last one, while the next row shows that the
    // comparison is case-sensitive.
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
    // The extension is added whatever the text ends in, so a typed a.tq1 becomes a.tq1.tq1.
    QTest::newRow("file named with its extension") << "a.tq1" << false << "a.tq1.tq1";
    QTest::newRow("folder") << "Spring" << true << "Spring";
    QTest::newRow("accents and brackets") << "Été (2) [a]" << false << "Été (2) [a].tq1";
    // An empty result means that the name is refused. For an empty text the extension must not be
    // added, or the file would be called just .tq1.
    QTest::newRow("empty file name") << "" << false << "";
    QTest::newRow("empty folder name") << "" << true << "";
    // One row for each of the 17 refused characters, placed between two good letters: the question
    // mark gives a?b, which must come back empty. All are ASCII, so toLatin1() loses nothing in
    // the row's name.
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
    // Only the path is put together; the root need not exist for this.
    QCOMPARE(SessionFileNames::importFolder("/home/rider/RemoteDevice"),
             "/home/rider/RemoteDevice/Imported Sessions");
}

void TestSessionTreeOperations::importCopiesWithoutReplacing()
{
    QTemporaryDir elsewhere;
    QTemporaryDir root;
    const QByteArray sessionA = SessionFileBuilder::ride(10, false).bytes();
    const QByteArray sessionB = SessionFileBuilder::ride(12, false).bytes();
    const QString a = writeTestFile(elsewhere, "a.tq1", sessionA);
    const QString b = writeTestFile(elsewhere, "b.tq1", sessionB);
    QVERIFY(QDir(elsewhere.path()).mkdir("other"));
    // Has the same file name as b but a ride of another length, so the content would reveal an
    // overwrite.
    const QString otherB = writeTestFile(elsewhere, "other/b.tq1",
                                         SessionFileBuilder::ride(14, false).bytes());
    const QString folder = SessionFileNames::importFolder(root.path());

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^\\(SessionImport\\) Not imported .*missing.tq1"));
    // The first b.tq1 takes the name, so the one from the other folder is refused, and the missing
    // file after it is still looked at. Two of the four files are imported and two refused, both
    // in the order given.
    const SessionImport::Result result = SessionImport::copyInto(
        {a, b, otherB, elsewhere.filePath("missing.tq1")}, folder);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(result.imported, (QStringList{folder + "/a.tq1", folder + "/b.tq1"}));
    QCOMPARE(result.refused.size(), 2);
    QVERIFY(result.refused.at(0).startsWith("b.tq1: "));
    QVERIFY(result.refused.at(1).startsWith("missing.tq1: "));
    QCOMPARE(readTestFile(folder + "/a.tq1"), sessionA);
    // The earlier b stays as it was.
    QCOMPARE(readTestFile(folder + "/b.tq1"), sessionB);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.tq1", "b.tq1"}));
    QCOMPARE(readTestFile(a), sessionA); // the sources stay

    // The import folder now exists and holds a.tq1, so even an identical file is refused a second
    // time.
    const SessionImport::Result again = SessionImport::copyInto({a}, folder);
    QVERIFY(again.imported.isEmpty());
    QCOMPARE(again.refused.size(), 1);
}

// A file is looked at before it is copied: one that is no session, or has
// no point to show, is refused with why, and a file cut short after its
// first point comes in as it is.
void TestSessionTreeOperations::importTakesOnlySessions()
{
    QTemporaryDir elsewhere;
    QTemporaryDir root;
    const SessionFileBuilder ride = SessionFileBuilder::ride(20, true);
    const QByteArray whole = ride.bytes();
    // Both cuts are measured from here. 20 bytes further on, the file is refused as ending before
    // its first point; 28 * 5 + 3 = 143 bytes further on, it is accepted although it is cut short.
    const qsizetype firstPoint = ride.offsetOf(SessionFileBuilder::Points) + 4;
    const QString notes = writeTestFile(elsewhere, "notes.tq1", "Lap times: 1:31.2, 1:29.8\n");
    const QString early = writeTestFile(elsewhere, "early.tq1", whole.left(firstPoint + 20));
    const QString empty = writeTestFile(elsewhere, "empty.tq1", SessionFileBuilder().bytes());
    const QString cut = writeTestFile(elsewhere, "cut.tq1", whole.left(firstPoint + 28 * 5 + 3));
    const QString good = writeTestFile(elsewhere, "good.tq1", whole);
    const QString folder = SessionFileNames::importFolder(root.path());

    {
        // The braces end this log capture before the second one starts, so the count of three
        // covers this call alone.
        const LogCapture log;
        const SessionImport::Result refused = SessionImport::copyInto({notes, early, empty},
                                                                      folder);
        QVERIFY(refused.imported.isEmpty());
        QCOMPARE(refused.refused, (QStringList{"notes.tq1: it is not a session file.",
                                               "early.tq1: it ends before its first point.",
                                               "empty.tq1: it holds no recorded point."}));
        QCOMPARE(log.linesStartingWith("(SessionImport) Not imported").size(), 3);
        // Nothing copied, not even the folder made.
        QVERIFY(!QFileInfo::exists(folder));
    }

    const LogCapture log;
    // The same notes file is refused again, but this time the folder is made and the two others
    // are copied: one refusal does not stop the rest.
    const SessionImport::Result result = SessionImport::copyInto({notes, cut, good}, folder);
    QCOMPARE(result.imported, (QStringList{folder + "/cut.tq1", folder + "/good.tq1"}));
    QCOMPARE(result.refused, QStringList{"notes.tq1: it is not a session file."});
    // Compared with the cut source, byte for byte: the import neither completes the file nor trims
    // its ragged end.
    QCOMPARE(readTestFile(folder + "/cut.tq1"), readTestFile(cut));
    QCOMPARE(readTestFile(folder + "/good.tq1"), whole);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"cut.tq1", "good.tq1"}));
}

void TestSessionTreeOperations::importIntoAFolderThatCannotBeMade()
{
    QTemporaryDir elsewhere;
    const QString a = writeTestFile(elsewhere, "a.tq1",
                                    SessionFileBuilder::ride(10, false).bytes());
    // Only the last level is made: a root that does not exist refuses.
    const QString folder = SessionFileNames::importFolder(elsewhere.filePath("no/root"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\(SessionImport\\) Cannot create"));
    const SessionImport::Result result = SessionImport::copyInto({a}, folder);
    QVERIFY(result.imported.isEmpty());
    QCOMPARE(result.refused.size(), 1);
    // No part of the path may be created on the way to the failure.
    QVERIFY(!QFileInfo::exists(folder));
}

// Runs with a QCoreApplication and needs no display, so no test here may create a widget.
QTEST_GUILESS_MAIN(TestSessionTreeOperations)
#include "tst_sessiontreeoperations.moc"
