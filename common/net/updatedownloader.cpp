/*
 * Runs one HTTPS GET at a time and reduces its end to a single Result. Bytes gather in m_body as
 * they arrive, under a size limit; when the reply finishes, the flags, network error, status and
 * body are judged in that order, and a body with a target goes on to be saved. A non-null m_reply
 * marks a running download, so it is cleared before the result is announced.
 */
#include "updatedownloader.h"

#include "atomicfile.h"
#include "installerverifier.h"
#include "updatefeed.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int httpOk = 200;
// Long enough for a slow line, short enough that a server that stops
// answering does not hold the update chain for good.
constexpr int defaultTransferTimeoutMs = 60000;

} // namespace

UpdateDownloader::UpdateDownloader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_transferTimeout(defaultTransferTimeoutMs)
{
}

UpdateDownloader::~UpdateDownloader()
{
    // Its end is of no interest any more: nothing is written.
    if (m_reply) {
        // Disconnected first, because abort() makes the reply emit finished, which would otherwise
        // run onFinished() in an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool UpdateDownloader::isAcceptedAddress(const QString &url)
{
    return UpdateFeed::isAcceptedAddress(url);
}

QString UpdateDownloader::installerPath(const QString &feedName)
{
    return UpdateFeed::installerPath(feedName);
}

void UpdateDownloader::setTransferTimeout(int milliseconds)
{
    // Read by start(), so a running download keeps the timeout it began with.
    m_transferTimeout = milliseconds;
}

bool UpdateDownloader::start(const Request &request)
{
    // Refused before any state is reset, so the running download keeps its request, body and
    // flags.
    if (m_reply) {
        refuse(QStringLiteral("another download runs"));
        return false;
    }
    if (!isAcceptedAddress(request.url)) {
        refuse(QStringLiteral("not an https address: ") + request.url);
        return false;
    }
    m_request = request;
    m_body.clear();
    m_savedPath.clear();
    m_errorName.clear();
    m_errorString.clear();
    m_cancelled = false;
    m_tooLarge = false;

    QNetworkRequest get{QUrl(request.url)};
    // Redirects stay on https.
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    get.setTransferTimeout(m_transferTimeout);
    m_reply = m_network->get(get);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Stops early when the announced size is already over the limit. An unknown total is
        // reported as -1 and passes, which leaves the limit to the count in onReadyRead().
        if (total > m_request.maxBytes && m_reply) {
            m_tooLarge = true;
            m_reply->abort();
            return;
        }
        emit progress(received, total);
    });
    connect(m_reply, &QNetworkReply::sslErrors, this, &UpdateDownloader::sslErrors);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownloader::onFinished);
    return true;
}

bool UpdateDownloader::isRunning() const
{
    return m_reply;
}

void UpdateDownloader::cancel()
{
    if (!m_reply)
        return;
    // Set before abort(), which can run onFinished() before it returns; the flag is what tells a
    // cancel from a network failure there.
    m_cancelled = true;
    m_reply->abort();
}

QByteArray UpdateDownloader::body() const
{
    return m_body;
}

QString UpdateDownloader::savedPath() const
{
    return m_savedPath;
}

QString UpdateDownloader::errorName() const
{
    return m_errorName;
}

QString UpdateDownloader::errorString() const
{
    return m_errorString;
}

void UpdateDownloader::refuse(const QString &why)
{
    m_errorName.clear();
    m_errorString = why;
}

void UpdateDownloader::onReadyRead()
{
    if (!m_reply || m_tooLarge)
        return;
    m_body += m_reply->readAll();
    // Counts the bytes received, whatever size was announced. A body of exactly maxBytes is
    // accepted; one byte more ends the download. The flag goes up before abort() so that the
    // onReadyRead() call made by onFinished() returns at once.
    if (m_body.size() > m_request.maxBytes) {
        m_tooLarge = true;
        m_body.clear();
        m_reply->abort();
    }
}

void UpdateDownloader::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Collects bytes still waiting in the reply. This has to come before m_reply is cleared, since
    // onReadyRead() does nothing without it.
    onReadyRead();
    // Cleared before finished() is emitted, so isRunning() is already false in its slots and they
    // may start the next download.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Result result;
    // Our own aborts also leave a network error on the reply, so both flags are tested before
    // reply->error(); otherwise a cancel or an oversized body would be reported as Failed.
    if (m_cancelled) {
        result = Result::Cancelled;
        m_errorString = QStringLiteral("cancelled");
    } else if (m_tooLarge) {
        result = Result::TooLarge;
        m_errorString = QStringLiteral("more than %1 bytes").arg(m_request.maxBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        result = Result::Failed;
        m_errorName = QString::fromLatin1(
            QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()));
        m_errorString = reply->errorString();
    } else if (status != httpOk) {
        // Other statuses without a network error end here too: a 204 gives Failed with the name
        // "HTTP 204".
        result = Result::Failed;
        m_errorName = QStringLiteral("HTTP %1").arg(status);
        m_errorString = QStringLiteral("answered with status %1").arg(status);
    } else if (m_body.isEmpty()) {
        result = Result::Empty;
        m_errorString = QStringLiteral("no bytes in the answer");
    } else if (m_request.target.isEmpty()) {
        result = Result::Fetched;
    } else {
        result = save();
    }
    // Only Fetched hands the body back. After the other results it is released, which matters for
    // an installer of up to 512 MiB.
    if (result != Result::Fetched)
        m_body.clear();
    emit finished(result);
}

UpdateDownloader::Result UpdateDownloader::save()
{
    QByteArray bytes = m_body;
    if (m_request.check) {
        // The check may return different bytes from those received; it is the returned bytes that
        // are written. On refusal its reason lands in m_errorString.
        const std::optional<QByteArray> checked = m_request.check(m_body, &m_errorString);
        if (!checked)
            return Result::Rejected;
        bytes = *checked;
    }
    if (!m_request.verifier) {
        if (!AtomicFile::write(m_request.target, bytes, &m_errorString))
            return Result::NotWritten;
        m_savedPath = m_request.target;
        return Result::Saved;
    }
    const QFileInfo target(m_request.target);
    if (!target.absoluteDir().exists()) {
        m_errorString = QStringLiteral("no folder %1").arg(target.absolutePath());
        return Result::NotWritten;
    }
    // An installer is written and verified under a temporary name of its
    // own in the target's folder (hidden, its name's ending kept for checks
    // that go by the extension), then renamed to its name there: the file
    // opened afterwards is the very file verified, and a refused one is
    // removed without having replaced anything.
    QTemporaryFile staged(target.absolutePath() + QStringLiteral("/.vrin-installer-XXXXXX-")
                          + target.fileName());
    // flush() hands Qt's buffer to the system and fsync() waits for the disk, so the rename below
    // cannot give the final name to a file whose bytes are still pending. Each early return lets
    // the QTemporaryFile destructor delete the staged file.
    if (!staged.open() || staged.write(bytes) != bytes.size() || !staged.flush()
        || ::fsync(staged.handle()) != 0) {
        m_errorString = staged.errorString();
        return Result::NotWritten;
    }
    staged.close();
    if (!m_request.verifier->verify(staged.fileName())) {
        m_errorString = QStringLiteral("the installer is not verified; deleted");
        return Result::NotVerified;
    }
    // POSIX rename() replaces an existing target in one step, whereas QFile::rename() refuses when
    // the target exists. The temporary name is gone afterwards, so the automatic removal of staged
    // does not touch the installer.
    if (::rename(QFile::encodeName(staged.fileName()).constData(),
                 QFile::encodeName(m_request.target).constData())
        != 0) {
        m_errorString = qt_error_string(errno);
        return Result::NotWritten;
    }
    m_savedPath = m_request.target;
    return Result::Saved;
}
