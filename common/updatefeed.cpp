#include "updatefeed.h"

#include "commonlog.h"

#include <QDebug>
#include <QXmlStreamReader>

QString UpdateFeed::url(const QString &host)
{
    return QStringLiteral("https://") + host + QLatin1String(path);
}

void UpdateFeed::read(const QByteArray &xml, QHash<QString, UpdateItem> &items)
{
    QXmlStreamReader reader(xml);
    // The record being filled, and how deep inside its item the reader is:
    // the item's end tag closes it, so that an item without "url" never
    // takes the fields of the one after it. An item inside another starts
    // its own record.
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
            current = found != items.end() ? &*found : nullptr;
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
