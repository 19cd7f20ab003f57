#pragma once

#include <QFileSystemModel>
#include <QStringList>

// The session tree's file model. Files and folders dropped on a folder are
// moved (or copied) there as the framework's model does, except that a
// file or folder of the same name already there is never replaced: those
// are left out and reported. Each move is announced, so that the loaded
// sessions follow their files.
class SessionFileSystemModel : public QFileSystemModel
{
    Q_OBJECT

public:
    explicit SessionFileSystemModel(QObject *parent = nullptr);

    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // A file or folder now lies at newPath.
    void fileMoved(const QString &oldPath, const QString &newPath);
    // Names left where they were: taken at the target, or the move failed.
    void dropRefused(const QStringList &names, const QString &folder);
};
