#pragma once

#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;

namespace Ui {
class ConfigurationWidget;
}

// The settings dialog: the display options of ConfigAnalyzer.ini, one check
// box per key, and the map service the map page loads (its script address
// and key; the key is typed in a password field and never logged). Nothing
// is written unless the caller accepts and calls writeSettings().
class ConfigurationWidget : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigurationWidget(QWidget *parent = nullptr);
    ~ConfigurationWidget() override;

    // Writes every check box, and the map service when the user changed it.
    void writeSettings() const;
    // The map service's address or key differs from the stored one: the
    // map page has to load again to use it.
    bool mapServiceChanged() const;

private:
    void showAddressRefused();

    Ui::ConfigurationWidget *ui;
    QString m_configAnalyzerPath;
    std::vector<std::pair<QCheckBox *, QLatin1StringView>> m_boxes;
    QString m_storedScriptAddress;
    QString m_storedApiKey;
};
