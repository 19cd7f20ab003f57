/*
 * Drives the session information page as a user would and checks what ends up in the session file.
 * A typical test writes a file with a chosen trailer, reads it into a session, binds that to the
 * page, then types, chooses or moves the focus. Results are judged on disk, by reading the file
 * into a second session or by comparing its bytes with a file built from the expected trailer.
 * Saves are expected when a field is finished, when a condition is chosen, after a pause in the
 * notes, and when a flush or another session comes.
 */
#include "screenshots.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilereader.h"
#include "sessioninfopanel.h"
#include "sessioninfos.h"
#include "testfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

// The bytes go in as given, with no conversion, so a test can store Latin-1 with escapes such as
// \xe8 as easily as the encoding of this source.
SessionFileBuilder::Text text(const QByteArray &bytes)
{
    return {bytes, std::nullopt};
}

// Types any text, one key press per character (keyClicks takes ASCII only).
void type(QWidget *widget, const QString &text)
{
    // The events go straight to the widget, whether or not it has the focus. The loop takes UTF-16
    // units, so a character beyond U+FFFF would arrive as two presses; é, € and ø each take one.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// The page's widgets: the fields as the panel hands them out, the facts by
// their object names.
struct Page
{
    // findChild() gives null for a name the panel does not have, so renaming one of these labels
    // in the panel breaks the tests when they use the pointer, not here.
    explicit Page(const SessionInfoPanel &panel)
        : lb_date(panel.findChild<QLabel *>("lb_date"))
        , lb_circuit(panel.findChild<QLabel *>("lb_circuit"))
        , lb_bestLap(panel.findChild<QLabel *>("lb_bestLap"))
        , lb_idealTime_2(panel.findChild<QLabel *>("lb_idealTime_2"))
        , le_event(panel.eventEdit())
        , le_driver(panel.driverEdit())
        , le_vehicle(panel.vehicleEdit())
        , le_tires(panel.tiresEdit())
        , cb_weather(panel.trackConditionBox())
        , sb_trackTemp(panel.trackTemperatureBox())
        , te_infos(panel.notesEdit())
    {
    }

    // The widgets belong to the panel; these pointers are valid only as long as it lives.
    QLabel *lb_date;
    QLabel *lb_circuit;
    QLabel *lb_bestLap;
    QLabel *lb_idealTime_2;
    QLineEdit *le_event;
    QLineEdit *le_driver;
    QLineEdit *le_vehicle;
    QLineEdit *le_tires;
    QComboBox *cb_weather;
    QSpinBox *sb_trackTemp;
    QPlainTextEdit *te_infos;
};

} // namespace

// The information page bound to sessions read from files, as the load road
// hands them over; what is saved is read back from the files.
class TestSessionInfos : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageStartsEmpty();
    void fillShowsAndSavesNothing();
    void lineEditsSaveWhenLeft_data();
    void lineEditsSaveWhenLeft();
    void emptyTiresAndNotesKeepTheStoredOnes();
    void trackConditionSavedWhenChosen();
    void trackConditionMatchingNoItem();
    void storedTrackConditionShownAsItsItem_data();
    void storedTrackConditionShownAsItsItem();
    void trackConditionStoredUntranslated();
    void textsNotEditedKeepTheirBytes();
    void textsHeldToWhatTheFileStores_data();
    void textsHeldToWhatTheFileStores();
    void notesOverTheLimitRefused();
    void notesSavedOnceAfterTyping();
    void pendingNotesSavedBeforeAnotherSession();
    void pendingNotesSavedWhenLeft();
    void flushSavesAFieldNotLeft();
    void droppedSessionIsNotWritten();

private:
    // A session file written with the given trailer, read back.
    Session *load(const QString &name, const SessionFileBuilder::Trailer &trailer = {});
    // The bytes of such a file.
    static QByteArray fileWith(const SessionFileBuilder::Trailer &trailer);
    // Makes a fresh session from the file, so a value that was changed in memory but not written
    // does not pass for a saved one.
    std::unique_ptr<Session> readBack(const Session *session) const;

    // One folder serves the whole run. The tests use the same few file names again, and load()
    // writes the file anew each time.
    QTemporaryDir m_folder;
    // Owns what load() hands out. The vector may grow while a test holds an earlier pointer: the
    // unique_ptrs move, the sessions stay where they are.
    std::vector<std::unique_ptr<Session>> m_sessions;
    std::unique_ptr<SessionInfoPanel> m_panel;
    std::unique_ptr<SessionInfos> m_infos;
    std::unique_ptr<Page> ui;
};

// Runs before every test function and every data row. The panel has to exist first, because both
// the binder and the page's pointers are made from it.
void TestSessionInfos::init()
{
    m_panel = std::make_unique<SessionInfoPanel>();
    m_infos = std::make_unique<SessionInfos>(m_panel.get());
    ui = std::make_unique<Page>(*m_panel);
    m_panel->resize(640, 520);
    m_panel->show();
    // Several tests save by moving the focus, and setFocus() gives the focus only within an active
    // window, so the panel must really be on screen before they start.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

// Undoes init() in an order that matters: the binder goes first, while the panel and the sessions
// it was given are still alive, and the sessions go last.
void TestSessionInfos::cleanup()
{
    m_infos.reset();
    ui.reset();
    m_panel.reset();
    m_sessions.clear();
}

// The ride is the same for every call, so two files differ only by their trailers. Tests rely on
// this: they change the expected trailer and compare the whole saved file with fileWith(trailer).
QByteArray TestSessionInfos::fileWith(const SessionFileBuilder::Trailer &trailer)
{
    return SessionFileBuilder::ride(30, false).newFlag(0).trailer(trailer).bytes();
}

// Gives null when the file cannot be written, and also when the reader returns no session. The
// session stays owned by m_sessions until cleanup().
Session *TestSessionInfos::load(const QString &name, const SessionFileBuilder::Trailer &trailer)
{
    const QString path = m_folder.filePath(name);
    if (!writeFileBytes(path, fileWith(trailer)))
        return nullptr;
    m_sessions.push_back(SessionFileReader::read(path));
    return m_sessions.back().get();
}

std::unique_ptr<Session> TestSessionInfos::readBack(const Session *session) const
{
    return SessionFileReader::read(session->getFileSessionPath());
}

// The form's place-holders never show before a session does.
void TestSessionInfos::pageStartsEmpty()
{
    for (const QLabel *label : {ui->lb_date, ui->lb_circuit, ui->lb_bestLap, ui->lb_idealTime_2})
        QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName()));
    for (const QLineEdit *edit : {ui->le_event, ui->le_driver, ui->le_vehicle, ui->le_tires})
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    QVERIFY(ui->te_infos->toPlainText().isEmpty());
    // -1 is the index QComboBox gives when no item is selected; the tests on unknown conditions
    // look for the same value.
    QCOMPARE(ui->cb_weather->currentIndex(), -1);
    QCOMPARE(ui->sb_trackTemp->value(), 0);
    QVERIFY(!m_infos->hasPendingSave());
}

void TestSessionInfos::fillShowsAndSavesNothing()
{
    SessionFileBuilder::Trailer trailer;
    trailer.mapName = text("Oval");
    trailer.event = text("Spring cup");
    trailer.driver = text("Léa");
    trailer.bestLap = text("01:31.20");
    trailer.idealTime = text("01:29.95");
    trailer.vehicle = text("R6");
    trailer.trackCondition = text("Wet");
    // Outside what the spin box accepts: the 80 stored is shown as 60 below. That change is made
    // by the fill and not by the user, so it must neither leave a save pending nor reach the file.
    trailer.trackTemperature = 80;
    trailer.tires = text(" slicks ");
    trailer.notes = text("2.1 bar front\n1.9 rear");
    Session *session = load("2026-05-01 at 09h05.tq1", trailer);
    QVERIFY(session);
    // Taken before the session is bound, so that a write during the fill shows up as a difference.
    const QByteArray before = readTestFile(session->getFileSessionPath());

    m_infos->setSession(session);
    QCOMPARE(m_infos->session(), session);
    // The label matches the file's name, with \" at \" turned into \" - \" and the extension left
    // out.
    QCOMPARE(ui->lb_date->text(), "2026-05-01 - 09h05");
    QCOMPARE(ui->lb_circuit->text(), "Oval");
    QCOMPARE(ui->lb_bestLap->text(), "01:31.20");
    QCOMPARE(ui->lb_idealTime_2->text(), "01:29.95");
    QCOMPARE(ui->le_event->text(), "Spring cup");
    QCOMPARE(ui->le_driver->text(), "Léa");
    QCOMPARE(ui->le_vehicle->text(), "R6");
    QCOMPARE(ui->cb_weather->currentText(), "Wet");
    QCOMPARE(ui->sb_trackTemp->value(), 60);
    QCOMPARE(ui->le_tires->text(), " slicks ");
    QCOMPARE(ui->te_infos->toPlainText(), "2.1 bar front\n1.9 rear");
    QVERIFY(!m_infos->hasPendingSave());
    QCOMPARE(readTestFile(session->getFileSessionPath()), before);
    QVERIFY(m_panel->grab().save(screenshotPath("sessioninfopanel")));

    // Null only forgets the session.
    m_infos->setSession(nullptr);
    QCOMPARE(ui->le_event->text(), "Spring cup");
    // The fields still hold the old session's values at this point. With no session bound, asking
    // for a save must write them nowhere.
    m_infos->onValueChanged();
    QCOMPARE(readTestFile(session->getFileSessionPath()), before);
}

void TestSessionInfos::lineEditsSaveWhenLeft_data()
{
    // The field column is an object name, looked up in the panel, so one test body serves four
    // line edits.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("event, spaces trimmed") << "le_event"
                                           << "  Track day  "
                                           << "Track day";
    QTest::newRow("driver") << "le_driver"
                            << " Sam"
                            << "Sam";
    // Only plain spaces are trimmed. QString::trimmed() would take the no-break space at the front
    // as well, and the stored text would be \"R1\" alone.
    QTest::newRow("vehicle, other blanks kept") << "le_vehicle"
                                                << "\u00a0R1 "
                                                << "\u00a0R1";
    // The tires are stored exactly as typed, unlike the three fields above.
    QTest::newRow("tires keep their spaces") << "le_tires"
                                             << "  soft  "
                                             << "  soft  ";
}

void TestSessionInfos::lineEditsSaveWhenLeft()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    auto *edit = m_panel->findChild<QLineEdit *>(field);
    edit->clear();
    type(edit, typed);
    // Return ends the editing of a QLineEdit without moving the focus, and the save must have been
    // made by the time the key press returns: the file is read next, with no wait.
    QTest::keyClick(edit, Qt::Key_Return);

    const auto read = readBack(session);
    // Reads all four texts, then picks the one the row is about by its object name.
    const QHash<QString, QString> values{{"le_event", read->getInfosEvent()},
                                         {"le_driver", read->getInfosDriver()},
                                         {"le_vehicle", read->getInfosVehicle()},
                                         {"le_tires", read->getInfosTires()}};
    QCOMPARE(values.value(field), stored);
    // The condition and the temperature were not touched; saving one line edit must leave them as
    // the default trailer has them.
    QCOMPARE(read->getInfosTrackCondition(), "Dry");
    QCOMPARE(read->getInfosTrackTemp(), 20);
}

// Empty fields are not treated alike: an emptied event is stored as empty, while emptied tires and
// notes leave the stored text in place. Here the file ends with no event but still with \"rain\"
// and \"soft rear\".
void TestSessionInfos::emptyTiresAndNotesKeepTheStoredOnes()
{
    SessionFileBuilder::Trailer trailer;
    trailer.event = text("Cup");
    trailer.tires = text("rain");
    trailer.notes = text("soft rear");
    Session *session = load("2026-05-01 at 09h05.tq1", trailer);
    m_infos->setSession(session);
    ui->le_tires->clear();
    ui->te_infos->clear();
    ui->le_event->clear();
    // Asks for the save of the whole page at once, so the three cleared fields go through the same
    // call.
    m_infos->onValueChanged();

    const auto read = readBack(session);
    QCOMPARE(read->getInfosTires(), "rain");
    QCOMPARE(read->getInfosNotes(), "soft rear");
    QCOMPARE(read->getInfosEvent(), "");
}

void TestSessionInfos::trackConditionSavedWhenChosen()
{
    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    QCOMPARE(ui->cb_weather->currentText(), "Dry");
    ui->cb_weather->setFocus();
    // A key press counts as a choice by the user, which a call of setCurrentIndex() would not
    // imitate: QComboBox emits activated() only for the former. The file is read at once after it,
    // so the save may not be put off.
    QTest::keyClick(ui->cb_weather, Qt::Key_Down);
    QCOMPARE(ui->cb_weather->currentText(), "Wet");
    QCOMPARE(readBack(session)->getInfosTrackCondition(), "Wet");
}

// A condition that names no item shows none, and saving another field keeps
// it; the previous session's item is never carried over.
void TestSessionInfos::trackConditionMatchingNoItem()
{
    SessionFileBuilder::Trailer wet;
    wet.trackCondition = text("Wet");
    SessionFileBuilder::Trailer other;
    other.trackCondition = text("Pluie");
    Session *first = load("2026-05-01 at 09h05.tq1", wet);
    Session *second = load("2026-05-02 at 10h00.tq1", other);
    // The first session puts the combo on \"Wet\". If binding the second merely skipped an unknown
    // text, that item would still be selected and the check for -1 would fail.
    m_infos->setSession(first);
    m_infos->setSession(second);
    QCOMPARE(ui->cb_weather->currentIndex(), -1);
    type(ui->le_driver, "Sam");
    QTest::keyClick(ui->le_driver, Qt::Key_Return);
    const auto read = readBack(second);
    QCOMPARE(read->getInfosDriver(), "Sam");
    // With no item selected the combo's own text is empty; writing that along with the driver
    // would have wiped \"Pluie\".
    QCOMPARE(read->getInfosTrackCondition(), "Pluie");
}

void TestSessionInfos::storedTrackConditionShownAsItsItem_data()
{
    // Bytes and not a QString, because the rows differ in encoding as well as in words.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown"); // empty: no item

    QTest::newRow("Dry") << QByteArray("Dry") << "Dry";
    QTest::newRow("another case") << QByteArray("WET") << "Wet";
    QTest::newRow("French, masculine") << QByteArray("Sec") << "Dry";
    QTest::newRow("French") << QByteArray("Sèche") << "Dry";
    // The literal is split because a hex escape takes every hex digit that follows: in
    // \"\\xe8che\" the c would be read as part of the escape.
    QTest::newRow("French in Latin-1") << QByteArray("S\xe8"
                                                     "che")
                                       << "Dry";
    QTest::newRow("French wet") << QByteArray("Mouillée") << "Wet";
    QTest::newRow("Mixte") << QByteArray("Mixte") << "Mixte";
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("unknown") << QByteArray("Neige") << QString();
}

// A stored text of either language, in either encoding, shows its item;
// an empty or unknown text shows none. A save that did not touch the combo
// keeps the stored text byte for byte.
void TestSessionInfos::storedTrackConditionShownAsItsItem()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);

    SessionFileBuilder::Trailer wet;
    wet.trackCondition = text("Wet");
    SessionFileBuilder::Trailer trailer;
    trailer.trackCondition = text(stored);
    // Leaves the combo on \"Wet\" first, so the rows that expect no item cannot pass on a combo
    // that was never filled.
    m_infos->setSession(load("2026-05-01 at 09h05.tq1", wet));
    Session *session = load("2026-05-02 at 10h00.tq1", trailer);
    m_infos->setSession(session);
    QCOMPARE(ui->cb_weather->currentText(), shown);
    // Holds both ways: the index is negative exactly when the row expects no item. The text alone
    // would not tell a missing selection from an item with an empty text.
    QCOMPARE(ui->cb_weather->currentIndex() < 0, shown.isEmpty());

    type(ui->le_event, "Cup");
    QTest::keyClick(ui->le_event, Qt::Key_Return);
    // Only the event changes in the expected trailer. For the row \"WET\" the combo shows \"Wet\",
    // yet the file must still hold \"WET\" after this save.
    trailer.event = text("Cup");
    QCOMPARE(readTestFile(session->getFileSessionPath()), fileWith(trailer));
}

// The combo speaks the interface's language; the file keeps the item.
// The language changes as the window's does, the session on show.
void TestSessionInfos::trackConditionStoredUntranslated()
{
    // French words for the items, as the catalogue gives them.
    class FrenchConditions : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            const QHash<QString, QString> words{
                {"Dry", "Sèche"}, {"Wet", "Mouillée"}, {"Mixte", "Mixte"}};
            // A null string tells Qt that this translator has no such text, so it falls back to
            // the source text and the rest of the page stays in English.
            return qstrcmp(context, "TrackCondition") == 0 ? words.value(source) : QString();
        }
        // A QTranslator with no file loaded counts as empty, and installTranslator() then returns
        // false and announces no change of language.
        bool isEmpty() const override { return false; }
    };

    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    QCOMPARE(ui->cb_weather->currentText(), "Dry");
    FrenchConditions french;
    QVERIFY(QCoreApplication::installTranslator(&french));
    // The change of language reaches the widgets posted.
    QTRY_COMPARE(ui->cb_weather->currentText(), "Sèche");
    // The facts shown stay through the change of language.
    QCOMPARE(ui->lb_date->text(), "2026-05-01 - 09h05");
    QVERIFY(m_panel->grab().save(screenshotPath("sessioninfopanel_french")));

    ui->cb_weather->setFocus();
    // Moves from the first item to the second while the combo speaks French: the user sees
    // \"Mouillée\" and the file must get \"Wet\".
    QTest::keyClick(ui->cb_weather, Qt::Key_Down);
    QCOMPARE(ui->cb_weather->currentText(), "Mouillée");
    QCOMPARE(readBack(session)->getInfosTrackCondition(), "Wet");

    QVERIFY(QCoreApplication::removeTranslator(&french));
    // The item chosen in French stays selected when the words go back to English; the file keeps
    // \"Wet\" throughout.
    QTRY_COMPARE(ui->cb_weather->currentText(), "Wet");
    QCOMPARE(readBack(session)->getInfosTrackCondition(), "Wet");
}

// Texts of another 8-bit encoding, cut at a zero byte, longer than a text
// once encoded again, or with what a field shows otherwise (spaces the page
// trims from what is typed, a no-break space and a CR LF in the notes): a
// visit, leaving the page and saves of other fields keep them byte for
// byte. A field edited is stored anew.
void TestSessionInfos::textsNotEditedKeepTheirBytes()
{
    SessionFileBuilder::Trailer trailer;
    trailer.mapName = text("N\xfcrburgring");
    trailer.event = text(" Coupe d'\xe9t\xe9 ");
    // The explicit length of 6 keeps the bytes after the zero: R, 1, zero, o, l, d. The field
    // shows \"R1\", and saving from that alone would lose \"old\".
    trailer.vehicle = text(QByteArray("R1\0old", 6));
    trailer.trackCondition = text("S\xe8"
                                  "che");
    // 127 bytes are 127 characters in Latin-1, but 254 bytes once written as UTF-8, twice what the
    // file holds. Encoding the text again would therefore cut it.
    trailer.tires = text(QByteArray(127, '\xe9'));
    // Split after the escape for the same reason as above: the a of \"av.\" is a hex digit.
    trailer.notes = text("2,1 bar\xa0"
                         "av.\r\n1,9 ar.");
    Session *session = load("2026-05-01 at 09h05.tq1", trailer);
    QVERIFY(session);
    const QString path = session->getFileSessionPath();

    m_infos->setSession(session);
    QCOMPARE(ui->lb_circuit->text(), "N\u00fcrburgring");
    QCOMPARE(ui->le_event->text(), " Coupe d'\u00e9t\u00e9 ");
    QCOMPARE(ui->le_vehicle->text(), "R1");
    QCOMPARE(ui->cb_weather->currentText(), "Dry");
    QCOMPARE(ui->le_tires->text(), QString(127, QChar(0xe9)));
    // Only the start is compared, because toPlainText() gives the no-break space as a plain space
    // and the CR LF as a single line feed. The editor's text is thus no measure of whether the
    // notes were edited.
    QVERIFY(ui->te_infos->toPlainText().startsWith("2,1 bar"));
    QVERIFY(m_panel->grab().save(screenshotPath("sessioninfopanel_latin1")));

    // Every field is saved when the page is left.
    m_infos->onValueChanged();
    QCOMPARE(readTestFile(path), fileWith(trailer));

    // The fields the user goes through without a change.
    for (QLineEdit *edit : {ui->le_event, ui->le_vehicle, ui->le_tires}) {
        // Finishes the editing with the text as it was. The event is the telling case: its outer
        // spaces would be trimmed if a visit counted as an edit.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Entering the notes and leaving them for the driver runs the save on loss of focus, again
    // without an edit.
    ui->te_infos->setFocus();
    ui->le_driver->setFocus();
    QCOMPARE(readTestFile(path), fileWith(trailer));

    type(ui->le_driver, "Sam");
    QTest::keyClick(ui->le_driver, Qt::Key_Return);
    trailer.driver = text("Sam");
    QCOMPARE(readTestFile(path), fileWith(trailer));

    // Chosen, the track condition is stored as its item; typed into, the
    // event in the local encoding, without the spaces around it.
    ui->cb_weather->setFocus();
    // The stored Latin-1 text was matched to \"Dry\", so one step down gives \"Wet\", which
    // replaces the old bytes.
    QTest::keyClick(ui->cb_weather, Qt::Key_Down);
    QCOMPARE(ui->cb_weather->currentText(), "Wet");
    trailer.trackCondition = text("Wet");
    QCOMPARE(readTestFile(path), fileWith(trailer));
    ui->le_event->setFocus();
    // Backspace at the end removes just the last space. That makes the event an edited text, so
    // the whole of it is stored anew: the leading space goes too, and each é turns from one byte
    // into two.
    QTest::keyClick(ui->le_event, Qt::Key_End);
    QTest::keyClick(ui->le_event, Qt::Key_Backspace);
    QTest::keyClick(ui->le_event, Qt::Key_Return);
    trailer.event = text("Coupe d'\xc3\xa9t\xc3\xa9");
    QCOMPARE(readTestFile(path), fileWith(trailer));
    // A save of the whole page after these edits must still leave the untouched map name, vehicle,
    // tires and notes in their old bytes.
    m_infos->onValueChanged();
    QCOMPARE(readTestFile(path), fileWith(trailer));
}

// The limit counts encoded bytes, not characters. 63 times 2 and 42 times 3 both make 126, and the
// byte left over cannot hold another whole character.
void TestSessionInfos::textsHeldToWhatTheFileStores_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("kept");

    // 127 bytes: 127 one-byte characters, 63 two-byte ones, 42 of three.
    QTest::newRow("event, ASCII") << "le_event"
                                  << "x" << 127;
    QTest::newRow("driver, two bytes each") << "le_driver"
                                            << "é" << 63;
    QTest::newRow("vehicle, three bytes each") << "le_vehicle"
                                               << "€" << 42;
    QTest::newRow("tires, two bytes each") << "le_tires"
                                           << "ø" << 63;
}

// Typing past the limit is refused as it is typed; what was typed is what
// the file keeps, whole.
void TestSessionInfos::textsHeldToWhatTheFileStores()
{
    QFETCH(QString, field);
    QFETCH(QString, character);
    QFETCH(int, kept);

    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    auto *edit = m_panel->findChild<QLineEdit *>(field);
    edit->clear();
    // Five characters more than fit: for \"é\" 68 are typed and the last five must be refused,
    // leaving 63.
    type(edit, character.repeated(kept + 5));
    QCOMPARE(edit->text(), character.repeated(kept));
    QTest::keyClick(edit, Qt::Key_Return);
    const auto read = readBack(session);
    // The last branch stands for le_tires, so a row added for another field needs a branch of its
    // own.
    const QString stored = field == "le_event"     ? read->getInfosEvent()
                           : field == "le_driver"  ? read->getInfosDriver()
                           : field == "le_vehicle" ? read->getInfosVehicle()
                                                   : read->getInfosTires();
    QCOMPARE(stored, character.repeated(kept));
}

void TestSessionInfos::notesOverTheLimitRefused()
{
    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    ui->te_infos->setFocus();
    // 70 characters would take 140 bytes; the 63 accepted take 126.
    type(ui->te_infos, QString("é").repeated(70));
    QCOMPARE(ui->te_infos->toPlainText(), QString("é").repeated(63));
    // A paste that would pass the limit is refused whole.
    ui->te_infos->setPlainText("short");
    ui->te_infos->moveCursor(QTextCursor::End);
    // One insertion of 200 characters. Though 122 of them would fit after \"short\", none is
    // taken, and the cursor must be back at position 5, behind the t.
    ui->te_infos->insertPlainText(QString("x").repeated(200));
    QCOMPARE(ui->te_infos->toPlainText(), "short");
    QCOMPARE(ui->te_infos->textCursor().position(), 5);
    // Saves at once, where the test would otherwise have to wait for the pause that ends the
    // typing.
    m_infos->flush();
    QCOMPARE(readBack(session)->getInfosNotes(), "short");
}

void TestSessionInfos::notesSavedOnceAfterTyping()
{
    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    const QByteArray before = readTestFile(session->getFileSessionPath());
    ui->te_infos->setFocus();
    type(ui->te_infos, "Front 2.1 bar, rear 1.9 bar");
    // Nothing is written while the typing goes on.
    QVERIFY(m_infos->hasPendingSave());
    // Takes for granted that the typing is over before the delay runs out; the file must still be
    // as it was.
    QCOMPARE(readTestFile(session->getFileSessionPath()), before);
    // Runs the event loop until the delayed save is done, and fails if that takes longer than Qt
    // Test's time limit.
    QTRY_VERIFY(!m_infos->hasPendingSave());
    QCOMPARE(readBack(session)->getInfosNotes(), "Front 2.1 bar, rear 1.9 bar");
}

void TestSessionInfos::pendingNotesSavedBeforeAnotherSession()
{
    Session *first = load("2026-05-01 at 09h05.tq1");
    Session *second = load("2026-05-02 at 10h00.tq1");
    m_infos->setSession(first);
    ui->te_infos->setFocus();
    type(ui->te_infos, "typed just before");
    // The pending notes must be written before the page is filled again: later, the editor holds
    // the second session's notes and the typed text is gone. The checks look at both files, so
    // notes saved to the wrong session are caught too.
    m_infos->setSession(second);
    QCOMPARE(readBack(first)->getInfosNotes(), "typed just before");
    QCOMPARE(ui->te_infos->toPlainText(), "");
    QVERIFY(!m_infos->hasPendingSave());
    QCOMPARE(readBack(second)->getInfosNotes(), "");
}

void TestSessionInfos::pendingNotesSavedWhenLeft()
{
    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    ui->te_infos->setFocus();
    type(ui->te_infos, "left at once");
    // The loss of focus saves without waiting for the delay: the file is read straight after, with
    // no event loop in between.
    ui->le_event->setFocus();
    QCOMPARE(readBack(session)->getInfosNotes(), "left at once");
}

void TestSessionInfos::flushSavesAFieldNotLeft()
{
    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    ui->le_vehicle->setFocus();
    type(ui->le_vehicle, "R6");
    // A line edit with typed text counts as pending before it is finished, so a caller can tell
    // that flush() has something to write.
    QVERIFY(m_infos->hasPendingSave());
    m_infos->flush();
    QCOMPARE(readBack(session)->getInfosVehicle(), "R6");
    QVERIFY(!m_infos->hasPendingSave());
}

void TestSessionInfos::droppedSessionIsNotWritten()
{
    Session *session = load("2026-05-01 at 09h05.tq1");
    m_infos->setSession(session);
    const QByteArray before = readTestFile(session->getFileSessionPath());
    ui->te_infos->setFocus();
    type(ui->te_infos, "gone");
    // Dropping a session that is not the one on show must change nothing; the typed notes stay
    // pending for the bound one.
    m_infos->dropSession(load("2026-05-02 at 10h00.tq1"));
    QCOMPARE(m_infos->session(), session);
    // Unlike a switch to another session, this throws the pending notes away: the session is
    // forgotten, nothing is pending, and the file keeps its bytes.
    m_infos->dropSession(session);
    QCOMPARE(m_infos->session(), nullptr);
    QVERIFY(!m_infos->hasPendingSave());
    QCOMPARE(readTestFile(session->getFileSessionPath()), before);
}

QTEST_MAIN(TestSessionInfos)
#include "tst_sessioninfos.moc"
