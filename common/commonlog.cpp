/*
 * Defines the logging category once for all the code that uses it.
 */
#include "commonlog.h"

Q_LOGGING_CATEGORY(commonLog, "vrin.common")
