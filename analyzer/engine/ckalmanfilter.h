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

// The two-state filter (two states, both measured, one control input) on
// plain floats: the matrices are read once from a CKalmanFilter of that
// shape, and each step computes what CKalmanFilter::Update computes, to the
// bit, without a matrix of its own.
class TwoStateKalman
{
public:
    using Mat = std::array<std::array<float, 2>, 2>;
    using Vec = std::array<float, 2>;

    static bool fits(const CKalmanFilter &filter);
    // The filter must fit.
    explicit TwoStateKalman(const CKalmanFilter &filter);

    // One predict-and-correct step; returns the state. A measurement that is
    // not finite only predicts.
    const Vec &update(const Vec &z);
    const Vec &state() const { return m_x; }
    const Mat &covariance() const { return m_p; }

private:
    // What a step makes of a covariance, which never depends on the
    // measurement: the predicted covariance, the gain and the corrected
    // covariance. The covariance soon settles on one value, to the bit;
    // from then on each step reuses them.
    struct CovarianceStep
    {
        Mat from;
        Mat predicted;
        Mat gain;
        Mat corrected;
        bool known = false;
    };

    const CovarianceStep &covarianceStep();

    CovarianceStep m_step;
    Mat m_a;
    Mat m_h;
    Mat m_r;
    Mat m_q;
    Mat m_p;
    Vec m_b;
    Vec m_x;
    float m_u;
};
