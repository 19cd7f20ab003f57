/*
 * Collects the reasons why no logger can be reached, testing each on its own, so both texts may
 * come back, the adapter's first. They are untranslated literals, which the caller must translate
 * in their context and need not free.
 */
#include "linksetupnotice.h"

#include <QtGlobal>

QList<const char *> linkSetupNotice(bool adapterPresent, qsizetype pairedLoggers)
{
    QList<const char *> texts;
    if (!adapterPresent)
        texts.append(QT_TRANSLATE_NOOP("QtrayMonitorWindow",
                                       "No Bluetooth adapter found on this computer: VrinMonitor "
                                       "cannot reach a Vrin. Connect or turn on a Bluetooth "
                                       "adapter, then refresh the Vrin list."));
    // Pairing is done in the system's Bluetooth settings, with or without
    // an adapter yet.
    if (pairedLoggers == 0)
        texts.append(QT_TRANSLATE_NOOP("QtrayMonitorWindow",
                                       "No Vrin paired on this machine, please pair one via "
                                       "bluetooth parameters of your machine."));
    return texts;
}
