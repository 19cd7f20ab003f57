#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QModelIndex;
class QPoint;
class QWidget;
class Session;
class SessionLibrary;
class SessionTreePanel;

// The session tree's context menu and what it does to the files: import,
// rename, delete, new folder, and the loaded sessions and remembered
// settings that follow a file moved or renamed. Its questions and warnings
// open over the dialog parent (the main window). The exports and the
// multi-session ideal time are the window's: the menu asks for them.
class SessionFileActions : public QObject
{
    Q_OBJECT

public:
    // The import's file dialog: parent, caption, start location and filter
    // in; the chosen files out (none when cancelled).
    using OpenFilesDialog
        = std::function<QStringList(QWidget *, const QString &, const QString &, const QString &)>;

    SessionFileActions(SessionTreePanel *tree, SessionLibrary *library, QString configAnalyzerPath,
                       QWidget *dialogParent);

    void setOpenFilesDialog(OpenFilesDialog dialog);
    // The loaded sessions of the tree's selected rows, gathered when the
    // menu opens; those dropped since are left out.
    QList<Session *> selectedSessions() const;
    // The menu for the tree's current item; null when there is none.
    QMenu *treeMenu();
    void slotCustomTreeViewMenuRequested(const QPoint &pos);
    void importSession();
    void removeFile();
    void renameFile();
    void newFolder();
    // Whether the file was just imported, forgotten as it is asked: its row's
    // arrival keeps its new mark whatever its own byte says.
    bool takeImported(const QString &path);
    // A file or folder of the tree got another name or place: the loaded
    // sessions and the remembered settings follow it.
    void followFileMove(const QString &oldPath, const QString &newPath);
    void warnDropRefused(const QStringList &names, const QString &folder);

signals:
    void computeIdealTimeRequested();
    void exportSessionRequested();
    void exportSessionDataRequested();

private:
    // The tree's current item; invalid when there is none.
    QModelIndex currentTreeItem() const;

    SessionTreePanel *m_tree;
    SessionLibrary *m_library;
    QString m_configAnalyzerPath;
    QWidget *m_dialogParent;
    OpenFilesDialog m_openFilesDialog;
    QList<QPointer<Session>> m_selectedSessions;
    QSet<QString> m_importedFiles;
};
