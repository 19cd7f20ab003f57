#pragma once

#include <QWidget>

class DetailedLineSeries;

namespace Ui {
class DynamicSerieInformationWidget;
}

// One read-out block of the detailed chart dialog: a series' name and unit,
// the minimum, maximum and average of its visible points, and its value
// under the cursor.
class DynamicSerieInformationWidget : public QWidget
{
    Q_OBJECT

public:
    // The series is not owned and must outlive the widget.
    explicit DynamicSerieInformationWidget(DetailedLineSeries *series, QWidget *parent = nullptr);
    ~DynamicSerieInformationWidget() override;

public slots:
    // The value of visible point index, or "--" outside the visible points.
    void updateCursorValue(int index);

private:
    Ui::DynamicSerieInformationWidget *ui;
    DetailedLineSeries *m_series;
};
