#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class SettingsPanel;
}

// The window's third tab ("Settings"): the acquisition and maps folders, the
// start-at-login option and the interface language.
class SettingsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPanel(QWidget *parent = nullptr);
    ~SettingsPanel() override;

    Ui::SettingsPanel *form() const { return ui; }

    void showAcquisitionFolder(const QString &folder);
    void showMapsFolder(const QString &folder);

signals:
    // A "Change" button was clicked.
    void acquisitionFolderChangeRequested();
    void mapsFolderChangeRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::SettingsPanel *ui;
};
