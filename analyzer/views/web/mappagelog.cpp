/*
 * Defines the log category that the map page's classes write to.
 */
#include "mappagelog.h"

Q_LOGGING_CATEGORY(lcMapPage, "vrin.analyzer.mappage")
