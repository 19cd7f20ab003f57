// Every resource VrinMonitor names opens from the resources built into it:
// icons and images of the code and the forms, the style sheets and their
// images; and so does every picture whose name the code puts together at run
// time (status indicators, GPS levels, tray states and animation).

#include "devicestatuslook.h"
#include "resourcereferences.h"
#include "systemstate.h"
#include "trayanimation.h"

#include <QTest>

class TestMonitorResources : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedResourceOpens();
    void picturesNamedAtRunTime();
};

void TestMonitorResources::everyNamedResourceOpens()
{
    const QList<ResourceReference> references = resourceReferences(
        QStringLiteral(VRIN_SOURCE_DIR), {"monitor", "common", "darkstyle"});
    QVERIFY(references.size() > 20);
    const QStringList faults = resourceFaults(references);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestMonitorResources::picturesNamedAtRunTime()
{
    QStringList pictures;
    for (std::uint32_t errors : {0x00u, 0xffu}) {
        HCOMDEVICESTATUS status{};
        status.errorFlags = errors;
        const DeviceStatusLook look = deviceStatusLook(status);
        for (const StatusIndicator &indicator : look.indicators)
            pictures << indicator.picture;
    }
    for (const StatusIndicator &indicator : unlinkedIndicators())
        pictures << indicator.picture;
    for (int level = 0; level <= 60; level += 5)
        pictures << gpsLevelPicture(level);
    pictures << noGpsLevelPicture() << recordPicture(true) << recordPicture(false)
             << unlinkedRecordPicture();
    for (const SYSTEMSTATE state :
         {PAUSED, SCANNING, RUNNING, CONNECTED, SYNCHRONIZING, IN_ERROR}) {
        if (const char *picture = systemStateLook(state).picture)
            pictures << QString::fromLatin1(picture);
    }
    TrayAnimation animation;
    for (int frame = 0; frame < 6; ++frame)
        pictures << animation.nextFrame();
    pictures.removeDuplicates();
    QVERIFY(pictures.size() > 30);

    QStringList faults;
    for (const QString &picture : pictures) {
        const QString fault = resourceFault(picture);
        if (!fault.isEmpty())
            faults << picture + ' ' + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestMonitorResources)
#include "tst_monitorresources.moc"
