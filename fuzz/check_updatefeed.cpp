// The update feed "_Infos.xml" the Analyzer and the Monitor read, and what
// they make of its records. An input whose first byte is even is the feed
// itself; an odd one describes a feed (below) whose records are known, so
// that the values read can be checked one by one.

#include "fuzzchecks.h"

#include "firmwarefile.h"
#include "updatefeed.h"
#include "userfolders.h"

#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QStringList itemNames{
    QStringLiteral("Vrin Analyzer MacOS"), QStringLiteral("Vrin Monitor MacOS"),
    QStringLiteral("Vrin Firmware"),       QStringLiteral("BT Firmware"),
    QStringLiteral("Display Firmware"),    QStringLiteral("Vrin Oxa Firmware"),
};

// Items of other names the described feeds hold: a name in other letter case
// and one no program reads.
const QStringList otherItemNames{QStringLiteral("vrin firmware"), QStringLiteral("Vrin Tools")};

const QByteArray junk[] = {
    "<item name=\"Vrin Firmware\"><name>junk</name><version>99.0.0.0</version>"
    "<url>https://junk.example/f</url></item>",
    "<?xml version=\"1.0\"?><infos/>",
    QByteArray("\0\xff junk", 7),
};

using Records = QHash<QString, UpdateItem>;

bool sameItem(const UpdateItem &a, const UpdateItem &b)
{
    return a.version == b.version && a.url == b.url && a.name == b.name;
}

bool sameRecords(const Records &a, const Records &b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key()) || !sameItem(it.value(), b.value(it.key())))
            return false;
    }
    return true;
}

Records freshRecords(const QStringList &names)
{
    Records records;
    for (const QString &name : names)
        records.insert(name, UpdateItem{QStringLiteral("kept"), QStringLiteral("kept"), {}});
    return records;
}

Records read(const QByteArray &xml, const QStringList &names = itemNames)
{
    Records records = freshRecords(names);
    UpdateFeed::read(xml, records);
    return records;
}

// A document the reader reads to its end without an error.
bool isWholeDocument(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// What the programs make of one record: the address they fetch, the file
// an installer is saved as, the firmware file written from it.
QString checkDecisions(const UpdateItem &record)
{
    if (UpdateFeed::isAcceptedAddress(record.url)) {
        const QUrl strict(record.url, QUrl::StrictMode);
        const QUrl fetched(record.url);
        if (fetched.scheme() != QLatin1String("https") || fetched.host().isEmpty()
            || fetched.host() != strict.host() || fetched.port() != strict.port())
            return QStringLiteral("the accepted address %1 is fetched as %2")
                .arg(record.url, fetched.toString());
    } else if (QUrl(record.url, QUrl::StrictMode).isValid()
               && QUrl(record.url, QUrl::StrictMode).scheme() == QLatin1String("https")
               && !QUrl(record.url, QUrl::StrictMode).host().isEmpty()) {
        return QStringLiteral("the https address %1 is refused").arg(record.url);
    }

    const QString path = UpdateFeed::installerPath(record.name);
    const QString fileName = QFileInfo(record.name).fileName();
    if (path.isEmpty()) {
        if (!fileName.isEmpty() && fileName != QLatin1String(".")
            && fileName != QLatin1String(".."))
            return QStringLiteral("no installer path for the name %1").arg(record.name);
    } else if (QFileInfo(path).fileName() != fileName || fileName.contains(u'/')
               || fileName == QLatin1String(".") || fileName == QLatin1String("..")
               || QFileInfo(path).path() != UserFolders::installerDownloadFolder()) {
        return QStringLiteral("the installer named %1 is saved as %2").arg(record.name, path);
    }

    const QByteArray image("\x5a\x00\x01", 3);
    const std::optional<QByteArray> firmware = FirmwareFile::compose(record.name, record.version,
                                                                     image);
    const bool fits = record.name.toUtf8().size() <= FirmwareFile::maxTextLength
                      && record.version.toUtf8().size() <= FirmwareFile::maxTextLength;
    if (firmware.has_value() != fits)
        return QStringLiteral("a firmware file %1 for texts of %2 and %3 bytes")
            .arg(firmware ? QStringLiteral("made") : QStringLiteral("refused"))
            .arg(record.name.toUtf8().size())
            .arg(record.version.toUtf8().size());
    if (firmware) {
        const std::optional<FirmwareFile> parsed = FirmwareFile::parse(*firmware);
        if (!parsed || parsed->name != record.name.toUtf8()
            || parsed->version != record.version.toUtf8() || parsed->image != image)
            return QStringLiteral("the firmware file does not read back");
    }
    return {};
}

// The promises that hold on any feed; expected, when known, is what the
// reader must give.
QString checkFeed(const QByteArray &xml, const Records *expected)
{
    const Records records = read(xml);
    if (records.size() != itemNames.size())
        return QStringLiteral("the reader added or removed items");
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!itemNames.contains(it.key()))
            return QStringLiteral("the reader added the item %1").arg(it.key());
        if (expected && !sameItem(it.value(), expected->value(it.key())))
            return QStringLiteral("%1 read as (%2, %3, %4), not (%5, %6, %7)")
                .arg(it.key(), it->name, it->version, it->url, expected->value(it.key()).name,
                     expected->value(it.key()).version, expected->value(it.key()).url);
        // Each record is read the same whatever other items are asked for.
        if (!sameItem(read(xml, {it.key()}).value(it.key()), it.value()))
            return QStringLiteral("the record %1 depends on the other items asked for")
                .arg(it.key());
        if (const QString fault = checkDecisions(it.value()); !fault.isEmpty())
            return it.key() + QStringLiteral(": ") + fault;
    }
    if (isWholeDocument(xml)) {
        for (const QByteArray &after : junk) {
            if (!sameRecords(read(xml + after), records))
                return QStringLiteral("what follows the document changed the records");
        }
    }
    return {};
}

// The characters of text a feed can carry: XML has no place for most
// control characters, nor for unpaired surrogates.
QString carried(const QString &text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            kept += text.mid(i++, 2);
        } else if (u == u'\t' || u == u'\n' || u == u'\r'
                   || (u >= 0x20 && u < 0xfffe && !text.at(i).isSurrogate())) {
            kept += text.at(i);
        }
    }
    return kept;
}

// The text of an element as a feed writes it.
QByteArray escaped(const QString &text)
{
    QString xml = text;
    xml.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"))
        .replace(u'\r', QLatin1String("&#13;"));
    return xml.toUtf8();
}

// A feed described by the input, one step per byte: open a known or another
// item, close the element last opened, a name, version or url element with
// a text, open an element of no meaning, or a comment. Returns the feed and
// the records the rules give for it.
std::pair<QByteArray, Records> describedFeed(FuzzInput &in)
{
    struct Open
    {
        QByteArray tag;
        UpdateItem *record; // of the item this element is, when it fills one
    };
    Records expected = freshRecords(itemNames);
    QList<Open> open;
    UpdateItem *current = nullptr;
    qsizetype owner = -1; // the open item current belongs to
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<infos>";
    const auto close = [&] {
        const Open element = open.takeLast();
        xml += "</" + element.tag + '>';
        if (open.size() == owner) {
            current = nullptr;
            owner = -1;
        }
    };
    for (int step = 0; step < 64 && in.has(1); ++step) {
        const unsigned char byte = in.byte();
        switch (byte % 6) {
        case 0: {
            const QStringList names = itemNames + otherItemNames;
            const QString name = names.at((byte / 6) % names.size());
            xml += "<item name=\"" + name.toUtf8() + "\">";
            current = expected.contains(name) ? &expected[name] : nullptr;
            owner = open.size();
            open.append({"item", current});
            break;
        }
        case 1:
            if (!open.isEmpty())
                close();
            break;
        case 2: {
            static const char *fields[] = {"name", "version", "url"};
            const int field = (byte / 6) % 3;
            const QString value = carried(in.text());
            xml += QByteArray("<") + fields[field] + '>' + escaped(value) + "</" + fields[field]
                   + '>';
            if (!current)
                break;
            if (field == 0) {
                current->name = value;
            } else if (field == 1) {
                current->version = value;
            } else {
                current->url = value;
                current = nullptr;
                owner = -1;
            }
            break;
        }
        case 3:
            xml += "<detail>";
            open.append({"detail", nullptr});
            break;
        case 4:
            xml += "<!-- note -->text";
            break;
        default:
            xml += "<empty/>";
            break;
        }
    }
    while (!open.isEmpty())
        close();
    xml += "</infos>\n";
    return {xml, expected};
}

QString check(const QByteArray &input)
{
    FuzzInput in(input);
    if ((in.byte() & 1) == 0)
        return checkFeed(input.mid(1), nullptr);
    const auto [xml, expected] = describedFeed(in);
    return checkFeed(xml, &expected);
}

QList<QByteArray> seeds()
{
    const QByteArray feed = '\0'
                            + QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<infos>\n"
                                         "<item name=\"Vrin Monitor MacOS\"><name>VrinMonitor.pkg"
                                         "</name><version>1.8.0.0</version>"
                                         "<url>https://updates.example/m.pkg</url></item>\n"
                                         "<item name=\"Vrin Firmware\"><name>Firm</name>"
                                         "<version>1.6.0.0</version>"
                                         "<url>https://updates.example/f.cin</url></item>\n"
                                         "</infos>\n");
    return {
        feed,
        '\0'
            + QByteArray("<a><b><item name=\"BT Firmware\"><x><version>2.0</version></x><name>bt"
                         "</name></item><item name=\"Vrin Firmware\"><url>u</url></item></b></a>"),
        '\0'
            + QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><name>n&amp;"
                         "&#233;<![CDATA[x]]></name><broken"),
        // Described: a BT item without url, then a display item; a case
        // variant; fields after url; a name too long for a firmware file.
        QByteArray("\x01\x12") + '\x02' + char(5) + "1.2.3" + '\x08' + char(3) + "x&y" + '\x01'
            + '\x18' + '\x0e' + char(4) + "http" + '\x02' + char(2) + "v2" + '\x01' + '\x24'
            + '\x0e' + char(19) + "https://a.example/f" + '\x08' + char(6) + "late<>" + '\x03'
            + '\x02' + char(130) + QByteArray(130, 'n') + '\x01' + '\x04',
    };
}

} // namespace

FuzzTarget updateFeedTarget()
{
    return {"update_feed", check, seeds};
}
