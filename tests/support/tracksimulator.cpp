/*
 * Simulates a ride round an oval of two straights and two half circles, and gives both the files a
 * logger would leave and the exact times to expect from them. The constructor runs buildPhases(),
 * which lays stretches of constant acceleration end to end, and then buildPoints(), which samples
 * them and so must come second. Crossings, sectors and extremes are computed from the phases, so
 * noise and dropouts in the points leave them untouched. An arc is metres past the line, a
 * distance metres since the ride began. Phases use milliseconds and m/s; points carry km/h.
 */
#include "tracksimulator.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double gravity = 9.80665; // m/s² in one g
constexpr double kmhPerMetrePerSecond = 3.6;
constexpr double msPerSecond = 1000.0;
constexpr quint32 pointIntervalMs = 100; // 10 Hz
constexpr int samplesPerPoint = 10;      // 100 Hz
constexpr quint32 sampleIntervalMs = 10;
constexpr double boundsMargin = 0.002;   // degrees around the centre line
constexpr double sameSpot = 1e-6;        // metres
constexpr double pitMergeLength = 100.0; // metres where the pit lane joins the track
constexpr double gpsErrorSeconds = 5.0;  // how long the GPS error takes to drift away
// The logger's counter counts 100 ms steps in 16 bits: it reads 0 again
// this long after it read 0; its records carry the counter as it stands.
constexpr quint32 loggerCounterPeriod = 65536 * pointIntervalMs;

// A piece of constant acceleration within one stretch of track.
struct Piece
{
    // Metres from the start of the straight, not an arc of the lap; baseLap() adds the offset.
    double from;
    double length;
    double speed;
    double accel;
};

// Out of a turn at the turn speed, up to the top speed (or as far as the
// braking allows), and down to the turn speed again by the straight's end.
QList<Piece> straightPieces(double length, double turn, double top, double accel, double braking)
{
    // A top speed below the turn speed would make the lengths below negative.
    top = std::max(top, turn);
    // From v² = u² + 2as: 20 to 40 m/s at 5 m/s² takes (1600 - 400) / 10 = 120 m.
    double accelEnd = (top * top - turn * turn) / (2.0 * accel);
    double brakeStart = length - (top * top - turn * turn) / (2.0 * braking);
    // The straight is too short for the top speed, so braking starts where both curves meet, at
    // accel * x = braking * (length - x). With 90 m, 5 and 10 m/s² from 20 m/s that is x = 60 m,
    // and the peak is sqrt(400 + 600), about 31.6 m/s.
    if (accelEnd > brakeStart) {
        accelEnd = brakeStart = braking * length / (accel + braking);
        top = std::sqrt(turn * turn + 2.0 * accel * accelEnd);
    }
    // This piece has no length when top equals turn; baseLap() drops such pieces.
    QList<Piece> pieces{{0.0, accelEnd, turn, accel}};
    if (brakeStart > accelEnd)
        pieces.append({accelEnd, brakeStart - accelEnd, top, 0.0});
    pieces.append({brakeStart, length - brakeStart, top, -braking});
    return pieces;
}

double speedAfter(double speed, double accel, double distance)
{
    // Braking to a stop can leave a tiny negative value through rounding, whose root would be NaN.
    return std::sqrt(std::max(0.0, speed * speed + 2.0 * accel * distance));
}

// Seconds to ride a distance from a speed at a constant acceleration; the
// mean-speed form stays exact when the acceleration is 0.
double secondsFor(double speed, double accel, double distance)
{
    // From a standstill the division below would be 0 / 0 for no distance.
    if (distance <= 0.0)
        return 0.0;
    return 2.0 * distance / (speed + speedAfter(speed, accel, distance));
}

} // namespace

// Spreads tracks over a grid: eleven latitudes from 37 to 57 degrees, then the next column 4
// degrees further east. Track 13 starts at 41.0, -3.5.
TrackSimulator TrackSimulator::farTrack(int i)
{
    Track track;
    track.start = QGeoCoordinate(37.0 + 2.0 * (i % 11), -8.0 + 4.0 * (i / 11) + 0.5);
    Ride ride;
    ride.laps = 1;
    return TrackSimulator(track, ride);
}

TrackSimulator::Ride TrackSimulator::oneHourRide(bool suspension)
{
    constexpr int oneHourLaps = 43;
    Ride ride;
    ride.laps = oneHourLaps;
    ride.endArc = 0.25;
    ride.suspension = suspension;
    // One pace for each lap plus the out lap and the last part lap. The factors step through 0.96
    // to 1.04 in a mixed but fixed order: r = 5 gives 1.03, r = 6 gives 0.962.
    for (int r = 0; r < oneHourLaps + 2; ++r)
        ride.pace.append(0.96 + 0.002 * ((r * 7) % 41));
    return ride;
}

TrackSimulator::TrackSimulator(const Track &track, const Ride &ride)
    : m_track(track)
    , m_ride(ride)
    , m_length(2.0 * track.straightLength + 2.0 * M_PI * track.turnRadius)
{
    // An end given in seconds wins over endArc, which is a fraction of the lap. It has to be known
    // before buildPhases(), which cuts the last lap there through lapTo().
    m_endArc = ride.endSeconds > 0.0
                   ? arcAfter(ride.pace.value(ride.laps + 1, 1.0), ride.endSeconds)
                   : ride.endArc * m_length;
    buildPhases();
    buildPoints();
}

// Arc 0 is the middle of the main straight: its second half, the first
// turn, the back straight, the second turn, then the main straight's first
// half back to the line.
QList<TrackSimulator::Phase> TrackSimulator::baseLap(double pace) const
{
    const double straight = m_track.straightLength;
    const double turnLength = M_PI * m_track.turnRadius;
    // Pace scales the turn speed only; the top speed and both accelerations are the same on every
    // lap.
    const double turn = pace * m_ride.turnSpeed / kmhPerMetrePerSecond;
    const double top = m_ride.topSpeed / kmhPerMetrePerSecond;
    const QList<Piece> pieces = straightPieces(straight, turn, top, m_ride.acceleration,
                                               m_ride.braking);

    QList<Phase> lap;
    // Adds the part of a straight between from and to, measured along that straight, with from
    // placed at arc. A piece cut at its start takes the speed already reached there, so the main
    // straight can be split at the line without a jump in speed.
    const auto addStraight = [&](double arc, double from, double to) {
        for (const Piece &piece : pieces) {
            const double start = std::max(piece.from, from);
            const double end = std::min(piece.from + piece.length, to);
            if (end > start)
                lap.append({arc + start - from, end - start,
                            speedAfter(piece.speed, piece.accel, start - piece.from), piece.accel});
        }
    };
    addStraight(0.0, straight / 2.0, straight);
    lap.append({straight / 2.0, turnLength, turn, 0.0});
    addStraight(straight / 2.0 + turnLength, 0.0, straight);
    lap.append({1.5 * straight + turnLength, turnLength, turn, 0.0});
    addStraight(1.5 * straight + 2.0 * turnLength, 0.0, straight / 2.0);
    return lap;
}

// The pit lane ends at the first turn.
double TrackSimulator::pitExitArc() const
{
    return m_track.straightLength / 2.0;
}

// Standing in the box, then up to the out lap's turn speed (the pit lane's
// limit) and on at it, into the first turn at that speed.
QList<TrackSimulator::Phase> TrackSimulator::outLapFromPits() const
{
    const double box = lapFrom(0);
    // With a box beyond the first turn's start no pit lane is left, and the lap goes on from the
    // box itself.
    const double exit = std::max(pitExitArc(), box);
    const double pace = m_ride.pace.value(0, 1.0);
    const double pitSpeed = pace * m_ride.turnSpeed / kmhPerMetrePerSecond;
    // Reaching 20 m/s at 5 m/s² needs 400 / 10 = 40 m; the room left before the exit may be less.
    const double accelLength = std::min(exit - box,
                                        pitSpeed * pitSpeed / (2.0 * m_ride.acceleration));

    QList<Phase> lap;
    Phase stand;
    stand.arc = box;
    // A stand covers no ground, so its duration cannot follow from length and speed and is stored
    // outright.
    stand.standing = m_ride.standSeconds * msPerSecond;
    lap.append(stand);
    if (accelLength > 0.0)
        lap.append({box, accelLength, 0.0, m_ride.acceleration});
    if (exit - box > accelLength)
        lap.append({box + accelLength, exit - box - accelLength, pitSpeed, 0.0});
    lap.append(clipped(baseLap(pace), exit, m_length));
    return lap;
}

double TrackSimulator::arcAfter(double pace, double seconds) const
{
    // Uses up the seconds phase by phase from the line: with phases of 4 s and 6 s, 5 s ends 1 s
    // into the second. More time than the lap takes gives the full lap length.
    for (const Phase &phase : baseLap(pace)) {
        const double whole = secondsFor(phase.speed, phase.accel, phase.length);
        if (seconds <= whole)
            return phase.arc
                   + std::min(phase.length,
                              phase.speed * seconds + phase.accel * seconds * seconds / 2.0);
        seconds -= whole;
    }
    return m_length;
}

double TrackSimulator::lapFrom(int r) const
{
    // Lap 0 is the out lap and begins wherever the ride does; the others begin at the line.
    return r == 0 ? m_ride.startArc * m_length : 0.0;
}

double TrackSimulator::lapTo(int r) const
{
    // Laps 1 to m_ride.laps are ridden in full; one more, cut at m_endArc, ends the ride.
    return r == m_ride.laps + 1 ? m_endArc : m_length;
}

// The pieces of a lap's phases between two arc positions.
QList<TrackSimulator::Phase> TrackSimulator::clipped(const QList<Phase> &lap, double from,
                                                     double to) const
{
    QList<Phase> pieces;
    for (const Phase &base : lap) {
        // A stand would fail the length test below, so it is kept by its position alone, both
        // limits included.
        if (base.standing > 0.0) {
            if (base.arc >= from && base.arc <= to)
                pieces.append(base);
            continue;
        }
        const double start = std::max(base.arc, from);
        const double end = std::min(base.arc + base.length, to);
        if (end <= start)
            continue;
        Phase phase;
        phase.arc = start;
        phase.length = end - start;
        // A phase of 120 m from 20 m/s at 5 m/s², cut at 45 m, goes on for 75 m from sqrt(400 +
        // 450), about 29.2 m/s. Its time and distance are left for buildPhases() to fill in.
        phase.speed = speedAfter(base.speed, base.accel, start - base.arc);
        phase.accel = base.accel;
        pieces.append(phase);
    }
    return pieces;
}

void TrackSimulator::buildPhases()
{
    // Both run on across laps and never fall, so m_phases ends up sorted by time and by distance,
    // as the binary searches in stateAt() and timeAt() require.
    double time = 0.0;
    double distance = 0.0;
    for (int r = 0; r <= m_ride.laps + 1; ++r) {
        // Added even for a lap without phases, so that the index is always the lap number.
        m_lapStartDistance.append(distance);
        const QList<Phase> lap = r == 0 && m_ride.fromPits ? outLapFromPits()
                                                           : baseLap(m_ride.pace.value(r, 1.0));
        for (Phase phase : clipped(lap, lapFrom(r), lapTo(r))) {
            phase.time = time;
            phase.distance = distance;
            m_phases.append(phase);
            time += phase.standing > 0.0
                        ? phase.standing
                        : msPerSecond * secondsFor(phase.speed, phase.accel, phase.length);
            distance += phase.length;
        }
    }
    m_rideDistance = distance;
    m_rideTime = time;
}

TrackSimulator::State TrackSimulator::stateAt(double rideMs) const
{
    // Times outside the ride give its first or last state. buildPoints() relies on this for
    // suspension samples past the end.
    rideMs = std::clamp(rideMs, 0.0, m_rideTime);
    auto phase = std::upper_bound(m_phases.cbegin(), m_phases.cend(), rideMs,
                                  [](double t, const Phase &p) { return t < p.time; });
    // upper_bound gives the first phase that starts later, so the one before it holds the moment.
    // The first phase starts at 0 and rideMs is not negative, so there is one to step back to as
    // long as m_phases is not empty.
    --phase;
    const double whole = phase->standing > 0.0
                             ? phase->standing / msPerSecond
                             : secondsFor(phase->speed, phase->accel, phase->length);
    const double seconds = std::min((rideMs - phase->time) / msPerSecond, whole);
    // One second into a phase that starts at 120 m with 40 m/s and -10 m/s², this gives 120 + 40 -
    // 5 = 155 m and 30 m/s.
    return {phase->distance + phase->speed * seconds + phase->accel * seconds * seconds / 2.0,
            std::max(0.0, phase->speed + phase->accel * seconds), phase->accel};
}

double TrackSimulator::timeAt(double distance) const
{
    distance = std::clamp(distance, 0.0, m_rideDistance);
    auto phase = std::upper_bound(m_phases.cbegin(), m_phases.cend(), distance,
                                  [](double d, const Phase &p) { return d < p.distance; });
    // A stand and the phase after it start at the same distance, and the later one is taken here:
    // the time for the box is when the rider leaves it.
    --phase;
    return phase->time
           + msPerSecond * secondsFor(phase->speed, phase->accel, distance - phase->distance);
}

double TrackSimulator::distanceOf(int r, double arc) const
{
    // -1 marks a place the ride does not reach in that lap, such as an arc before the box in lap
    // 0.
    if (r < 0 || r > m_ride.laps + 1 || arc < lapFrom(r) || arc > lapTo(r))
        return -1.0;
    // With a 1000 m lap started at arc 500, arc 700 lies at distance 200 in lap 0 and at 500 + 700
    // = 1200 in lap 1.
    return m_lapStartDistance.at(r) + arc - lapFrom(r);
}

QGeoCoordinate TrackSimulator::positionAt(double arc) const
{
    return positionAt(arc, 0.0);
}

// Beside the centre line on the main straight, where the pit lane lies.
double TrackSimulator::lateralAt(double distance) const
{
    const double box = lapFrom(0);
    const double arc = box + distance;
    const double exit = pitExitArc();
    // Since distance counts from the start of the ride, later laps are past the exit and get 0.
    // The last test also keeps the divisor below above 0.
    if (!m_ride.fromPits || arc >= exit || exit <= box)
        return 0.0;
    // The full offset holds until the merge, then shrinks evenly: 50 m before the exit half of it
    // is left, or more if the box is less than 100 m from the exit.
    return m_ride.pitLaneOffset
           * std::min(1.0, (exit - arc) / std::min(pitMergeLength, exit - box));
}

QGeoCoordinate TrackSimulator::positionAt(double arc, double lateral) const
{
    const double straight = m_track.straightLength;
    const double radius = m_track.turnRadius;
    const double turnLength = M_PI * radius;
    // Anticlockwise, arc a lies where the clockwise ride is a before the line.
    if (m_track.anticlockwise)
        arc = -arc;
    // fmod keeps the sign, so a negative arc needs one lap added to land in the range the branches
    // expect.
    arc = std::fmod(arc, m_length);
    if (arc < 0.0)
        arc += m_length;

    // Along the main straight (forward) and to its right, in metres from the
    // start landmark.
    double forward = 0.0;
    double right = 0.0;
    if (arc < straight / 2.0) {
        forward = arc;
    } else if (arc < straight / 2.0 + turnLength) {
        // With 400 m straights and a 50 m radius the first turn is 157.1 m long; halfway round the
        // angle is 90 degrees, so forward is 200 + 50 = 250 and right is 50.
        const double angle = (arc - straight / 2.0) / radius;
        forward = straight / 2.0 + radius * std::sin(angle);
        right = radius - radius * std::cos(angle);
    } else if (arc < 1.5 * straight + turnLength) {
        // Ridden the other way, so forward falls from half a straight to minus half, one turn
        // diameter to the right.
        forward = straight / 2.0 - (arc - straight / 2.0 - turnLength);
        right = 2.0 * radius;
    } else if (arc < 1.5 * straight + 2.0 * turnLength) {
        const double angle = (arc - 1.5 * straight - turnLength) / radius;
        forward = -straight / 2.0 - radius * std::sin(angle);
        right = radius + radius * std::cos(angle);
    } else {
        // Short of the line forward is negative: 100 m before it gives -100.
        forward = arc - m_length;
    }
    // The pit lane lies outside the oval, left of the main straight.
    right -= lateral;

    // The plane is laid on the earth by distance and azimuth from the start.
    const double heading = qDegreesToRadians(m_track.heading);
    // Turns forward and right into compass directions. With a heading of 90 degrees forward
    // becomes east and right becomes south.
    const double east = forward * std::sin(heading) + right * std::cos(heading);
    const double north = forward * std::cos(heading) - right * std::sin(heading);
    const double distance = std::hypot(east, north);
    // Gives the start landmark back unchanged, free of rounding, where an azimuth would have no
    // meaning.
    if (distance == 0.0)
        return m_track.start;
    return m_track.start.atDistanceAndAzimuth(distance, qRadiansToDegrees(std::atan2(east, north)));
}

double TrackSimulator::leanAngle(double arc, double speed) const
{
    const double straight = m_track.straightLength;
    const double turnLength = M_PI * m_track.turnRadius;
    // Callers pass arcs that run on over many laps. They are not mirrored for an anticlockwise
    // track, because the oval meets its turns at the same arcs either way.
    arc = std::fmod(arc, m_length);
    const bool inTurn = (arc >= straight / 2.0 && arc < straight / 2.0 + turnLength)
                        || (arc >= 1.5 * straight + turnLength
                            && arc < 1.5 * straight + 2.0 * turnLength);
    if (!inTurn)
        return 0.0;
    // Clockwise the turns go right.
    const double lean = qRadiansToDegrees(
        std::atan(speed * speed / (m_track.turnRadius * gravity)));
    return m_track.anticlockwise ? -lean : lean;
}

bool TrackSimulator::withoutFix(int k, const QList<int> &dropoutStarts) const
{
    if (k < m_ride.pointsWithoutFix)
        return true;
    // dropoutStarts has to run parallel to m_ride.dropouts. A start of 120 with a count of 5
    // covers points 120 to 124.
    for (qsizetype d = 0; d < dropoutStarts.size(); ++d) {
        if (k >= dropoutStarts.at(d) && k < dropoutStarts.at(d) + m_ride.dropouts.at(d).count)
            return true;
    }
    return false;
}

void TrackSimulator::buildPoints()
{
    // Counts the point at time 0 too: a ride of 1050 ms has 11 points, at 0 to 1000 ms.
    const int count = int(m_rideTime / pointIntervalMs) + 1;
    const double startArc = lapFrom(0);
    m_points.reserve(count);
    if (m_ride.suspension) {
        m_front.reserve(qsizetype(count) * samplesPerPoint);
        m_rear.reserve(qsizetype(count) * samplesPerPoint);
    }
    QList<int> dropoutStarts;
    for (const Ride::Dropout &dropout : m_ride.dropouts)
        dropoutStarts.append(
            int(timeAt(distanceOf(dropout.lap, dropout.arc * m_length)) / pointIntervalMs));

    // Two generators, so that asking for one kind of error leaves the other
    // as it was. The GPS error drifts as a first-order random process whose
    // spread stays gpsNoise.
    std::mt19937 noiseDraws(m_ride.seed);
    std::mt19937 jitterDraws(m_ride.seed + 1);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> jitter(-m_ride.stampJitter, m_ride.stampJitter);
    // exp(-0.1 / 5) is about 0.980, so each point keeps 98 % of the last error and adds a fresh
    // part of about 0.198 * gpsNoise. The squares of the two factors sum to 1, which holds the
    // spread steady.
    const double keep = std::exp(-(pointIntervalMs / msPerSecond) / gpsErrorSeconds);
    const double fresh = m_ride.gpsNoise * std::sqrt(1.0 - keep * keep);
    // The first error is drawn at full spread, so the drift needs no time to build up.
    double errorNorth = m_ride.gpsNoise * normal(noiseDraws);
    double errorEast = m_ride.gpsNoise * normal(noiseDraws);

    for (int k = 0; k < count; ++k) {
        const quint32 nominalMs = quint32(k) * pointIntervalMs;
        const int offset = m_ride.stampJitter > 0 ? jitter(jitterDraws) : 0;
        // Computed as signed numbers, since a negative offset on the first point would otherwise
        // wrap to a huge time.
        const quint32 rideMs = quint32(std::max(0, int(nominalMs) + offset));
        // Taken at the jittered moment, so position and speed still agree with the point's own
        // stamp.
        const State state = stateAt(rideMs);
        const double arc = startArc + state.distance;
        if (k > 0) {
            // Drawn for points without a fix as well, so adding a dropout does not change the
            // errors of the points after it.
            errorNorth = keep * errorNorth + fresh * normal(noiseDraws);
            errorEast = keep * errorEast + fresh * normal(noiseDraws);
        }
        Point point;
        point.timeStamp = m_ride.firstTimeStamp + rideMs;
        point.hasFix = !withoutFix(k, dropoutStarts);
        point.angle = leanAngle(arc, state.speed);
        point.accelX = state.accel / gravity;
        if (point.hasFix) {
            QGeoCoordinate position = positionAt(arc, lateralAt(state.distance));
            if (m_ride.gpsNoise > 0.0)
                position = position.atDistanceAndAzimuth(
                    std::hypot(errorNorth, errorEast),
                    qRadiansToDegrees(std::atan2(errorEast, errorNorth)));
            point.latitude = position.latitude();
            point.longitude = position.longitude();
            point.speed = state.speed * kmhPerMetrePerSecond;
        } else {
            point.latitude = point.longitude = noFixCoordinate;
        }
        m_points.append(point);

        if (!m_ride.suspension)
            continue;
        // The fork dives under braking and the shock squats under power,
        // with a ripple from the road.
        for (int m = 0; m < samplesPerPoint; ++m) {
            // Counted from the nominal time, not the jittered one, which keeps samples exactly 10
            // ms apart across points.
            const quint32 sampleMs = nominalMs + quint32(m) * sampleIntervalMs;
            const double accelG = stateAt(sampleMs).accel / gravity;
            const double seconds = sampleMs / msPerSecond;
            const quint32 stamp = m_ride.firstTimeStamp + sampleMs;
            // Braking at 1 g moves the front from 80 to 105 and the rear from 60 to 45, before the
            // ripple.
            m_front.append(
                {stamp, 80.0 - 25.0 * accelG + 4.0 * std::sin(2.0 * M_PI * seconds / 0.37)});
            m_rear.append(
                {stamp, 60.0 + 15.0 * accelG + 3.0 * std::sin(2.0 * M_PI * seconds / 0.53)});
        }
    }
}

double TrackSimulator::sectorEndArc(int k) const
{
    // The last sector ends at m_length itself, not at a computed product: a rounding error above
    // it would make distanceOf() refuse the arc. Three sectors on 900 m end at 300, 600 and 900.
    return k >= m_track.sectorCount - 1 ? m_length : (k + 1) * m_length / m_track.sectorCount;
}

QString TrackSimulator::sectorLandmarkName(int k) const
{
    return QStringLiteral("Time%1").arg(m_track.firstSectorNumber + k);
}

SessionFileBuilder TrackSimulator::sessionFile() const
{
    QList<SessionFileBuilder::Point> points;
    points.reserve(m_points.size());
    // The stamp wraps as the counter does: 6553700 ms is written as 100. The points held here keep
    // the full time.
    for (const Point &p : m_points)
        points.append({p.timeStamp % loggerCounterPeriod, float(p.longitude), float(p.latitude),
                       float(p.speed), float(p.angle), float(p.accelX), 0.0f});
    // Replaces stamps after the wrap, so a counter goes into the file as given. Indexes outside
    // the ride are ignored.
    for (const auto &[index, counter] : m_ride.damagedStamps) {
        if (index >= 0 && index < points.size())
            points[index].timeStamp = counter;
    }
    SessionFileBuilder builder;
    builder.points(points);
    if (m_ride.suspension)
        builder.frontSamples(m_front).rearSamples(m_rear);
    return builder;
}

MapFileBuilder TrackSimulator::mapFile() const
{
    // A factor below 1 leaves the drawn line open; above 1 it runs on over its own beginning, as
    // positionAt() wraps the arc.
    const double drawn = m_track.mapLengthFactor * m_length;
    QList<QGeoCoordinate> line;
    // Needs a centreLineStep above 0 to end. The exact end is added after the loop: 1000 m in
    // steps of 300 gives 0, 300, 600, 900 and 1000.
    for (double arc = 0.0; arc < drawn; arc += m_track.centreLineStep)
        line.append(positionAt(arc));
    line.append(positionAt(drawn));

    // Each limit starts at the opposite extreme, so the first point replaces all four.
    double north = -90.0, south = 90.0, west = 180.0, east = -180.0;
    for (const QGeoCoordinate &c : std::as_const(line)) {
        north = std::max(north, c.latitude());
        south = std::min(south, c.latitude());
        west = std::min(west, c.longitude());
        east = std::max(east, c.longitude());
    }

    MapFileBuilder builder;
    builder.bounds(QGeoCoordinate(north + boundsMargin, west - boundsMargin),
                   QGeoCoordinate(south - boundsMargin, east + boundsMargin));
    builder.landmark(QStringLiteral("Start"), m_track.start);
    // The last sector ends at the start landmark, so three sectors need only two more.
    for (int k = 0; k + 1 < m_track.sectorCount; ++k)
        builder.landmark(sectorLandmarkName(k), positionAt(sectorEndArc(k)));
    builder.trackWidth(m_track.trackWidth);
    builder.trackPoints(line);
    return builder;
}

QList<double> TrackSimulator::lineCrossings() const
{
    QList<double> crossings;
    // One crossing more than there are full laps: the last one begins the closing part lap. The
    // times are not wrapped like the counter in the file.
    for (int r = 1; r <= m_ride.laps + 1; ++r)
        crossings.append(m_ride.firstTimeStamp + timeAt(m_lapStartDistance.at(r)));
    return crossings;
}

QList<double> TrackSimulator::lapTimes() const
{
    const QList<double> crossings = lineCrossings();
    QList<double> times;
    for (qsizetype i = 1; i < crossings.size(); ++i)
        times.append(crossings.at(i) - crossings.at(i - 1));
    return times;
}

QList<QList<double>> TrackSimulator::sectorTimes() const
{
    QList<QList<double>> laps;
    // Gives a row for the out lap and the closing part lap too, so that row r is lap r; sectors
    // not ridden in full hold -1.
    for (int r = 0; r <= m_ride.laps + 1; ++r) {
        QList<double> sectors;
        for (int k = 0; k < m_track.sectorCount; ++k) {
            const double from = distanceOf(r, k == 0 ? 0.0 : sectorEndArc(k - 1));
            const double to = distanceOf(r, sectorEndArc(k));
            // A landmark met right where the ride starts or ends is not passed.
            const bool inFull = from > sameSpot && to >= 0.0 && to < m_rideDistance - sameSpot;
            sectors.append(inFull ? timeAt(to) - timeAt(from) : -1.0);
        }
        laps.append(sectors);
    }
    return laps;
}

double TrackSimulator::idealTime() const
{
    // Adds the best time of each sector over all rows: 20 and 30 s in one lap, 21 and 28 s in
    // another give 20 + 28 = 48 s. A sector never ridden in full adds 0.
    const QList<QList<double>> laps = sectorTimes();
    double sum = 0.0;
    for (int k = 0; k < m_track.sectorCount; ++k) {
        double best = -1.0;
        for (const QList<double> &sectors : laps) {
            if (sectors.at(k) >= 0.0 && (best < 0.0 || sectors.at(k) < best))
                best = sectors.at(k);
        }
        sum += std::max(best, 0.0);
    }
    return sum;
}

double TrackSimulator::passingTime(int r, double arc) const
{
    const double distance = distanceOf(r, arc);
    // Tested before timeAt(), which would clamp -1 to 0 and answer with the start of the ride.
    return distance < 0.0 ? -1.0 : m_ride.firstTimeStamp + timeAt(distance);
}

double TrackSimulator::arcAt(double timeStamp) const
{
    const double distance = stateAt(timeStamp - m_ride.firstTimeStamp).distance;
    int r = 0;
    // A moment exactly on the line belongs to the lap it begins. With laps starting at 0, 500 and
    // 1500 m, distance 1700 is arc 200 of lap 2.
    while (r + 1 < m_lapStartDistance.size() && m_lapStartDistance.at(r + 1) <= distance)
        ++r;
    return lapFrom(r) + distance - m_lapStartDistance.at(r);
}

TrackSimulator::Extremes TrackSimulator::extremes() const
{
    Extremes extremes;
    extremes.lowestSpeed = std::numeric_limits<double>::max();
    for (const Phase &phase : m_phases) {
        const double end = phase.standing > 0.0
                               ? phase.speed
                               : speedAfter(phase.speed, phase.accel, phase.length);
        // Speed only rises or only falls within a phase, so its two ends hold its extremes.
        for (const double speed : {phase.speed, end}) {
            extremes.lowestSpeed = std::min(extremes.lowestSpeed, speed * kmhPerMetrePerSecond);
            extremes.topSpeed = std::max(extremes.topSpeed, speed * kmhPerMetrePerSecond);
            // Lean is looked up at the middle of the phase, because its end already counts as the
            // next stretch of track.
            if (phase.standing <= 0.0)
                extremes.lean = std::max(
                    extremes.lean, std::fabs(leanAngle(phase.arc + phase.length / 2.0, speed)));
        }
        extremes.acceleration = std::max(extremes.acceleration, phase.accel / gravity);
        // Braking is reported as a positive number of g.
        extremes.braking = std::max(extremes.braking, -phase.accel / gravity);
    }
    return extremes;
}
