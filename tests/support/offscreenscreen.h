#pragma once

#include <QSize>

// Gives the offscreen platform one screen of that size, in place of its
// 800 x 800 one: called before the application exists (a Qt Test's
// initMain), it names the screen's description to the platform, which reads
// it at start. False when the description could not be written.
bool useOffscreenScreen(const QSize &size);
