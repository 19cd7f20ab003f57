#pragma once

#include <QWidget>

namespace Ui {
class StatusPanel;
}

// The window's second tab ("Vrin Status and configuration"): the chosen
// logger's status, firmware versions, live position, angles and
// accelerations. The status controller drives its widgets through form().
class StatusPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StatusPanel(QWidget *parent = nullptr);
    ~StatusPanel() override;

    Ui::StatusPanel *form() const { return ui; }

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::StatusPanel *ui;
};
