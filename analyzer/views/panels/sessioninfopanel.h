#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace Ui {
class SessionInfoPanel;
}

// The session information page of the main window ("infos"): date, track,
// best lap and ideal time of the displayed session, and the texts the user
// keeps with it. SessionInfos fills and saves it through the calls below;
// the form stays the panel's own.
class SessionInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SessionInfoPanel(QWidget *parent = nullptr);
    ~SessionInfoPanel() override;

    // Every field empty, no track condition chosen, the temperature 0.
    void clear();
    // What the session file says of the ride: when, where and how fast.
    void showFacts(const QString &date, const QString &track, const QString &bestLap,
                   const QString &idealTime);

    // The item a stored track condition names (in either language) is
    // shown; none when it names none.
    void showTrackCondition(const QString &stored);
    // The item shown, untranslated, as the file stores it; empty when none.
    QString trackConditionItem() const;

    // The fields the user fills.
    QLineEdit *eventEdit() const;
    QLineEdit *driverEdit() const;
    QLineEdit *vehicleEdit() const;
    QLineEdit *tiresEdit() const;
    QComboBox *trackConditionBox() const;
    QSpinBox *trackTemperatureBox() const;
    QPlainTextEdit *notesEdit() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    // The combo's items in the interface's language.
    void nameTrackConditions();

    Ui::SessionInfoPanel *ui;
};
