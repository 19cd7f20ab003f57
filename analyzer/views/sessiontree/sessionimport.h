#pragma once

#include <QString>
#include <QStringList>

// Copies session files from elsewhere into a folder of the session tree.
namespace SessionImport {

struct Result
{
    QStringList imported; // the new files' full paths, in the order given
    QStringList refused;  // the files not copied, each with why
};

// Copies each file that is a session with at least one point (a look at its
// layout says so, SessionFileReader::peek) under its own name, creating the
// folder (one level) for the first one. A file that is not a session, holds
// no point or ends before its first one is refused with why; so is a file
// whose name the folder already holds: an import never replaces a file.
// Each copy is whole or absent.
Result copyInto(const QStringList &files, const QString &folder);

} // namespace SessionImport
