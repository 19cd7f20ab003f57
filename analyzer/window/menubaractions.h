#pragma once

#include <QObject>

class QAction;
class QMenuBar;

// The six commands of the Analyzer's menu bar, added directly to it in this
// order: import, settings, maps, statistics, help and "?" (the About box,
// never translated). Each asks for its command; the window answers.
class MenuBarActions : public QObject
{
    Q_OBJECT

public:
    explicit MenuBarActions(QMenuBar *menuBar);

    // The texts again, in the language now installed.
    void retranslate();

signals:
    void importRequested();
    void settingsRequested();
    void mapsRequested();
    void statisticsRequested();
    void helpRequested();
    void aboutRequested();

private:
    QAction *m_import;
    QAction *m_settings;
    QAction *m_maps;
    QAction *m_statistics;
    QAction *m_help;
};
