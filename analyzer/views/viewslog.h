#pragma once

#include <QLoggingCategory>

// The log category of the laps table, the charts, the session tree and the exports, so that its
// messages can be turned on or off apart from the rest, e.g.
// QT_LOGGING_RULES="vrin.analyzer.views.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcViews)
