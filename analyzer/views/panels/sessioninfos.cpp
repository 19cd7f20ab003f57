#include "sessioninfos.h"
#include "ui_sessioninfopanel.h"

#include "map.h"
#include "session.h"
#include "sessioninfopanel.h"
#include "sessiontrailer.h"

#include <QApplication>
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
    Ui::SessionInfoPanel *ui = m_panel->form();
    for (QLineEdit *edit : lineEdits()) {
        edit->clear();
        edit->setValidator(new StoredTextValidator(edit));
        connect(edit, &QLineEdit::editingFinished, this, &SessionInfos::onValueChanged);
    }
    for (QLabel *label : {ui->lb_date, ui->lb_circuit, ui->lb_bestLap, ui->lb_idealTime_2})
        label->clear();
    ui->te_infos->clear();
    ui->cb_weather->setCurrentIndex(-1);
    ui->sb_trackTemp->setValue(0);

    m_notesTimer.setSingleShot(true);
    m_notesTimer.setInterval(notesSettleDelay);
    connect(&m_notesTimer, &QTimer::timeout, this, &SessionInfos::onValueChanged);

    connect(ui->sb_trackTemp, &QSpinBox::editingFinished, this, &SessionInfos::onValueChanged);
    connect(ui->cb_weather, &QComboBox::activated, this, &SessionInfos::onValueChanged);
    connect(ui->te_infos, &QPlainTextEdit::textChanged, this, &SessionInfos::onNotesChanged);
    // Leaving the notes is a natural moment to save; it also covers a
    // drag in the session tree that moves the file right after typing.
    ui->te_infos->installEventFilter(this);
}

SessionInfos::~SessionInfos() = default;

QList<QLineEdit *> SessionInfos::lineEdits() const
{
    const Ui::SessionInfoPanel *ui = m_panel->form();
    return {ui->le_event, ui->le_driver, ui->le_vehicle, ui->le_tires};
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
    Ui::SessionInfoPanel *ui = m_panel->form();
    ui->lb_date->setText(m_session->getSessionDate() + QStringLiteral(" - ")
                         + m_session->getSessionHour());
    const MapPtr map = m_session->getMapInfos();
    ui->lb_circuit->setText(map ? map->getMapName() : m_session->getInfosMapName());
    ui->lb_bestLap->setText(m_session->getBestLapStr());
    ui->lb_idealTime_2->setText(m_session->getIdealTimeStr());
    ui->le_event->setText(m_session->getInfosEvent());
    ui->le_driver->setText(m_session->getInfosDriver());
    ui->le_vehicle->setText(m_session->getInfosVehicle());
    // A stored condition that matches no item shows none, so that the
    // previous session's item is neither shown nor saved into this one.
    ui->cb_weather->setCurrentIndex(
        ui->cb_weather->findText(m_session->getInfosTrackCondition(), Qt::MatchExactly));
    ui->sb_trackTemp->setValue(m_session->getInfosTrackTemp());
    ui->le_tires->setText(m_session->getInfosTires());

    const QSignalBlocker blocker(ui->te_infos);
    m_acceptedNotes = m_session->getInfosNotes();
    ui->te_infos->setPlainText(m_acceptedNotes);
}

void SessionInfos::onNotesChanged()
{
    QPlainTextEdit *notes = m_panel->form()->te_infos;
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
    Ui::SessionInfoPanel *ui = m_panel->form();
    m_session->setInfosEvent(trimSpaces(ui->le_event->text()));
    m_session->setInfosDriver(trimSpaces(ui->le_driver->text()));
    m_session->setInfosVehicle(trimSpaces(ui->le_vehicle->text()));
    // No item shown: the stored condition matched none and stays.
    if (ui->cb_weather->currentIndex() >= 0)
        m_session->setInfosTrackCondition(ui->cb_weather->currentText());
    m_session->setInfosTrackTemp(ui->sb_trackTemp->value());
    if (!ui->le_tires->text().isEmpty())
        m_session->setInfosTires(ui->le_tires->text());
    const QString notes = ui->te_infos->toPlainText();
    if (!notes.isEmpty())
        m_session->setInfosNotes(notes);
    for (QLineEdit *edit : lineEdits())
        edit->setModified(false);
    m_session->encodeSessionToTQ1();
}
