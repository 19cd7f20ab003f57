#pragma once

#include "filerequesttracker.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <cstdint>

class LinkCommands;
class LinkedLogger;

// A flow of the link that sends requests to the logger's file system and
// takes their replies.
class LinkFlow
{
public:
    virtual ~LinkFlow() = default;
    // The reply awaited for a request the flow sent.
    virtual void onReply(FileRequestTracker::Flow flow, std::uint8_t command,
                         const std::uint8_t *payload, std::uint16_t len)
        = 0;
};

// What the flows of the link share of it: the logger they serve, the
// commands they send, and the one file-system request outstanding, whose
// reply goes to the flow that sent it. A reply nobody waits for is ignored
// with a line. A flow that finds the link unusable (no progress, two flows
// crossing, a reply that never came) ends it through linkFault().
class LinkRequests : public QObject
{
    Q_OBJECT

public:
    using Flow = FileRequestTracker::Flow;

    LinkRequests(LinkCommands &commands, const LinkedLogger &logger, QObject *parent = nullptr);

    LinkCommands &commands() const { return m_commands; }
    const LinkedLogger &logger() const { return m_logger; }

    // The flow that takes the replies to the requests of this kind.
    void route(Flow flow, LinkFlow *handler);
    // Applies from the next request on.
    void setTimeout(int milliseconds);

    // Marks the reply to the request about to be sent as awaited; false
    // (send nothing) without a linked logger, and while another flow's
    // request is outstanding: the link then ends, rather than leave either
    // flow waiting with its state set.
    bool expect(Flow flow, std::uint8_t command);
    bool isIdle() const { return tracker.isIdle(); }
    // The reply came: nothing is awaited any more. Every reply handler takes
    // it first, so that it may send the next request.
    void take() { tracker.clear(); }
    // The link ended.
    void clear() { tracker.clear(); }
    // Hands a file-system reply to the flow that awaits it.
    void dispatch(std::uint8_t command, const std::uint8_t *payload, std::uint16_t len);
    // The link is to end: one line says why.
    void endLink(const QString &what);

signals:
    // The link is to end; the line saying why is written.
    void linkFault();

private:
    void onTimedOut(Flow flow, std::uint8_t command);

    LinkCommands &m_commands;
    const LinkedLogger &m_logger;
    FileRequestTracker tracker;
    QMap<Flow, LinkFlow *> handlers;
    int timeout = FileRequestTracker::defaultTimeout;
};
