#pragma once

#include <QLoggingCategory>

// The log category of the session files, maps and lap analysis, so that its messages can be
// turned on or off apart from the rest, e.g. QT_LOGGING_RULES="vrin.analyzer.engine.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
