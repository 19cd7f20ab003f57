#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps a top-level window within the screen it opens on, so that a laptop's
// small screen shows all of it (the bottom of a form, a status bar): its
// size and its minimum size no larger than the screen's available area less
// the window's frame, and the frame inside that area. Where the screen is
// large enough, the size asked for is given unchanged.
class ScreenFit
{
public:
    // What the window system draws around a window: a shown top-level
    // window's own frame, else a usual title bar and border.
    static QMargins frameOf(const QWidget *window);

    // The room a window has inside the available area, its frame taken off.
    static QSize room(const QRect &available, const QMargins &frame);

    // Gives the window the wanted size, bounded by the room of its screen,
    // and bounds its minimum size likewise. A window not placed by a dialog's
    // parent (moveInside) is also moved so that its frame lies in the area.
    static void fit(QWidget *window, const QSize &wanted, bool moveInside = false);

    // The room of the window's screen.
    static QSize roomFor(const QWidget *window);
};
