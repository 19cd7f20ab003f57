#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QStringList>

class QSslSocket;

// While it lives, requests made anew trust only the system's CA
// certificates, as a client that never heard of the test server.
class SystemTrustOnly
{
public:
    SystemTrustOnly();
    ~SystemTrustOnly();
    SystemTrustOnly(const SystemTrustOnly &) = delete;
    SystemTrustOnly &operator=(const SystemTrustOnly &) = delete;

private:
    QSslConfiguration m_previous;
};

// An HTTPS server on 127.0.0.1 with a self-signed certificate for
// "localhost" made at start (by openssl). It answers GET requests from a
// table of paths and records the paths asked for. Clients trust it by adding
// certificate() to their CA certificates.
class HttpsTestServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        // Send the headers and the first half of the body, then nothing more.
        bool stall = false;
    };

    explicit HttpsTestServer(QObject *parent = nullptr);

    // False (see errorString()) when no certificate could be made or the
    // server cannot listen.
    bool start();
    QString errorString() const;

    // Adds certificate() to the CA certificates of the default TLS
    // configuration, which every request made afterwards starts from.
    void trustByDefault() const;

    QString host() const; // "localhost:<port>"
    QString url(const QString &path) const;
    QSslCertificate certificate() const;

    void setResponse(const QString &path, const Response &response);
    QStringList requests() const;
    // Asks for path from a client of the test's own, trusting the server,
    // and returns once the answer is in: a test that asserts the code under
    // test asked nothing more waits for this later request, which the
    // server takes after any made before it.
    bool requestAndWait(const QString &path);

private:
    void onConnection();
    void answer(QSslSocket *socket);

    QSslServer m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QString, Response> m_responses;
    QHash<QSslSocket *, QByteArray> m_pending;
    QStringList m_requests;
    QString m_error;
};
