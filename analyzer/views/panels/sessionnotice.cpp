#include "sessionnotice.h"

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

QString fieldName(TakenChanges::Field field)
{
    using Field = TakenChanges::Field;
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

SessionNotice::SessionNotice(QWidget *parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_retry(new QPushButton(this))
{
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
    connect(m_retry, &QPushButton::clicked, this, &SessionNotice::retryRequested);
    // Amber, to stand out from the panes whatever the style.
    setStyleSheet(QStringLiteral("#sessionNotice { background-color: #5a4613; }"
                                 "#lb_sessionNotice { color: #ffe3a0; }"));
    hide();
}

void SessionNotice::showPeek(const QString &path, const SessionFilePeek &peek)
{
    clear();
    m_fileName = QFileInfo(path).fileName();
    m_peek = peek;
    m_unguarded = peek.unguarded && !m_toldUnguarded;
    m_toldUnguarded = m_toldUnguarded || peek.unguarded;
    render();
}

void SessionNotice::showSaveFailure(const QString &path, const SessionFileSave &save)
{
    clear();
    m_fileName = QFileInfo(path).fileName();
    m_save = save;
    render();
}

void SessionNotice::showNotUpdated(const UntouchedSessionFiles &files)
{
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

void SessionNotice::clear()
{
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

void SessionNotice::render()
{
    m_retry->setText(tr("Try again"));
    m_retry->setVisible(m_peek && m_peek->verdict == SessionFilePeek::Verdict::Busy);
    if (m_save) {
        m_text->setText(tr("\"%1\" could not be saved: %2").arg(m_fileName, m_save->reason()));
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
        m_text->setText(m_text->text().isEmpty() ? warning
                                                 : m_text->text() + QLatin1Char('\n') + warning);
    }
    setVisible(!m_text->text().isEmpty());
}

// A file held by another program through the worker's whole wait is not
// in the statistics: the rider can close that program and run them again.
// A file read but left as it was, or a damaged one, is said as a save that
// failed.
QString SessionNotice::untouchedText() const
{
    using Outcome = SessionFileSave::Outcome;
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
    QMap<Outcome, QStringList> left = m_untouched.notUpdated;
    for (auto it = m_untouched.notRead.cbegin(); it != m_untouched.notRead.cend(); ++it) {
        if (it.key() != Outcome::Busy)
            left[it.key()] = it.value() + left.value(it.key());
    }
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
