#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>

#include <functional>
#include <optional>

class InstallerVerifier;
class QNetworkAccessManager;
class QNetworkReply;

// One download of the update chain at a time, without widgets; the update
// components of both programs drive it and show its progress. It fetches
// only https addresses, keeps only a whole answer with status 200 of at
// most the bytes allowed, and then either hands the body back or writes it
// through a temporary file renamed over the target once every byte is on
// disk, after the caller's check has accepted it. An installer to verify is
// first written to a temporary file of its own in the target's folder and
// verified there: only a verified one is renamed to the target, so the file
// kept is the file verified; a refused one is deleted. Anything else leaves
// the earlier file as it was.
class UpdateDownloader : public QObject
{
    Q_OBJECT

public:
    enum class Result {
        Fetched,     // the body is in body()
        Saved,       // written (and verified when asked) at savedPath()
        Cancelled,   // cancel() came first; nothing kept
        Failed,      // network, TLS or HTTP error, or no answer in time
        TooLarge,    // more bytes than allowed
        Empty,       // an answer without a body
        Rejected,    // the caller's check refused the body
        NotWritten,  // the target could not be written
        NotVerified, // refused by the verification: deleted, the target untouched
    };
    Q_ENUM(Result)

    // Turns a whole body into the bytes of the file, or refuses it (nothing)
    // and says why.
    using Check = std::function<std::optional<QByteArray>(const QByteArray &body, QString *why)>;

    struct Request
    {
        QString url;
        qint64 maxBytes = 0;
        QString target;                              // empty: the body is only handed back
        Check check;                                 // none: the file is the body
        const InstallerVerifier *verifier = nullptr; // run before the target is written
    };

    // The most an installer may weigh.
    static constexpr qint64 installerMaxBytes = qint64(512) * 1024 * 1024;

    explicit UpdateDownloader(QObject *parent = nullptr);
    ~UpdateDownloader() override;

    // An https address with a host.
    static bool isAcceptedAddress(const QString &url);
    // Where an installer named by the feed is saved: the Downloads folder and
    // the name's last component; empty when that is no file name.
    static QString installerPath(const QString &feedName);

    // A download that receives nothing for this long fails.
    void setTransferTimeout(int milliseconds);

    // Starts a download; false (see errorString()) for an address that is
    // not accepted, or while another one runs. finished() reports its end,
    // once.
    bool start(const Request &request);
    bool isRunning() const;
    // Ends the running download at once with Cancelled; nothing is written.
    void cancel();

    QByteArray body() const;
    QString savedPath() const;
    // Why the last download ended as it did: for Failed, the network error's
    // name (or the HTTP status) and its text.
    QString errorName() const;
    QString errorString() const;

signals:
    void progress(qint64 received, qint64 total);
    void sslErrors(const QList<QSslError> &errors);
    void finished(UpdateDownloader::Result result);

private:
    void onReadyRead();
    void onFinished();
    Result save();
    void refuse(const QString &why);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    int m_transferTimeout;
    Request m_request;
    QByteArray m_body;
    QString m_savedPath;
    QString m_errorName;
    QString m_errorString;
    bool m_cancelled = false;
    bool m_tooLarge = false;
};
