#pragma once

#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

struct VisiblePoints;

// The line series of every lap chart. It keeps every sample of a quantity
// at 100 per second (the stored points, x in units of 10 ms) and draws
// every tenth or every stored point, of the whole list or of a range (the
// visible points), computing the minimum, maximum and average of what it
// shows. It also carries the unit and the Y-axis title and label format
// that the detailed chart dialog uses when the series is selected there.
//
// A series belongs to its QObject parent, or, while it is on a chart, to the
// chart. A copy has no parent and no visible points.
class DetailedLineSeries : public QLineSeries
{
    Q_OBJECT

public:
    enum SerieMode {
        Mode10Hz = 0,  // every 10th stored point; range bounds are stored indexes
        Mode100Hz = 1, // every stored point; range bounds are acquisition indexes
    };

    explicit DetailedLineSeries(QObject *parent = nullptr);
    // Figures, unit, axis texts, pen, name and stored points.
    DetailedLineSeries(const DetailedLineSeries &other);
    ~DetailedLineSeries() override;

    QVariant min() const { return m_minimum; }
    QVariant max() const { return m_maximum; }
    QVariant average() const { return m_average; }
    void setMin(const QVariant &value) { m_minimum = value; }
    void setMax(const QVariant &value) { m_maximum = value; }
    void setMinMax(const QVariant &minimum, const QVariant &maximum);

    QString unit() const { return m_unit; }
    void setUnit(const QString &unit) { m_unit = unit; }
    QString axisYLabel() const { return m_axisYLabel; }
    void setAxisYLabel(const QString &label) { m_axisYLabel = label; }
    QString axisYLabelFormat() const { return m_axisYLabelFormat; }
    void setAxisYLabelFormat(const QString &format) { m_axisYLabelFormat = format; }

    // The stored list itself, to read or change in place.
    QList<QPointF> *getPoints() { return &m_storedPoints; }
    int getDisplayedPointsCount() const { return count(); }

    // Stores (x + i, y) for i = 0 … count − 1; the visible points stay.
    void appendPoint100Hz(double x, double y, int count);

    // Draws the whole stored list in the mode and computes the figures.
    void displaySerieMode(SerieMode mode);
    // The same over the stored points of a half-open range.
    void displaySerieMode(SerieMode mode, int start, int end);

    // Removes the visible and the stored points; figures and texts stay.
    void clear();

private:
    void show(const VisiblePoints &visible);

    QVariant m_minimum;
    QVariant m_maximum;
    QVariant m_average;
    QList<QPointF> m_storedPoints;
    QString m_unit = QStringLiteral(""); // empty, not null
    QString m_axisYLabel;
    QString m_axisYLabelFormat;
};
