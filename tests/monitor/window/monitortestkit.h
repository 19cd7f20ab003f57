#pragma once

#include "monitorplatform.h"
#include "scripteddiscovery.h"
#include "simulatedlogger.h"
#include "temporaryhome.h"
#include "traystandin.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

// A widget of the Monitor's windows by its object name: the names are the
// contract between the window's parts, and a test reaches the widgets by
// them as a user reaches them by sight. A test that asks for one that is not
// there stops at once.
template<typename T>
T *named(const QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("No %s named %s", T::staticMetaObject.className(), name);
    return found;
}

namespace MonitorTestKit {

constexpr char loggerMac[] = "00:11:22:33:44:55";

// The single-instance guard's names live in the temporary folder: each test
// takes one of its own below its home, so that tests run side by side (and
// a Monitor running on the machine) never meet.
void useOwnTemporaryFolder();

// Installs one track map in the default maps folder (Documents/Map).
void installMap();

// Saves the widget as screenshots/<name>.png in the build tree.
void saveScreenshot(QWidget *widget, const QString &name);

// Waits until the linked logger receives the link's next status request
// (sent every status interval while linked). Frames travel in order, so by
// then every frame the link wrote before has reached the logger: a test
// checks afterwards that a command was not sent, without waiting a time.
bool waitForNextStatusRequest(SimulatedLogger &logger);

} // namespace MonitorTestKit

// A Monitor window's machine, as a test scripts it: a fresh home with one
// track map, the tray stand-in, and scripted discovery in which a simulated
// logger is paired or not.
class MonitorRig
{
public:
    explicit MonitorRig(bool loggerPaired = false, bool withMap = true);

    // The platform to construct the window with, once.
    MonitorPlatform platform();
    // The scripted Bluetooth, until platform() hands it over.
    ScriptedDiscovery &discoveryScript() { return *discovery; }
    // The paired logger links as for the first time: the questions asked
    // then (map synchronisation, calibration) are not answered yet. By
    // default they are, so a test that is not about them meets no box.
    void askOnFirstLink();

    TemporaryHome home;
    SimulatedLogger logger;
    TrayStandIn *tray = nullptr;

private:
    std::unique_ptr<ScriptedDiscovery> discovery;
    std::unique_ptr<TrayStandIn> trayIcon;
};
