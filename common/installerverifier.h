#pragma once

#include <QString>

// Decides whether a downloaded installer may be opened.
class InstallerVerifier
{
public:
    virtual ~InstallerVerifier() = default;
    virtual bool verify(const QString &path) const = 0;
};
