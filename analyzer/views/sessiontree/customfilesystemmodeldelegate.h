#pragma once

#include <QMap>
#include <QString>
#include <QStyledItemDelegate>

// Draws the session tree's items: session files without their extension,
// new ones in bold, logger folders with a database icon and the name the
// user gave the logger in VrinMonitor.
class CustomFileSystemModelDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CustomFileSystemModelDelegate(QWidget *parent = nullptr);

    // The new marks by session file path (see SessionTreeMarks).
    void setOpenFiles(const QMap<QString, bool> &files);
    void insertOpenFiles(const QString &filePath, bool isNew);
    bool isOpenFileNew(const QString &filePath) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QMap<QString, bool> openFiles;
    QString configMonitorPath;
};
