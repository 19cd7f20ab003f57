/*
 * Works out the tree's names as plain text, without looking at the disk.
 */
#include "sessionfilenames.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

QString SessionFileNames::importFolder(const QString &treeRoot)
{
    return treeRoot + u"/Imported Sessions"_s;
}

QString SessionFileNames::renameStartText(const QString &fileName)
{
    return QString(fileName).remove(u".tq1"_s);
}

QString SessionFileNames::namePattern()
{
    return uR"([^\\/`~@#$%^&*:?"<>|]*)"_s;
}

QString SessionFileNames::renamedName(const QString &text, bool isFolder)
{
    // The pattern ends in a star and would match an empty stretch of any text, so it is anchored
    // to cover the whole name.
    static const QRegularExpression accepted(QRegularExpression::anchoredPattern(namePattern()));
    if (text.isEmpty() || !accepted.match(text).hasMatch())
        return {};
    return isFolder ? text : text + u".tq1"_s;
}
