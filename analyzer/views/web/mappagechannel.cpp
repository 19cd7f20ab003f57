#include "mappagechannel.h"

#include <QDebug>

MapPageChannel::MapPageChannel(std::function<void()> onConnected, QObject *parent)
    : QObject(parent)
    , m_onConnected(std::move(onConnected))
{
}

void MapPageChannel::connected()
{
    if (m_onConnected)
        m_onConnected();
}

void MapPageChannel::receiveData(const QString &textFromJs)
{
    emit sendTextToJS(textFromJs);
    qDebug().noquote() << "(MapPageChannel::receiveData)" << textFromJs;
}
