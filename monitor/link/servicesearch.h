#pragma once

#include <QBluetoothServiceDiscoveryAgent>
#include <QBluetoothServiceInfo>
#include <QObject>

// One service discovery on one remote device, made anew for each connection
// attempt. The outcome arrives through the signals, possibly before start()
// returns.
class ServiceSearch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A minimal discovery: the services the device advertises, no inquiry.
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void serviceDiscovered(const QBluetoothServiceInfo &info);
    void errorOccurred(QBluetoothServiceDiscoveryAgent::Error error);
    void finished();
};
