#pragma once

#include <QLoggingCategory>

// The log category of the Analyzer's main window, its flows and dialogs, so that its messages can
// be turned on or off apart from the rest, e.g.
// QT_LOGGING_RULES="vrin.analyzer.window.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
