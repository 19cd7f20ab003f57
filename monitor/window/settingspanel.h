#pragma once

#include <QString>
#include <QWidget>

class QIcon;

namespace Ui {
class SettingsPanel;
}

// The window's third tab ("Settings"): the acquisition and maps folders, the
// start-at-login option and the interface language. Its form is its own.
class SettingsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPanel(QWidget *parent = nullptr);
    ~SettingsPanel() override;

    void showAcquisitionFolder(const QString &folder);
    void showMapsFolder(const QString &folder);
    // Ticks the start-at-login box or not; reported like a user's click.
    void showStartAtLogin(bool enabled);
    // Appends a language to the choice; the first one appended becomes the
    // current one, as any later one made so by showLanguage().
    void addLanguage(const QIcon &flag, const QString &name);
    void showLanguage(int index);
    QString languageAt(int index) const;
    int languageCount() const;

signals:
    // A "Change" button was clicked.
    void acquisitionFolderChangeRequested();
    void mapsFolderChangeRequested();
    // The start-at-login box's state: 0 unticked, 1 partly, 2 ticked.
    void startAtLoginChanged(int state);
    // The language at this index became the current one.
    void languageChosen(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::SettingsPanel *ui;
};
