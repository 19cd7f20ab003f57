#pragma once

#include <QLoggingCategory>

// The log category of the map page and its bridge, so that its messages can be
// turned on or off apart from the rest, e.g. QT_LOGGING_RULES="vrin.analyzer.mappage.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcMapPage)
