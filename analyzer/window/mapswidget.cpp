/*
 * Lists maps in a combo box and reports the user's choice by signal, without assigning a map to
 * the session itself. showMaps sorts the maps, follows the given session and refills the box;
 * after that, the session's mapInfoChanged only moves the selection. Entry 0 is blank, so the map
 * at position i of the sorted list is entry i + 1.
 */
#include "mapswidget.h"
#include "ui_mapswidget.h"

#include "loadroad.h"
#include "screenfit.h"
#include "session.h"

#include <algorithm>

MapsWidget::MapsWidget(QWidget *parent, const QList<MapPtr> &maps, Session *session)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::MapsWidget)
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    connect(ui->pb_ok, &QPushButton::clicked, this, &QDialog::accept);
    showMaps(maps, session);
}

void MapsWidget::showMaps(const QList<MapPtr> &maps, Session *session)
{
    // Without this, the former session would go on moving the selection, and passing the same
    // session twice would connect it twice.
    if (m_session)
        disconnect(m_session, &Session::mapInfoChanged, this, &MapsWidget::onMapInfoChanged);
    m_maps = maps;
    // By name, whatever order the maps folder listed them in.
    std::sort(m_maps.begin(), m_maps.end(), [](const MapPtr &a, const MapPtr &b) {
        const int order = QString::compare(a->getMapFileName(), b->getMapFileName(),
                                           Qt::CaseInsensitive);
        // Names that differ only in case are ordered by a case-sensitive comparison, so "/A.map"
        // comes before "/a.map" whatever the input order.
        return order != 0 ? order < 0 : a->getMapFileName() < b->getMapFileName();
    });
    m_session = session;
    if (m_session) {
        connect(m_session, &Session::mapInfoChanged, this, &MapsWidget::onMapInfoChanged);
        ui->label->setText(
            tr("Choose other Map for session : %1 ").arg(m_session->getFileSessionName()));
    } else {
        ui->label->setText(tr("No session loaded"));
    }
    ui->pb_autoDetectMap->setEnabled(!m_session.isNull());
    displayMapList();
}

MapsWidget::~MapsWidget()
{
    delete ui;
}

void MapsWidget::displayMapList()
{
    ui->cb_otherMap->clear();
    ui->cb_otherMap->addItem(QString());
    for (const MapPtr &map : std::as_const(m_maps))
        ui->cb_otherMap->addName(map->getMapFileName());
    selectSessionMap();
    // activated is sent for the user's picks and not for setCurrentIndex, so showing the session's
    // map does not assign it. UniqueConnection keeps a single connection although each refill
    // passes here.
    connect(ui->cb_otherMap, &QComboBox::activated, this, &MapsWidget::onOtherMapSelected,
            Qt::UniqueConnection);
    connect(ui->pb_autoDetectMap, &QPushButton::clicked, this, &MapsWidget::onAutoDetectMap,
            Qt::UniqueConnection);
}

// The entry of the session's map; the first map when the session has none
// or its map is not in the list (shown, not assigned).
void MapsWidget::selectSessionMap()
{
    // Without a session the blank entry stays current, being the first one added to the cleared
    // box.
    if (!m_session)
        return;
    const qsizetype position = m_maps.indexOf(m_session->getMapInfos());
    if (position >= 0)
        ui->cb_otherMap->setCurrentIndex(int(position) + 1);
    else
        ui->cb_otherMap->setCurrentIndex(m_maps.isEmpty() ? 0 : 1);
}

void MapsWidget::onMapInfoChanged()
{
    selectSessionMap();
}

void MapsWidget::onOtherMapSelected(int index)
{
    const QString name = ui->cb_otherMap->itemText(index);
    // Searched from the end, so of several maps with one name the last is sent. The blank entry
    // matches none and changes nothing.
    for (auto it = m_maps.crbegin(); it != m_maps.crend(); ++it) {
        if ((*it)->getMapFileName() == name && !name.isEmpty()) {
            emit mapChanged({*it}, LoadRoad::UserChoice);
            return;
        }
    }
}

void MapsWidget::onAutoDetectMap()
{
    // The selection is left alone here; it moves when the session reports mapInfoChanged.
    emit autoDetectMap(nullptr);
}
