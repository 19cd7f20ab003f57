#pragma once

#include "sessionfilesystemmodel.h"

#include <QMap>
#include <QString>
#include <QWidget>

class CustomFileSystemModelDelegate;
class QTreeView;

namespace Ui {
class SessionTreePanel;
}

// The left pane of the main window: the session tree `tw_arbo` over a file
// system model of the acquisition folder, showing its folders and session
// files drawn by CustomFileSystemModelDelegate. The main window reacts to
// the model's and the selection's notifications (the load road, files
// appearing and going); this panel builds the model and finds items by path.
class SessionTreePanel : public QWidget
{
    Q_OBJECT

public:
    explicit SessionTreePanel(QWidget *parent = nullptr);
    ~SessionTreePanel() override;

    QTreeView *tree() const;
    // Null until showFolder.
    SessionFileSystemModel *fileModel() const { return m_model; }
    CustomFileSystemModelDelegate *marks() const { return m_delegate; }

    // A new model over folder (only session files and folders shown,
    // renames allowed, the folder as root and current item), drawn with
    // the given new marks; the previous model goes.
    void showFolder(const QString &folder, const QMap<QString, bool> &newMarks);

    // The file path of the current item; empty when none.
    QString currentFilePath() const;
    // Makes the item of path current and selected, its folders expanded.
    // False when the model has no item for it.
    bool selectPath(const QString &path);
    void clearCurrent();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::SessionTreePanel *ui;
    SessionFileSystemModel *m_model = nullptr;
    CustomFileSystemModelDelegate *m_delegate = nullptr;
};
