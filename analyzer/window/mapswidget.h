#pragma once

#include "map.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class Session;

namespace Ui {
class MapsWidget;
}

// The map choice dialog: the maps of the maps folder in a combo box, by
// their whole names (relative to the folder) in name order, the current
// session's map chosen; choosing another map or asking for the
// automatic detection takes effect at once, through the main window.
class MapsWidget : public QDialog
{
    Q_OBJECT

public:
    // The session may be null (none loaded): nothing can be chosen for it.
    MapsWidget(QWidget *parent, const QList<MapPtr> &maps, Session *session);
    ~MapsWidget() override;

    // The maps folder changed while the dialog is open: its list and its
    // session become the library's new ones.
    void showMaps(const QList<MapPtr> &maps, Session *session);
    void displayMapList();
    void onMapInfoChanged();
    void onOtherMapSelected(int index);
    void onAutoDetectMap();

signals:
    // The map the user chose, with LoadRoad::UserChoice.
    void mapChanged(const QList<MapPtr> &newMap, int autoFindMap);
    // Automatic detection for the current session (null).
    void autoDetectMap(Session *session);

private:
    void selectSessionMap();

    Ui::MapsWidget *ui;
    QList<MapPtr> m_maps;
    // The maps folder may change while the dialog is open, which drops
    // every session.
    QPointer<Session> m_session;
};
