/*
 * Defines the one lcWindow category that the header declares.
 */
#include "windowlog.h"

Q_LOGGING_CATEGORY(lcWindow, "vrin.analyzer.window")
