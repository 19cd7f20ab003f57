#pragma once

#include "devicetype.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;

// One known logger. The link manager keeps one record per MAC address and
// updates it in place at every scan, so a record handed out stays that
// logger's record. A record whose logger is no longer paired is deleted
// (from the event loop) once the link no longer uses it: code that keeps a
// record past the call that gave it holds it in a QPointer<Device>.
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
    // Reads null once the row's box is gone.
    QCheckBox *getCheckBox() const;
    void setCheckBox(QCheckBox *value);

    // The address with "." in place of ":", usable in settings keys and folder names.
    QString getMacAddressForIniFiles() const;
    // "name (address)": the form of the window's rows and of the paired list.
    QString geNameAndAddress() const;
    QString getTypeStr() const;

    // Whether this is the logger at this address (in any case of its digits).
    bool hasMacAddress(const QString &mac) const;
    // Whether both are the same logger: the same address, whatever their names.
    bool isSameLogger(const Device *other) const;

    bool operator==(const Device &other) const;

private:
    QString name;
    QString macAddress;
    deviceType type;
    QPointer<QCheckBox> checkBox;
};
