#include "device.h"

Device::Device(const QString &name, const QString &mac, deviceType type)
    : name(name)
    , macAddress(mac)
    , type(type)
{
}

QString Device::getMacAddressForIniFiles() const
{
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

bool Device::operator==(const Device &other) const
{
    return name == other.name && macAddress == other.macAddress;
}
