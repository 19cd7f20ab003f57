#pragma once

#include <QWidget>

namespace Ui {
class SessionInfoPanel;
}

// The session information page of the main window ("infos"): date, track,
// best lap and ideal time of the displayed session, and the texts the user
// keeps with it. SessionInfos fills and saves it.
class SessionInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SessionInfoPanel(QWidget *parent = nullptr);
    ~SessionInfoPanel() override;

    Ui::SessionInfoPanel *form() const { return ui; }

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::SessionInfoPanel *ui;
};
