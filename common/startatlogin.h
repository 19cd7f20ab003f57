#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whether the Monitor starts when the user logs in, kept as one file the
// desktop's login mechanism reads: a launch-agent property list on macOS, an
// autostart desktop entry on the XDG desktops of Linux. Enabled while the
// file exists.
class StartAtLogin
{
public:
    // The file at path, written with contents (nothing: it cannot be
    // written, enable() fails).
    StartAtLogin(const QString &path, const std::optional<QByteArray> &contents);

    // "com.Tarquell.VrinMonitor.plist" in folder, which starts the installed
    // program.
    static StartAtLogin launchAgent(const QString &folder);
    // "com.Tarquell.VrinMonitor.desktop" in folder, which starts program.
    static StartAtLogin autostartEntry(const QString &folder, const QString &program);
    // This platform's mechanism, in the user's own folders.
    static StartAtLogin forThisPlatform();

    // The per-user writable configuration location cut at its last "/",
    // then "/LaunchAgents".
    static QString launchAgentsFolder();
    // $XDG_CONFIG_HOME (else ~/.config), then "/autostart".
    static QString autostartFolder();
    static QByteArray launchAgentContents();
    // Nothing for a program path that no Exec line can carry (a control
    // character in it).
    static std::optional<QByteArray> autostartContents(const QString &program);

    QString path() const;
    bool isEnabled() const;
    // Each returns false (and logs one line) when the file could not be
    // written or removed; a failed write leaves no partial file.
    bool enable() const;
    bool disable() const;

private:
    QString m_path;
    std::optional<QByteArray> m_contents;
};
