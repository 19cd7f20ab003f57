// The track maps on their own: the maps folder read into a session library,
// read again when it changes, the warning of an empty folder and the map
// choice dialog, without the main window.

#include "loadroad.h"
#include "mapchooser.h"
#include "mapnamecombobox.h"
#include "mapsfolderwatch.h"
#include "modaldialog.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "suiteconfig.h"
#include "temporaryhome.h"
#include "trackmaps.h"
#include "tracksimulator.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Whole, or shortened in its middle: its head and its end are the name's.
bool wholeOrElidedInTheMiddle(const QString &shown, const QString &name)
{
    if (shown == name)
        return true;
    // indexOf() gives -1 without an ellipsis and 0 when it leads; both are refused, as is one in
    // last place, since the head or the end of the name would be lost.
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    if (ellipsis <= 0 || ellipsis == shown.size() - 1)
        return false;
    // For "/Club/Oval.map" shown as "/Cl…map" the ellipsis is at 3: left(3) is "/Cl", mid(4) is
    // "map", and both match the name.
    return name.startsWith(shown.left(ellipsis)) && name.endsWith(shown.mid(ellipsis + 1));
}

// Keeps the order of the list, so callers that don't care about order sort the result first.
QStringList namesOf(const QList<MapPtr> &maps)
{
    QStringList names;
    for (const MapPtr &map : maps)
        names << map->getMapFileName();
    return names;
}

} // namespace

class TestTrackMaps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyMapBelowTheFolder_data();
    void everyMapBelowTheFolder();
    void changedFolderReloaded();
    void missingFolderNotReloaded();
    void emptyFolderWarned_data();
    void emptyFolderWarned();
    void dialogOverTheParent();
    void longNamesWholeOrElidedInTheMiddle();
    void mapsOfOneNameInSubFoldersAreTold();

private:
    // A map of the simulator's track at path below the folder; false when
    // it could not be written.
    bool writeMap(const QString &relativePath) const;
    // A session of the simulator's track, loaded and current in the library.
    Session *loadSession();

    std::unique_ptr<TemporaryHome> m_home;
    QString m_folder;
    std::unique_ptr<QWidget> m_parent;
    // Both are created with m_parent as parent, which deletes them; the tests only borrow them.
    SessionLibrary *m_library = nullptr;
    TrackMaps *m_maps = nullptr;
};

void TestTrackMaps::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_folder = m_home->path() + "/Maps";
    QVERIFY(QDir().mkpath(m_folder));
    // onReloadMaps() takes no folder argument, so the tests set the folder it works on through the
    // configuration.
    SuiteConfig().setMapsFolder(m_folder);
    m_parent = std::make_unique<QWidget>();
    m_library = new SessionLibrary(m_parent.get());
    m_maps = new TrackMaps(m_library, m_parent.get());
}

void TestTrackMaps::cleanup()
{
    // The parent goes first, and the library and the track maps with it, while the folder they
    // worked on still exists.
    m_parent.reset();
    m_home.reset();
}

bool TestTrackMaps::writeMap(const QString &relativePath) const
{
    const QString path = m_folder + "/" + relativePath;
    // mkpath() creates the missing sub-folders and also succeeds when the folder is already there;
    // when it fails, nothing is written.
    return QDir().mkpath(QFileInfo(path).absolutePath())
           && TrackSimulator({}, {}).mapFile().writeTo(path);
}

Session *TestTrackMaps::loadSession()
{
    // Lies beside the maps folder, not in it, so the session file never mixes with the maps. Null
    // is returned when it can't be written.
    const QString path = m_home->path() + "/2026-05-01 at 09h05.tq1";
    if (!TrackSimulator({}, {}).sessionFile().writeTo(path))
        return nullptr;
    Session *session = m_library->add(SessionFileReader::read(path));
    m_library->setCurrentSession(session);
    return session;
}

void TestTrackMaps::everyMapBelowTheFolder_data()
{
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("loaded");

    QTest::newRow("none") << QStringList{} << QStringList{} << 0;
    QTest::newRow("one") << QStringList{"Oval.map"} << QStringList{} << 1;
    // The same file name in two folders counts as two maps.
    QTest::newRow("in a sub-folder")
        << QStringList{"Oval.map", "Club/Oval.map"} << QStringList{} << 2;
    // Broken.map has the right extension but plain text inside, so it must be left out for its
    // content, and only Oval.map counts.
    QTest::newRow("not maps") << QStringList{"Oval.map"} << QStringList{"Broken.map", "notes.txt"}
                              << 1;
}

void TestTrackMaps::everyMapBelowTheFolder()
{
    QFETCH(QStringList, maps);
    QFETCH(QStringList, others);
    QFETCH(int, loaded);
    for (const QString &map : maps)
        QVERIFY(writeMap(map));
    for (const QString &other : others)
        QVERIFY(TemporaryHome::write(m_folder + "/" + other, "no map here"));

    m_maps->loadMapFiles(m_folder);
    QCOMPARE(m_library->maps().size(), loaded);
}

void TestTrackMaps::changedFolderReloaded()
{
    QVERIFY(writeMap("Oval.map"));
    m_maps->loadMapFiles(m_folder);
    // Watching starts after the first loading, so that the map added below is the change that
    // triggers the reload.
    m_maps->watch(m_folder);
    QVERIFY(m_maps->watcher()->watchedPaths().contains(m_folder));
    QSignalSpy reloaded(m_maps, &TrackMaps::reloaded);

    // Creating Club changes the watched folder itself, although the map lies one level deeper. The
    // spy exists before the write, so no signal can be missed.
    QVERIFY(writeMap("Club/Oval.map"));
    QVERIFY(reloaded.wait(10000));
    QCOMPARE(m_library->maps().size(), 2);
}

void TestTrackMaps::missingFolderNotReloaded()
{
    QVERIFY(writeMap("Oval.map"));
    m_maps->loadMapFiles(m_folder);
    QSignalSpy reloaded(m_maps, &TrackMaps::reloaded);
    // This folder is never created. The reload must then keep the one map already loaded instead
    // of emptying the library, and must not announce a reload.
    SuiteConfig().setMapsFolder(m_home->path() + "/Unplugged");

    m_maps->onReloadMaps();
    QCOMPARE(reloaded.size(), 0);
    QCOMPARE(m_library->maps().size(), 1);
}

void TestTrackMaps::emptyFolderWarned_data()
{
    QTest::addColumn<bool>("withMap");
    QTest::addColumn<int>("warnings");

    QTest::newRow("empty") << false << 1;
    QTest::newRow("with a map") << true << 0;
}

void TestTrackMaps::emptyFolderWarned()
{
    QFETCH(bool, withMap);
    QFETCH(int, warnings);
    // The map is placed in a sub-folder: a folder with no map directly in it must still count as
    // not empty.
    if (withMap)
        QVERIFY(writeMap("Club/Oval.map"));

    // Must exist before the call, to answer the message box it may open. loadMapFiles() isn't
    // called, so the warning depends on the folder given and not on what the library holds.
    MessageBoxAnswers answers({"OK"});
    m_maps->warnWhenNoMap(m_folder);
    QCOMPARE(answers.titles.size(), warnings);
    // Without a warning the list of texts is empty, and constFirst() needs at least one entry.
    if (warnings)
        QVERIFY(answers.texts.constFirst().endsWith(m_folder));
}

void TestTrackMaps::dialogOverTheParent()
{
    QVERIFY(writeMap("Oval.map"));
    m_maps->loadMapFiles(m_folder);
    m_parent->resize(400, 300);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));

    QWidget *parent = nullptr;
    QStringList offered;
    QString label;
    // The handler copies what it needs into the locals, because the dialog is only looked at while
    // it is open; openMaps() returns once it has been closed.
    const ModalDialog dialog([&](QWidget *maps) {
        parent = maps->parentWidget();
        const auto *combo = maps->findChild<QComboBox *>("cb_otherMap");
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        label = maps->findChild<QLabel *>("label")->text();
        QVERIFY(maps->grab().save(screenshotPath("trackmaps_dialog")));
        maps->close();
    });
    m_maps->openMaps();
    QVERIFY(dialog.handled());
    QCOMPARE(parent, m_parent.get());
    // The first entry is blank, for no map chosen; the others are paths below the maps folder with
    // a leading slash.
    QCOMPARE(offered, (QStringList{"", "/Oval.map"}));
    QCOMPARE(label, "No session loaded");
}

// Maps of one track whose 40-character names differ only at their end,
// over a window of 1280 x 720 with a session shown, whose name takes the
// dialog's width: each name shows whole or shortened in its middle, its end
// kept, so that every entry can be told from the others, with the whole
// name as tooltip; the open list shows every name whole; by name order.
void TestTrackMaps::longNamesWholeOrElidedInTheMiddle()
{
    QStringList names;
    // 6 characters for "/Club/", 29 for the padded text, 1 for the letter and 4 for ".map" make
    // 40. The letters come as C, A, B so that the order of writing is not the order of names.
    for (const QChar layout : {QChar('C'), QChar('A'), QChar('B')})
        names << "/Club/" + QString("Oval grand prix layout").leftJustified(29, '-') + layout
                     + ".map";
    // Starts with a small letter: comparing with case would put it after "/Club/", ignoring case
    // puts it first.
    names << "/another track of our club, the loop.map";
    for (const QString &name : std::as_const(names)) {
        QCOMPARE(name.size(), 40);
        // mid(1) drops the leading slash, as writeMap() adds its own.
        QVERIFY(writeMap(name.mid(1)));
    }
    m_maps->loadMapFiles(m_folder);
    QVERIFY(loadSession());
    m_parent->resize(1280, 720);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));

    QStringList offered;
    QStringList shown;
    QStringList tooltips;
    QStringList itemTooltips;
    QStringList inTheList;
    const ModalDialog dialog([&](QWidget *maps) {
        auto *combo = maps->findChild<MapNameComboBox *>("cb_otherMap");
        QVERIFY(combo);
        QVERIFY(maps->grab().save(screenshotPath("trackmaps_long_names")));
        // Starts at 1 to skip the blank entry. The shown text and the box's tooltip belong to the
        // current entry, so each one is selected before they are read.
        for (int i = 1; i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            offered << combo->itemText(i);
            shown << combo->shownText();
            tooltips << combo->toolTip();
            itemTooltips << combo->itemData(i, Qt::ToolTipRole).toString();
        }
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        // The open list is a window of its own; its rows have to be laid out before they are
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QVERIFY(view->window()->grab().save(screenshotPath("trackmaps_long_names_list")));
        for (int i = 1; i < combo->count(); ++i) {
            const QModelIndex index = combo->model()->index(i, 0);
            // A name is noted only when its row is at least as wide as its text. A cut name is
            // thus missing from inTheList, and the comparison with sorted fails.
            if (view->visualRect(index).width()
                >= view->fontMetrics().horizontalAdvance(combo->itemText(i)))
                inTheList << combo->itemText(i);
        }
        combo->hidePopup();
        maps->close();
    });
    m_maps->openMaps();
    QVERIFY(dialog.handled());

    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(offered, sorted);
    QCOMPARE(tooltips, sorted);
    QCOMPARE(itemTooltips, sorted);
    QCOMPARE(inTheList, sorted);
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(wholeOrElidedInTheMiddle(shown.at(i), sorted.at(i)),
                 qPrintable(shown.at(i) + " for " + sorted.at(i)));
    // The box is narrower than the names here: the ends tell them apart.
    QVERIFY(shown.constFirst() != sorted.constFirst());
    // A set drops duplicates, so the sizes are equal only when no two shortened names look the
    // same.
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());
}

// One track's map in the maps folder, in a sub-folder and in a sub-folder
// named as the maps folder: three names, and whatever order the folder
// lists them in, the same map is detected, offered, chosen and remembered.
void TestTrackMaps::mapsOfOneNameInSubFoldersAreTold()
{
    // The last path of the loop repeats the folder's name, giving Maps/Maps/Oval.map on disk. Its
    // name must stay "/Maps/Oval.map" and not shrink to "/Oval.map", which is another map.
    const QString folderName = QFileInfo(m_folder).fileName();
    for (const QString &path :
         {QString("Oval.map"), QString("Club/Oval.map"), folderName + "/Oval.map"})
        QVERIFY(writeMap(path));
    m_maps->loadMapFiles(m_folder);
    QList<MapPtr> maps = m_library->maps();
    QStringList names = namesOf(maps);
    names.sort();
    QCOMPARE(names, (QStringList{"/Club/Oval.map", "/" + folderName + "/Oval.map", "/Oval.map"}));
    Session *session = loadSession();
    QVERIFY(session);
    const QString settings = m_home->path() + "/ConfigAnalyzer.ini";
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the choice is on disk before planMap() reads it.
    QSettings(settings, QSettings::IniFormat)
        .setValue(session->getFileSessionName(), "/Club/Oval.map");

    // next_permutation() returns false after the last order, so only a sorted start goes through
    // them all: 6 passes for three maps.
    std::sort(maps.begin(), maps.end());
    QString detected;
    do {
        m_library->setMaps(maps);
        const QList<MapPtr> candidates = MapChooser().detectCandidates(session, maps);
        QCOMPARE(candidates.size(), 3);
        const MapChoice choice = MapChooser().choose(*session, candidates);
        QVERIFY(choice.map);
        // The first pass sets the expected map; the later ones must detect the same one from a
        // different order.
        if (detected.isEmpty())
            detected = choice.map->getMapFileName();
        QCOMPARE(choice.map->getMapFileName(), detected);
        const LoadRoad::MapPlan plan = LoadRoad(*m_library, settings).planMap(*session, maps);
        // Detection finds three candidates, but the plan holds just the map remembered for this
        // session.
        QCOMPARE(namesOf(plan.maps), QStringList{"/Club/Oval.map"});

        QStringList offered;
        QList<MapPtr> chosen;
        const ModalDialog dialog([&](QWidget *dialogWidget) {
            auto *combo = dialogWidget->findChild<QComboBox *>("cb_otherMap");
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            chooseInList(combo, "/Club/Oval.map");
            dialogWidget->close();
        });
        // Created anew in each pass, so its count starts at 0 and exactly one change is expected
        // per choice.
        QSignalSpy changed(m_maps, &TrackMaps::mapChanged);
        m_maps->openMaps();
        QVERIFY(dialog.handled());
        // Sorted by name in each pass, whatever order setMaps() was given.
        QCOMPARE(offered,
                 QStringList({"", "/Club/Oval.map", "/" + folderName + "/Oval.map", "/Oval.map"}));
        QCOMPARE(changed.size(), 1);
        chosen = changed.constFirst().at(0).value<QList<MapPtr>>();
        QCOMPARE(namesOf(chosen), QStringList{"/Club/Oval.map"});
    } while (std::next_permutation(maps.begin(), maps.end()));
}

QTEST_MAIN(TestTrackMaps)
#include "tst_trackmaps.moc"
