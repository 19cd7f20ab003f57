#pragma once

#include <QObject>
#include <QString>

class ProgressDialogOwner;
class QAbstractItemModel;
class QModelIndex;
class SessionLibrary;
class SessionTreePanel;

// The one-time pass of a first start (the "v1400" pass): every session file
// is selected in turn in the session tree, which runs the load road over
// it, so that each file gets the information trailer; behind the progress
// dialog, which can cut it short. The settings then say it was done.
class OneTimePass : public QObject
{
    Q_OBJECT

public:
    OneTimePass(SessionTreePanel *tree, SessionLibrary *library, QString acquisitionFolder,
                QString configAnalyzerPath, ProgressDialogOwner &progress,
                QObject *parent = nullptr);

    void run();
    void iterateSessions(const QModelIndex &index, const QAbstractItemModel *model);
    // The file being handled and the next one are still shown; the rest is
    // left for later (when displayed or loaded by the statistics).
    void parse1400Cancel();

private:
    SessionTreePanel *m_tree;
    SessionLibrary *m_library;
    QString m_acquisitionFolder;
    QString m_configAnalyzerPath;
    ProgressDialogOwner &m_progress;
    int m_visited = 0;
    int m_total = 0;
};
