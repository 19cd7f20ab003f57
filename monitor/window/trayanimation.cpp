/*
 * Steps through a fixed list of pictures: the timer says when, and the receiver of tick() fetches
 * the frame with nextFrame().
 */
#include "trayanimation.h"

namespace {

QStringList framePaths()
{
    QStringList paths;
    for (int frame = 1; frame <= 6; ++frame)
        paths.append(QStringLiteral(":/Resources/Icon %1 32x32.png").arg(frame));
    return paths;
}

} // namespace

TrayAnimation::TrayAnimation(QObject *parent)
    : QObject(parent)
    , animationIcons(framePaths())
{
    animationTimer.setInterval(frameInterval);
    connect(&animationTimer, &QTimer::timeout, this, &TrayAnimation::tick);
}

void TrayAnimation::start()
{
    // Starting an active timer restarts it, so the first tick is again a full interval away.
    animationIndex = 0;
    animationTimer.start();
}

void TrayAnimation::stop()
{
    animationTimer.stop();
}

QString TrayAnimation::nextFrame()
{
    const QString frame = animationIcons.at(animationIndex);
    // After index 5, 6 < 6 fails and the index returns to 0.
    animationIndex = animationIndex + 1 < animationIcons.size() ? animationIndex + 1 : 0;
    return frame;
}
