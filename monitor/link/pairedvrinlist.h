#pragma once

#include "devicetype.h"

#include <QList>
#include <QString>

// The text form of the known loggers kept under the PairedVrinList setting:
// entries "name (address)" joined by "/". A "/" or "%" inside a name is
// escaped ("%2F", "%25"), so that a peer's name never splits the list;
// readers that only split at "/" and look for an address keep working.
class PairedVrinList
{
public:
    struct Entry
    {
        QString name;
        QString macAddress;
        deviceType type = DEVICE_STANDARD;
    };

    // The entries in stored order. Empty entries, and entries whose address
    // (the 17 characters after their last "(") is not six two-digit
    // hexadecimal groups separated by ":", are skipped.
    static QList<Entry> parse(const QString &stored);

    // The stored text once a peer of this name and address has linked. The
    // peer is added when its name holds "Vrin" (in any case), unless every
    // stored entry already holds its address; so a logger seen under a new
    // name keeps its old entry and gains one only beside other loggers'.
    // Empty and duplicate entries go in every case.
    static QString withPeer(const QString &stored, const QString &peerName,
                            const QString &peerAddress);

    // Whether an entry names the logger at this address (in any case of its
    // digits), whatever name it carries.
    static bool holdsLogger(const QString &stored, const QString &macAddress);
    // The stored text once the logger at this address is forgotten: every
    // entry with its address goes, whatever name it was stored under; empty
    // entries go too; every other entry is kept as it was written.
    static QString withoutLogger(const QString &stored, const QString &macAddress);

    static bool isMacAddress(const QString &text);
};
