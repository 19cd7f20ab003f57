// Device names from a logger made into the names of its folder below the
// acquisition folder. The first input byte says whether another logger's
// folder, named from the same name, is there already; the rest is the name
// as the logger sends it, in UTF-8.

#include "fuzzchecks.h"

#include "devicefolder.h"
#include "loggernames.h"

#include <QDir>
#include <QFile>
#include <QTextBoundaryFinder>

namespace {

const QString ownAddress = QStringLiteral("00.11.22.33.44.55");
const QString otherAddress = QStringLiteral("66.77.88.99.AA.BB");

QString suffixOf(const QString &address)
{
    return QStringLiteral(" (") + address + QLatin1Char(')');
}

// The name part of a folder name: a start of the safe name, cut between two
// characters, or between two code points when one character alone is
// longer than the room.
QString checkNamePart(const QString &deviceName, const QString &folder)
{
    const QString safe = DeviceFolder::safeName(deviceName);
    const QString part = folder.chopped(suffixOf(ownAddress).size());
    if (part.isEmpty() || !safe.startsWith(part))
        return QStringLiteral("the name part \"%1\" is not a start of \"%2\"").arg(part, safe);
    if (part.size() == safe.size())
        return {};
    if (part.back().isHighSurrogate())
        return QStringLiteral("a character cut in half");
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, safe);
    characters.setPosition(part.size());
    if (!characters.isAtBoundary()) {
        characters.toStart();
        const qsizetype first = characters.toNextBoundary();
        if (QFile::encodeName(safe.left(first)).size()
                + QFile::encodeName(suffixOf(ownAddress)).size()
            <= DeviceFolder::maxNameBytes)
            return QStringLiteral("cut inside a character that fits");
    }
    return {};
}

QString check(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    const bool otherLoggerFirst = (input.at(0) & 1) != 0;
    const QString deviceName = QString::fromUtf8(input.mid(1));

    const QString folder = DeviceFolder::folderName(deviceName, ownAddress);
    if (QFile::encodeName(folder).size() > DeviceFolder::maxNameBytes)
        return QStringLiteral("%1 bytes").arg(QFile::encodeName(folder).size());
    if (folder.contains(QLatin1Char('/')) || folder.contains(QChar(0))
        || folder.startsWith(QLatin1Char('.')))
        return QStringLiteral("not one visible path component: %1").arg(folder);
    // The Analyzer reads the address after the last "(".
    if (!folder.endsWith(suffixOf(ownAddress))
        || folder.mid(folder.lastIndexOf(QLatin1Char('('))) != QLatin1Char('(') + ownAddress + u')')
        return QStringLiteral("the address does not end the name: %1").arg(folder);
    if (const QString fault = checkNamePart(deviceName, folder); !fault.isEmpty())
        return fault;

    // Made, found again under this name and under another, and never taken
    // for another logger's folder or taking it.
    const QString acquisition = fuzzScratchPath(QStringLiteral("acquisition"));
    QDir(acquisition).removeRecursively();
    if (!QDir().mkpath(acquisition))
        return QStringLiteral("cannot make the scratch folder");
    // Whole paths: a name starting with ":" would be taken for a resource.
    if (otherLoggerFirst
        && !QDir().mkdir(acquisition + QLatin1Char('/')
                         + DeviceFolder::folderName(deviceName, otherAddress)))
        return QStringLiteral("another logger's folder cannot be made");
    const QString path = DeviceFolder::locate(acquisition, deviceName, ownAddress);
    if (path != acquisition + QLatin1Char('/') + folder)
        return QStringLiteral("located %1 for a new logger").arg(path);
    if (!QDir().mkdir(path))
        return QStringLiteral("the folder cannot be made: %1").arg(folder);
    if (DeviceFolder::locate(acquisition, deviceName, ownAddress) != path
        || DeviceFolder::locate(acquisition, QStringLiteral("Vrin 12"), ownAddress) != path)
        return QStringLiteral("the folder is not found again");
    const QString other = DeviceFolder::locate(acquisition, deviceName, otherAddress);
    if (other == path || !other.endsWith(suffixOf(otherAddress)))
        return QStringLiteral("another logger is given %1").arg(other);
    return {};
}

QList<QByteArray> seeds()
{
    QList<QByteArray> inputs{QByteArray("\x00Vrin 12", 8), QByteArray("\x01.Vrin", 6),
                             QByteArray("\x00../../etc", 10)};
    for (const LoggerNames::Name &name : LoggerNames::longNames())
        inputs.append('\x01' + name.text.toUtf8());
    for (const LoggerNames::Name &name : LoggerNames::awkwardNames())
        inputs.append('\x00' + name.text.toUtf8());
    return inputs;
}

} // namespace

FuzzTarget deviceFolderTarget()
{
    return {"device_folder", check, seeds};
}
