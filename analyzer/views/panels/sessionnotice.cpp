#include "sessionnotice.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int iconSize = 16;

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
    render();
}

void SessionNotice::showSaveFailure(const QString &path, const SessionFileSave &save)
{
    clear();
    m_fileName = QFileInfo(path).fileName();
    m_save = save;
    render();
}

void SessionNotice::showNotUpdated(const QMap<SessionFileSave::Outcome, int> &counts)
{
    clear();
    m_notUpdated = counts;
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
    m_notUpdated.clear();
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
    } else if (!m_notUpdated.isEmpty()) {
        QStringList lines;
        for (auto it = m_notUpdated.cbegin(); it != m_notUpdated.cend(); ++it)
            lines << tr("%n session(s) could not be updated: %1", nullptr, it.value())
                         .arg(SessionFileSave{it.key(), {}, {}, false}.reason());
        m_text->setText(lines.join(QLatin1Char('\n')));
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
    setVisible(!m_text->text().isEmpty());
}

void SessionNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        render();
    QFrame::changeEvent(event);
}
