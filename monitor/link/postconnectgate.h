#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <cstdint>

// The replies the post-connect chain waits for: the logger's protocol
// version, its firmware and Bluetooth-module firmware versions, and its
// product name when it is asked for it. The chain judges the linked logger
// by its own answers, so it starts only once they are all in and the link's
// start is done. A logger that does not give them within the timeout is
// reported once by timedOut().
class PostConnectGate : public QObject
{
    Q_OBJECT

public:
    explicit PostConnectGate(QObject *parent = nullptr);

    // Applies from the next start() on.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    // A new link: these replies are awaited, and the watchdog runs.
    void start(const QList<std::uint8_t> &commands);
    // One more reply awaited, asked for while the others are.
    void await(std::uint8_t command);
    // A reply came.
    void received(std::uint8_t command);
    // The link's start is done: ready() may come.
    void open();
    // The link ended: nothing is awaited, nothing will come.
    void clear();
    // Between start() and ready(), timedOut() or clear().
    bool isPending() const { return m_active; }
    // The replies still awaited.
    QList<std::uint8_t> missing() const { return m_awaited.values(); }

signals:
    void ready();
    void timedOut();

private:
    void fireWhenDone();
    void onTimeout();

    QSet<std::uint8_t> m_awaited;
    bool m_active = false;
    bool m_open = false;
    QTimer m_watchdog;
    int m_timeout = 15000;
};
