#include "updatefeed.h"

#include "commonlog.h"
#include "userfolders.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

QString UpdateFeed::url(const QString &host)
{
    return QStringLiteral("https://") + host + QLatin1String(path);
}

namespace {

// The document up to the end of its element, whatever follows it: a reader
// given bytes that are not text in the document's encoding refuses the
// whole document, even when they only follow it. The bytes are handed over
// one tag at a time, so that the reader never sees what follows the end
// tag. The whole of xml when the element does not end.
QByteArray documentOnly(const QByteArray &xml)
{
    QXmlStreamReader reader;
    qsizetype given = 0;
    int open = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++open;
        } else if (token == QXmlStreamReader::EndElement) {
            if (--open == 0)
                return xml.left(given);
        } else if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError
                   && given < xml.size()) {
            const qsizetype tagEnd = xml.indexOf('>', given);
            const qsizetype end = tagEnd < 0 ? xml.size() : tagEnd + 1;
            reader.addData(xml.mid(given, end - given));
            given = end;
        } else if (reader.atEnd()) {
            return xml;
        }
    }
}

} // namespace

void UpdateFeed::read(const QByteArray &xml, QHash<QString, UpdateItem> &items)
{
    QXmlStreamReader reader(documentOnly(xml));
    // The record being filled, and how deep inside its item the reader is:
    // the item's end tag closes it, so that an item without "url" never
    // takes the fields of the one after it. An item inside another starts
    // its own record. An item not asked for is read all the same, into a
    // record of no one, so that what is read of one item never depends on
    // which others are asked for, even in a broken document.
    UpdateItem unasked;
    UpdateItem *current = nullptr;
    int depth = 0;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (current && depth-- == 0)
                current = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto element = reader.name();
        if (element == QLatin1String("item")) {
            const auto found = items.find(
                reader.attributes().value(QLatin1String("name")).toString());
            current = found != items.end() ? &*found : &unasked;
            depth = 0;
        } else if (!current) {
            continue;
        } else if (element == QLatin1String("name")) {
            current->name = reader.readElementText();
        } else if (element == QLatin1String("version")) {
            current->version = reader.readElementText();
        } else if (element == QLatin1String("url")) {
            current->url = reader.readElementText();
            current = nullptr; // children after "url" are not read
        } else {
            ++depth;
        }
    }
    if (reader.hasError())
        qCDebug(commonLog) << "(UpdateFeed::read) Feed read up to an error:"
                           << reader.errorString();
}

bool UpdateFeed::isAcceptedAddress(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && address.scheme() == QLatin1String("https")
           && !address.host().isEmpty();
}

QString UpdateFeed::installerPath(const QString &feedName)
{
    const QString fileName = QFileInfo(feedName).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    return UserFolders::installerDownloadFolder() + QLatin1Char('/') + fileName;
}
