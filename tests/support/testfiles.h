#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QTemporaryDir;

// Writes bytes as the whole content of the file at path; false when it
// could not be written.
bool writeFileBytes(const QString &path, const QByteArray &bytes);
// Writes bytes as a file named name in the folder; the file's path, or an
// empty text when it could not be written.
QString writeTestFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes);
// The whole content of a file; empty when it cannot be read.
QByteArray readTestFile(const QString &path);
// The bytes as the link's download buffer holds them.
std::vector<unsigned char> toByteVector(const QByteArray &bytes);
// Distinct bytes (a pattern of period 251, shifted by seed), so that a
// chunk sent at the wrong offset shows.
QByteArray patternBytes(int size, int seed = 0);
// A map-parameters file as the Monitor keeps it: the SHA-256 digest of the
// records, then the records, each 111 bytes filled with seed + its index
// (their content does not matter to the link).
QByteArray tgmFileBytes(int records, char seed);
