#pragma once

#include <functional>

// Runs the event loop until the condition holds or the time is up; true
// when it holds. Unlike QTest::qWaitFor it does not sleep between rounds,
// so an exchange of many queued hops (a whole file transfer over the test
// pipe) takes milliseconds, not ten of them per hop. Events already posted
// when the condition is met are delivered before it returns.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

// Delivers every event posted so far, and returns once a marker posted
// after them has run: a test that asserts nothing happened in reply to what
// it did (over the test pipe, from a scripted discovery) waits for this
// later event instead of a fixed time.
bool deliverPostedEvents();

// Runs work on a thread of its own and waits for it within the bound; a
// thread still running then is left behind and the work counts as hung
// (false). The work keeps what it uses alive itself (copies, shared
// pointers), since it may outlive the caller.
bool finishesWithin(const std::function<void()> &work, int boundMs);
