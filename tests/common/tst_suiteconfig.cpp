/*
 * Tests the settings that are kept in one INI file: a language and two folders. Reading falls back
 * to defaults when the file or a value is missing, and the prepare methods return the folder in
 * force, store it and create it where that is allowed. A default folder is created with all its
 * parents, a chosen one only if its parent already exists. Results are checked through
 * SuiteConfig, through a separate QSettings and on the disk.
 */
#include "suiteconfig.h"
#include "temporaryhome.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

// Each case runs in a home of its own, as on a machine where neither program
// ever ran.
class TestSuiteConfig : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before each data row, so no case
    // sees files left by another.
    void init();

    void missingFileGivesDefaults();
    void emptyValuesGiveDefaults();
    void valuesRoundTrip();
    void defaultMapsFolderCreatedAndStored_data();
    void defaultMapsFolderCreatedAndStored();
    void chosenMapsFolderCreatedOneLevel();
    void chosenMapsFolderIsKept();
    void defaultAcquisitionFolderCreatedWithParents();
    void chosenAcquisitionFolderCreatedOneLevel();
    void chosenAcquisitionFolderWithMissingParent();
    void writesAreSeenByOtherReaders();

private:
    // Reads the INI file without going through SuiteConfig, so a test can tell a stored value from
    // a default filled in on reading. A missing key gives an empty string.
    QString storedValue(const QString &key) const;

    std::unique_ptr<TemporaryHome> m_home;
};

void TestSuiteConfig::init()
{
    // The old home goes first. With the assignment alone, the new home would be built before the
    // old one was destroyed, and the old destructor would run last.
    m_home.reset();
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

QString TestSuiteConfig::storedValue(const QString &key) const
{
    return QSettings(UserFolders::configIniPath(), QSettings::IniFormat).value(key).toString();
}

void TestSuiteConfig::missingFileGivesDefaults()
{
    const SuiteConfig config;
    QCOMPARE(config.path(), UserFolders::configIniPath());
    QVERIFY(config.language().isEmpty());
    QCOMPARE(config.mapsFolder(), m_home->path() + "/Documents/Map");
    QCOMPARE(config.acquisitionFolder(), m_home->path() + "/.local/share/Tarquell/RemoteDevice");
    // Reading settings must not create the file, even after every getter has been called.
    QVERIFY(!QFile::exists(config.path()));
}

void TestSuiteConfig::emptyValuesGiveDefaults()
{
    // The keys are present but empty. The default argument of QSettings::value() covers only
    // missing keys, so an empty value has to be recognised separately.
    QVERIFY(TemporaryHome::write(UserFolders::configIniPath(),
                                 "[General]\nmapFiles=\nacquisitionFolder=\nlanguage=\n"));

    const SuiteConfig config;
    QCOMPARE(config.mapsFolder(), UserFolders::defaultMapsFolder());
    QCOMPARE(config.acquisitionFolder(), UserFolders::defaultAcquisitionFolder());
    QVERIFY(config.language().isEmpty());
}

void TestSuiteConfig::valuesRoundTrip()
{
    const SuiteConfig config;
    config.setLanguage("fr");
    config.setMapsFolder("/data/tracks maps");
    config.setAcquisitionFolder("/data/sessions");
    QCOMPARE(config.language(), "fr");
    QCOMPARE(config.mapsFolder(), "/data/tracks maps");
    QCOMPARE(config.acquisitionFolder(), "/data/sessions");
    // The getters alone would also pass if reading and writing shared a wrong key. This pins the
    // key name in the file, and the space in the path must survive.
    QCOMPARE(storedValue("mapFiles"), "/data/tracks maps");
}

void TestSuiteConfig::defaultMapsFolderCreatedAndStored_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("Documents/Map present") << true;
    // A first start in an empty home: not even Documents exists.
    QTest::newRow("no Documents") << false;
}

// The folder the start-up warning names exists once the programs have
// started, so that they watch it from the start.
void TestSuiteConfig::defaultMapsFolderCreatedAndStored()
{
    QFETCH(bool, exists);
    // Both rows must end in the same state, so an existing folder is no error and a missing one is
    // made together with Documents.
    if (exists)
        QVERIFY(QDir().mkpath(UserFolders::defaultMapsFolder()));
    else
        QVERIFY(!QDir(UserFolders::documentsFolder()).exists());

    QCOMPARE(SuiteConfig().prepareMapsFolder(), UserFolders::defaultMapsFolder());
    QVERIFY(QDir(UserFolders::defaultMapsFolder()).exists());
    // The default is written to the file although nobody chose it, so other readers of the file
    // find an explicit path.
    QCOMPARE(storedValue("mapFiles"), UserFolders::defaultMapsFolder());
}

void TestSuiteConfig::chosenMapsFolderCreatedOneLevel()
{
    // The parent is the home itself, which exists, so just the last level has to be made.
    const QString chosen = m_home->path() + "/Track maps";
    const SuiteConfig config;
    config.setMapsFolder(chosen);
    QCOMPARE(config.prepareMapsFolder(), chosen);
    QVERIFY(QDir(chosen).exists());
    QCOMPARE(storedValue("mapFiles"), chosen);
}

void TestSuiteConfig::chosenMapsFolderIsKept()
{
    const SuiteConfig config;
    config.setMapsFolder("/no/such/maps");
    // The parent /no/such is missing, so nothing is created. The path is still returned and stored
    // as chosen, not replaced by the default.
    QCOMPARE(config.prepareMapsFolder(), "/no/such/maps");
    QCOMPARE(storedValue("mapFiles"), "/no/such/maps");
    QVERIFY(!QDir("/no/such/maps").exists());
}

void TestSuiteConfig::defaultAcquisitionFolderCreatedWithParents()
{
    // Makes sure the home starts out empty here, so that the folder found below can only come from
    // the prepare call.
    QVERIFY(!QDir(UserFolders::settingsFolder()).exists());
    const QString folder = SuiteConfig().prepareAcquisitionFolder();
    QCOMPARE(folder, UserFolders::defaultAcquisitionFolder());
    QVERIFY(QDir(folder).exists());
    QCOMPARE(storedValue("acquisitionFolder"), folder);
}

void TestSuiteConfig::chosenAcquisitionFolderCreatedOneLevel()
{
    const QString chosen = m_home->path() + "/sessions";
    const SuiteConfig config;
    config.setAcquisitionFolder(chosen);
    QCOMPARE(config.prepareAcquisitionFolder(), chosen);
    QVERIFY(QDir(chosen).exists());
}

void TestSuiteConfig::chosenAcquisitionFolderWithMissingParent()
{
    // A folder on a drive that is not plugged in: its parent is not made up
    // on the system disk, and the choice is kept.
    const QString chosen = m_home->path() + "/Volumes/Racing/sessions";
    const SuiteConfig config;
    config.setAcquisitionFolder(chosen);
    QCOMPARE(config.prepareAcquisitionFolder(), chosen);
    // Volumes is the topmost missing level, so its absence proves that nothing below it was made
    // either.
    QVERIFY(!QDir(m_home->path() + "/Volumes").exists());
    QCOMPARE(storedValue("acquisitionFolder"), chosen);
}

void TestSuiteConfig::writesAreSeenByOtherReaders()
{
    const SuiteConfig first;
    const SuiteConfig second;
    // Reading before the write matters: if an instance kept the first value it read, the second
    // object would still return an empty language after the change.
    QVERIFY(second.language().isEmpty());
    first.setLanguage("fr");
    QCOMPARE(second.language(), "fr");
}

QTEST_GUILESS_MAIN(TestSuiteConfig)
#include "tst_suiteconfig.moc"
