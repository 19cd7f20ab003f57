/*
 * Reads the map page's addresses and key from an INI file, stores the pair the user typed, and
 * builds the script that hands the values to the page. The script address and the cursor images
 * pass isAllowedAddress before they reach that script; an address that fails is replaced by an
 * empty text. mapScriptUrl joins address and key, and withoutKey undoes this for log lines by
 * masking the key.
 */
#include "mappagesettings.h"

#include "mappagelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrlQuery>

namespace {

const QString maskedKey = QStringLiteral("***");

// A cursor image's address as the page gets it: empty (the page then uses
// its own image) unless the setting names an allowed address.
QString cursorAddress(const QString &setting, QLatin1StringView key)
{
    // An empty setting is the normal default, so it returns before the warning below.
    if (setting.isEmpty())
        return {};
    const QUrl url(setting);
    if (MapPageSettings::isAllowedAddress(url))
        return url.toString(QUrl::FullyEncoded);
    qCWarning(lcMapPage).noquote()
        << "(MapPageSettings) The address of" << key
        << "is neither HTTPS nor a resource: the page uses its own cursor image";
    return {};
}

} // namespace

MapPageSettings MapPageSettings::read(const QString &iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    MapPageSettings settings;
    // Trimming here lets the settings dialog compare its own trimmed fields with these values
    // without seeing stray blanks as a change.
    settings.m_scriptAddress = ini.value(scriptAddressKey).toString().trimmed();
    settings.m_apiKey = ini.value(apiKeyKey).toString().trimmed();
    settings.m_cursorTarget = ini.value(cursorTargetKey).toString().trimmed();
    settings.m_cursorRabbit = ini.value(cursorRabbitKey).toString().trimmed();
    settings.m_cursorTurtle = ini.value(cursorTurtleKey).toString().trimmed();
    return settings;
}

void MapPageSettings::writeDefaultsIfMissing(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    bool written = false;
    for (QLatin1StringView key :
         {scriptAddressKey, apiKeyKey, cursorTargetKey, cursorRabbitKey, cursorTurtleKey}) {
        // A key counts as present once written, even with an empty value, so later calls leave it
        // alone and do not write the file again.
        if (!ini.contains(key)) {
            ini.setValue(key, QString());
            written = true;
        }
    }
    if (!written)
        return;
    // Writing now rather than in the destructor lets status() show whether the write worked.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        qCWarning(lcMapPage) << "(MapPageSettings::writeDefaultsIfMissing) Cannot write" << iniPath;
}

bool MapPageSettings::writeMapService(const QString &iniPath, const QString &scriptAddress,
                                      const QString &apiKey)
{
    // Restricted before the key is in it; the settings' later writes
    // replace the file with one of the same permissions.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    QFile file(iniPath);
    // Append creates a missing file without emptying an existing one, so the other settings
    // survive. Permissions are only tried once the file is open.
    const bool restricted = file.open(QIODevice::Append)
                            && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.close();
    if (!restricted) {
        qCWarning(lcMapPage) << "(MapPageSettings::writeMapService) Cannot keep" << iniPath
                             << "to its owner: the map service is not stored";
        return false;
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(scriptAddressKey, scriptAddress.trimmed());
    ini.setValue(apiKeyKey, apiKey.trimmed());
    ini.sync();
    if (ini.status() == QSettings::NoError)
        return true;
    qCWarning(lcMapPage) << "(MapPageSettings::writeMapService) Cannot write the map service to"
                         << iniPath;
    return false;
}

bool MapPageSettings::isAllowedAddress(const QUrl &url)
{
    // An empty QUrl is not valid, so an empty address is refused here.
    if (!url.isValid())
        return false;
    // QUrl keeps schemes in lower case, so "HTTPS" in the setting matches too.
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    return url.scheme() == QLatin1String("qrc");
}

QUrl MapPageSettings::mapScriptUrl() const
{
    QUrl url(m_scriptAddress);
    if (m_scriptAddress.isEmpty() || m_apiKey.isEmpty() || !isAllowedAddress(url))
        return {};
    QUrlQuery query(url);
    // A key already in the address is dropped and the other items stay: "?v=3&key=old" becomes
    // "?v=3" before the stored key is added.
    query.removeAllQueryItems(QStringLiteral("key"));
    // QUrlQuery expects encoded values: a key "a+b" goes in as "a%2Bb", where a bare plus sign
    // could be read as a blank.
    query.addQueryItem(QStringLiteral("key"),
                       QString::fromLatin1(QUrl::toPercentEncoding(m_apiKey)));
    url.setQuery(query);
    return url;
}

// The two log branches mirror the conditions under which mapScriptUrl returns an empty address.
// The object is frozen and its property not writable, so page scripts can neither alter nor
// replace it.
QString MapPageSettings::pageScript() const
{
    if (m_scriptAddress.isEmpty() || m_apiKey.isEmpty())
        qCInfo(lcMapPage)
            << "(MapPageSettings) No map script address or maps API key is set: the map page"
               " shows no map";
    else if (!isAllowedAddress(QUrl(m_scriptAddress)))
        qCWarning(lcMapPage)
            << "(MapPageSettings) The map script address is neither HTTPS nor a resource:"
               " the map page shows no map";
    const QJsonObject values{
        {QStringLiteral("mapScript"), mapScriptUrl().toString(QUrl::FullyEncoded)},
        {QStringLiteral("cursorTarget"), cursorAddress(m_cursorTarget, cursorTargetKey)},
        {QStringLiteral("cursorRabbit"), cursorAddress(m_cursorRabbit, cursorRabbitKey)},
        {QStringLiteral("cursorTurtle"), cursorAddress(m_cursorTurtle, cursorTurtleKey)},
    };
    // JSON is a JavaScript literal: the values arrive as data, whatever they hold.
    return QStringLiteral("Object.defineProperty(window, 'vrinPageSettings', "
                          "{value: Object.freeze(%1)});")
        .arg(QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)));
}

QString MapPageSettings::withoutKey(QString text) const
{
    // Replacing an empty key would insert the mask around each character of the text.
    if (m_apiKey.isEmpty())
        return text;
    // The key may appear as stored or as mapScriptUrl encodes it, so both forms are masked: "a+b"
    // and "a%2Bb".
    text.replace(m_apiKey, maskedKey);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_apiKey));
    if (encoded != m_apiKey)
        text.replace(encoded, maskedKey);
    return text;
}
