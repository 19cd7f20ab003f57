#include "sessioninfos.h"

#include "map.h"
#include "session.h"
#include "sessioninfopanel.h"
#include "sessiontrailer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QValidator>

namespace {

bool fitsInFile(const QString &text)
{
    return text.toLocal8Bit().size() <= SessionTrailer::maxTextBytes;
}

// Refuses an edit whose text the session file could not store whole.
class StoredTextValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return fitsInFile(input) ? Acceptable : Invalid;
    }
};

// Only the space character, as the file has always been written.
QString trimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

SessionInfos::SessionInfos(SessionInfoPanel *panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
    m_panel->clear();
    for (QLineEdit *edit : lineEdits()) {
        edit->setValidator(new StoredTextValidator(edit));
        connect(edit, &QLineEdit::editingFinished, this, &SessionInfos::onValueChanged);
    }

    m_notesTimer.setSingleShot(true);
    m_notesTimer.setInterval(notesSettleDelay);
    connect(&m_notesTimer, &QTimer::timeout, this, &SessionInfos::onValueChanged);

    connect(m_panel->trackTemperatureBox(), &QSpinBox::editingFinished, this,
            &SessionInfos::onValueChanged);
    connect(m_panel->trackConditionBox(), &QComboBox::activated, this,
            &SessionInfos::onValueChanged);
    connect(m_panel->notesEdit(), &QPlainTextEdit::textChanged, this,
            &SessionInfos::onNotesChanged);
    // Leaving the notes is a natural moment to save; it also covers a
    // drag in the session tree that moves the file right after typing.
    m_panel->notesEdit()->installEventFilter(this);
}

SessionInfos::~SessionInfos() = default;

QList<QLineEdit *> SessionInfos::lineEdits() const
{
    return {m_panel->eventEdit(), m_panel->driverEdit(), m_panel->vehicleEdit(),
            m_panel->tiresEdit()};
}

void SessionInfos::setSession(Session *session)
{
    // Also for the same session: filling would overwrite what was typed.
    flush();
    m_session = session;
    if (m_session)
        fill();
}

void SessionInfos::dropSession(const Session *session)
{
    if (!session || session != m_session)
        return;
    m_notesTimer.stop();
    m_session = nullptr;
}

void SessionInfos::fill()
{
    const MapPtr map = m_session->getMapInfos();
    m_panel->showFacts(m_session->getSessionDate() + QStringLiteral(" - ")
                           + m_session->getSessionHour(),
                       map ? map->getMapName() : m_session->getInfosMapName(),
                       m_session->getBestLapStr(), m_session->getIdealTimeStr());
    m_panel->eventEdit()->setText(m_session->getInfosEvent());
    m_panel->driverEdit()->setText(m_session->getInfosDriver());
    m_panel->vehicleEdit()->setText(m_session->getInfosVehicle());
    // A stored condition that names no item shows none, so that the
    // previous session's item is neither shown nor saved into this one.
    m_panel->showTrackCondition(m_session->getInfosTrackCondition());
    m_panel->trackTemperatureBox()->setValue(m_session->getInfosTrackTemp());
    m_panel->tiresEdit()->setText(m_session->getInfosTires());

    QPlainTextEdit *notes = m_panel->notesEdit();
    const QSignalBlocker blocker(notes);
    m_acceptedNotes = m_session->getInfosNotes();
    notes->setPlainText(m_acceptedNotes);
    m_unedited = shown();
}

SessionInfos::Shown SessionInfos::shown() const
{
    return {m_panel->eventEdit()->text(),   m_panel->driverEdit()->text(),
            m_panel->vehicleEdit()->text(), m_panel->trackConditionItem(),
            m_panel->tiresEdit()->text(),   m_panel->notesEdit()->toPlainText()};
}

void SessionInfos::onNotesChanged()
{
    QPlainTextEdit *notes = m_panel->notesEdit();
    const QString text = notes->toPlainText();
    if (!fitsInFile(text)) {
        // Refused as a line edit refuses a keystroke past its limit.
        QTextCursor cursor = notes->textCursor();
        const int position = int(cursor.position() - (text.size() - m_acceptedNotes.size()));
        {
            const QSignalBlocker blocker(notes);
            notes->setPlainText(m_acceptedNotes);
        }
        cursor = notes->textCursor();
        cursor.setPosition(std::clamp(position, 0, int(m_acceptedNotes.size())));
        notes->setTextCursor(cursor);
        QApplication::beep();
        return;
    }
    m_acceptedNotes = text;
    if (m_session)
        m_notesTimer.start();
}

bool SessionInfos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && m_notesTimer.isActive())
        onValueChanged();
    return QObject::eventFilter(watched, event);
}

bool SessionInfos::hasPendingSave() const
{
    if (!m_session)
        return false;
    if (m_notesTimer.isActive())
        return true;
    for (const QLineEdit *edit : lineEdits()) {
        if (edit->isModified())
            return true;
    }
    return false;
}

void SessionInfos::flush()
{
    if (hasPendingSave())
        onValueChanged();
}

void SessionInfos::onValueChanged()
{
    m_notesTimer.stop();
    if (!m_session)
        return;
    // A field not edited keeps the session's text as the file holds it:
    // spaces, a word of another language, bytes of another encoding.
    const Shown now = shown();
    if (now.event != m_unedited.event)
        m_session->setInfosEvent(trimSpaces(now.event));
    if (now.driver != m_unedited.driver)
        m_session->setInfosDriver(trimSpaces(now.driver));
    if (now.vehicle != m_unedited.vehicle)
        m_session->setInfosVehicle(trimSpaces(now.vehicle));
    // Stored untranslated, so that any language finds it again. No item
    // shown: the stored text named none (or was empty) and stays.
    if (!now.trackCondition.isEmpty() && now.trackCondition != m_unedited.trackCondition)
        m_session->setInfosTrackCondition(now.trackCondition);
    m_session->setInfosTrackTemp(m_panel->trackTemperatureBox()->value());
    if (!now.tires.isEmpty() && now.tires != m_unedited.tires)
        m_session->setInfosTires(now.tires);
    if (!now.notes.isEmpty() && now.notes != m_unedited.notes)
        m_session->setInfosNotes(now.notes);
    m_unedited = now;
    for (QLineEdit *edit : lineEdits())
        edit->setModified(false);
    const SessionFileSave save = m_session->encodeSessionToTQ1();
    if (!save)
        emit saveFailed(m_session->getFileSessionPath(), save);
    else if (save.merged)
        fill();
}
