/*
 * Defines the lcViews category under the name that logging rules match.
 */
#include "viewslog.h"

Q_LOGGING_CATEGORY(lcViews, "vrin.analyzer.views")
