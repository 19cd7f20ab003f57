/*
 * Defines the category object behind lcEngine(), once for the whole program.
 */
#include "enginelog.h"

Q_LOGGING_CATEGORY(lcEngine, "vrin.analyzer.engine")
