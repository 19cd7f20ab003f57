/*
 * Checks how a device folder is named and found from a logger's name and address. Data slots
 * supply names, or entries to put on disk first, and the test slots compare what safeName,
 * folderName and locate return with the expected text. The later slots plant a hidden folder, look
 * it up, run bringHiddenFoldersIntoView and look again while the log is captured; that order
 * matters, because a lookup must leave the disk alone and the renaming step need not. Throughout,
 * the address ending a folder name, not the logger's current name, decides whose folder it is.
 */
#include "devicefolder.h"
#include "logcapture.h"
#include "loggernames.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

const QString mac = QStringLiteral("00.11.22.33.44.55");
// What folderName puts after the name. It must hold the same address as mac; being plain ASCII,
// its 20 characters are also 20 bytes, which the length checks below rely on.
const QString suffix = QStringLiteral(" (00.11.22.33.44.55)");

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data twin once per row.
// A failed QVERIFY or QCOMPARE leaves the slot at once, so later checks in it may rely on earlier
// ones.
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
    void longNamesFit_data();
    void longNamesFit();
    void shortNamesKeptWhole();
    void hiddenFolderBroughtIntoView();
    void hiddenFolderBesideAVisibleOne();
    void hiddenFolderThatCannotBeRenamed();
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
    // Built from pieces because a plain string literal converted to QString would end at the NUL
    // and lose the x.
    QTest::newRow("NUL") << QStringLiteral("Vrin") + QChar(0) + QStringLiteral("x") << "Vrin_x";
    // Two rules in turn: the slashes become underscores, giving ".._.._etc", then the leading dot
    // does too, giving "_._.._etc". The inner dots are harmless once no separator is left.
    QTest::newRow("climbing") << "../../etc"
                              << "_._.._etc";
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
    // The blanks must go before the name is compared with "..", or this one would slip past the
    // fallback to "Vrin".
    QTest::newRow("dot dot with blanks") << " .. "
                                         << "Vrin";
    // Three dots are an ordinary file name, so there is no fallback here: the first dot alone is
    // replaced, which is enough to keep the folder from being hidden.
    QTest::newRow("three dots") << "..."
                                << "_..";
    QTest::newRow("leading dot") << ".Vrin"
                                 << "_Vrin";
    QTest::newRow("leading dot after blanks") << "  .Vrin 12"
                                              << "_Vrin 12";
    QTest::newRow("dot inside") << "Vrin.12."
                                << "Vrin.12.";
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
                              << "_._.._x (00.11.22.33.44.55)";
    QTest::newRow("absolute") << "/tmp/x"
                              << "_tmp_x (00.11.22.33.44.55)";
    QTest::newRow("dot dot") << ".."
                             << "Vrin (00.11.22.33.44.55)";
    // Backslashes are replaced on every platform, so the result is the same as for "../../x".
    QTest::newRow("windows path") << "..\\..\\x"
                                  << "_._.._x (00.11.22.33.44.55)";
}

void TestDeviceFolder::staysInsideTheAcquisitionFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);

    // The acquisition folder is one level below the temporary one and is not made yet, so a path
    // that climbed out of it would leave a trace in base, and locate has to cope with a missing
    // folder.
    QTemporaryDir base;
    const QString acquisition = base.filePath(QStringLiteral("RemoteDevice"));
    const QString path = DeviceFolder::locate(acquisition, name,
                                              QStringLiteral("00.11.22.33.44.55"));
    QCOMPARE(path, acquisition + QLatin1Char('/') + folder);
    // cleanPath resolves any ".." part, so the parent equals the acquisition folder only if the
    // path is exactly one level below it.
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

    // Hides the file-level mac within this slot: here it is the bracketed ending with its blank,
    // ready to append to a name, not the bare address that locate takes.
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
    // Among several folders of one address the first in name order wins, even over an exact match
    // of the current name: "Vrin 12" precedes "Vrin 9" because the character 1 sorts before 9.
    QTest::newRow("several, first by name")
        << QStringList{"Vrin 9" + mac, "Vrin 12" + mac} << "Vrin 9"
        << "Vrin 12" + mac;
    QTest::newRow("a file, not a folder") << QStringList{"file:Vrin" + mac} << "Vrin 12"
                                          << "Vrin 12" + mac;
    // A folder made for a long name before the logger's name changed.
    const QString cut = DeviceFolder::folderName(LoggerNames::longNames().at(1).text,
                                                 QStringLiteral("00.11.22.33.44.55"));
    // The shortened name still ends in the whole address, so it is found although its first part
    // has nothing in common with "Vrin 12".
    QTest::newRow("long name, renamed logger") << QStringList{cut} << "Vrin 12" << cut;
    // By character code the dot sorts before the underscore, so name order alone would pick the
    // hidden folder; visibility has to be weighed first.
    QTest::newRow("visible before hidden")
        << QStringList{".Vrin" + mac, "_Vrin 2" + mac} << "Vrin 12"
        << "_Vrin 2" + mac;
}

void TestDeviceFolder::existingFolderOfTheAddress()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, folder);

    QTemporaryDir acquisition;
    for (const QString &entry : existing) {
        // The prefix marks a row's entry as a plain file; its 5 characters are taken off before
        // the file is made.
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

// Every name a logger may have gives a folder name within the file-name
// limit: the name shortened at a character boundary, as little as needed,
// and a folder that can be made, is found again and is not hidden.
void TestDeviceFolder::longNamesFit_data()
{
    LoggerNames::addRows(LoggerNames::longNames());
}

void TestDeviceFolder::longNamesFit()
{
    QFETCH(QString, name);
    // Guards the rows themselves: sizes are in UTF-8 bytes, where an accented letter counts for
    // more than one, and a short name would never reach the cut.
    QVERIFY(name.toUtf8().size() > 200 && name.toUtf8().size() <= LoggerNames::maxBytes);

    const QString folder = DeviceFolder::folderName(name, mac);
    const QByteArray bytes = QFile::encodeName(folder);
    QVERIFY2(bytes.size() <= DeviceFolder::maxNameBytes, bytes.constData());
    QVERIFY(folder.endsWith(suffix));
    QVERIFY(!folder.startsWith(QLatin1Char('.')));

    const QString safe = DeviceFolder::safeName(name);
    const QString kept = folder.chopped(suffix.size());
    // Shortening may only drop the end of the safe name, never alter what is kept.
    QVERIFY(safe.startsWith(kept));
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, safe);
    characters.setPosition(kept.size());
    QVERIFY(characters.isAtBoundary());
    // Nothing more would fit: the next character passes the limit.
    const qsizetype next = characters.toNextBoundary();
    // toNextBoundary gives -1 at the end of the text: the name was kept whole and there is no next
    // character to try.
    if (next > 0) {
        const QString longer = safe.left(next) + suffix;
        // The second condition covers a blank after the cut: it might fit in bytes, but trailing
        // blanks are trimmed, so adding it gives the same name again.
        QVERIFY(QFile::encodeName(longer).size() > DeviceFolder::maxNameBytes
                || safe.left(next).trimmed() == kept);
    }

    QTemporaryDir acquisition;
    const QString path = DeviceFolder::locate(acquisition.path(), name, mac);
    QCOMPARE(path, acquisition.path() + QLatin1Char('/') + folder);
    QVERIFY(QDir().mkpath(path));
    QVERIFY(writeFileBytes(path + QStringLiteral("/Download"), QByteArray(4, '\1')));
    QCOMPARE(DeviceFolder::locate(acquisition.path(), name, mac), path);
    // Another name with the same address must lead to the same folder, or a renamed logger would
    // lose its files.
    QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral("Vrin"), mac), path);
    // Without QDir::Hidden in the filter a dotted folder would be missing here, so this shows both
    // that there is one folder and that it is in view.
    QCOMPARE(QDir(acquisition.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{folder});
}

// Up to the limit a name is kept as it is.
void TestDeviceFolder::shortNamesKeptWhole()
{
    // The bytes left for the name once the address ending is counted.
    const int room = DeviceFolder::maxNameBytes - int(suffix.size());
    const QString ascii(room, QLatin1Char('v'));
    QCOMPARE(DeviceFolder::folderName(ascii, mac), ascii + suffix);
    QCOMPARE(DeviceFolder::folderName(ascii + QLatin1Char('w'), mac), ascii + suffix);
    // A blank left at the cut goes with it.
    QCOMPARE(DeviceFolder::folderName(ascii.left(room - 1) + QStringLiteral(" w"), mac),
             ascii.left(room - 1) + suffix);
    // Each pair is an e of one byte and a combining accent of two, so room / 3 pairs take at most
    // room bytes and must stay uncut.
    const QString accents = QString(room / 3, QLatin1Char('e'))
                                .replace(QLatin1Char('e'), QStringLiteral("e\u0301"));
    QCOMPARE(DeviceFolder::folderName(accents, mac), accents + suffix);
    // One character longer than the whole room: cut between its code points.
    const QString stacked = QLatin1Char('a') + QString(200, QChar(0x0301));
    // The a and its 200 accents form a single grapheme of 401 bytes, so a cut at grapheme
    // boundaries alone would keep nothing of the name.
    const QString cut = DeviceFolder::folderName(stacked, mac);
    QVERIFY(QFile::encodeName(cut).size() <= DeviceFolder::maxNameBytes);
    // Each accent takes two bytes, so at most one byte can be left unused when the next one no
    // longer fits.
    QVERIFY(QFile::encodeName(cut).size() >= DeviceFolder::maxNameBytes - 1);
    QVERIFY(stacked.startsWith(cut.chopped(suffix.size())));
}

namespace {

// What a folder holds, names and kinds, so that a lookup is seen to change
// nothing.
QStringList entriesOf(const QString &folder)
{
    // QDir leaves dotted names out unless Hidden is given, and a fixed sort order lets two
    // listings be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// A folder hidden by an earlier version (a logger named ".Vrin") is found
// where it lies by a lookup, which changes nothing and says nothing. The
// Monitor's step at start renames it into view with what it holds, whatever
// the logger is called now, says so once, and leaves other hidden folders.
void TestDeviceFolder::hiddenFolderBroughtIntoView()
{
    QTemporaryDir acquisition;
    const QString hidden = acquisition.filePath(".Vrin" + suffix);
    QVERIFY(QDir().mkpath(hidden));
    // Hidden too, but without an address at its end, so the renaming step has to pass it by.
    QVERIFY(QDir().mkpath(acquisition.filePath(".cache")));
    QVERIFY(writeFileBytes(hidden + QStringLiteral("/Download"), QByteArray(8, '\2')));
    const QStringList before = entriesOf(acquisition.path());

    {
        // Confined to this block so that the capture after it counts the renaming step's lines
        // alone.
        LogCapture log;
        QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral("Vrin 7"), mac), hidden);
        QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral(".Vrin"), mac), hidden);
        QCOMPARE(entriesOf(acquisition.path()), before);
        QVERIFY(log.lines().isEmpty());
    }

    LogCapture log;
    DeviceFolder::bringHiddenFoldersIntoView(acquisition.path());
    // The second call finds nothing left to rename and must add no line, as at any later start.
    DeviceFolder::bringHiddenFoldersIntoView(acquisition.path());
    QCOMPARE(log.lines(), QStringList{"(DeviceFolder) Hidden device folder .Vrin" + suffix
                                      + " renamed _Vrin" + suffix});
    const QString path = DeviceFolder::locate(acquisition.path(), QStringLiteral("Vrin 7"), mac);
    QCOMPARE(path, acquisition.filePath("_Vrin" + suffix));
    QCOMPARE(readTestFile(path + QStringLiteral("/Download")), QByteArray(8, '\2'));
    QVERIFY(!QFileInfo::exists(hidden));
    QVERIFY(QFileInfo(acquisition.filePath(".cache")).isDir());
    // A logger still named with the dot gets the renamed folder as well, not a new hidden one.
    QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral(".Vrin"), mac), path);
}

// An earlier version, blind to hidden folders, made a second folder once
// the logger dropped the dot of its name. The folder it used stays the
// logger's; the hidden one comes into view with its sessions.
void TestDeviceFolder::hiddenFolderBesideAVisibleOne()
{
    QTemporaryDir acquisition;
    const QString hidden = acquisition.filePath(".Vrin" + suffix);
    const QString visible = acquisition.filePath("Vrin" + suffix);
    QVERIFY(QDir().mkpath(hidden));
    QVERIFY(QDir().mkpath(visible));
    QVERIFY(writeFileBytes(hidden + QStringLiteral("/2026-05-01 at 09h05.tq1"), "old session"));

    LogCapture log;
    QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral("Vrin"), mac), visible);
    // The lookup chose the visible folder without touching the hidden one.
    QVERIFY(QFileInfo(hidden).isDir());
    DeviceFolder::bringHiddenFoldersIntoView(acquisition.path());
    QVERIFY(!QFileInfo::exists(hidden));
    QCOMPARE(readTestFile(acquisition.filePath("_Vrin" + suffix)
                          + QStringLiteral("/2026-05-01 at 09h05.tq1")),
             QByteArray("old session"));
    // Two visible folders now bear the address. V sorts before the underscore by character code,
    // so the folder in use still comes first; ordering by lower-cased names would put "_Vrin"
    // ahead and switch folders.
    QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral("Vrin"), mac), visible);
    QCOMPARE(log.lines().size(), 1);
}

// A hidden folder that cannot be renamed is still the logger's: its
// registry is not lost. The failure is told once, by the step, never by
// the lookups at each link.
void TestDeviceFolder::hiddenFolderThatCannotBeRenamed()
{
    QTemporaryDir acquisition;
    const QString hidden = acquisition.filePath(".Vrin" + suffix);
    QVERIFY(QDir().mkpath(hidden));
    // A plain file already has the name the folder would be given, so the rename fails; being no
    // folder, it must not be taken for the logger's either.
    QVERIFY(writeFileBytes(acquisition.filePath("_Vrin" + suffix), "a file in the way"));

    LogCapture log;
    DeviceFolder::bringHiddenFoldersIntoView(acquisition.path());
    QCOMPARE(log.lines(),
             QStringList{"(DeviceFolder) Hidden device folder .Vrin" + suffix
                         + " cannot be renamed _Vrin" + suffix + ": used where it lies"});
    for (int link = 0; link < 3; ++link)
        QCOMPARE(DeviceFolder::locate(acquisition.path(), QStringLiteral("Vrin"), mac), hidden);
    // Still the step's single line: the three lookups added none.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(QFileInfo(hidden).isDir());
}

// Supplies main with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDeviceFolder)
#include "tst_devicefolder.moc"
