/*
 * Holds the state behind a warning line and turns it into text in one place. Each show function
 * empties the earlier state with clear(), stores its own and calls render(); only a failed save
 * can outlast a later call, to gather further failures or to stay while a whole file is shown. So
 * at most one of the save, the statistics result, the peek and the note is set at a time, and
 * render() words that one. The warning about drives that cannot lock files is separate and can
 * join any of them. As state is kept and not finished text, a language change or a rename needs
 * only another render().
 */
#include "sessionnotice.h"

#include "session.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int iconSize = 16;
// The files a line names; the others are counted.
constexpr qsizetype namedFiles = 3;

// The names are fragments without a capital, since showKept() joins them inside a sentence.
QString fieldName(TakenChanges::Field field)
{
    using Field = TakenChanges::Field;
    // There is no default label, so that a compiler can warn when a field is added without a name
    // here.
    switch (field) {
    case Field::Map:
        return SessionNotice::tr("the map");
    case Field::Event:
        return SessionNotice::tr("the event");
    case Field::Driver:
        return SessionNotice::tr("the driver");
    case Field::Vehicle:
        return SessionNotice::tr("the vehicle");
    case Field::TrackCondition:
        return SessionNotice::tr("the track condition");
    case Field::TrackTemperature:
        return SessionNotice::tr("the track temperature");
    case Field::Tires:
        return SessionNotice::tr("the tires");
    case Field::Notes:
        return SessionNotice::tr("the notes");
    case Field::InvalidLaps:
        return SessionNotice::tr("the invalid laps");
    }
    return {};
}

} // namespace

// The line starts hidden and without text; render() alone shows it.
SessionNotice::SessionNotice(QWidget *parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_retry(new QPushButton(this))
{
    // The style sheet below selects by these object names, so a renamed object would lose its
    // colours.
    setObjectName(QStringLiteral("sessionNotice"));
    m_text->setObjectName(QStringLiteral("lb_sessionNotice"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    m_retry->setObjectName(QStringLiteral("pb_sessionNoticeRetry"));
    layout->addWidget(m_retry, 0, Qt::AlignTop);
    m_retry->hide();
    // The button is shown only for a busy save or a busy peek, and the two are never held
    // together, so m_save alone tells which one to try again.
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_save)
            emit saveRetryRequested();
        else
            emit retryRequested();
    });
    // Amber, to stand out from the panes whatever the style.
    setStyleSheet(QStringLiteral("#sessionNotice { background-color: #5a4613; }"
                                 "#lb_sessionNotice { color: #ffe3a0; }"));
    hide();
}

// A lap's validity counts as the same change only for the same lap, whatever the new validity is;
// changes of the other kinds match by kind alone.
bool SessionNotice::Unsaved::sameChange(const Unsaved &other) const
{
    return kind == other.kind && (kind != Kind::LapValidity || lap == other.lap);
}

void SessionNotice::showPeek(const QString &path, const SessionFilePeek &peek)
{
    // A failed save stays in sight while the file shown has nothing else
    // to say.
    if (!m_save || !peek.canShow() || peek.isCutShort()) {
        // While a save is kept, the peek is not stored: there is nothing to say about a whole
        // file, and render() takes the save's file name from the session.
        clear();
        m_peek = peek;
    }
    m_fileName = QFileInfo(path).fileName();
    // This must come before m_toldUnguarded is updated, or the first warning would suppress
    // itself. The next peek sets m_unguarded to false again, which takes the warning off the line.
    m_unguarded = peek.unguarded && !m_toldUnguarded;
    m_toldUnguarded = m_toldUnguarded || peek.unguarded;
    render();
}

void SessionNotice::showSaveFailure(Session *session, const SessionFileSave &save,
                                    const QList<Unsaved> &unsaved)
{
    if (!session)
        return;
    // Failures of one session add up, while a failure of another session starts afresh. The
    // clear() has to come before the new connections are stored, as it disconnects the ones it
    // finds.
    if (!m_save || m_unsavedSession != session) {
        clear();
        m_unsavedSession = session;
        // Saved by any action, or gone: nothing is left to say.
        m_sessionConnections = {connect(session, &Session::fileSaved, this, &SessionNotice::clear),
                                connect(session, &QObject::destroyed, this, &SessionNotice::clear)};
    }
    m_save = save;
    for (const Unsaved &change : unsaved) {
        // A repeated change replaces the earlier one where it stands. If lap 5 is invalidated and
        // then validated, with both saves failing, the list holds one entry, which reads as lap 5
        // validated.
        const auto same = std::find_if(
            m_unsaved.begin(), m_unsaved.end(),
            [&change](const Unsaved &had) { return had.sameChange(change); });
        if (same != m_unsaved.end())
            *same = change;
        else
            m_unsaved.append(change);
    }
    render();
}

void SessionNotice::showNotUpdated(const UntouchedSessionFiles &files)
{
    // m_untouched is filled only while the line shows an earlier run, as the other notices empty
    // it. An empty result therefore goes on to clear() only when there is such a report to take
    // away.
    if (files.isEmpty() && m_untouched.isEmpty())
        return;
    clear();
    m_untouched = files;
    render();
}

void SessionNotice::showLapMarksDropped(const QString &path, int count)
{
    clear();
    m_fileName = QFileInfo(path).fileName();
    // The count is captured by value, since the function runs again at each render(), long after
    // this call has returned. The file name is read from the member, which stays the note's own
    // because showPeek() drops the note before it sets another name.
    m_note = [this, count] {
        return tr("\"%1\": %n invalidated lap(s) match no lap of the new map: their marks were "
                  "dropped.",
                  nullptr, count)
            .arg(m_fileName);
    };
    render();
}

void SessionNotice::showKept(const QString &path, const QList<TakenChanges::Kept> &kept)
{
    clear();
    m_fileName = QFileInfo(path).fileName();
    // The list is copied into the note, so the caller's one need not outlive this call.
    m_note = [this, kept] {
        QStringList fields;
        for (const TakenChanges::Kept &field : kept)
            fields << tr("%1 (it wrote \"%2\")").arg(fieldName(field.field), field.theirs);
        return tr("\"%1\": another program also changed %2; your values, shown here, were kept.")
            .arg(m_fileName, fields.join(QStringLiteral(", ")));
    };
    render();
}

void SessionNotice::showNotMerged(const QString &path)
{
    clear();
    m_fileName = QFileInfo(path).fileName();
    m_note = [this] {
        return tr("\"%1\" now holds another recording, shown as it is: your changes to the one "
                  "shown before were not saved.")
            .arg(m_fileName);
    };
    render();
}

// Puts back everything a notice can set, except m_toldUnguarded, which has to survive for the
// drive warning to be given only once. The file name stays too, but no message is left that uses
// it.
void SessionNotice::clear()
{
    // Without this, a save or the end of the earlier session would later wipe a notice that has
    // nothing to do with it.
    for (const QMetaObject::Connection &connection : std::as_const(m_sessionConnections))
        disconnect(connection);
    m_sessionConnections.clear();
    m_unsavedSession.clear();
    m_unsaved.clear();
    m_peek.reset();
    m_save.reset();
    m_untouched = {};
    m_unguarded = false;
    m_note = nullptr;
    render();
}

QString SessionNotice::text() const
{
    return m_text->text();
}

Session *SessionNotice::unsavedSession() const
{
    return m_save ? m_unsavedSession.data() : nullptr;
}

// The file name is not stored with the failure: render() asks the session for it, so drawing the
// line again is enough.
void SessionNotice::followRename(const Session *session)
{
    if (m_save && session && session == m_unsavedSession)
        render();
}

QString SessionNotice::nameOf(const Unsaved &unsaved)
{
    // The texts are joined with semicolons in the failed-save message, so each has to read as an
    // item of a list.
    switch (unsaved.kind) {
    case Unsaved::Kind::Information:
        return tr("the session's information");
    case Unsaved::Kind::LapValidity:
        return unsaved.valid ? tr("lap %1 validated").arg(unsaved.lap)
                             : tr("lap %1 invalidated").arg(unsaved.lap);
    case Unsaved::Kind::MapChoice:
        return tr("the map chosen");
    case Unsaved::Kind::TrackFound:
        return tr("the track and times found");
    case Unsaved::Kind::SeenMark:
        return tr("that it is no longer new");
    }
    return {};
}

void SessionNotice::render()
{
    // Set at each render, so that the button follows a language change as the text does.
    m_retry->setText(tr("Try again"));
    // Another program held the file, or wrote it meanwhile: trying again
    // may well succeed.
    const bool busySave = m_save
                          && (m_save->outcome == SessionFileSave::Outcome::Busy
                              || m_save->outcome == SessionFileSave::Outcome::Changed);
    m_retry->setVisible(busySave || (m_peek && m_peek->verdict == SessionFilePeek::Verdict::Busy));
    if (m_save) {
        QStringList unsaved;
        for (const Unsaved &change : std::as_const(m_unsaved))
            unsaved << nameOf(change);
        // The pointer turns null by itself when the session is destroyed, hence the check before
        // the name is read.
        const QString file = m_unsavedSession ? m_unsavedSession->getFileSessionName() : QString();
        // Passing all values to one arg() call fills the markers in a single pass, so a percent
        // sign in a file name is not taken for a marker.
        m_text->setText(unsaved.isEmpty()
                            ? tr("\"%1\" could not be saved: %2").arg(file, m_save->reason())
                            : tr("\"%1\" could not be saved (%2): %3")
                                  .arg(file, unsaved.join(QStringLiteral("; ")), m_save->reason()));
    } else if (!m_untouched.isEmpty()) {
        m_text->setText(untouchedText());
    } else if (m_peek && !m_peek->canShow()) {
        m_text->setText(tr("\"%1\" cannot be shown: %2").arg(m_fileName, m_peek->reason()));
    } else if (m_note) {
        m_text->setText(m_note());
    } else if (m_peek && m_peek->isCutShort()) {
        m_text->setText(tr("\"%1\" is cut short: it is shown as far as it goes, and what you "
                           "change in it cannot be saved to the file.")
                            .arg(m_fileName));
    } else {
        m_text->clear();
    }
    if (m_unguarded) {
        const QString warning = tr("\"%1\" lies on a drive that cannot lock files: another "
                                   "program could change a session there while this one reads "
                                   "or saves it.")
                                    .arg(m_fileName);
        // With a message already there the warning goes on a line of its own below it; otherwise
        // it is the whole text.
        m_text->setText(m_text->text().isEmpty() ? warning
                                                 : m_text->text() + QLatin1Char('\n') + warning);
    }
    // Visibility follows from the text alone, so a state that yields no words, such as a peek at a
    // whole file, hides the line.
    setVisible(!m_text->text().isEmpty());
}

// A file held by another program through the worker's whole wait is not
// in the statistics: the rider can close that program and run them again.
// A file read but left as it was, or a damaged one, is said as a save that
// failed.
QString SessionNotice::untouchedText() const
{
    using Outcome = SessionFileSave::Outcome;
    // Names the first files and counts the rest: five paths give three quoted names and "and 2
    // more", while three paths give just the names.
    const auto named = [](const QStringList &paths) {
        QStringList names;
        for (qsizetype i = 0; i < std::min(paths.size(), namedFiles); ++i)
            names << QStringLiteral("\"%1\"").arg(QFileInfo(paths.at(i)).fileName());
        const QString list = names.join(QStringLiteral(", "));
        const int more = int(paths.size() - names.size());
        return more > 0 ? tr("%1 and %n more", nullptr, more).arg(list) : list;
    };
    QStringList lines;
    const QStringList held = m_untouched.notRead.value(Outcome::Busy);
    if (held.size() == 1)
        lines << tr("1 session was not read: another program is using it (%1)").arg(named(held));
    else if (!held.isEmpty())
        lines << tr("%1 sessions were not read: another program is using them (%2)")
                     .arg(QString::number(held.size()), named(held));
    // Works on a copy, as the member must stay unchanged for the next render(). Files not read for
    // a reason other than Busy are put ahead of those not updated for the same reason, so each
    // reason gets one line.
    QMap<Outcome, QStringList> left = m_untouched.notUpdated;
    for (auto it = m_untouched.notRead.cbegin(); it != m_untouched.notRead.cend(); ++it) {
        if (it.key() != Outcome::Busy)
            left[it.key()] = it.value() + left.value(it.key());
    }
    // The map is walked in the order of its keys, which keeps the lines in the same order at each
    // render. The save object is built only to get the wording of reason() for that outcome.
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        lines << tr("%n session(s) could not be updated (%2): %1", nullptr, int(it.value().size()))
                     .arg(SessionFileSave{it.key(), {}, {}, false}.reason(), named(it.value()));
    return lines.join(QLatin1Char('\n'));
}

void SessionNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        render();
    QFrame::changeEvent(event);
}
