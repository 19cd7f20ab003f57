/*
 * Defines the declared category, with all levels enabled by default.
 */
#include "monitoruilog.h"

Q_LOGGING_CATEGORY(monitorUiLog, "vrin.monitor.ui")
