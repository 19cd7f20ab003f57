#pragma once

#include <algorithm>
#include <string_view>

// The version text in the header of a session file or a track map. A file is
// read when its version does not sort before the oldest one the reader
// knows: byte by byte as unsigned values, a proper prefix sorting first, so
// that "1.0.0" passes "1.0" and "1" does not.
inline bool versionSortsBefore(std::string_view version, std::string_view oldest)
{
    return std::lexicographical_compare(version.begin(), version.end(), oldest.begin(),
                                        oldest.end(), [](char a, char b) {
                                            return static_cast<unsigned char>(a)
                                                   < static_cast<unsigned char>(b);
                                        });
}
