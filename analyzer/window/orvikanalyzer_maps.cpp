#include "orvikanalyzer.h"

#include "mapsfolder.h"
#include "mapswidget.h"
#include "session.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "suiteconfig.h"

#include <QDir>
#include <QMessageBox>

void OrvikAnalyzer::loadMapFiles(const QString &folder)
{
    QList<MapPtr> maps;
    const QStringList files = MapsFolder::files(folder);
    for (const QString &path : files) {
        if (MapPtr map = decodeMapFile(path, folder))
            maps.append(std::move(map));
    }
    m_library->setMaps(maps);
}

MapPtr OrvikAnalyzer::decodeMapFile(const QString &path, const QString &folder)
{
    return MapsFolder::read(path, folder);
}

void OrvikAnalyzer::watchMapsFolder(const QString &folder)
{
    m_mapsWatcher = std::make_unique<MapsFolderWatch>(folder);
    connect(m_mapsWatcher.get(), &MapsFolderWatch::settled, this, &OrvikAnalyzer::onReloadMaps);
}

// Once per burst of changes. The folder is read anew from Config.ini, so a
// folder chosen meanwhile in VrinMonitor is the one loaded.
void OrvikAnalyzer::onReloadMaps()
{
    const QString folder = SuiteConfig().mapsFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    loadMapFiles(folder);
    clearLoadedSessions();
    onSessionDisplayedChange();
}

bool OrvikAnalyzer::isMapDirectoryEmpty(const QString &folder)
{
    return MapsFolder::isEmpty(folder);
}

void OrvikAnalyzer::warnWhenNoMap(const QString &folder)
{
    if (!isMapDirectoryEmpty(folder))
        return;
    QMessageBox::critical(this, QStringLiteral("Warning"),
                          QStringLiteral("%1 :\n %2")
                              .arg(tr("The map directory is currently empty. Please ensure to "
                                      "install the maps in the following directory: "),
                                   folder));
}

void OrvikAnalyzer::clearLoadedSessions()
{
    m_sessionInfos->flush();
    m_library->clear();
}

void OrvikAnalyzer::openMaps()
{
    MapsWidget dialog(this, m_library->maps(), m_library->currentSession());
    connect(&dialog, &MapsWidget::mapChanged, this, &OrvikAnalyzer::onMapChanged);
    connect(&dialog, &MapsWidget::autoDetectMap, this, &OrvikAnalyzer::autoDetectMap);
    // Maps copied into the folder while the dialog is open appear in it;
    // the reload drops the sessions, and shows the selected one again.
    const auto follow = [&] { dialog.showMaps(m_library->maps(), m_library->currentSession()); };
    connect(m_library, &SessionLibrary::mapsChanged, &dialog, follow);
    connect(m_library, &SessionLibrary::sessionsAboutToBeCleared, &dialog,
            [&] { dialog.showMaps(m_library->maps(), nullptr); });
    connect(m_library, &SessionLibrary::sessionDisplayed, &dialog, follow);
    dialog.exec();
}

void OrvikAnalyzer::onMapChanged(const QList<MapPtr> &maps, int mode)
{
    onMapChanged2(maps, nullptr, true, mode);
}
