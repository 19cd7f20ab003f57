/*
 * Defines the category object that the header's macro only declares.
 */
#include "statslog.h"

Q_LOGGING_CATEGORY(lcStats, "vrin.analyzer.stats")
