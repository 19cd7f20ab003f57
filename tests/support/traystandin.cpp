/*
 * Appends each picture and balloon to public lists, so a test can read back the whole sequence
 * afterwards.
 */
#include "traystandin.h"

void TrayStandIn::setPicture(const QString &resourcePath)
{
    pictures.append(resourcePath);
}

void TrayStandIn::showMessage(const QString &title, const QString &message,
                              QSystemTrayIcon::MessageIcon icon, int milliseconds)
{
    balloons.append({title, message, icon, milliseconds});
}
