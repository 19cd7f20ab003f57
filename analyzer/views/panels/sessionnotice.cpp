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

bool SessionNotice::Unsaved::sameChange(const Unsaved &other) const
{
    return kind == other.kind && (kind != Kind::LapValidity || lap == other.lap);
}

void SessionNotice::showPeek(const QString &path, const SessionFilePeek &peek)
{
    if (m_save && peek.canShow() && !peek.isCutShort())
        return;
    clear();
    m_fileName = QFileInfo(path).fileName();
    m_peek = peek;
    render();
}

void SessionNotice::showSaveFailure(Session *session, const SessionFileSave &save,
                                    const QList<Unsaved> &unsaved)
{
    if (!session)
        return;
    if (!m_save || m_unsavedSession != session) {
        clear();
        m_unsavedSession = session;
        // Saved by any action, or gone: nothing is left to say.
        m_sessionConnections = {connect(session, &Session::fileSaved, this, &SessionNotice::clear),
                                connect(session, &QObject::destroyed, this, &SessionNotice::clear)};
    }
    m_save = save;
    for (const Unsaved &change : unsaved) {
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

void SessionNotice::showNotUpdated(const QMap<SessionFileSave::Outcome, int> &counts)
{
    clear();
    m_notUpdated = counts;
    render();
}

void SessionNotice::clear()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_sessionConnections))
        disconnect(connection);
    m_sessionConnections.clear();
    m_unsavedSession.clear();
    m_unsaved.clear();
    m_peek.reset();
    m_save.reset();
    m_notUpdated.clear();
    render();
}

Session *SessionNotice::unsavedSession() const
{
    return m_save ? m_unsavedSession.data() : nullptr;
}

void SessionNotice::followRename(const Session *session)
{
    if (m_save && session && session == m_unsavedSession)
        render();
}

QString SessionNotice::text() const
{
    return m_text->text();
}

QString SessionNotice::nameOf(const Unsaved &unsaved)
{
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
        const QString file = m_unsavedSession ? m_unsavedSession->getFileSessionName() : QString();
        m_text->setText(unsaved.isEmpty()
                            ? tr("\"%1\" could not be saved: %2").arg(file, m_save->reason())
                            : tr("\"%1\" could not be saved (%2): %3")
                                  .arg(file, unsaved.join(QStringLiteral("; ")), m_save->reason()));
    } else if (!m_notUpdated.isEmpty()) {
        QStringList lines;
        for (auto it = m_notUpdated.cbegin(); it != m_notUpdated.cend(); ++it)
            lines << tr("%n session(s) could not be updated: %1", nullptr, it.value())
                         .arg(SessionFileSave{it.key(), {}, {}, false}.reason());
        m_text->setText(lines.join(QLatin1Char('\n')));
    } else if (m_peek && !m_peek->canShow()) {
        m_text->setText(tr("\"%1\" cannot be shown: %2").arg(m_fileName, m_peek->reason()));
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
