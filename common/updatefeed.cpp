#include "updatefeed.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace {

// Reads the fields of one selected item up to and including its "url".
void readItem(QXmlStreamReader &xml, UpdateItem &item)
{
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto element = xml.name();
        if (element == QLatin1String("name")) {
            item.name = xml.readElementText();
        } else if (element == QLatin1String("version")) {
            item.version = xml.readElementText();
        } else if (element == QLatin1String("url")) {
            item.url = xml.readElementText();
            return;
        }
    }
}

} // namespace

void UpdateFeed::read(const QByteArray &xml, QHash<QString, UpdateItem> &items)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement
            || reader.name() != QLatin1String("item"))
            continue;
        const auto found = items.find(reader.attributes().value(QLatin1String("name")).toString());
        if (found != items.end())
            readItem(reader, *found);
    }
    if (reader.hasError())
        qDebug() << "(UpdateFeed::read) Feed read up to an error:" << reader.errorString();
}
