#pragma once

#include <QLoggingCategory>

// The log category of the statistics and their worker, so that its messages can be
// turned on or off apart from the rest, e.g. QT_LOGGING_RULES="vrin.analyzer.stats.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcStats)
