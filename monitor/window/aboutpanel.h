#pragma once

#include <QWidget>

namespace Ui {
class AboutPanel;
}

// The window's fourth tab ("About"): the program's version, the maker's web
// site and address, the firmware-update search and the user manual. Its form
// is its own.
class AboutPanel : public QWidget
{
    Q_OBJECT

public:
    explicit AboutPanel(QWidget *parent = nullptr);
    ~AboutPanel() override;

    // The web site's French page for "fr", its English page otherwise.
    void showWebSiteFor(const QString &languageCode);

signals:
    void helpRequested();
    void updateSearchRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTexts();

    Ui::AboutPanel *ui;
    QString webSiteLanguage;
};
