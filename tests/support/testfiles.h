#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

// Writes bytes as a file named name in the folder; the file's path, or an
// empty text when it could not be written.
QString writeTestFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes);
// The whole content of a file; empty when it cannot be read.
QByteArray readTestFile(const QString &path);
