/*
 * Compares two images pixel by pixel after bringing both to one format, so differing storage
 * formats do not count and alpha is ignored.
 */
#include "pixelsapart.h"

#include <QImage>

#include <cstdlib>

int pixelsApart(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int apart = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            // One channel is enough: red 100 against 101 passes, 100 against 102 counts.
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1
                || std::abs(qBlue(p) - qBlue(q)) > 1) {
                ++apart;
            }
        }
    }
    return apart;
}
