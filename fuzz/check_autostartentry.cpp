// The autostart entry that starts the Monitor at login on Linux, for a
// program path from the input (UTF-8): refused exactly when the path holds
// a control character, and otherwise a desktop entry whose Exec line, read
// as the desktop entry rules say, gives back the path as its one argument.

#include "fuzzchecks.h"

#include "startatlogin.h"

#include <optional>

namespace {

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// A string value with its escapes (\s, \n, \t, \r, \\) resolved.
std::optional<QString> stringValue(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\') {
            text += value.at(i);
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case 's':
            text += u' ';
            break;
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case 'r':
            text += u'\r';
            break;
        case '\\':
            text += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

// The arguments of an Exec value: quoted arguments with their escapes
// resolved, bare ones split at blanks; "%%" is a "%", any other field code
// makes the line unusable here.
std::optional<QStringList> execArguments(const QString &exec)
{
    QStringList arguments;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec.at(i) == u' ') {
            ++i;
            continue;
        }
        QString argument;
        if (exec.at(i) == u'"') {
            for (++i;; ++i) {
                if (i == exec.size())
                    return std::nullopt;
                const QChar c = exec.at(i);
                if (c == u'"')
                    break;
                if (c == u'\\') {
                    if (++i == exec.size())
                        return std::nullopt;
                    if (!QStringLiteral("\"`$\\").contains(exec.at(i)))
                        return std::nullopt;
                } else if (c == u'`' || c == u'$') {
                    return std::nullopt;
                }
                argument += exec.at(i);
            }
            ++i;
            if (i < exec.size() && exec.at(i) != u' ')
                return std::nullopt;
        } else {
            while (i < exec.size() && exec.at(i) != u' ')
                argument += exec.at(i++);
        }
        QString expanded;
        for (qsizetype at = 0; at < argument.size(); ++at) {
            if (argument.at(at) == u'%') {
                if (++at == argument.size() || argument.at(at) != u'%')
                    return std::nullopt;
            }
            expanded += argument.at(at);
        }
        arguments.append(expanded);
    }
    return arguments;
}

QString check(const QByteArray &input)
{
    const QString program = QString::fromUtf8(input);
    const std::optional<QByteArray> contents = StartAtLogin::autostartContents(program);
    if (!contents)
        return hasControlCharacter(program) ? QString() : QStringLiteral("a path refused");
    if (hasControlCharacter(program))
        return QStringLiteral("a path with a control character accepted");

    const QString text = QString::fromUtf8(*contents);
    if (text.toUtf8() != *contents || !text.endsWith(u'\n'))
        return QStringLiteral("the entry is not UTF-8 lines");
    const QStringList lines = text.chopped(1).split(u'\n');
    const QStringList fixed{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                            QStringLiteral("Name=Vrin Monitor"),
                            QStringLiteral("X-GNOME-Autostart-enabled=true")};
    if (lines.size() != 5 || lines.mid(0, 3) != fixed.mid(0, 3) || lines.at(4) != fixed.at(3)
        || !lines.at(3).startsWith(QLatin1String("Exec=")))
        return QStringLiteral("the entry's lines are %1").arg(lines.join(u'|'));
    const std::optional<QString> exec = stringValue(lines.at(3).mid(5));
    const std::optional<QStringList> arguments = exec ? execArguments(*exec) : std::nullopt;
    if (!arguments || *arguments != QStringList{program})
        return QStringLiteral("the Exec line %1 does not give back the path").arg(lines.at(3));
    return {};
}

QList<QByteArray> seeds()
{
    return {
        "/usr/bin/VrinMonitor",
        "/opt/Vrin Monitor/bin/VrinMonitor",
        "/home/r\xc3\xa9mi/\"quoted\" $HOME `cmd` back\\slash %f 100%/VrinMonitor",
        "/tmp/line\nbreak",
        "/tmp/tab\there",
        "/tmp/\xe2\x80\xa8separator \xc2\x85next",
    };
}

} // namespace

FuzzTarget autostartEntryTarget()
{
    return {"autostart_entry", check, seeds};
}
