#include "ckalmanfilter.h"

#include <cmath>

namespace {

bool isFinite(const CMatrix &m)
{
    for (unsigned i = 0; i < m.RowCount(); ++i) {
        for (unsigned j = 0; j < m.ColumnCount(); ++j) {
            if (!std::isfinite(m(i, j)))
                return false;
        }
    }
    return true;
}

} // namespace

CMatrix &CKalmanFilter::Update(const CMatrix &z)
{
    x = A * x + B * u;
    P = A * P * A.Transpose() + Q;
    if (!isFinite(z))
        return x;

    const CMatrix hT = H.Transpose();
    const CMatrix s = H * P * hT + R;
    const CMatrix k = P * hT * s.Inverse();
    const CMatrix y = z - H * x;
    x = x + k * y;
    P = (CMatrix::Identity(P.RowCount()) - k * H) * P;
    return x;
}
