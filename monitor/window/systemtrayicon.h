#pragma once

#include "trayicon.h"

#include <QRect>

// The Monitor's entry in the desktop's system tray.
class SystemTrayIcon : public TrayIcon
{
    Q_OBJECT

public:
    explicit SystemTrayIcon(QObject *parent = nullptr);

    void setPicture(const QString &resourcePath) override;
    QString picture() const override { return picturePath; }
    void setToolTip(const QString &text) override;
    QString toolTip() const override;
    void setContextMenu(QMenu *menu) override;
    void show() override;
    bool isVisible() const override;
    void showMessage(const QString &title, const QString &message,
                     QSystemTrayIcon::MessageIcon icon, int milliseconds) override;

    // Where the tray shows the icon on screen; empty until the tray has
    // placed it.
    QRect geometry() const;

private:
    QSystemTrayIcon icon;
    QString picturePath;
};
