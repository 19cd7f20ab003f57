#pragma once

#include "trayicon.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>

// The tray where the machine has none (offscreen tests): it keeps what the
// Monitor shows and lets a test click the icon.
class TrayStandIn : public TrayIcon
{
    Q_OBJECT

public:
    struct Balloon
    {
        QString title;
        QString message;
        QSystemTrayIcon::MessageIcon icon;
        int milliseconds;
    };

    using TrayIcon::TrayIcon;

    void setPicture(const QString &resourcePath) override;
    QString picture() const override { return pictures.isEmpty() ? QString() : pictures.last(); }
    void setToolTip(const QString &text) override { tip = text; }
    QString toolTip() const override { return tip; }
    void setContextMenu(QMenu *value) override { menu = value; }
    void show() override { visible = true; }
    bool isVisible() const override { return visible; }
    void showMessage(const QString &title, const QString &message,
                     QSystemTrayIcon::MessageIcon icon, int milliseconds) override;

    // A click on the icon.
    void activate(QSystemTrayIcon::ActivationReason reason) { emit activated(reason); }

    // Every picture set, in order.
    QStringList pictures;
    QList<Balloon> balloons;
    QPointer<QMenu> menu;
    QString tip;
    bool visible = false;
};
