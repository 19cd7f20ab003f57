#pragma once

#include <QString>

// Hands a verified installer to the system, which runs it.
class InstallerOpener
{
public:
    virtual ~InstallerOpener() = default;
    virtual bool open(const QString &path) const = 0;
};
