/*
 * Reads the maps of a folder into the session library and keeps them up to date. The watcher's
 * settled signal leads to onReloadMaps, which loads the maps and then emits reloaded.
 */
#include "trackmaps.h"

#include "mainwindowtext.h"
#include "mapsfolder.h"
#include "mapsfolderwatch.h"
#include "mapswidget.h"
#include "session.h"
#include "sessionlibrary.h"
#include "suiteconfig.h"

#include <QDir>
#include <QMessageBox>

TrackMaps::TrackMaps(SessionLibrary *library, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_library(library)
    , m_dialogParent(dialogParent)
{
}

TrackMaps::~TrackMaps() = default;

void TrackMaps::loadMapFiles(const QString &folder)
{
    QList<MapPtr> maps;
    const QStringList files = MapsFolder::files(folder);
    for (const QString &path : files) {
        // A file that gives no map is skipped, and the others still load.
        if (MapPtr map = MapsFolder::read(path, folder))
            maps.append(std::move(map));
    }
    m_library->setMaps(maps);
}

void TrackMaps::watch(const QString &folder)
{
    // Replaces any earlier watcher, whose connection ends with it: one folder is watched at a
    // time.
    m_watcher = std::make_unique<MapsFolderWatch>(folder);
    connect(m_watcher.get(), &MapsFolderWatch::settled, this, &TrackMaps::onReloadMaps);
}

void TrackMaps::onReloadMaps()
{
    const QString folder = SuiteConfig().mapsFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    loadMapFiles(folder);
    // Emitted last, so that the receivers find the new maps in the library.
    emit reloaded();
}

void TrackMaps::warnWhenNoMap(const QString &folder)
{
    if (!MapsFolder::isEmpty(folder))
        return;
    QMessageBox::critical(
        m_dialogParent, QStringLiteral("Warning"),
        QStringLiteral("%1 :\n %2")
            .arg(MainWindowText::tr("The map directory is currently empty. Please ensure to "
                                    "install the maps in the following directory: "),
                 folder));
}

void TrackMaps::openMaps()
{
    MapsWidget dialog(m_dialogParent, m_library->maps(), m_library->currentSession());
    connect(&dialog, &MapsWidget::mapChanged, this, &TrackMaps::mapChanged);
    connect(&dialog, &MapsWidget::autoDetectMap, this, &TrackMaps::autoDetectMap);
    // Maps copied into the folder while the dialog is open appear in it;
    // the reload drops the sessions, and shows the selected one again.
    const auto follow = [&] { dialog.showMaps(m_library->maps(), m_library->currentSession()); };
    // The lambdas use the local dialog by reference. As the dialog is also the context of the
    // connections, they end when it is destroyed on return.
    connect(m_library, &SessionLibrary::mapsChanged, &dialog, follow);
    // Null instead of the current session, which is about to go; the dialog gets a session again
    // when one is displayed.
    connect(m_library, &SessionLibrary::sessionsAboutToBeCleared, &dialog,
            [&] { dialog.showMaps(m_library->maps(), nullptr); });
    connect(m_library, &SessionLibrary::sessionDisplayed, &dialog, follow);
    dialog.exec();
}
