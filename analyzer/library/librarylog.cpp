/*
 * Defines the category the header declares; without a level given, debug messages are on unless a
 * logging rule turns them off.
 */
#include "librarylog.h"

Q_LOGGING_CATEGORY(lcLibrary, "vrin.analyzer.library")
