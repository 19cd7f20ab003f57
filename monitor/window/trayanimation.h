#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// The tray pictures shown in turn while files move: six frames, one every
// 800 ms, the first one 800 ms after the start.
class TrayAnimation : public QObject
{
    Q_OBJECT

public:
    static constexpr int frameInterval = 800;

    explicit TrayAnimation(QObject *parent = nullptr);

    // From the first frame again.
    void start();
    void stop();
    bool isRunning() const { return animationTimer.isActive(); }

    // The resource path of the frame to show now; the next call gives the
    // one after it, the first again after the sixth.
    QString nextFrame();

signals:
    // Time for the next frame.
    void tick();

private:
    const QStringList animationIcons;
    QTimer animationTimer;
    int animationIndex = 0;
};
