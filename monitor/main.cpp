#include "darkstyle.h"
#include "messagelog.h"
#include "monitorstartup.h"
#include "qtraymonitorwindow.h"
#include "runguard.h"
#include "suitebuild.h"
#include "suiteconfig.h"
#include "userfolders.h"

#include <QApplication>
#include <QDebug>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    // The guard is taken before the log starts anew, so that a start that
    // is refused leaves the running instance's log alone.
    const StartupMessages messages = StartupMessages::forLanguage(SuiteConfig().language());
    RunGuard guard(QLatin1String(RunGuard::monitorKey));
    const bool firstInstance = guard.tryToRun();
    if (firstInstance) {
        MessageLog::start(UserFolders::monitorLogPath());
        qInfo().noquote() << "(main) Vrin Monitor" << SuiteBuild::version << "starts";
        if (!guard.failure().isEmpty())
            qWarning().noquote() << "(main) No single-instance guard, starting all the same:"
                                 << guard.failure();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QLatin1String(SuiteBuild::version));
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Monitor));
    if (const std::optional<int> exitCode = MonitorStartup::refusal(
            firstInstance, QSystemTrayIcon::isSystemTrayAvailable(), messages))
        return *exitCode;

    // The program lives in the tray: closing the window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QtrayMonitorWindow window;
    qInfo().noquote() << "(main) Vrin Monitor runs in the system tray";
    return QApplication::exec();
}
