#pragma once

#include <QString>

#include <optional>
#include <vector>

// The whole content of a session file, read in one go for the reader and the
// rewriter; nothing (and one diagnostic line naming the caller) when the file
// cannot be opened or read to its end.
std::optional<std::vector<unsigned char>> readSessionFileBytes(const QString &path,
                                                               const char *caller);
