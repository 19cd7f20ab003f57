/*
 * Checks the Kalman filter at two levels: the filter classes by themselves, and Session, which
 * applies them to recorded points. The general CKalmanFilter and the plain-float TwoStateKalman
 * are stepped beside matrixStep(), and the three must agree to the bit. The session tests build
 * points from speeds and accelerations, call applyKalmanFilter() and read the points back. They
 * cover known values, the limits, damaged records and the rule that a set of points is filtered
 * only once.
 */
#include "ckalmanfilter.h"
#include "session.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Speed gained in one step per g, as the filter's transition holds it.
constexpr float speedPerAccelStep = 3.5316002f;

PointAcquisition point(double speed, double accel)
{
    PointAcquisition p;
    p.setDataSpeed(speed);
    p.setDataAccelXPH(accel);
    return p;
}

struct Measurement
{
    double speed;
    double accel;
};

// A session of points recorded with the given speeds and accelerations,
// filtered once.
QList<PointAcquisition> filtered(const QList<Measurement> &measurements)
{
    Session session("/data/2024-05-14 at 09h05.tq1");
    QList<PointAcquisition> points;
    for (const Measurement &m : measurements)
        points.append(point(m.speed, m.accel));
    // The points must be set before filtering, since the filter works on the list the session
    // holds at that moment.
    session.setAcquisitionList(points);
    session.applyKalmanFilter();
    return session.getAcquisitionList();
}

QList<Measurement> steady(int count, double speed = 100.0)
{
    return QList<Measurement>(count, {speed, 0.0});
}

// One step as the matrix operations give it, each product and sum a new
// matrix: what Update must give to the bit, whatever shortcut it takes.
void matrixStep(CKalmanFilter &f, const CMatrix &z)
{
    // The prediction. The grouping of these products matters, because regrouping float operations
    // changes their rounding and the comparison is by bits.
    f.x = f.A * f.x + f.B * f.u;
    f.P = f.A * f.P * f.A.Transpose() + f.Q;
    // With a damaged measurement the step ends after the prediction: x and P have moved on, but no
    // correction is mixed in. One bad value is enough to drop both.
    if (!std::isfinite(z(0, 0)) || !std::isfinite(z(1, 0)))
        return;
    const CMatrix s = f.H * f.P * f.H.Transpose() + f.R;
    // The gain needs the predicted P, and the innovation below needs the predicted x, so both are
    // worked out before x and P are overwritten.
    const CMatrix k = f.P * f.H.Transpose() * s.Inverse();
    const CMatrix y = z - f.H * f.x;
    f.x = f.x + k * y;
    f.P = (CMatrix::Identity(f.P.RowCount()) - k * f.H) * f.P;
}

// Same shape and the same bits in every element (NaN included).
bool sameBits(const CMatrix &a, const CMatrix &b)
{
    // The shapes are compared first, as the loops index b with the bounds of a.
    if (a.RowCount() != b.RowCount() || a.ColumnCount() != b.ColumnCount())
        return false;
    for (unsigned i = 0; i < a.RowCount(); ++i) {
        for (unsigned j = 0; j < a.ColumnCount(); ++j) {
            // Comparing with == would reject a NaN against itself and accept 0 against -0; the bit
            // patterns do neither. The cast requires elements of 32 bits.
            if (std::bit_cast<quint32>(a(i, j)) != std::bit_cast<quint32>(b(i, j)))
                return false;
        }
    }
    return true;
}

} // namespace

// Needed to pass matrices through the addColumn and QFETCH of the table test.
Q_DECLARE_METATYPE(CMatrix)

class TestKalmanFilter : public QObject
{
    Q_OBJECT

private slots:
    void scalarFilter();
    void twoStateStepsMatchTheMatrixOperations_data();
    void twoStateStepsMatchTheMatrixOperations();
    void referenceSpeeds();
    void clamps_data();
    void clamps();
    void recordedAccelerationStays();
    void sessionWithoutPoints();
    void filteredOnce();
    void newPointsAreFilteredAgain();
    void nonFiniteMeasurementOnlyPredicts_data();
    void nonFiniteMeasurementOnlyPredicts();
};

// One state, measured directly: the gain halves the error, then a third.
void TestKalmanFilter::scalarFilter()
{
    CKalmanFilter filter;
    filter.A = {{1}};
    filter.B = {{0}};
    filter.u = {{0}};
    filter.H = {{1}};
    filter.R = {{1}};
    filter.Q = {{0}};
    filter.P = {{1}};
    filter.x = {{0}};

    // S = 1 + 1 = 2 and the gain is 1/2, so x = 0 + (2 - 0) / 2 = 1 and P = 1/2. These values are
    // exact in binary, hence the plain comparison.
    CMatrix &state = filter.Update({{2}});
    QCOMPARE(&state, &filter.x);
    QCOMPARE(state(0, 0), 1.0f);
    QCOMPARE(filter.P(0, 0), 0.5f);

    // Now S = 1/2 + 1 and the gain is 1/3, so x = 1 + (2 - 1) / 3 = 4/3 and P = 2/3 * 1/2 = 1/3.
    // Neither is exact in float, hence the tolerance.
    filter.Update({{2}});
    QVERIFY(qAbs(filter.x(0, 0) - 4.0f / 3.0f) < 1e-6f);
    QVERIFY(qAbs(filter.P(0, 0) - 1.0f / 3.0f) < 1e-6f);
}

void TestKalmanFilter::twoStateStepsMatchTheMatrixOperations_data()
{
    QTest::addColumn<CMatrix>("a");
    QTest::addColumn<CMatrix>("b");
    QTest::addColumn<CMatrix>("h");
    QTest::addColumn<CMatrix>("r");
    QTest::addColumn<CMatrix>("q");
    QTest::addColumn<CMatrix>("p");
    QTest::addColumn<int>("steps");

    // The many steps let the covariance settle and then keep the shortcut for a settled covariance
    // running, with damaged records in between.
    QTest::newRow("speed filter") << CMatrix({{1, speedPerAccelStep}, {0, 1}})
                                  << CMatrix({{0}, {0}}) << CMatrix({{1, 0}, {0, 1}})
                                  << CMatrix({{125, 0}, {0, 1}})
                                  << CMatrix({{0.125f, 0}, {0, 0.01f}})
                                  << CMatrix({{1250, 0}, {0, 0.01f}}) << 36000;
    // The lower row of S is the larger: the inverse exchanges the rows.
    QTest::newRow("pivoting") << CMatrix({{0.9f, 0.3f}, {-0.2f, 0.95f}})
                              << CMatrix({{0.5f}, {-0.25f}}) << CMatrix({{0.1f, 0.2f}, {3, 1}})
                              << CMatrix({{0.5f, 0.1f}, {0.1f, 0.7f}})
                              << CMatrix({{0.01f, 0}, {0, 0.02f}})
                              << CMatrix({{2, 0.3f}, {0.3f, 1}}) << 2000;
    // Both rows of S start with the same value: the upper row stays the pivot.
    QTest::newRow("equal pivots") << CMatrix({{1, 0.1f}, {0, 1}}) << CMatrix({{0}, {0}})
                                  << CMatrix({{1, 1}, {1, 1}})
                                  << CMatrix({{0.5f, 0.1f}, {0.5f, 0.7f}})
                                  << CMatrix({{0.01f, 0}, {0, 0.02f}})
                                  << CMatrix({{2, 0.3f}, {0.3f, 1}}) << 50;
    // S is 0: the inverse is the identity with its rows in pivot order.
    QTest::newRow("singular") << CMatrix({{1, 0.1f}, {0, 1}}) << CMatrix({{0}, {0}})
                              << CMatrix(2, 2) << CMatrix(2, 2) << CMatrix(2, 2)
                              << CMatrix({{1, 0}, {0, 1}}) << 50;
}

void TestKalmanFilter::twoStateStepsMatchTheMatrixOperations()
{
    QFETCH(CMatrix, a);
    QFETCH(CMatrix, b);
    QFETCH(CMatrix, h);
    QFETCH(CMatrix, r);
    QFETCH(CMatrix, q);
    QFETCH(CMatrix, p);
    QFETCH(int, steps);

    CKalmanFilter filter;
    filter.A = a;
    filter.B = b;
    // The control input has an effect only in the "pivoting" row, the one whose B is not zero:
    // there it adds 0.25 and -0.125 to the state at each step.
    filter.u = {{0.5f}};
    filter.H = h;
    filter.R = r;
    filter.Q = q;
    filter.P = p;
    filter.x = {{0}, {0}};
    // Copied before the first update, so the filters start from the same state.
    CKalmanFilter reference = filter;
    // The plain-float filter the session runs, which reuses its covariance
    // step once the covariance settles.
    QVERIFY(TwoStateKalman::fits(filter));
    TwoStateKalman run(filter);

    for (unsigned i = 0; i < unsigned(steps); ++i) {
        // A slow swing with some jitter, and now and then a damaged record.
        const float jitter = float((i * 7919u) % 13u) - 6.0f;
        float speed = 100.0f + 60.0f * std::sin(float(i) * 0.013f) + jitter;
        const float accel = 0.8f * std::cos(float(i) * 0.013f) + 0.01f * float((i * 104729u) % 11u);
        // Hits steps 500, 1497, 2494 and so on, so the rows of 50 steps never meet a damaged
        // record.
        if (i % 997u == 500u)
            speed = std::numeric_limits<float>::quiet_NaN();
        const CMatrix z({{speed}, {accel}});
        filter.Update(z);
        run.update({speed, accel});
        matrixStep(reference, z);
        // Compared after each step, so a failure names the first step that diverges and not just a
        // wrong end result.
        QVERIFY2(sameBits(filter.x, reference.x) && sameBits(filter.P, reference.P),
                 qPrintable(QString("step %1").arg(i)));
        const auto &[x0, x1] = run.state();
        // This p is the covariance of the plain filter and hides the start matrix p of the row.
        const auto &p = run.covariance();
        QVERIFY2(sameBits(CMatrix({{x0}, {x1}}), reference.x)
                     && sameBits(CMatrix({{p[0][0], p[0][1]}, {p[1][0], p[1][1]}}), reference.P),
                 qPrintable(QString("plain step %1").arg(i)));
    }
}

void TestKalmanFilter::referenceSpeeds()
{
    const QList<PointAcquisition> points = filtered(steady(3));
    QCOMPARE(points.size(), 3);
    // The first value follows from the matrices of the "speed filter" row and a zero start: the
    // predicted variance is about 1250.25, the gain 1250.25 / 1375.25 = 0.90911, and 0.90911 * 100
    // gives 90.911. The later values close in on 100 in shrinking steps.
    const double expected[] = {90.9107, 95.2513, 96.8093};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(qAbs(points.at(i).getDataSpeed() - expected[i]) < 1e-4,
                 qPrintable(QString::number(points.at(i).getDataSpeed(), 'g', 9)));
        QVERIFY(qAbs(points.at(i).getDataAccelXPHComputed()) < 0.01);
    }
}

// lowSpeed/highSpeed: the filtered value must lie strictly inside when the
// expected value is NaN (not clamped).
void TestKalmanFilter::clamps_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("accel");
    QTest::addColumn<double>("filteredSpeed");
    QTest::addColumn<double>("filteredAccel");

    QTest::newRow("speed below 0") << -100.0 << 0.0 << 0.0 << notANumber;
    QTest::newRow("speed above 399") << 1000.0 << 0.0 << 399.0 << notANumber;
    // The gain on acceleration is only about 0.02 / 1.02 = 0.0196 at the first point, so 200 g
    // comes out near 3.9 and is cut to 2. An input of 100 g would give about 1.96 and miss the
    // limit.
    QTest::newRow("acceleration above 2 g") << 100.0 << 200.0 << notANumber << 2.0;
    QTest::newRow("acceleration below -2 g") << 100.0 << -200.0 << notANumber << -2.0;
}

void TestKalmanFilter::clamps()
{
    QFETCH(double, speed);
    QFETCH(double, accel);
    QFETCH(double, filteredSpeed);
    QFETCH(double, filteredAccel);

    const PointAcquisition p = filtered({{speed, accel}}).constFirst();
    // NaN marks the value that is not meant to be clamped. It needs isnan(), as NaN equals
    // nothing, itself included.
    if (std::isnan(filteredSpeed))
        QVERIFY(p.getDataSpeed() > 0.0 && p.getDataSpeed() < 399.0);
    else
        QCOMPARE(p.getDataSpeed(), filteredSpeed);
    if (std::isnan(filteredAccel))
        QVERIFY(p.getDataAccelXPHComputed() > -2.0 && p.getDataAccelXPHComputed() < 2.0);
    else
        QCOMPARE(p.getDataAccelXPHComputed(), filteredAccel);
}

void TestKalmanFilter::recordedAccelerationStays()
{
    // The filter writes its result to the computed acceleration and leaves the recorded one alone,
    // so both can be read afterwards.
    const QList<PointAcquisition> points = filtered({{100.0, 0.5}, {101.0, 0.5}});
    for (const PointAcquisition &p : points) {
        QCOMPARE(p.getDataAccelXPH(), 0.5);
        QVERIFY(p.getDataAccelXPHComputed() != 0.5);
    }
}

void TestKalmanFilter::sessionWithoutPoints()
{
    Session session("/data/2024-05-14 at 09h05.tq1");
    // An empty list must pass through without any access to a first point.
    session.applyKalmanFilter();
    QVERIFY(session.getAcquisitionList().isEmpty());
    QVERIFY(!session.isValid());
}

// Showing a session again must not smooth its speeds a second time.
void TestKalmanFilter::filteredOnce()
{
    Session session("/data/2024-05-14 at 09h05.tq1");
    QList<PointAcquisition> points;
    for (const Measurement &m : steady(5))
        points.append(point(m.speed, m.accel));
    session.setAcquisitionList(points);
    QVERIFY(!session.isKalmanFiltered());

    session.applyKalmanFilter();
    QVERIFY(session.isKalmanFiltered());
    // A copy taken between the two calls; a reference could show the second result on both sides
    // of the comparison.
    const QList<PointAcquisition> once = session.getAcquisitionList();
    session.applyKalmanFilter();
    const QList<PointAcquisition> twice = session.getAcquisitionList();
    for (qsizetype i = 0; i < once.size(); ++i) {
        QCOMPARE(twice.at(i).getDataSpeed(), once.at(i).getDataSpeed());
        QCOMPARE(twice.at(i).getDataAccelXPHComputed(), once.at(i).getDataAccelXPHComputed());
    }
}

void TestKalmanFilter::newPointsAreFilteredAgain()
{
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList({point(50.0, 0.0)});
    session.applyKalmanFilter();
    session.setAcquisitionList({point(100.0, 0.0)});
    // Setting new points clears the filtered mark; otherwise the next call would leave them as
    // recorded.
    QVERIFY(!session.isKalmanFiltered());
    session.applyKalmanFilter();
    // The same value as the first point in referenceSpeeds(), so the filter started afresh. Going
    // on from the state left by the 50 km/h point would give a speed near 71.
    QVERIFY(qAbs(session.getAcquisitionList().constFirst().getDataSpeed() - 90.9107) < 1e-4);
}

void TestKalmanFilter::nonFiniteMeasurementOnlyPredicts_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("accel");

    QTest::newRow("speed not a number") << notANumber << 0.0;
    QTest::newRow("acceleration not a number") << 100.0 << notANumber;
    QTest::newRow("infinite speed") << infinity << 0.0;
    QTest::newRow("infinite acceleration") << 100.0 << -infinity;
    // This value is finite as a double but too large for a float, so it turns infinite only once
    // it is narrowed for the filter.
    QTest::newRow("speed beyond float") << 1e300 << 0.0;
}

// One damaged record must not turn every later point into 399 km/h: the
// point keeps the prediction, and the filter goes on from it.
void TestKalmanFilter::nonFiniteMeasurementOnlyPredicts()
{
    QFETCH(double, speed);
    QFETCH(double, accel);

    QList<Measurement> measurements = steady(8);
    // Three sound points come before the damaged one and four after it, to show both the
    // prediction and the recovery.
    measurements[3] = {speed, accel};
    const QList<PointAcquisition> points = filtered(measurements);

    // Repeats the speed row of the prediction in float: previous speed plus the step factor times
    // the previous filtered acceleration. It holds because point 2 lies well inside the limits, so
    // its stored values are the filter's own state.
    const PointAcquisition &before = points.at(2);
    const float predicted = float(before.getDataSpeed())
                            + speedPerAccelStep * float(before.getDataAccelXPHComputed());
    QCOMPARE(float(points.at(3).getDataSpeed()), predicted);
    for (const PointAcquisition &p : points) {
        QVERIFY(std::isfinite(p.getDataSpeed()));
        // The speeds start near 90.9 and climb towards 100 without reaching it, so a jump to a
        // limit or a fall back to 0 leaves this range.
        QVERIFY(p.getDataSpeed() > 85.0 && p.getDataSpeed() < 100.0);
        QVERIFY(qAbs(p.getDataAccelXPHComputed()) < 0.1);
    }
    // The later points go on converging towards the recorded speed.
    QVERIFY(points.at(7).getDataSpeed() > points.at(4).getDataSpeed());
}

QTEST_GUILESS_MAIN(TestKalmanFilter)
#include "tst_kalmanfilter.moc"
