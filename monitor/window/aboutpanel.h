#pragma once

#include "updateapp.h"

#include <QWidget>

#include <optional>

namespace Ui {
class AboutPanel;
}

// The window's fourth tab ("About"): the program's version, the maker's web
// site and address, the firmware-update search with where its last check
// stands, and the user manual.
class AboutPanel : public QWidget
{
    Q_OBJECT

public:
    explicit AboutPanel(QWidget *parent = nullptr);
    ~AboutPanel() override;

    Ui::AboutPanel *form() const { return ui; }

    // The web site's French page for "fr", its English page otherwise.
    void showWebSiteFor(const QString &languageCode);
    // One line under the update search: the check runs, or how it ended.
    void showUpdateCheck(UpdateApp::CheckState state);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTexts();
    static QString updateCheckText(UpdateApp::CheckState state);

    Ui::AboutPanel *ui;
    QString webSiteLanguage;
    // None before the first check.
    std::optional<UpdateApp::CheckState> updateCheck;
};
