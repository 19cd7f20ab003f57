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

// Creates the folder (one level) when missing, then copies each file under
// its own name. A file whose name the folder already holds is left out: an
// import never replaces a file. Each copy is whole or absent.
Result copyInto(const QStringList &files, const QString &folder);

} // namespace SessionImport
