/*
 * Accepts an installer only when macOS both approves the package and reports the configured
 * signer. There verify() runs the system's spctl tool and searches its output for the signer's
 * line; on other platforms it refuses every path. Each refusal is logged.
 */
#include "codesignatureverifier.h"

#include "commonlog.h"

#include <QDebug>
#include <QProcess>

CodeSignatureVerifier::CodeSignatureVerifier(const QString &signingIdentity)
    : m_signingIdentity(signingIdentity)
{
}

#ifdef Q_OS_MACOS

bool CodeSignatureVerifier::verify(const QString &path) const
{
    if (m_signingIdentity.isEmpty()) {
        qCDebug(commonLog)
            << "(CodeSignatureVerifier::verify) No signing identity configured, refused:" << path;
        return false;
    }
    // Gatekeeper's assessment of an installer package names the signer on an
    // "origin=" line; both the verdict and the signer must match.
    QProcess spctl;
    // readAll() then returns standard output and standard error together, so the origin line is
    // found on either.
    spctl.setProcessChannelMode(QProcess::MergedChannels);
    spctl.start(QStringLiteral("/usr/sbin/spctl"),
                {QStringLiteral("--assess"), QStringLiteral("--type"), QStringLiteral("install"),
                 QStringLiteral("-v"), path});
    // Blocks for up to 30 seconds, Qt's default; a tool that fails to start or runs longer counts
    // as a refusal.
    if (!spctl.waitForFinished() || spctl.exitStatus() != QProcess::NormalExit
        || spctl.exitCode() != 0) {
        qCDebug(commonLog) << "(CodeSignatureVerifier::verify) Assessment refused" << path;
        return false;
    }
    const QString expected = QStringLiteral("origin=") + m_signingIdentity;
    const QStringList lines = QString::fromUtf8(spctl.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The whole line must match, so a signer whose name merely contains the identity does not
        // pass.
        if (line.trimmed() == expected)
            return true;
    }
    qCDebug(commonLog) << "(CodeSignatureVerifier::verify) Signed by another identity:" << path;
    return false;
}

#else

bool CodeSignatureVerifier::verify(const QString &path) const
{
    qCDebug(commonLog)
        << "(CodeSignatureVerifier::verify) No installer signature check on this platform, refused:"
        << path;
    return false;
}

#endif
