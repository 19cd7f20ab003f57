/*
 * Keeps a logger's identity and offers two notions of equality: hasMacAddress() and isSameLogger()
 * go by the address alone, ignoring case, while operator== wants both name and address to match
 * exactly.
 */
#include "device.h"

#include <QCheckBox>

Device::Device(const QString &name, const QString &mac, deviceType type)
    : name(name)
    , macAddress(mac)
    , type(type)
{
}

QCheckBox *Device::getCheckBox() const
{
    return checkBox;
}

void Device::setCheckBox(QCheckBox *value)
{
    checkBox = value;
}

QString Device::getMacAddressForIniFiles() const
{
    // replace() changes the string it is called on, so it gets a copy and macAddress keeps its
    // colons.
    QString text = macAddress;
    return text.replace(QLatin1Char(':'), QLatin1Char('.'));
}

QString Device::geNameAndAddress() const
{
    return name + QStringLiteral(" (") + macAddress + QLatin1Char(')');
}

QString Device::getTypeStr() const
{
    return type == DEVICE_OXA ? QStringLiteral("OXA") : QString();
}

bool Device::hasMacAddress(const QString &mac) const
{
    return macAddress.compare(mac, Qt::CaseInsensitive) == 0;
}

bool Device::isSameLogger(const Device *other) const
{
    return other && hasMacAddress(other->macAddress);
}

bool Device::operator==(const Device &other) const
{
    return name == other.name && macAddress == other.macAddress;
}
