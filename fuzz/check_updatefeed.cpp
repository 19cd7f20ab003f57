// The update feed "_Infos.xml" the Analyzer and the Monitor read.

#include "fuzzchecks.h"

#include "updatefeed.h"

namespace {

const QStringList itemNames{
    QStringLiteral("Vrin Analyzer MacOS"),
    QStringLiteral("Vrin Monitor MacOS"),
    QStringLiteral("Vrin Firmware"),
    QStringLiteral("BT Firmware"),
};

QString check(const QByteArray &input)
{
    QHash<QString, UpdateItem> items;
    for (const QString &name : itemNames)
        items.insert(name, UpdateItem{QStringLiteral("kept"), QStringLiteral("kept"), {}});
    UpdateFeed::read(input, items);
    if (items.size() != itemNames.size())
        return QStringLiteral("the reader added or removed items");
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!itemNames.contains(it.key()))
            return QStringLiteral("the reader added the item %1").arg(it.key());
    }
    return {};
}

QList<QByteArray> seeds()
{
    return {
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<infos>\n"
                   "<item name=\"Vrin Monitor MacOS\"><name>VrinMonitor.pkg</name>"
                   "<version>1.8.0.0</version><url>https://updates.example/m.pkg</url></item>\n"
                   "<item name=\"Vrin Analyzer MacOS\"><name>VrinAnalyzer.pkg</name>"
                   "<version>1.8.0.0</version><url>https://updates.example/a.pkg</url></item>\n"
                   "<item name=\"Vrin Firmware\"><name>Firm</name><version>1.6.0.0</version>"
                   "<url>https://updates.example/f.cin</url></item>\n</infos>\n"),
        QByteArray("<a><b><item name=\"BT Firmware\"><x><version>2.0</version></x><name>bt"
                   "</name></item><item name=\"Vrin Firmware\"><url>u</url></item></b></a>"),
        QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><name>n&amp;&#233;"
                   "<![CDATA[x]]></name><broken"),
    };
}

} // namespace

FuzzTarget updateFeedTarget()
{
    return {"update_feed", check, seeds};
}
