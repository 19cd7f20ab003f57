#pragma once

#include <QLoggingCategory>

// The log lines of the Monitor's windows and update component: under
// "vrin.monitor.ui", apart from the link's (see linklog.h). The start-up
// lines of main stay in the default category.
Q_DECLARE_LOGGING_CATEGORY(monitorUiLog)
