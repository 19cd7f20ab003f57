#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The helper program sessionfilepeer, started beside a test with its
// command (see the program's header), and what it says, line by line. The
// test meets it through its output and its input (closing the input ends
// the commands that last), never by waiting a fixed time.
class PeerProcess
{
public:
    explicit PeerProcess(const QStringList &arguments);
    // Its input closed, it is waited for.
    ~PeerProcess();
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    // The first line it said that starts so, waited for within the bound;
    // empty when it ended first or the bound passed.
    QString waitForLine(const QString &start, int boundMs = 60000);
    // Every line it said so far.
    QStringList lines();
    void closeInput();
    // Waits for its end; false when the bound passed first.
    bool finish(int boundMs = 60000);
    QProcess &process() { return m_process; }

    // Tears the file as a program killed in its rewrite leaves it, with its
    // pending record; false when the program did not die in the rewrite.
    static bool tear(const QString &path);

    // Whether it can run as the unprivileged user nobody ("--as-nobody"):
    // this test runs as root and that user exists.
    static bool canDropToNobody();
    // The user's ids, for files it is to own.
    static uint nobodyUid();
    static uint nobodyGid();

private:
    void take();

    QProcess m_process;
    QByteArray m_pending;
    QStringList m_lines;
};
