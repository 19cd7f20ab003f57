#pragma once

#include <QString>

// The names the session tree's file operations give: renaming a session
// file or folder, and the folder imports go to.
namespace SessionFileNames {

// The folder below the tree's root that imported session files go to.
QString importFolder(const QString &treeRoot);

// The text a rename starts from: the file name without ".tq1".
QString renameStartText(const QString &fileName);

// The characters a new name may not hold, as a validator pattern accepting
// the rest: \ / ` ~ @ # $ % ^ & * : ? " < > |
QString namePattern();

// The file name a rename to text gives: a session file keeps its ".tq1".
// Empty when the name is empty or holds a refused character.
QString renamedName(const QString &text, bool isFolder);

} // namespace SessionFileNames
