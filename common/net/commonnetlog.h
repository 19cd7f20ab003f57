#pragma once

#include <QLoggingCategory>

// The log lines of the shared downloads (the installer step): under
// "vrin.common.net", so that a user can follow an update alone.
Q_DECLARE_LOGGING_CATEGORY(commonNetLog)
