/*
 * Serves canned HTTP responses over TLS with a throwaway certificate, and swaps the process-wide
 * default CA list for tests. start() has to succeed before url(), certificate() or
 * trustByDefault() are of use, since the port and the certificate come from it. After that,
 * onConnection() passes each socket to answer(), which gathers bytes in m_pending until the
 * request's headers are complete, notes the path and replies from m_responses. The server runs on
 * the event loop, so a test must keep that turning while it waits.
 */
#include "httpstestserver.h"

#include "eventwait.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

// Has to stay well above the 100 ms progress interval described in answer(), or the late bytes
// could be held back as well.
constexpr int stallDelayMilliseconds = 300;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

SystemTrustOnly::SystemTrustOnly()
    : m_previous(QSslConfiguration::defaultConfiguration())
{
    // Setting the list replaces it, which also drops a certificate added by trustByDefault(). The
    // destructor puts the whole saved configuration back, so changes made to the default in
    // between are lost and nested objects must end in reverse order.
    QSslConfiguration systemOnly = m_previous;
    systemOnly.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(systemOnly);
}

SystemTrustOnly::~SystemTrustOnly()
{
    QSslConfiguration::setDefaultConfiguration(m_previous);
}

HttpsTestServer::HttpsTestServer(QObject *parent)
    : QObject(parent)
{
    // This signal comes once a socket is in the pending queue, after its TLS handshake;
    // newConnection could come before there is anything to take.
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this,
            &HttpsTestServer::onConnection);
}

bool HttpsTestServer::start()
{
    // The directory and both files vanish when start() returns, so the key and certificate must be
    // in memory by then.
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = dir.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // openssl writes its complaints to standard error; merging the channels puts them into the
    // readAll() of the error text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key without a passphrase, so it loads unattended. The alternative names
    // matter because clients match the host in the URL, here "localhost", against them.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                   QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath});
    if (!openssl.waitForFinished() || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }

    QFile keyFile(keyPath);
    QFile certificateFile(certificatePath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read the certificate made by openssl");
        return false;
    }
    m_key = QSslKey(keyFile.readAll(), QSsl::Ec);
    m_certificate = QSslCertificate(certificateFile.readAll());
    // Neither constructor reports a parse error; a null object is the only sign of one.
    if (m_key.isNull() || m_certificate.isNull()) {
        m_error = QStringLiteral("the certificate made by openssl does not load");
        return false;
    }

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificate);
    configuration.setPrivateKey(m_key);
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    // With no port given the system picks a free one, so test runs do not collide; host() reads it
    // back.
    if (!m_server.listen(QHostAddress::LocalHost)) {
        m_error = m_server.errorString();
        return false;
    }
    return true;
}

void HttpsTestServer::trustByDefault() const
{
    QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
    trust.addCaCertificate(m_certificate);
    QSslConfiguration::setDefaultConfiguration(trust);
}

bool HttpsTestServer::requestAndWait(const QString &path)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url(path))};
    // The certificate is added to this one request only, so the default configuration that the
    // code under test uses stays as it was.
    QSslConfiguration trust = request.sslConfiguration();
    trust.addCaCertificate(m_certificate);
    request.setSslConfiguration(trust);
    QNetworkReply *reply = network.get(request);
    // Any finished reply counts, a 404 or a network error too. False means that the wait ran out.
    const bool answered = waitUntil([reply] { return reply->isFinished(); }, 10000);
    // The reply goes before the local network manager that owns it; deleting it also abandons a
    // request still running.
    delete reply;
    return answered;
}

QString HttpsTestServer::errorString() const
{
    return m_error;
}

QString HttpsTestServer::host() const
{
    return QStringLiteral("localhost:%1").arg(m_server.serverPort());
}

QString HttpsTestServer::url(const QString &path) const
{
    return QStringLiteral("https://") + host() + path;
}

QSslCertificate HttpsTestServer::certificate() const
{
    return m_certificate;
}

void HttpsTestServer::setResponse(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

QStringList HttpsTestServer::requests() const
{
    return m_requests;
}

void HttpsTestServer::onConnection()
{
    // One signal may stand for several queued connections, so the queue is emptied each time.
    while (QTcpSocket *next = m_server.nextPendingConnection()) {
        auto *socket = qobject_cast<QSslSocket *>(next);
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            // The entry is keyed by the socket's address, which a later socket may get again; a
            // leftover entry would put old bytes before its request.
            m_pending.remove(socket);
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected may not raise the signal again, so
        // they are read now. With none there, answer() just returns and waits.
        answer(socket);
    }
}

void HttpsTestServer::answer(QSslSocket *socket)
{
    // A request may arrive in pieces, so they are collected until the blank line that ends the
    // headers.
    QByteArray &request = m_pending[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    // "GET /a HTTP/1.1" splits into three parts, and the path is the second. A malformed line
    // without spaces gives an empty path.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    request.clear();
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests << path;

    const Response response = m_responses.value(path, Response{404, "no such page", false});
    // Content-Length states the full body even for a stalled response, which is what keeps the
    // client waiting for the rest.
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                       + reasonPhrase(response.status) + "\r\n"
                       + "Content-Type: application/octet-stream\r\n"
                       + "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n"
                       + "Connection: close\r\n\r\n";
    if (response.stall) {
        // A client reports progress at most every 100 ms, and holds back
        // what arrives sooner until more comes. All but the last few bytes
        // of the half go first; those few come later in one piece, and
        // their report says the half is in.
        const qsizetype half = response.body.size() / 2;
        // For a body of 1000 bytes, half is 500: 436 go out with the headers and 64 after the
        // delay. For 100 bytes, half is 50 and the headers go alone.
        const qsizetype last = std::min<qsizetype>(half, 64);
        socket->write(reply + response.body.left(half - last));
        // With the socket as context, the timer dies with it if the client gives up first. The
        // connection is left open afterwards.
        QTimer::singleShot(stallDelayMilliseconds, socket, [socket, response, half, last] {
            socket->write(response.body.mid(half - last, last));
        });
        return;
    }
    socket->write(reply + response.body);
    // The close waits until the written bytes have gone out, so the reply is not cut short.
    socket->disconnectFromHost();
}
