#pragma once

#include "linearsensorpoint.h"

#include <QList>

#include <span>

// The samples of one side of a point, as it holds or as a recording keeps
// them: a view that owns nothing.
using SampleSpan = std::span<const LinearSensorPoint>;

// What a point tells of its samples of one side: the mean position (their
// sum over a full group of ten, whatever the point holds), the position
// and speed extremes. A point without samples keeps the start values
// below; with samples they are computed from wider ones, in sample order.
struct SampleStatistics
{
    float moy = 0.0f;
    float min = 200000.0f;
    float max = -200000.0f;
    float speedMin = 200000.0f;
    float speedMax = -200000.0f;

    static SampleStatistics of(SampleSpan samples);
};

// Whether two runs of samples hold the same samples, compared exactly.
bool sameSamples(SampleSpan a, SampleSpan b);

// Appends the samples to the list.
void appendSamples(QList<LinearSensorPoint> &list, SampleSpan samples);
