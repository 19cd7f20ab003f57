#pragma once

#include <QCoreApplication>

// The texts that code without widgets shows in the main window (the laps
// menu, the chart and its read-out) are translated in the main window's
// context. Calling tr() through this class, with the text written at the
// call, lets the translation tools find them; a text chosen at run time is
// marked where it is written with QT_TRANSLATE_NOOP("OrvikAnalyzer", ...).
class MainWindowText
{
    Q_DECLARE_TR_FUNCTIONS(OrvikAnalyzer)

public:
    MainWindowText() = delete;
};
