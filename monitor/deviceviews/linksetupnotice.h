#pragma once

#include <QList>
#include <QtGlobal>

// What keeps the Monitor from reaching any logger, as the window and the
// tray tell it: no Bluetooth adapter on this computer, no logger paired
// with it. Source texts of the context "QtrayMonitorWindow", in the order
// to show them; none when a logger can be reached.
QList<const char *> linkSetupNotice(bool adapterPresent, qsizetype pairedLoggers);
