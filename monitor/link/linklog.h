#pragma once

#include <QLoggingCategory>

// The link's log lines go under two categories, so that a user can keep
// them or leave them out of the log apart from the rest
// (QT_LOGGING_RULES="vrin.link*.info=false", say): "vrin.link" for what the
// link decides and reports, "vrin.link.trace" for the timed entry and exit
// traces of its flows. The frame receiver's lines stay in the default
// category.
Q_DECLARE_LOGGING_CATEGORY(linkLog)
Q_DECLARE_LOGGING_CATEGORY(linkTraceLog)
