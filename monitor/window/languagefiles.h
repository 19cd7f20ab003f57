#pragma once

#include <QList>
#include <QString>

// The language files beside the Monitor: its translations ("vrinmonitor_" +
// code + ".qm" in the languages folder), which make the list of languages
// offered, and the resource file "Res.xml" of the program folder, which
// follows the language chosen.
namespace LanguageFiles {

struct Language
{
    QString name; // the language's English name ("French")
    QString code; // two letters ("fr")
};

// The languages of the translations in folder, in file-name order ignoring
// letter case.
QList<Language> available(const QString &languagesFolder);
// "vrinmonitor_fr.qm" gives "fr": the name without its last extension and
// without everything up to its first "_" (a name without "_" keeps its
// whole stem).
QString codeOfFile(const QString &fileName);
// The language part of a locale name ("fr_FR" gives "fr"; a name without
// "_" gives nothing).
QString codeOfLocale(const QString &localeName);

// Puts the copy for the language ("Res_en.xml", "Res_fr.xml") in place of
// "Res.xml" in programFolder, when both are there: written in full beside it
// and then renamed over it, so that "Res.xml" is never lost. Other languages
// leave it as it is. False (and one log line) when the copy could not be
// made; the program goes on.
bool switchResourceFile(const QString &programFolder, const QString &code);

} // namespace LanguageFiles
