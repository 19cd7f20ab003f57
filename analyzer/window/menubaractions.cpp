/*
 * Fills the menu bar with actions and passes each one's trigger on as a signal, so the window
 * needs no access to the actions. Those with a translatable text start empty and get it from
 * retranslate, at construction and after a language change.
 */
#include "menubaractions.h"

#include "mainwindowtext.h"

#include <QAction>
#include <QMenuBar>

// Members are initialised in the order the class declares them, so that order decides the order in
// the bar.
MenuBarActions::MenuBarActions(QMenuBar *menuBar)
    : QObject(menuBar)
    , m_import(menuBar->addAction(QString()))
    , m_settings(menuBar->addAction(QString()))
    , m_maps(menuBar->addAction(QString()))
    , m_statistics(menuBar->addAction(QString()))
    , m_help(menuBar->addAction(QString()))
{
    QAction *about = menuBar->addAction(QStringLiteral("   ?   "));
    retranslate();

    connect(m_import, &QAction::triggered, this, &MenuBarActions::importRequested);
    connect(m_settings, &QAction::triggered, this, &MenuBarActions::settingsRequested);
    connect(m_maps, &QAction::triggered, this, &MenuBarActions::mapsRequested);
    connect(m_statistics, &QAction::triggered, this, &MenuBarActions::statisticsRequested);
    connect(m_help, &QAction::triggered, this, &MenuBarActions::helpRequested);
    connect(about, &QAction::triggered, this, &MenuBarActions::aboutRequested);
}

void MenuBarActions::retranslate()
{
    // The source texts, spaces included, are the lookup keys of the translations.
    m_import->setText(MainWindowText::tr("   Import   "));
    m_settings->setText(MainWindowText::tr("   Settings   "));
    m_maps->setText(MainWindowText::tr("   Maps   "));
    m_statistics->setText(MainWindowText::tr("   Statistics   "));
    m_help->setText(MainWindowText::tr("   Help   "));
}
