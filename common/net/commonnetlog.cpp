/*
 * Defines the logging category object that the header only declares.
 */
#include "commonnetlog.h"

Q_LOGGING_CATEGORY(commonNetLog, "vrin.common.net")
