// The track maps on their own: the maps folder read into a session library,
// read again when it changes, the warning of an empty folder and the map
// choice dialog, without the main window.

#include "mapsfolderwatch.h"
#include "modaldialog.h"
#include "sessionlibrary.h"
#include "suiteconfig.h"
#include "temporaryhome.h"
#include "trackmaps.h"
#include "tracksimulator.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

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

private:
    // A map of the simulator's track at path below the folder; false when
    // it could not be written.
    bool writeMap(const QString &relativePath) const;

    std::unique_ptr<TemporaryHome> m_home;
    QString m_folder;
    std::unique_ptr<QWidget> m_parent;
    SessionLibrary *m_library = nullptr;
    TrackMaps *m_maps = nullptr;
};

void TestTrackMaps::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_folder = m_home->path() + "/Maps";
    QVERIFY(QDir().mkpath(m_folder));
    SuiteConfig().setMapsFolder(m_folder);
    m_parent = std::make_unique<QWidget>();
    m_library = new SessionLibrary(m_parent.get());
    m_maps = new TrackMaps(m_library, m_parent.get());
}

void TestTrackMaps::cleanup()
{
    m_parent.reset();
    m_home.reset();
}

bool TestTrackMaps::writeMap(const QString &relativePath) const
{
    const QString path = m_folder + "/" + relativePath;
    return QDir().mkpath(QFileInfo(path).absolutePath())
           && TrackSimulator({}, {}).mapFile().writeTo(path);
}

void TestTrackMaps::everyMapBelowTheFolder_data()
{
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("loaded");

    QTest::newRow("none") << QStringList{} << QStringList{} << 0;
    QTest::newRow("one") << QStringList{"Oval.map"} << QStringList{} << 1;
    QTest::newRow("in a sub-folder")
        << QStringList{"Oval.map", "Club/Oval.map"} << QStringList{} << 2;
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
    m_maps->watch(m_folder);
    QVERIFY(m_maps->watcher()->watchedPaths().contains(m_folder));
    QSignalSpy reloaded(m_maps, &TrackMaps::reloaded);

    QVERIFY(writeMap("Club/Oval.map"));
    QVERIFY(reloaded.wait(10000));
    QCOMPARE(m_library->maps().size(), 2);
}

void TestTrackMaps::missingFolderNotReloaded()
{
    QVERIFY(writeMap("Oval.map"));
    m_maps->loadMapFiles(m_folder);
    QSignalSpy reloaded(m_maps, &TrackMaps::reloaded);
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
    if (withMap)
        QVERIFY(writeMap("Club/Oval.map"));

    MessageBoxAnswers answers({"OK"});
    m_maps->warnWhenNoMap(m_folder);
    QCOMPARE(answers.titles.size(), warnings);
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
    QCOMPARE(offered, (QStringList{"", "/Oval.map"}));
    QCOMPARE(label, "No session loaded");
}

QTEST_MAIN(TestTrackMaps)
#include "tst_trackmaps.moc"
