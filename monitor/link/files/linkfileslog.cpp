/*
 * Defines the logging category that linkFilesLog messages go through.
 */
#include "linkfileslog.h"

Q_LOGGING_CATEGORY(linkFilesLog, "vrin.link.files")
