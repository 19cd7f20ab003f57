#include "eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer check;
    // Checked every millisecond; events in between are handled as they come.
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    check.start();
    loop.exec();
    // On a busy machine the check can run before the events that the step
    // meeting the condition posted just before it (the request it sent
    // through the test pipe): deliver those, so that what the test reads
    // next does not depend on which came first.
    QCoreApplication::sendPostedEvents();
    return condition();
}

bool deliverPostedEvents()
{
    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    return waitUntil([&delivered] { return delivered; });
}

bool finishesWithin(const std::function<void()> &work, int boundMs)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work, done] {
        work();
        *done = true;
    });
    if (!QTest::qWaitFor([&done] { return done->load(); }, boundMs)) {
        thread.detach();
        return false;
    }
    thread.join();
    return true;
}
