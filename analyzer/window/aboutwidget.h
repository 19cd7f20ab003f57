#pragma once

#include <QDialog>

namespace Ui {
class AboutWidget;
}

// The About dialog: logo, version, contact address and web site.
class AboutWidget : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWidget(QWidget *parent = nullptr);
    ~AboutWidget() override;

private:
    Ui::AboutWidget *ui;
};
