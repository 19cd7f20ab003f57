/*
 * Derives language codes from file and locale names, and puts one language's resource file in
 * place as Res.xml. available builds its list with codeOfFile, while the other two functions work
 * on their own.
 */
#include "languagefiles.h"

#include "atomicfile.h"
#include "monitoruilog.h"

#include <QDir>
#include <QFile>
#include <QLocale>

QList<LanguageFiles::Language> LanguageFiles::available(const QString &languagesFolder)
{
    QList<Language> languages;
    const QStringList files = QDir(languagesFolder)
                                  .entryList({QStringLiteral("vrinmonitor*.qm")}, QDir::Files,
                                             QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString code = codeOfFile(file);
        // For vrinmonitor_fr.qm the code is fr and QLocale supplies the English name, French.
        languages.append({QLocale::languageToString(QLocale(code).language()), code});
    }
    return languages;
}

QString LanguageFiles::codeOfFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    // Cuts after the first underscore, so a stem ending in _pt_BR gives pt_BR. Without an
    // underscore indexOf returns -1, and mid(0) keeps the whole stem.
    return stem.mid(stem.indexOf(QLatin1Char('_')) + 1);
}

QString LanguageFiles::codeOfLocale(const QString &localeName)
{
    // The last underscore counts here: fr_FR gives fr and zh_Hans_CN gives zh_Hans, while a name
    // without one, such as C, gives an empty code.
    const qsizetype underscore = localeName.lastIndexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : localeName.left(underscore);
}

bool LanguageFiles::switchResourceFile(const QString &programFolder, const QString &code)
{
    const QString target = programFolder + QStringLiteral("/Res.xml");
    // True also covers having nothing to switch: no Res.xml in the folder, or a code other than en
    // and fr.
    if (!QFile::exists(target) || (code != QLatin1String("en") && code != QLatin1String("fr")))
        return true;
    QFile source(programFolder + QStringLiteral("/Res_%1.xml").arg(code));
    QString error;
    // The copy is opened before Res.xml is touched, so a missing Res_fr.xml leaves the present
    // file in place.
    if (!source.open(QIODevice::ReadOnly)) {
        qCDebug(monitorUiLog) << "(LanguageFiles::switchResourceFile) Res.xml kept, no copy for"
                              << code << ":" << source.errorString();
        return false;
    }
    if (!AtomicFile::write(target, source.readAll(), &error)) {
        qCDebug(monitorUiLog)
            << "(LanguageFiles::switchResourceFile) Res.xml kept, the program folder cannot "
               "be written:"
            << error;
        return false;
    }
    return true;
}
