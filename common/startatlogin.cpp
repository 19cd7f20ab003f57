/*
 * Turns starting at login on and off by writing or deleting one file. The static builders pair the
 * file's path with the contents it should get: forThisPlatform() takes launchAgent() on macOS and
 * autostartEntry() elsewhere. The contents are absent when the program's path cannot stand in an
 * entry; such an object can still report and remove the file, but enable() fails. The object
 * remembers no on or off state, so isEnabled() asks the file system at every call.
 */
#include "startatlogin.h"

#include "atomicfile.h"
#include "commonlog.h"
#include "userfolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Both names begin with "/" because they are appended directly to a folder given without a
// trailing one.
constexpr char launchAgentName[] = "/com.Tarquell.VrinMonitor.plist";
constexpr char autostartName[] = "/com.Tarquell.VrinMonitor.desktop";

// The program as one argument of an Exec line: always quoted, with the
// characters the quoting reserves escaped, then the backslashes escaped
// again for the entry's string syntax, and "%" doubled so that no field
// code is read in it.
QString execArgument(const QString &program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Runs after the loop so that it doubles the backslashes the loop has just added as well: a$b
    // becomes a\$b and then a\\$b, and a single backslash in the path ends up as four. The
    // enclosing quotes are added last and so stay unescaped.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

StartAtLogin::StartAtLogin(const QString &path, const std::optional<QByteArray> &contents)
    : m_path(path)
    , m_contents(contents)
{
}

StartAtLogin StartAtLogin::launchAgent(const QString &folder)
{
    return StartAtLogin(folder + QLatin1String(launchAgentName), launchAgentContents());
}

StartAtLogin StartAtLogin::autostartEntry(const QString &folder, const QString &program)
{
    return StartAtLogin(folder + QLatin1String(autostartName), autostartContents(program));
}

StartAtLogin StartAtLogin::forThisPlatform()
{
#ifdef Q_OS_MACOS
    return launchAgent(launchAgentsFolder());
#else
    return autostartEntry(autostartFolder(), QCoreApplication::applicationFilePath());
#endif
}

QString StartAtLogin::launchAgentsFolder()
{
    // On macOS this location is ~/Library/Preferences, so cutting the last component leaves
    // ~/Library, the parent of the user's LaunchAgents.
    const QString configuration = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    return configuration.left(configuration.lastIndexOf(QLatin1Char('/')))
           + QStringLiteral("/LaunchAgents");
}

QString StartAtLogin::autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart");
}

QByteArray StartAtLogin::launchAgentContents()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version = \"1.0\">\n"
        "<dict>\n"
        "<key>Label</key>\n"
        "<string>com.Tarquell.VrinMonitor</string>\n"
        "<key>Program</key>\n"
        "<string>/Applications/VrinMonitor.app/Contents/MacOS/VrinMonitor</string>\n"
        "<key>RunAtLoad</key>\n"
        "<true/>\n"
        "</dict>\n"
        "</plist>\n");
}

std::optional<QByteArray> StartAtLogin::autostartContents(const QString &program)
{
    for (const QChar c : program) {
        // A line feed, for instance, would end the Exec line early and turn the rest of the path
        // into a line of its own.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Vrin Monitor\n"
                             "Exec=")
           + execArgument(program).toUtf8()
           + QByteArrayLiteral("\n"
                               "X-GNOME-Autostart-enabled=true\n");
}

QString StartAtLogin::path() const
{
    return m_path;
}

bool StartAtLogin::isEnabled() const
{
    return QFile::exists(m_path);
}

bool StartAtLogin::enable() const
{
    if (!m_contents) {
        qCDebug(commonLog) << "(StartAtLogin::enable) Nothing that can be written to" << m_path;
        return false;
    }
    // The folder may not exist yet, so it is made before the write. If that fails, the write is
    // skipped and error stays empty in the log line below.
    QString error;
    if (UserFolders::makePath(QFileInfo(m_path).path())
        && AtomicFile::write(m_path, *m_contents, &error))
        return true;
    qCDebug(commonLog) << "(StartAtLogin::enable) Cannot write" << m_path << ":" << error;
    return false;
}

bool StartAtLogin::disable() const
{
    QFile file(m_path);
    // A file that is already gone counts as success, so disabling twice returns true both times.
    if (!file.exists() || file.remove())
        return true;
    qCDebug(commonLog) << "(StartAtLogin::disable) Cannot remove" << m_path << ":"
                       << file.errorString();
    return false;
}
