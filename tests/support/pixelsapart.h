#pragma once

class QImage;

// The number of pixels whose colours lie more than one step apart in two
// drawings of one size (a curve drawn through a pixmap may round its
// antialiased edges one step apart); -1 when the sizes differ.
int pixelsApart(const QImage &a, const QImage &b);
