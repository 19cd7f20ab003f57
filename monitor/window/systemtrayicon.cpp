/*
 * Implements the TrayIcon interface by forwarding to a QSystemTrayIcon member and relaying its
 * activated signal.
 */
#include "systemtrayicon.h"

#include <QIcon>

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : TrayIcon(parent)
{
    connect(&icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
}

void SystemTrayIcon::setPicture(const QString &resourcePath)
{
    // Kept because a QIcon does not give back the path it was made from; picture() returns this
    // copy.
    picturePath = resourcePath;
    icon.setIcon(QIcon(resourcePath));
}

void SystemTrayIcon::setToolTip(const QString &text)
{
    icon.setToolTip(text);
}

QString SystemTrayIcon::toolTip() const
{
    return icon.toolTip();
}

void SystemTrayIcon::setContextMenu(QMenu *menu)
{
    // QSystemTrayIcon does not take ownership of the menu, so the menu must be kept alive
    // elsewhere.
    icon.setContextMenu(menu);
}

void SystemTrayIcon::show()
{
    icon.show();
}

bool SystemTrayIcon::isVisible() const
{
    return icon.isVisible();
}

void SystemTrayIcon::showMessage(const QString &title, const QString &message,
                                 QSystemTrayIcon::MessageIcon messageIcon, int milliseconds)
{
    icon.showMessage(title, message, messageIcon, milliseconds);
}

QRect SystemTrayIcon::geometry() const
{
    return icon.geometry();
}
