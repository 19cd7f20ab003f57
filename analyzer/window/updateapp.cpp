#include "updateapp.h"

#include "atomicfile.h"
#include "codesignatureverifier.h"
#include "downloadinprogress.h"
#include "suitebuild.h"
#include "systeminstalleropener.h"
#include "updatefeed.h"
#include "userfolders.h"
#include "versiontext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSslError>
#include <QUrl>

namespace {

const QString feedPath = QStringLiteral("/downloads/_Infos.xml");
constexpr int httpOk = 200;

bool isHttps(const QString &url)
{
    const QUrl address(url);
    return address.isValid() && address.scheme() == QLatin1String("https")
           && !address.host().isEmpty();
}

bool succeeded(QNetworkReply *reply)
{
    return reply->error() == QNetworkReply::NoError
           && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == httpOk;
}

void logSslErrors(const char *where, const QList<QSslError> &errors)
{
    for (qsizetype i = 0; i < errors.size(); ++i)
        qDebug().nospace() << where << " SSL error " << i << ", reason: " << errors[i].errorString();
}

} // namespace

UpdateApp::UpdateApp()
    : UpdateApp(QString::fromUtf8(SuiteBuild::updateHost),
                std::make_unique<CodeSignatureVerifier>(
                    QString::fromUtf8(SuiteBuild::signingIdentity)),
                std::make_unique<SystemInstallerOpener>())
{
}

UpdateApp::UpdateApp(const QString &host, std::unique_ptr<InstallerVerifier> verifier,
                     std::unique_ptr<InstallerOpener> opener)
    : m_host(host)
    , m_verifier(std::move(verifier))
    , m_opener(std::move(opener))
    , m_network(new QNetworkAccessManager(this))
{
}

UpdateApp::~UpdateApp() = default;

UpdateItem UpdateApp::item() const
{
    return m_item;
}

bool UpdateApp::isNewerVersion(const QString &remote, const QString &local)
{
    return VersionText::isNewerMajorMinor(remote, local);
}

void UpdateApp::checkForUpdate()
{
    if (m_host.isEmpty()) {
        qInfo() << "(UpdateApp::checkForUpdate) No update server configured, no update check";
        return;
    }
    const QUrl url(QStringLiteral("https://") + m_host + feedPath);
    m_feedReply = m_network->get(QNetworkRequest(url));
    connect(m_feedReply, &QNetworkReply::sslErrors, this, [](const QList<QSslError> &errors) {
        logSslErrors("(UpdateApp::checkForUpdate)", errors);
    });
    connect(m_feedReply, &QNetworkReply::finished, this, &UpdateApp::downloadConfFileFinished);
}

void UpdateApp::downloadConfFileFinished()
{
    QNetworkReply *reply = m_feedReply;
    if (!reply)
        return;
    m_feedReply = nullptr;
    reply->deleteLater();

    if (!succeeded(reply)) {
        qDebug() << "(UpdateApp::downloadConfFileFinished) No update feed:" << reply->errorString();
        return;
    }
    QHash<QString, UpdateItem> items{{QLatin1String(feedItemName), m_item}};
    UpdateFeed::read(reply->readAll(), items);
    m_item = items.value(QLatin1String(feedItemName));

    if (!isNewerVersion(m_item.version, QCoreApplication::applicationVersion()))
        return;
    if (!isHttps(m_item.url)) {
        qDebug() << "(UpdateApp::downloadConfFileFinished) Refused installer address:" << m_item.url;
        return;
    }
    if (askForUpdate())
        updateNewVersion();
}

bool UpdateApp::askForUpdate() const
{
    QMessageBox box(QMessageBox::Information, tr("Vrin Analyzer update"),
                    tr("A new version of the application is available. \nDo you want to download it now?"));
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void UpdateApp::updateNewVersion()
{
    if (!isHttps(m_item.url)) {
        qDebug() << "(UpdateApp::updateNewVersion) Refused installer address:" << m_item.url;
        return;
    }
    m_installerReply = m_network->get(QNetworkRequest(QUrl(m_item.url)));
    connect(m_installerReply, &QNetworkReply::downloadProgress, this, &UpdateApp::downloadProgress);
    connect(m_installerReply, &QNetworkReply::sslErrors, this, [](const QList<QSslError> &errors) {
        logSslErrors("(UpdateApp::updateNewVersion)", errors);
    });
    connect(m_installerReply, &QNetworkReply::finished, this, &UpdateApp::downloadNewVersionFinished);

    if (!m_progress) {
        m_progress = std::make_unique<DownloadInProgress>();
        connect(m_progress.get(), &DownloadInProgress::cancelUpdate, this, &UpdateApp::downloadCancel);
    }
    m_progress->show();
}

void UpdateApp::downloadProgress(qlonglong recieved, qlonglong total)
{
    const int percent = total == 0 ? 0 : static_cast<int>(double(recieved) / double(total) * 100.0);
    if (m_progress)
        m_progress->updateProgress(percent);
}

void UpdateApp::downloadCancel(bool cancelUpdate)
{
    m_cancelled = cancelUpdate;
    if (m_installerReply)
        m_installerReply->abort();
}

void UpdateApp::downloadNewVersionFinished()
{
    if (m_progress)
        m_progress->hide();
    QNetworkReply *reply = m_installerReply;
    m_installerReply = nullptr;
    if (reply) {
        if (m_cancelled)
            qDebug() << "(UpdateApp::downloadNewVersionFinished) Download cancelled";
        else if (!succeeded(reply))
            qDebug() << "(UpdateApp::downloadNewVersionFinished) Download failed, status"
                     << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() << ":"
                     << reply->errorString();
        else
            saveAndOpenInstaller(reply->readAll());
        reply->deleteLater();
    }
    m_cancelled = false;
}

void UpdateApp::saveAndOpenInstaller(const QByteArray &body)
{
    const QString fileName = QFileInfo(m_item.name).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        qDebug() << "(UpdateApp::downloadNewVersionFinished) No usable installer name:" << m_item.name;
        return;
    }
    const QString path = UserFolders::installerDownloadFolder() + QLatin1Char('/') + fileName;

    // Written under a temporary name and renamed only once complete, so a
    // failed write never replaces an earlier installer.
    QString error;
    if (!AtomicFile::write(path, body, &error)) {
        qDebug() << "(UpdateApp::downloadNewVersionFinished) Cannot write" << path << ":" << error;
        return;
    }
    qDebug().noquote()
        << QStringLiteral("(UpdateApp::downloadNewVersionFinished) Monitor new version updated, "
                          "app will reboot, file size (ko) : %1")
               .arg(body.size() / 1024);

    if (!m_verifier->verify(path)) {
        qDebug() << "(UpdateApp::downloadNewVersionFinished) Installer not verified, not opened:" << path;
        return;
    }
    if (!m_opener->open(path)) {
        qDebug() << "(UpdateApp::downloadNewVersionFinished) Installer could not be opened:" << path;
        return;
    }
    QCoreApplication::quit();
}
