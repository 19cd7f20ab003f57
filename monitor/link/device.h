#pragma once

#include "devicetype.h"

#include <QObject>
#include <QString>

class QCheckBox;

// One known logger. Created by the link manager, which keeps it alive for the
// whole run so that pointers held by the windows stay valid.
class Device : public QObject
{
    Q_OBJECT

public:
    Device(const QString &name, const QString &mac, deviceType type);

    QString getDeviceName() const { return name; }
    void setDeviceName(const QString &value) { name = value; }
    QString getMacAddress() const { return macAddress; }
    deviceType getType() const { return type; }
    void setType(deviceType value) { type = value; }
    // The check box of the logger's row in the window's table; not owned.
    QCheckBox *getCheckBox() const { return checkBox; }
    void setCheckBox(QCheckBox *value) { checkBox = value; }

    // The address with "." in place of ":", usable in settings keys and folder names.
    QString getMacAddressForIniFiles() const;
    // "name (address)": the form of the window's rows and of the paired list.
    QString geNameAndAddress() const;
    QString getTypeStr() const;

    bool operator==(const Device &other) const;

private:
    QString name;
    QString macAddress;
    deviceType type;
    QCheckBox *checkBox = nullptr;
};
