#pragma once

#include <QLoggingCategory>

// The log category of the session library and the load road's decisions, so that its messages can
// be turned on or off apart from the rest, e.g.
// QT_LOGGING_RULES="vrin.analyzer.library.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
