#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects every message logged while it lives (one at a time), so a test
// can compare the diagnostics exactly, info lines included.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // The lines that start with the given text.
    QStringList linesStartingWith(const QString &prefix) const;
    // The category of each line, in the same order.
    QStringList categories() const;

private:
    QtMessageHandler m_previous;
};
