#include "sessionnotice.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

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

void SessionNotice::showNotUpdated(const QMap<SessionFileSave::Outcome, int> &counts)
{
    clear();
    m_notUpdated = counts;
    render();
}

void SessionNotice::clear()
{
    m_peek.reset();
    m_save.reset();
    m_notUpdated.clear();
    m_unguarded = false;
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

void SessionNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        render();
    QFrame::changeEvent(event);
}
