#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

class QMenu;

// What the Monitor needs of its entry in the system tray: a picture named by
// its resource path, a tooltip, a context menu, balloon messages and the
// user's clicks. The program uses the desktop's tray (SystemTrayIcon);
// tests without a tray use a stand-in that records what was shown.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setPicture(const QString &resourcePath) = 0;
    virtual QString picture() const = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual QString toolTip() const = 0;
    // The menu stays owned by the caller.
    virtual void setContextMenu(QMenu *menu) = 0;
    virtual void show() = 0;
    virtual bool isVisible() const = 0;
    virtual void showMessage(const QString &title, const QString &message,
                             QSystemTrayIcon::MessageIcon icon, int milliseconds)
        = 0;

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
};
