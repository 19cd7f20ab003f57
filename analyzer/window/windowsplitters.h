#pragma once

#include <QObject>
#include <QString>

#include <array>

class QMainWindow;
class QSplitter;
class QTabWidget;
class QWidget;

// The main window's four splitters, built around its panes: 0 holds the
// laps beside the map, 1 those over the chart, 2 the tab widget, whose two
// tabs become splitter 1 and the information page, and 3 the session tree
// beside the tabs, as the window's central widget. Each is restored from
// ConfigAnalyzer.ini ("splitter<n>Sizes", when there) and saved there by
// save().
class WindowSplitters : public QObject
{
    Q_OBJECT

public:
    static constexpr int count = 4;

    struct Panes
    {
        QWidget *laps;
        QWidget *map;
        QWidget *chart;
        QTabWidget *tabs;
        QWidget *infos;
        QWidget *tree;
    };

    WindowSplitters(const Panes &panes, QString configAnalyzerPath, QMainWindow *window);

    void save() const;

signals:
    // The user moved one of them.
    void moved();

private:
    QString m_configAnalyzerPath;
    std::array<QSplitter *, count> m_splitters{};
};
