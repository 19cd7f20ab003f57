/*
 * Joins a link to a simulated logger by queued calls, so no caller is re-entered from its own
 * call. The open flag is checked again when a queued call runs, so what was under way when the
 * pipe closed is dropped.
 */
#include "pipetransport.h"

#include "simulatedlogger.h"

PipeTransport::PipeTransport(SimulatedLogger *logger)
    : m_logger(logger)
{
}

void PipeTransport::open(const QBluetoothServiceInfo &)
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked when the call runs, so a logger that has gone or become unreachable since
            // open() gives an error.
            if (!m_logger || !m_logger->isReachable()) {
                emit errorOccurred(QBluetoothSocket::SocketError::HostNotFoundError);
                return;
            }
            // Set before the signal, so slots on connected() can already write and ask for the
            // peer's name.
            m_open = true;
            m_logger->attach(this);
            emit connected();
        },
        Qt::QueuedConnection);
}

qint64 PipeTransport::write(const QByteArray &bytes)
{
    if (!m_open || !m_logger || m_refusing)
        return -1;
    QPointer<PipeTransport> self(this);
    QMetaObject::invokeMethod(
        m_logger,
        [logger = m_logger, self, bytes] {
            // Accepted bytes are still lost if this end closes or is destroyed before the logger's
            // turn comes.
            if (self && self->m_open)
                logger->receive(bytes);
        },
        Qt::QueuedConnection);
    return bytes.size();
}

QByteArray PipeTransport::readAll()
{
    // Hands over the whole buffer and leaves it empty, so no byte is read twice.
    return std::exchange(m_incoming, {});
}

void PipeTransport::close()
{
    // Closing from this side emits no disconnected(); only hangUp() does.
    m_open = false;
    if (m_logger)
        m_logger->detach(this);
}

QString PipeTransport::peerName() const
{
    return m_open && m_logger ? m_logger->peerName() : QString();
}

QBluetoothAddress PipeTransport::peerAddress() const
{
    return m_open && m_logger ? m_logger->peerAddress() : QBluetoothAddress();
}

void PipeTransport::deliver(const QByteArray &bytes)
{
    QMetaObject::invokeMethod(
        this,
        [this, bytes] {
            if (!m_open)
                return;
            m_incoming.append(bytes);
            emit readyRead();
        },
        Qt::QueuedConnection);
}

void PipeTransport::hangUp()
{
    // Queued behind blocks already delivered, so those are announced before the disconnection.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_open)
                return;
            m_open = false;
            emit disconnected();
        },
        Qt::QueuedConnection);
}
