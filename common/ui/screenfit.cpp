#include "screenfit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A title bar and a thin border, as most window managers draw them; what
// QDialog guesses too before any window has shown its frame.
const QMargins usualFrame(5, 35, 5, 5);

QMargins frameAround(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// A frame the window system drew: none (no window manager, or not shown
// yet) or an outsized one (a window embedded elsewhere) says nothing.
bool isDrawnFrame(const QMargins &frame)
{
    constexpr int widest = 40;
    constexpr int tallest = 80;
    return frame.top() > 0 && frame.left() >= 0 && frame.right() >= 0 && frame.bottom() >= 0
           && frame.left() + frame.right() < widest && frame.top() + frame.bottom() < tallest;
}

} // namespace

QMargins ScreenFit::frameOf(const QWidget *window)
{
    if (window->isVisible()) {
        const QMargins own = frameAround(window);
        if (isDrawnFrame(own))
            return own;
    }
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && other->isVisible() && other->isWindow()) {
            const QMargins frame = frameAround(other);
            if (isDrawnFrame(frame))
                return frame;
        }
    }
    return usualFrame;
}

QSize ScreenFit::room(const QRect &available, const QMargins &frame)
{
    return {std::max(0, available.width() - frame.left() - frame.right()),
            std::max(0, available.height() - frame.top() - frame.bottom())};
}

QSize ScreenFit::roomFor(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? room(screen->availableGeometry(), frameOf(window))
                  : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void ScreenFit::fit(QWidget *window, const QSize &wanted, bool moveInside)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize space = room(area, frame);
    window->setMinimumSize(window->minimumSize().boundedTo(space));
    const QSize size = wanted.boundedTo(space).expandedTo(window->minimumSize());
    if (!moveInside) {
        window->resize(size);
        return;
    }
    // Placed by its inner rectangle, which the window system frames: where
    // the frame is not known yet, a position would be taken for either.
    const QRect inner = window->geometry();
    const int left = area.left() + frame.left();
    const int top = area.top() + frame.top();
    const int right = area.right() + 1 - frame.right() - size.width();
    const int bottom = area.bottom() + 1 - frame.bottom() - size.height();
    window->setGeometry(QRect(QPoint(std::clamp(inner.left(), left, std::max(left, right)),
                                     std::clamp(inner.top(), top, std::max(top, bottom))),
                              size));
}
