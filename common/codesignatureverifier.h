#pragma once

#include "installerverifier.h"

// The platform's code-signature check of an installer package against the
// maker's signing identity. Where the platform has no such check, or no
// identity is configured, every installer is refused.
class CodeSignatureVerifier : public InstallerVerifier
{
public:
    explicit CodeSignatureVerifier(const QString &signingIdentity);

    bool verify(const QString &path) const override;

private:
    QString m_signingIdentity;
};
