/*
 * Holds the fixed table of what each state shows, and the rule that turns a transfer report into a
 * state. It keeps no state itself: the same arguments give the same answer.
 */
#include "systemstate.h"

#include <QtGlobal>

namespace {

// Shared by PAUSED and SCANNING, the two looks that also reset the connection states.
constexpr char gray[] = ":/Resources/logoGray.ico";

} // namespace

// QT_TRANSLATE_NOOP marks a text for the translation tools and leaves it unchanged; the caller
// translates it when showing it, under the same context name.
SystemStateLook systemStateLook(SYSTEMSTATE state)
{
    // Without a default label, compilers can warn when a new enumerator has no case.
    switch (state) {
    case PAUSED:
        return {"Resume",
                QT_TRANSLATE_NOOP("QtrayMonitorWindow", "&Resume Vrin communications"),
                QT_TRANSLATE_NOOP("QtrayMonitorWindow",
                                  "VrinMonitor Bluetooth communications are paused."),
                gray,
                QT_TRANSLATE_NOOP("QtrayMonitorWindow",
                                  "VrinMonitor Bluetooth communications are paused"),
                true,
                false};
    // The null pause fields keep the action's name, so a scan does not change what the next click
    // does.
    case SCANNING:
        return {
            nullptr,
            nullptr,
            QT_TRANSLATE_NOOP("QtrayMonitorWindow", "Please wait during Vrin bluetooth scan..."),
            gray,
            QT_TRANSLATE_NOOP("QtrayMonitorWindow",
                              "VrinMonitor is scanning for Vrin bluetooth devices"),
            true,
            false};
    case RUNNING:
        return {"Pause",
                QT_TRANSLATE_NOOP("QtrayMonitorWindow", "&Pause Vrin communications"),
                "",
                ":/Resources/logo.ico",
                QT_TRANSLATE_NOOP("QtrayMonitorWindow", "VrinMonitor is running"),
                false,
                false};
    // %1 is for the caller to fill in before the tooltip is shown.
    case CONNECTED:
        return {nullptr,
                nullptr,
                "",
                ":/Resources/logoGreen.ico",
                QT_TRANSLATE_NOOP("QtrayMonitorWindow", "VrinMonitor is connected to Vrin : %1"),
                false,
                false};
    case SYNCHRONIZING:
        // The picture stays until the animation's first frame.
        return {
            nullptr,
            nullptr,
            "",
            nullptr,
            QT_TRANSLATE_NOOP("QtrayMonitorWindow", "VrinMonitor is synchronizing with Vrin : %1"),
            false,
            true};
    case IN_ERROR:
        return {nullptr,
                nullptr,
                "",
                ":/Resources/logoRed.ico",
                QT_TRANSLATE_NOOP("QtrayMonitorWindow", "VrinMonitor has an error"),
                false,
                false};
    }
    // Reaching this is undefined behaviour, so callers must check a value that may lie outside the
    // enumeration.
    Q_UNREACHABLE();
}

SYSTEMSTATE transferState(const QString &name, int percent)
{
    // 0 and 100 fall outside: with a name both give CONNECTED, without one RUNNING.
    if (percent >= 1 && percent <= 99)
        return SYNCHRONIZING;
    return name.isEmpty() ? RUNNING : CONNECTED;
}
