#pragma once

#include "updateitem.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Reads the update feed "_Infos.xml": every "item" element (at any depth)
// whose "name" attribute is one of the keys of items (compared with their
// letter case) fills that record from the "name", "version" and "url"
// elements inside it, at any depth. "url" ends the record, and so does the
// item's end tag: what follows belongs to no record. Only the fields the feed
// provides are overwritten, and a later item of the same name wins. A
// malformed document ends the reading where it breaks, keeping what was read;
// nothing after the document's element is read.
class UpdateFeed
{
public:
    // Where the update server serves the feed, and the most it may weigh.
    static constexpr char path[] = "/downloads/_Infos.xml";
    static constexpr qint64 maxBytes = 1024 * 1024;

    // The feed's https address on host ("name" or "name:port").
    static QString url(const QString &host);

    static void read(const QByteArray &xml, QHash<QString, UpdateItem> &items);

    // What the programs make of a record: an address they fetch from is
    // https with a host; an installer is saved in the Downloads folder under
    // the last component of the name the feed gives (empty when that is no
    // file name).
    static bool isAcceptedAddress(const QString &url);
    static QString installerPath(const QString &feedName);
};
