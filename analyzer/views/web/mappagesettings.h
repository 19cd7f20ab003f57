#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QUrl>

// The map page's own settings in ConfigAnalyzer.ini: the address of the
// online map script, its maps API key and the addresses of the three cursor
// images. All are empty by default. The key travels only inside the script
// address handed to the page: it is never logged or shown.
class MapPageSettings
{
public:
    static constexpr QLatin1StringView scriptAddressKey{"mapScriptAddress"};
    static constexpr QLatin1StringView apiKeyKey{"mapsApiKey"};
    static constexpr QLatin1StringView cursorTargetKey{"mapCursorTarget"};
    static constexpr QLatin1StringView cursorRabbitKey{"mapCursorRabbit"};
    static constexpr QLatin1StringView cursorTurtleKey{"mapCursorTurtle"};

    MapPageSettings() = default;
    static MapPageSettings read(const QString &iniPath);
    // Writes each of the keys above that the file lacks, empty, so that the
    // user finds them there; a value already set is kept.
    static void writeDefaultsIfMissing(const QString &iniPath);

    // Stores the map service the user set up: the script address and the
    // key, each trimmed. The file then holds a secret: it is made readable
    // by its owner alone. False (one log line, without the key) when the
    // file could not be written.
    static bool writeMapService(const QString &iniPath, const QString &scriptAddress,
                                const QString &apiKey);

    QString scriptAddress() const { return m_scriptAddress; }
    QString apiKey() const { return m_apiKey; }

    // The page may load code and images only from our own resources or over
    // HTTPS: a plain-HTTP map script could be swapped on the way.
    static bool isAllowedAddress(const QUrl &url);

    // The map script's address with the key as its "key" query item; empty
    // when the address or the key is missing, or the address is not allowed.
    QUrl mapScriptUrl() const;
    // The script that gives the page its settings before its own scripts
    // run. Logs why the page will have no map script, or will use its own
    // cursor images.
    QString pageScript() const;
    // The text with the key masked, for log lines that may quote the map
    // script's address.
    QString withoutKey(QString text) const;

private:
    QString m_scriptAddress;
    QString m_apiKey;
    QString m_cursorTarget;
    QString m_cursorRabbit;
    QString m_cursorTurtle;
};
