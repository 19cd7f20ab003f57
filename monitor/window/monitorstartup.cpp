/*
 * Turns two start-up conditions into a message box and an exit code, or into nothing when the
 * program may go on. forLanguage supplies the texts that refusal shows. The second-instance test
 * comes before the tray test, so when both conditions hold the user sees only the warning and the
 * exit code is 0.
 */
#include "monitorstartup.h"

#include <QDebug>
#include <QMessageBox>

namespace {

const QString title = QStringLiteral("Vrin Monitor");

int showBox(QMessageBox::Icon icon, const QString &text, int exitCode)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    // Runs its own event loop and blocks until the box is closed, so the application object must
    // exist by now; the result is ignored.
    box.exec();
    return exitCode;
}

} // namespace

StartupMessages StartupMessages::forLanguage(const QString &language)
{
    if (language == QLatin1String("fr")) {
        return {
            QStringLiteral("L'application est déjà lancee. \nVous pouvez l'ouvrir en cliquant sur "
                           "l'icone dans votre zone de notification"),
            QStringLiteral("Pas de systeme de Tray Icon detectee sur ce systeme.")};
    }
    return {
        QStringLiteral("This application is already running. \nYou can open it by clicking on the "
                       "icon in your notification area"),
        QStringLiteral("I couldn't detect any system tray on this system.")};
}

std::optional<int> MonitorStartup::refusal(bool firstInstance, bool systemTrayAvailable,
                                           const StartupMessages &messages)
{
    if (!firstInstance) {
        qInfo().noquote() << "(main) Vrin Monitor is already running: this start ends";
        return showBox(QMessageBox::Warning, messages.alreadyRunning, 0);
    }
    if (!systemTrayAvailable) {
        qCritical().noquote() << "(main) No system tray: Vrin Monitor ends";
        return showBox(QMessageBox::Critical, messages.noSystemTray, 1);
    }
    return std::nullopt;
}
