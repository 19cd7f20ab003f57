#pragma once

#include "cmatrix.h"

#include <array>

// A general linear Kalman filter over CMatrix. The user sets every matrix
// before the first Update; all arithmetic is single precision, each product
// and sum a new matrix, so the results are reproducible to the bit.
class CKalmanFilter
{
public:
    CKalmanFilter() = default;
    virtual ~CKalmanFilter() = default;

    // One predict-and-correct step with the measurement z; returns the state.
    // A measurement holding a value that is not finite (a damaged record)
    // would turn the state into NaN for good, so it only predicts.
    CMatrix &Update(const CMatrix &z);
    // The same step with a measurement of two values, without a matrix for
    // it; returns the state's two values. For a filter of two states, both
    // measured, with one control input.
    std::array<float, 2> Update(float z0, float z1);

    CMatrix P; // state covariance
    CMatrix x; // state
    CMatrix A; // state transition
    CMatrix B; // control input matrix
    CMatrix u; // control input
    CMatrix H; // observation
    CMatrix R; // measurement noise covariance
    CMatrix Q; // process noise covariance

private:
    bool hasTwoStateShape() const;
    CMatrix &updateTwoState(const std::array<float, 2> &z);
};
