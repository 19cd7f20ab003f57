#pragma once

#include "installeropener.h"

// Opens an installer with the system's "open" command and waits for it to
// return. Platforms without that command open nothing.
class SystemInstallerOpener : public InstallerOpener
{
public:
    bool open(const QString &path) const override;
};
