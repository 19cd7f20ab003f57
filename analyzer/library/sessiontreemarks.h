#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// The rules behind the session tree's texts, apart from any widget: which
// session files are new (drawn bold) and which folders are a logger's.
//
// New marks are kept by the file's full path. Two files of the same name in
// two logger folders (two loggers recording in the same minute) each keep
// their own mark, and a file never borrows the mark of another file whose
// name merely contains its own.
class SessionTreeMarks
{
public:
    static constexpr qsizetype addressLength = 17; // "00.11.22.33.44.55"

    // Every session file (".tq1", case-sensitive) below folder, in all
    // sub-folders, in the directory iterator's order; hidden files are
    // skipped. The listing ends early, with the files found so far, once
    // stop (asked before each entry) says so.
    static QStringList sessionFiles(const QString &folder, const std::function<bool()> &stop = {});

    // The new flag of every session file (".tq1", case-sensitive) below
    // folder, by full path. Each file is peeked at, not read: a file that
    // cannot be read is not new. Hidden files are skipped.
    static QMap<QString, bool> scan(const QString &folder);

    // The settings group of the logger whose folder is shown with this text:
    // the 17 characters after the text's last "(" (not its first character)
    // with ":" written "."; empty when fewer follow it.
    static QString loggerAddress(const QString &text);

    // The key of a logger's custom name in the Monitor's settings.
    static QString customNameKey(const QString &address);
};
