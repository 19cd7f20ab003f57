#pragma once

#include "pointacquisition.h"

#include <QList>

// How two laps line up place by place. The compared lap is matched to the
// reference lap point by point by position: every reference point gets the
// compared point nearest to it within a window of indexes around its own,
// so that the compared lap's values can be read at the reference lap's
// places, and the time each lap took to reach them compared.
class LapAlignment
{
public:
    LapAlignment() = delete;

    // The index in compared of the point matched to each reference point:
    // one per reference point (none when either list is empty), each within
    // compared. The first reference point takes the first compared point,
    // the last the last, and each point e between them the compared point
    // nearest to it (great-circle distance in metres, as single precision;
    // the later index on equal distances) among the indexes from e − w up to
    // e + w, cut to the compared list. The window w is one more than the
    // larger of the difference of the counts and a quarter of the reference
    // lap: the compared lap may lie behind by more points than it ends
    // behind, and its points near the finish lie more than the difference of
    // the counts behind the reference ones. Laps of equal counts are matched
    // the same way, for they may still part mid-lap. A point without a
    // position fix lies nowhere: a compared one is never matched, and a
    // reference one (or a window without a compared point with a fix) takes
    // the point after the match before.
    static QList<qsizetype> matches(const QList<PointAcquisition> &reference,
                                    const QList<PointAcquisition> &compared);

    // The compared points matched to the reference points, in the order of
    // the reference points (the main window's recalibrateAcquisitions).
    static QList<PointAcquisition> alignedPoints(const QList<PointAcquisition> &reference,
                                                 const QList<PointAcquisition> &compared);
    // The same, from matches found before.
    static QList<PointAcquisition> alignedPoints(const QList<PointAcquisition> &compared,
                                                 const QList<qsizetype> &matches);

    // The time gap in seconds at each reference point: the time the
    // reference lap took from its first point to point i, less the time the
    // compared lap took from its first point to the same place. That place
    // lies on the compared lap's way on either side of the matched point, at
    // the foot of the reference point's perpendicular, its time interpolated
    // between the two compared points there: the gap does not step by the
    // sampling period. The compared lap's way runs through its points with a
    // fix, straight across a dropout, so that the gap does not step by the
    // dropout's length either; a reference point without a fix takes its gap
    // on the way, in time, between those of the reference points with a fix
    // around it. Positive where the compared lap got there earlier. The
    // first points meet at 0 and the last give the difference of the two
    // laps' times. One gap per match.
    static QList<double> timeGaps(const QList<PointAcquisition> &reference,
                                  const QList<PointAcquisition> &compared,
                                  const QList<qsizetype> &matches);
};
