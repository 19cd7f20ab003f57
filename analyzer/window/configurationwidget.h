#pragma once

#include <QDialog>

#include <utility>
#include <vector>

class QCheckBox;

namespace Ui {
class ConfigurationWidget;
}

// The settings dialog: the display options of ConfigAnalyzer.ini, one check
// box per key. Nothing is written unless the caller accepts and calls
// writeSettings().
class ConfigurationWidget : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigurationWidget(QWidget *parent = nullptr);
    ~ConfigurationWidget() override;

    void writeSettings() const;

private:
    Ui::ConfigurationWidget *ui;
    QString m_configAnalyzerPath;
    std::vector<std::pair<QCheckBox *, QLatin1StringView>> m_boxes;
};
