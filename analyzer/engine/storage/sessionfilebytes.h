#pragma once

#include <QString>

#include <optional>
#include <vector>

// The whole content of a session file, read in one go under the file's lock
// (no rewrite of it is under way); nothing (and one diagnostic line naming
// the caller) when the file cannot be opened or read to its end.
std::optional<std::vector<unsigned char>> readSessionFileBytes(const QString &path,
                                                               const char *caller);
