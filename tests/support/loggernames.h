#pragma once

#include <QList>
#include <QString>

// Names a logger may give itself over Bluetooth, which allows 248 bytes of
// UTF-8: the longest in several scripts, some whose characters are made of
// several code points (accents, emoji sequences, syllables from their
// letters), and names a folder cannot take as they are.
namespace LoggerNames {

// The most bytes a Bluetooth device name holds.
constexpr int maxBytes = 248;

struct Name
{
    const char *label;
    QString text;
};

// Names of up to maxBytes in different scripts, each at least 200 bytes long.
QList<Name> longNames();
// Short names a folder cannot take as they are: leading dots, separators,
// blanks.
QList<Name> awkwardNames();
// The rows of a table-driven test: a text column "name", a row a name.
void addRows(const QList<Name> &names);

} // namespace LoggerNames
