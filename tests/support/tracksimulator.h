#pragma once

#include "mapfilebuilder.h"
#include "sessionfilebuilder.h"

#include <QGeoCoordinate>
#include <QList>
#include <QString>

#include <utility>

// A rider lapping an oval race track, for tests and benchmarks. It gives the
// track as a `.map` file (a start landmark and numbered sector landmarks),
// the ride as a `.tq1` session file (10 Hz points, optional 100 Hz
// suspension samples, optional leading points without a GPS fix), and the
// truth the analysis must find again: when the rider crossed each landmark,
// hence every lap and sector time, exact to a fraction of a millisecond.
//
// The track is two straights joined by two half circles, ridden clockwise,
// or anticlockwise on request (the same oval the other way round, its map's
// sector landmarks where the clockwise map has them, numbered the other way).
// Arc position 0 is the start landmark, in the middle of the main straight;
// sector landmark k lies at (k + 1) / sectorCount of a lap, as ridden. The rider keeps to
// the centre line. The speed profile is made of constant-acceleration pieces
// (accelerate out of a turn up to the top speed, brake into the next turn,
// hold the turn speed through it), so every crossing time is known in closed
// form. The straights must be long enough for the top speed to be reached
// before the line and kept past it.
//
// Points come from the true position at their time stamps; nothing is
// interpolated. The session file carries the stamps as the logger's counter
// does, reading 0 again one step after 6553.5 s. The session file stores coordinates as
// single-precision floats, which at mid latitudes is about 0.4 m of latitude: tests that want the
// finest times build their points from points() (doubles).
//
// By default the ride is clean. What real recordings have is there on
// request, drawn from a seed so that every run gives the same ride: an out
// lap from the pits, an in lap that stops soon after the last crossing, GPS
// noise, dropouts, and 10 Hz stamps with jitter. None of it changes the
// truth, which follows the true path and times.
class TrackSimulator
{
public:
    struct Track
    {
        QGeoCoordinate start{47.25,
                             2.07}; // the start landmark; far apart starts give far apart tracks
        double heading = 90.0;      // of the main straight, degrees from north
        double straightLength = 1100.0; // metres, each straight
        double turnRadius = 130.0;      // metres, each half circle
        double trackWidth = 12.0;       // metres
        int sectorCount = 3;            // sectors of a lap, one more than sector landmarks
        int firstSectorNumber = 0;      // the number in the first sector landmark's name
        double mapLengthFactor = 1.0;   // laps the map's centre line covers
        double centreLineStep = 5.0;    // metres between the map's track points
        bool anticlockwise = false;     // ridden the other way round
    };

    struct Ride
    {
        double topSpeed = 220.0;   // km/h on the straights
        double turnSpeed = 80.0;   // km/h through the turns
        double acceleration = 4.0; // m/s²
        double braking = 9.0;      // m/s²
        // Turn-speed factor of each ridden lap, the out lap first; a missing
        // entry is 1. The top speed stays, so the speed never jumps at the
        // line, where the rider is at top speed.
        QList<double> pace;
        int laps = 3;           // complete laps between the out lap and the in lap
        double startArc = 0.25; // the ride starts this share of a lap after the line
        // The ride ends this share of a lap after its last crossing. Past the
        // last sector landmark, or just short of any, the analysis closes a
        // sector at the ride's last point.
        double endArc = 0.5;
        int pointsWithoutFix = 0; // leading points recorded before the GPS has a fix
        bool suspension = false;  // 100 Hz front and rear samples, ten a point
        quint32 firstTimeStamp = 0;

        // The out lap starts standing in the pit box, at startArc (which
        // should then lie just past the line), rides the pit lane beside the
        // main straight at the out lap's turn speed and joins the track at
        // the first turn.
        bool fromPits = false;
        double standSeconds = 5.0;   // standing in the box, the recording running
        double pitLaneOffset = 30.0; // metres outside the centre line, beyond a lap's cut radius
        // When above 0, the in lap stops this many seconds after the last
        // crossing of the line, in place of endArc.
        double endSeconds = 0.0;
        // Standard deviation of the GPS error in metres, north and east. The
        // error drifts slowly (it is correlated over a few seconds), as a
        // receiver's does, so it shifts the track rather than roughening it.
        double gpsNoise = 0.0;
        struct Dropout
        {
            int lap = 0;      // the ridden lap (0 for the out lap)
            double arc = 0.0; // share of the lap where it begins
            int count = 0;    // points without a fix
        };
        QList<Dropout> dropouts; // points recorded without a fix amid the ride
        // Each point is taken up to this many ms before or after its 10 Hz
        // time (below 50, so that the stamps keep their order).
        int stampJitter = 0;
        // Counter values the session file holds in place of some points'
        // stamps (by point index), as a damaged file does; the points and
        // the truth keep their times.
        QList<std::pair<int, quint32>> damagedStamps;
        quint32 seed = 1;
    };

    // One 10 Hz record as the logger writes it. Without a GPS fix the
    // record is written all the same: the position holds the largest float
    // (the logger's mark of a missing position), the speed, which the GPS
    // gives, is 0, while the motion sensor's lean angle and acceleration are
    // measured as ever.
    struct Point
    {
        quint32 timeStamp = 0; // ms, counted on past the logger's wrap
        bool hasFix = true;
        double latitude = 0.0; // degrees; the largest float without a fix
        double longitude = 0.0;
        double speed = 0.0;  // km/h; 0 without a fix
        double angle = 0.0;  // degrees, right lean positive
        double accelX = 0.0; // g, longitudinal
    };

    // What the logger stores for a coordinate without a fix.
    static constexpr double noFixCoordinate = 3.4028234663852886e38;

    TrackSimulator(const Track &track, const Ride &ride);

    // About an hour on the default track (43 complete laps between the out
    // and the in lap, some 36,000 points), the turn speed varying from lap
    // to lap: the session the benchmarks measure.
    static Ride oneHourRide(bool suspension);
    // One lap on the i-th track of a grid from Portugal to Poland and from
    // Sicily to Denmark (i below 99), none within 100 km of the default
    // track: the far maps of a maps folder.
    static TrackSimulator farTrack(int i);

    const Track &track() const { return m_track; }
    const Ride &ride() const { return m_ride; }

    double trackLength() const { return m_length; }
    // The centre line at an arc position (metres after the start landmark).
    QGeoCoordinate positionAt(double arc) const;
    // Arc position of the end of sector k (the start line for the last one).
    double sectorEndArc(int k) const;
    // Name of the landmark that ends sector k, for k below sectorCount - 1.
    QString sectorLandmarkName(int k) const;

    const QList<Point> &points() const { return m_points; }
    QList<SessionFileBuilder::Sample> frontSamples() const { return m_front; }
    QList<SessionFileBuilder::Sample> rearSamples() const { return m_rear; }
    SessionFileBuilder sessionFile() const;
    MapFileBuilder mapFile() const;

    // The truth, in the clock of the time stamps (ms, fractional).
    // Every crossing of the start line, in order.
    QList<double> lineCrossings() const;
    // The time of every complete lap, in order.
    QList<double> lapTimes() const;
    // For every ridden lap (the out lap first, the in lap last), the time of
    // each sector; -1 for a sector not ridden from its start to its end (its
    // landmarks passed within the ride, not on its first or last spot).
    QList<QList<double>> sectorTimes() const;
    // The sum over the sectors of the best time each was ridden in full.
    double idealTime() const;
    // Metres ridden from the first point to the last.
    double rideDistance() const { return m_rideDistance; }
    // The highest and lowest values the rider reaches.
    struct Extremes
    {
        double lowestSpeed = 0.0;  // km/h
        double topSpeed = 0.0;     // km/h
        double acceleration = 0.0; // g
        double braking = 0.0;      // g, as a positive value
        double lean = 0.0;         // degrees, either side
    };
    Extremes extremes() const;
    // When ridden lap r (0 for the out lap) passes the arc position (metres
    // after the start landmark); -1 when it does not run through it.
    double passingTime(int r, double arc) const;
    // The arc position (metres after the start landmark) at a time stamp.
    double arcAt(double timeStamp) const;

private:
    struct Phase
    {
        double arc = 0.0;      // where it starts, within its lap
        double length = 0.0;   // metres
        double speed = 0.0;    // m/s at its start
        double accel = 0.0;    // m/s²
        double time = 0.0;     // ms after the ride's start, at its start
        double distance = 0.0; // metres after the ride's start, at its start
        double standing = 0.0; // ms, for a phase that stands still (length 0)
    };
    struct State
    {
        double distance = 0.0;
        double speed = 0.0; // m/s
        double accel = 0.0; // m/s²
    };

    QList<Phase> baseLap(double pace) const;
    QList<Phase> outLapFromPits() const;
    // Arc position within a lap ridden at this pace the given time after
    // its start.
    double arcAfter(double pace, double seconds) const;
    double pitExitArc() const;
    // Metres outside the centre line at a distance after the ride's start.
    double lateralAt(double distance) const;
    QGeoCoordinate positionAt(double arc, double lateral) const;
    QList<Phase> clipped(const QList<Phase> &lap, double from, double to) const;
    bool withoutFix(int k, const QList<int> &dropoutStarts) const;
    void buildPhases();
    void buildPoints();
    State stateAt(double rideMs) const;
    // Ride time (ms) at a distance after the ride's start.
    double timeAt(double distance) const;
    // Distance after the ride's start of an arc position in ridden lap r;
    // negative when lap r does not run through it.
    double distanceOf(int r, double arc) const;
    double lapFrom(int r) const;
    double lapTo(int r) const;
    double leanAngle(double arc, double speed) const;

    Track m_track;
    Ride m_ride;
    double m_length = 0.0;
    double m_endArc = 0.0; // metres into the in lap where the ride ends
    QList<Phase> m_phases;
    QList<double> m_lapStartDistance; // distance after the ride's start where ridden lap r begins
    double m_rideDistance = 0.0;
    double m_rideTime = 0.0; // ms
    QList<Point> m_points;
    QList<SessionFileBuilder::Sample> m_front;
    QList<SessionFileBuilder::Sample> m_rear;
};
