/*
 * Hands the page's report to the stored callback, if there is one, and sends received text back to
 * the page before logging it.
 */
#include "mappagechannel.h"

#include "mappagelog.h"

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
    qCDebug(lcMapPage).noquote() << "(MapPageChannel::receiveData)" << textFromJs;
}
