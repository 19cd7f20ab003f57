#pragma once

#include <QLoggingCategory>

// The log lines of the code both programs share (settings, folders, maps,
// the update feed, start at login, installers): under "vrin.common", apart
// from each program's own.
Q_DECLARE_LOGGING_CATEGORY(commonLog)
