/*
 * Lets several flows share one outstanding request to the logger's file system. A flow calls
 * expect() before sending; the reply then enters through dispatch(), which looks up the handler
 * registered with route() for the flow being awaited. Crossing requests and timeouts both end in
 * linkFault(), which only announces the fault: the tracker is not cleared here at that point.
 */
#include "linkrequests.h"

#include "linkedlogger.h"
#include "linklog.h"

#include <QMetaEnum>

namespace {

// Two hexadecimal digits, padded with a zero: command 10 reads as 0x0a.
QString commandText(std::uint8_t command)
{
    return QStringLiteral("0x%1").arg(command, 2, 16, QLatin1Char('0'));
}

QString flowName(FileRequestTracker::Flow flow)
{
    return QLatin1String(QMetaEnum::fromType<FileRequestTracker::Flow>().valueToKey(int(flow)));
}

} // namespace

LinkRequests::LinkRequests(LinkCommands &commands, const LinkedLogger &logger, QObject *parent)
    : QObject(parent)
    , m_commands(commands)
    , m_logger(logger)
{
    connect(&tracker, &FileRequestTracker::timedOut, this, &LinkRequests::onTimedOut);
}

// The handler is stored as a plain pointer and not owned, so it must outlive its use here. Routing
// a flow again replaces its earlier handler.
void LinkRequests::route(Flow flow, LinkFlow *handler)
{
    handlers.insert(flow, handler);
}

// The local copy serves only the text of the timeout line; the tracker does the timing.
void LinkRequests::setTimeout(int milliseconds)
{
    timeout = milliseconds;
    tracker.setTimeout(milliseconds);
}

// When two requests cross, linkFault() is emitted before false is returned, so directly connected
// slots have already run when the caller resumes.
bool LinkRequests::expect(Flow flow, std::uint8_t command)
{
    if (!m_logger.device())
        return false;
    if (tracker.expect(flow, command))
        return true;
    // Whichever reply came, one of the two flows would be left waiting with
    // its state set. The next link starts them afresh.
    endLink(QStringLiteral("(BluetoothManager::expectReply) %1 of the %2 flow not sent "
                           "while %3 of the %4 flow is awaited")
                .arg(commandText(command), flowName(flow), commandText(tracker.command()),
                     flowName(tracker.flow())));
    return false;
}

void LinkRequests::dispatch(std::uint8_t command, const std::uint8_t *payload, std::uint16_t len)
{
    // A flow without a registered handler gives null too, and its reply is ignored like one nobody
    // awaits.
    LinkFlow *handler = tracker.awaits(command) ? handlers.value(tracker.flow()) : nullptr;
    if (!handler) {
        qCInfo(linkLog).noquote() << QStringLiteral(
                                         "(BluetoothManager::onReceived) Reply %1 not awaited: "
                                         "ignored")
                                         .arg(commandText(command));
        return;
    }
    // The request is still marked as outstanding here; the handler has to call take() before it
    // sends another.
    handler->onReply(tracker.flow(), command, payload, len);
}

void LinkRequests::endLink(const QString &what)
{
    qCWarning(linkLog).noquote() << what + QStringLiteral(": the link is ended");
    emit linkFault();
}

void LinkRequests::onTimedOut(Flow flow, std::uint8_t command)
{
    qCWarning(linkLog).noquote() << QStringLiteral(
                                        "(BluetoothManager::onRequestTimedOut) No reply to %1 of "
                                        "the %2 flow within %3 ms: the link is ended")
                                        .arg(commandText(command), flowName(flow))
                                        .arg(timeout);
    emit linkFault();
}
