#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class IdealTimeTableModel;

namespace Ui {
class IdealTimeMultiSession;
}

// The multi-session ideal time: the track, the sum of the best sector times
// over the chosen sessions and, per sector, where its best time comes from.
class IdealTimeMultiSession : public QDialog
{
    Q_OBJECT

public:
    IdealTimeMultiSession(QString trackName, QString superIdealTime,
                          QList<unsigned int> bestDurations, QList<int> lapNumbers,
                          QList<QString> sessionNames, QList<QString> idealTimes,
                          QWidget *parent = nullptr);
    ~IdealTimeMultiSession() override;

private:
    QString trackName;
    QString superIdealTime;
    Ui::IdealTimeMultiSession *ui;
    IdealTimeTableModel *model;
};
