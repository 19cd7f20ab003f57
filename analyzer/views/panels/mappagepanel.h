#pragma once

#include <QWidget>

class QVBoxLayout;
class Session;

namespace Ui {
class MapPagePanel;
}

// The map area of the main window ("googleWidget"): the name and length of
// the session's map, or why it has none, over `webview_layout`, which
// receives the map page's web view. The map page plugs in here through the
// calls below; the form stays the panel's own.
class MapPagePanel : public QWidget
{
    Q_OBJECT

public:
    explicit MapPagePanel(QWidget *parent = nullptr);
    ~MapPagePanel() override;

    QVBoxLayout *webViewLayout() const;

    // The name and length of the session's map; the session has one.
    void showMapOf(const Session &session);
    // The session got no map.
    void showNoMap();
    // No session is shown: no map is named, and none is missed.
    void showNoSession();
    // Whether the map page shows the map service's imagery; one line says
    // when it does not.
    void showMapAvailable(bool available);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MapPagePanel *ui;
};
