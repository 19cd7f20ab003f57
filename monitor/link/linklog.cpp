/*
 * Defines the two logging categories through which the link's lines are filtered.
 */
#include "linklog.h"

Q_LOGGING_CATEGORY(linkLog, "vrin.link")
Q_LOGGING_CATEGORY(linkTraceLog, "vrin.link.trace")
