/*
 * Checks the texts, the visibility and the retry button of a notice about session files. The tests
 * hand it the result of looking at a file, a failed save, the files a statistics run left
 * untouched, or a note on the user's changes, and compare the complete wording in many cases.
 * Since these messages share one notice, much of the checking is about order: which message
 * replaces, joins or outlasts another. Local translators stand in for a catalogue to show that the
 * text is made again when the language changes.
 */
#include "screenshots.h"
#include "session.h"
#include "sessionfilepeek.h"
#include "sessionnotice.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

// Lets both types travel through QVariant, which the columns of the data tables are made of.
Q_DECLARE_METATYPE(SessionFilePeek::Verdict)
Q_DECLARE_METATYPE(UntouchedSessionFiles)

namespace {

SessionFilePeek peekOf(SessionFilePeek::Verdict verdict)
{
    SessionFilePeek peek;
    peek.verdict = verdict;
    // Set for every verdict, though only the row for a file that cannot be opened shows a reason.
    // That row expects \"no such file or folder\", chosen from the kind, and not the system's
    // wording given here.
    peek.failure = {FileFailure::Kind::Missing, QStringLiteral("No such file or directory")};
    return peek;
}

// A notice two lines high across a window, shown.
SessionNotice *twoLinesIn(QWidget &window)
{
    // The window owns the notice, so callers do not delete it. There is no layout, hence the
    // explicit geometry; waiting until the window is exposed is left to the caller.
    auto *notice = new SessionNotice(&window);
    window.resize(700, 60);
    notice->setGeometry(0, 0, 700, 60);
    window.show();
    return notice;
}

} // namespace

// The line that says why the selected file is not shown, or that it is cut
// short: shown only then, and said again when the language changes.
class TestSessionNotice : public QObject
{
    Q_OBJECT

private slots:
    void saysWhyOrHides_data();
    void saysWhyOrHides();
    void saysItAgainInTheNewLanguage();
    void saysWhatCouldNotBeSaved();
    void saysWhatAStatisticsRunLeft_data();
    void saysWhatAStatisticsRunLeft();
    void eachStatisticsRunReplacesTheLast();
    void warnsOnceOfADriveWithoutLocks();
    void saysWhatBecameOfTheRidersChoices();
};

void TestSessionNotice::saysWhyOrHides_data()
{
    using Verdict = SessionFilePeek::Verdict;
    // The text column holds the complete message; an empty one means that the notice must stay
    // hidden.
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("text");

    const QString cannot = QStringLiteral("\"a.tq1\" cannot be shown: ");
    QTest::newRow("whole") << Verdict::Whole << QString();
    // The one message here without the common opening, because a file cut short is still shown.
    QTest::newRow("cut short") << Verdict::CutShort
                               << "\"a.tq1\" is cut short: it is shown as far as it goes, and "
                                  "what you change in it cannot be saved to the file.";
    QTest::newRow("cut before its first point")
        << Verdict::CutBeforeFirstPoint << cannot + "it ends before its first point.";
    QTest::newRow("no point") << Verdict::NoPoint << cannot + "it holds no recorded point.";
    QTest::newRow("not a session") << Verdict::NotASession << cannot + "it is not a session file.";
    QTest::newRow("cannot open") << Verdict::CannotOpen
                                 << cannot + "it cannot be opened (no such file or folder).";
    QTest::newRow("cannot read") << Verdict::CannotRead << cannot + "its recording cannot be read.";
    QTest::newRow("busy") << Verdict::Busy << cannot + "another program is using it; try again.";
    QTest::newRow("unfinished change")
        << Verdict::Unfinished
        << cannot + "it is damaged: an unfinished change could not be undone.";
}

void TestSessionNotice::saysWhyOrHides()
{
    QFETCH(SessionFilePeek::Verdict, verdict);
    QFETCH(QString, text);

    QWidget window;
    auto *notice = new SessionNotice(&window);
    window.resize(700, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Hidden although its window is on show, so the notice keeps itself out of sight until it has
    // something to say.
    QVERIFY(!notice->isVisible());
    // A full path goes in, but the expected texts hold only the file's name.
    notice->showPeek(QStringLiteral("/acq/a.tq1"), peekOf(verdict));
    QCOMPARE(notice->text(), text);
    QCOMPARE(notice->isVisible(), !text.isEmpty());
    QCOMPARE(notice->findChild<QLabel *>("lb_sessionNotice")->text(), text);
    // A busy file may be tried again.
    auto *retry = notice->findChild<QPushButton *>("pb_sessionNoticeRetry");
    // Of the nine verdicts only a busy file brings the button.
    QCOMPARE(retry->isVisible(), verdict == SessionFilePeek::Verdict::Busy);
    notice->clear();
    QVERIFY(!notice->isVisible());
    QVERIFY(notice->text().isEmpty());
}

void TestSessionNotice::saysItAgainInTheNewLanguage()
{
    class French : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            const QHash<QString, QString> words{
                {"\"%1\" cannot be shown: %2", "\"%1\" ne peut pas être affiché : %2"},
                {"it is not a session file.", "ce n'est pas un fichier de session."}};
            // Compares the start of the context only, so texts looked up under different contexts
            // beginning with \"Session\" are all served.
            return QByteArray(context).startsWith("Session") ? words.value(source) : QString();
        }
        bool isEmpty() const override { return false; }
    };

    SessionNotice notice;
    notice.resize(700, 30);
    // Without a parent the notice is a window of its own, and showing the message is enough to
    // make it visible.
    notice.showPeek(QStringLiteral("/acq/a.tq1"), peekOf(SessionFilePeek::Verdict::NotASession));
    QVERIFY(notice.isVisible());
    French french;
    QVERIFY(QCoreApplication::installTranslator(&french));
    // Both the sentence and the reason inside it must change, so the notice has to look the two up
    // again and fill in the file's name anew; translating the finished text would find nothing.
    QTRY_COMPARE(notice.text(), "\"a.tq1\" ne peut pas être affiché : ce n'est pas un fichier de "
                                "session.");
    QVERIFY(notice.grab().save(screenshotPath("session_notice_french")));
    QVERIFY(QCoreApplication::removeTranslator(&french));
    QTRY_COMPARE(notice.text(), "\"a.tq1\" cannot be shown: it is not a session file.");
}

// A save that failed names its file, what it left unsaved and why; a
// statistics run's sessions that could not be updated are counted and
// named, one line per reason. A busy file, to show or to save again, comes
// with the button, which asks for the one or the other.
void TestSessionNotice::saysWhatCouldNotBeSaved()
{
    using Outcome = SessionFileSave::Outcome;
    using Kind = SessionNotice::Unsaved::Kind;
    QWidget window;
    auto *notice = new SessionNotice(&window);
    window.resize(900, 60);
    notice->setGeometry(0, 0, 900, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *retry = notice->findChild<QPushButton *>("pb_sessionNoticeRetry");
    // One button serves two purposes, so both signals are watched: a click must raise the one that
    // suits the message on show and leave the other at zero.
    QSignalSpy showAsked(notice, &SessionNotice::retryRequested);
    QSignalSpy saveAsked(notice, &SessionNotice::saveRetryRequested);
    Session session(QStringLiteral("/acq/a.tq1"));

    // A read-only file brings no button, unlike the busy one further down.
    notice->showSaveFailure(&session, {Outcome::ReadOnly, {}, {}, false}, {{Kind::Information}});
    QCOMPARE(notice->text(),
             "\"a.tq1\" could not be saved (the session's information): it is read-only.");
    QVERIFY(notice->isVisible() && !retry->isVisible());
    QCOMPARE(notice->unsavedSession(), &session);
    notice->showSaveFailure(&session,
                            {Outcome::Failed,
                             QStringLiteral("No space left on device"),
                             {},
                             false,
                             FileFailure::Kind::NoRoom},
                            {{Kind::LapValidity, 3, false}});
    // In the program's own words, which the catalogue translates; what the
    // earlier save left unsaved still is.
    QCOMPARE(notice->text(), "\"a.tq1\" could not be saved (the session's information; lap 3 "
                             "invalidated): it cannot be written (the disk is full).");
    // The lap validated again: its latest state is what is unsaved.
    notice->showSaveFailure(&session, {Outcome::Busy, {}, {}, false},
                            {{Kind::LapValidity, 3, true}, {Kind::MapChoice}});
    // The three calls add up for the same session. The information from the first stays, lap 3
    // keeps its place while its word turns from invalidated to validated, and the map choice joins
    // at the end.
    QCOMPARE(notice->text(), "\"a.tq1\" could not be saved (the session's information; lap 3 "
                             "validated; the map chosen): another program is using it; try "
                             "again.");
    QVERIFY(retry->isVisible());
    QVERIFY(window.grab().save(screenshotPath("session_notice_busy_save")));
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(saveAsked.size(), 1);
    QCOMPARE(showAsked.size(), 0);

    // Another file shown whole leaves it; the session saved takes it away.
    SessionFilePeek whole;
    whole.verdict = SessionFilePeek::Verdict::Whole;
    notice->showPeek(QStringLiteral("/acq/b.tq1"), whole);
    QVERIFY(notice->text().startsWith("\"a.tq1\" could not be saved"));
    emit session.fileSaved();
    QVERIFY(!notice->isVisible());
    QVERIFY(!notice->unsavedSession());

    // Another session's failure; the session gone takes it away too.
    {
        // Lives only to the end of this block. Its failure is still on show when it is destroyed,
        // and the notice must then hide and hold no pointer to it.
        Session other(QStringLiteral("/acq/b.tq1"));
        notice->showSaveFailure(&other, {Outcome::Changed, {}, {}, false},
                                {{Kind::TrackFound}, {Kind::SeenMark}});
        QCOMPARE(notice->text(), "\"b.tq1\" could not be saved (the track and times found; that "
                                 "it is no longer new): it was changed meanwhile; try again.");
        // A file changed meanwhile can be saved again, so it brings the button just as a busy one
        // does.
        QVERIFY(retry->isVisible());
        // Saved meanwhile by another session of the first file: no matter.
        emit session.fileSaved();
        QVERIFY(notice->isVisible());
    }
    QVERIFY(!notice->isVisible());

    UntouchedSessionFiles left;
    // Paths are grouped by outcome, and each group becomes one line with its own count and names.
    left.notUpdated = {{Outcome::ReadOnly, {"/acq/a.tq1", "/acq/b.tq1"}},
                       {Outcome::Busy, {"/acq/c.tq1"}}};
    notice->showNotUpdated(left);
    QCOMPARE(notice->text(),
             "2 session(s) could not be updated (\"a.tq1\", \"b.tq1\"): it is read-only.\n"
             "1 session(s) could not be updated (\"c.tq1\"): another program is using it; "
             "try again.");
    // The busy file in this list does not bring the button, although its line ends with \"try
    // again\".
    QVERIFY(!retry->isVisible());
    QVERIFY(window.grab().save(screenshotPath("session_notice_not_updated")));
    notice->showNotUpdated({});
    QVERIFY(!notice->isVisible());

    SessionFilePeek busy;
    busy.verdict = SessionFilePeek::Verdict::Busy;
    notice->showPeek(QStringLiteral("/acq/a.tq1"), busy);
    // A new spy starts from zero, so the count covers only the click that follows. The same button
    // now asks for the file to be shown.
    QSignalSpy asked(notice, &SessionNotice::retryRequested);
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
}

void TestSessionNotice::saysWhatAStatisticsRunLeft_data()
{
    using Outcome = SessionFileSave::Outcome;
    QTest::addColumn<UntouchedSessionFiles>("left");
    QTest::addColumn<QString>("text");

    UntouchedSessionFiles oneHeld;
    // The folder's name must not show up in the message, which gives \"a.tq1\" alone.
    oneHeld.notRead[Outcome::Busy] = QStringList{"/acq/Vrin (00.11.22.33.44.55)/a.tq1"};
    QTest::newRow("one held") << oneHeld
                              << "1 session was not read: another program is using it "
                                 "(\"a.tq1\")";
    UntouchedSessionFiles threeHeld;
    // Pins the plural: \"were\" and \"them\" where the single file above has \"was\" and \"it\".
    threeHeld.notRead[Outcome::Busy] = QStringList{"/acq/a.tq1", "/acq/b.tq1", "/acq/c.tq1"};
    QTest::newRow("three held") << threeHeld
                                << "3 sessions were not read: another program is using them "
                                   "(\"a.tq1\", \"b.tq1\", \"c.tq1\")";
    UntouchedSessionFiles manyHeld;
    // At most three names are written out; of five files the remaining 5 - 3 = 2 are given as a
    // number.
    manyHeld.notRead[Outcome::Busy] = QStringList{"/acq/a.tq1", "/acq/b.tq1", "/acq/c.tq1",
                                                  "/acq/d.tq1", "/acq/e.tq1"};
    QTest::newRow("five held") << manyHeld
                               << "5 sessions were not read: another program is using them "
                                  "(\"a.tq1\", \"b.tq1\", \"c.tq1\" and 2 more)";
    // Held while read, and held while written back: the second is in the
    // statistics, its file not updated.
    UntouchedSessionFiles heldBoth;
    heldBoth.notRead[Outcome::Busy] = QStringList{"/acq/a.tq1"};
    heldBoth.notUpdated[Outcome::Busy] = QStringList{"/acq/b.tq1"};
    QTest::newRow("held while read and while written")
        << heldBoth
        << "1 session was not read: another program is using it (\"a.tq1\")\n"
           "1 session(s) could not be updated (\"b.tq1\"): another program is using it; "
           "try again.";
    // Damage is not told apart the way a busy file is: the file that failed on reading and the one
    // that failed on writing are merged into one line, 1 + 1 = 2 sessions.
    UntouchedSessionFiles damaged;
    damaged.notRead[Outcome::Damaged] = QStringList{"/acq/a.tq1"};
    damaged.notUpdated[Outcome::Damaged] = QStringList{"/acq/b.tq1"};
    QTest::newRow("damaged, read or not")
        << damaged << "2 session(s) could not be updated (\"a.tq1\", \"b.tq1\"): it is damaged.";
}

void TestSessionNotice::saysWhatAStatisticsRunLeft()
{
    QFETCH(UntouchedSessionFiles, left);
    QFETCH(QString, text);

    SessionNotice notice;
    notice.resize(900, 60);
    notice.showNotUpdated(left);
    QCOMPARE(notice.text(), text);
    QVERIFY(notice.isVisible());
    QVERIFY(!notice.findChild<QPushButton *>("pb_sessionNoticeRetry")->isVisible());
    // The rows share one picture name, so a single row is picked; otherwise each would overwrite
    // the one before.
    if (QTest::currentDataTag() == QLatin1String("five held"))
        QVERIFY(notice.grab().save(screenshotPath("session_notice_not_read")));
}

// What a run said stays until the next run, which says what it left in its
// place, or takes it away when it left nothing. A run that left nothing
// leaves the notice of the selected file or of a save as it is.
void TestSessionNotice::eachStatisticsRunReplacesTheLast()
{
    using Outcome = SessionFileSave::Outcome;
    SessionNotice notice;
    UntouchedSessionFiles held;
    held.notRead[Outcome::Busy] = QStringList{"/acq/a.tq1"};
    UntouchedSessionFiles readOnly;
    readOnly.notUpdated[Outcome::ReadOnly] = QStringList{"/acq/b.tq1"};

    notice.showNotUpdated(held);
    // Takes the place of the first run's line and does not add to it: the text compared below has
    // no word of \"a.tq1\".
    notice.showNotUpdated(readOnly);
    QCOMPARE(notice.text(), "1 session(s) could not be updated (\"b.tq1\"): it is read-only.");
    notice.showNotUpdated({});
    QVERIFY(notice.text().isEmpty());
    QVERIFY(notice.isHidden());

    Session session(QStringLiteral("/acq/c.tq1"));
    // Nothing is listed as unsaved here, so the message has no brackets after \"could not be
    // saved\".
    notice.showSaveFailure(&session, {Outcome::ReadOnly, {}, {}, false}, {});
    notice.showNotUpdated({});
    QCOMPARE(notice.text(), "\"c.tq1\" could not be saved: it is read-only.");
    // A look at a file that has something to say comes to the front of the text, even with a
    // failed save on show.
    notice.showPeek(QStringLiteral("/acq/c.tq1"), peekOf(SessionFilePeek::Verdict::CutShort));
    notice.showNotUpdated({});
    QVERIFY(notice.text().startsWith("\"c.tq1\" is cut short"));
}

// A file looked at on a drive that cannot lock files: the first one shown
// says so, beside what else it says; the warning is not said again.
void TestSessionNotice::warnsOnceOfADriveWithoutLocks()
{
    QWidget window;
    SessionNotice *notice = twoLinesIn(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString warning = QStringLiteral("\"%1\" lies on a drive that cannot lock files: another "
                                           "program could change a session there while this one "
                                           "reads or saves it.");

    SessionFilePeek cut = peekOf(SessionFilePeek::Verdict::CutShort);
    // Adds to the verdict and does not replace it: the message gets a second line after the one
    // about the cut.
    cut.unguarded = true;
    notice->showPeek(QStringLiteral("/share/a.tq1"), cut);
    QCOMPARE(notice->text(), "\"a.tq1\" is cut short: it is shown as far as it goes, and what "
                             "you change in it cannot be saved to the file.\n"
                                 + warning.arg("a.tq1"));
    QVERIFY(notice->isVisible());
    QVERIFY(window.grab().save(screenshotPath("session_notice_no_locks")));

    SessionFilePeek whole = peekOf(SessionFilePeek::Verdict::Whole);
    whole.unguarded = true;
    // A whole file has nothing else to say, and the warning was already given for another file, so
    // the notice has to disappear.
    notice->showPeek(QStringLiteral("/share/b.tq1"), whole);
    QVERIFY(notice->text().isEmpty());
    QVERIFY(!notice->isVisible());
    // Asking again for the very file that raised the warning does not bring it back either; only
    // the line about the cut remains.
    notice->showPeek(QStringLiteral("/share/a.tq1"), cut);
    QVERIFY(!notice->text().contains("cannot lock files"));
}

// The notes on the rider's choices: marks a map's laps could not keep,
// fields another program changed too, a file now holding another
// recording. Each is made again in a new language, and goes with clear().
void TestSessionNotice::saysWhatBecameOfTheRidersChoices()
{
    class French : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            // Only the field's name has a translation, so the sentence around it stays English.
            // The mixed text expected below shows that the name is looked up anew each time.
            const QHash<QString, QString> words{{"the notes", "les notes"}};
            return QByteArray(context) == "SessionNotice" ? words.value(source) : QString();
        }
        bool isEmpty() const override { return false; }
    };
    using Field = TakenChanges::Field;
    SessionNotice notice;
    notice.resize(700, 30);
    const QString path = QStringLiteral("/acq/a.tq1");

    notice.showLapMarksDropped(path, 2);
    QCOMPARE(notice.text(), "\"a.tq1\": 2 invalidated lap(s) match no lap of the new map: their "
                            "marks were dropped.");
    // Replaces the note before it; the comparison is with the full text, so a leftover would fail.
    notice.showNotMerged(path);
    QCOMPARE(notice.text(), "\"a.tq1\" now holds another recording, shown as it is: your "
                            "changes to the one shown before were not saved.");
    // Each field comes with the value the other program wrote, which is quoted in the message
    // while the user's own value is only referred to.
    notice.showKept(path, {{Field::Notes, "2.3 bar"}, {Field::TrackTemperature, "28"}});
    QCOMPARE(notice.text(),
             "\"a.tq1\": another program also changed the notes (it wrote \"2.3 bar\"), the "
             "track temperature (it wrote \"28\"); your values, shown here, were kept.");
    French french;
    QVERIFY(QCoreApplication::installTranslator(&french));
    // The quoted value must come through the change of language untouched, so the notice has to
    // keep the fields and values and not just the finished sentence.
    QTRY_VERIFY(notice.text().contains("les notes (it wrote \"2.3 bar\")"));
    QVERIFY(QCoreApplication::removeTranslator(&french));
    QTRY_VERIFY(notice.text().contains("the notes (it wrote \"2.3 bar\")"));
    QVERIFY(notice.isVisible());
    notice.clear();
    QCOMPARE(notice.text(), QString());
    QVERIFY(!notice.isVisible());
}

QTEST_MAIN(TestSessionNotice)
#include "tst_sessionnotice.moc"
