#pragma once

#include <QString>

#include <optional>

// The Monitor's two start-up messages. They are shown before any translator
// is loaded, so they exist in English and French here.
struct StartupMessages
{
    QString alreadyRunning;
    QString noSystemTray;

    // French for "fr" exactly; English for anything else ("FR", "fr_FR", "").
    static StartupMessages forLanguage(const QString &language);
};

namespace MonitorStartup {

// Decides whether this start ends before the main window: with a second
// instance (warning box, exit code 0), or without a system tray (critical
// box, exit code 1). Shows the box and returns the exit code once it is
// closed; nothing when the program goes on.
std::optional<int> refusal(bool firstInstance, bool systemTrayAvailable,
                           const StartupMessages &messages);

} // namespace MonitorStartup
