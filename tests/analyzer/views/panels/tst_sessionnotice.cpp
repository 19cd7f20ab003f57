#include "screenshots.h"
#include "session.h"
#include "sessionfilepeek.h"
#include "sessionnotice.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

Q_DECLARE_METATYPE(SessionFilePeek::Verdict)

namespace {

SessionFilePeek peekOf(SessionFilePeek::Verdict verdict)
{
    SessionFilePeek peek;
    peek.verdict = verdict;
    peek.failure = {FileFailure::Kind::Missing, QStringLiteral("No such file or directory")};
    return peek;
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
};

void TestSessionNotice::saysWhyOrHides_data()
{
    using Verdict = SessionFilePeek::Verdict;
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("text");

    const QString cannot = QStringLiteral("\"a.tq1\" cannot be shown: ");
    QTest::newRow("whole") << Verdict::Whole << QString();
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
    QVERIFY(!notice->isVisible());
    notice->showPeek(QStringLiteral("/acq/a.tq1"), peekOf(verdict));
    QCOMPARE(notice->text(), text);
    QCOMPARE(notice->isVisible(), !text.isEmpty());
    QCOMPARE(notice->findChild<QLabel *>("lb_sessionNotice")->text(), text);
    // A busy file may be tried again.
    auto *retry = notice->findChild<QPushButton *>("pb_sessionNoticeRetry");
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
            return QByteArray(context).startsWith("Session") ? words.value(source) : QString();
        }
        bool isEmpty() const override { return false; }
    };

    SessionNotice notice;
    notice.resize(700, 30);
    notice.showPeek(QStringLiteral("/acq/a.tq1"), peekOf(SessionFilePeek::Verdict::NotASession));
    QVERIFY(notice.isVisible());
    French french;
    QVERIFY(QCoreApplication::installTranslator(&french));
    QTRY_COMPARE(notice.text(), "\"a.tq1\" ne peut pas être affiché : ce n'est pas un fichier de "
                                "session.");
    QVERIFY(notice.grab().save(screenshotPath("session_notice_french")));
    QVERIFY(QCoreApplication::removeTranslator(&french));
    QTRY_COMPARE(notice.text(), "\"a.tq1\" cannot be shown: it is not a session file.");
}

// A save that failed names its file, what it left unsaved and why; a
// statistics run's sessions that could not be updated are counted, one line
// per reason. A busy file, to show or to save again, comes with the button,
// which asks for the one or the other.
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
    QSignalSpy showAsked(notice, &SessionNotice::retryRequested);
    QSignalSpy saveAsked(notice, &SessionNotice::saveRetryRequested);
    Session session(QStringLiteral("/acq/a.tq1"));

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
        Session other(QStringLiteral("/acq/b.tq1"));
        notice->showSaveFailure(&other, {Outcome::Changed, {}, {}, false},
                                {{Kind::TrackFound}, {Kind::SeenMark}});
        QCOMPARE(notice->text(), "\"b.tq1\" could not be saved (the track and times found; that "
                                 "it is no longer new): it was changed meanwhile; try again.");
        QVERIFY(retry->isVisible());
        // Saved meanwhile by another session of the first file: no matter.
        emit session.fileSaved();
        QVERIFY(notice->isVisible());
    }
    QVERIFY(!notice->isVisible());

    notice->showNotUpdated({{Outcome::ReadOnly, 2}, {Outcome::Busy, 1}});
    QCOMPARE(notice->text(), "2 session(s) could not be updated: it is read-only.\n"
                             "1 session(s) could not be updated: another program is using it; "
                             "try again.");
    QVERIFY(!retry->isVisible());
    QVERIFY(window.grab().save(screenshotPath("session_notice_not_updated")));
    notice->showNotUpdated({});
    QVERIFY(!notice->isVisible());

    SessionFilePeek busy;
    busy.verdict = SessionFilePeek::Verdict::Busy;
    notice->showPeek(QStringLiteral("/acq/a.tq1"), busy);
    QSignalSpy asked(notice, &SessionNotice::retryRequested);
    QTest::mouseClick(retry, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
}

QTEST_MAIN(TestSessionNotice)
#include "tst_sessionnotice.moc"
