#pragma once

#include <QLoggingCategory>

// The log lines of the link's files (decoding a raw session file, writing
// the session file, the registry, the map-parameters file): "vrin.link.files",
// beside the link's own (see linklog.h).
Q_DECLARE_LOGGING_CATEGORY(linkFilesLog)
