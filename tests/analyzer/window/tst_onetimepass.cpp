// The one-time pass of a first start on its own: a tree panel over the
// acquisition folder selects each session file in turn behind the progress
// dialog, without the main window (whose load road would display them).

#include "analyzersettings.h"
#include "downloadinprogress.h"
#include "modaldialog.h"
#include "onetimepass.h"
#include "progressdialogowner.h"
#include "sessionfilebuilder.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTreeView>

#include <memory>

class TestOneTimePass : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyFileOnceThenDone();
    void cancelLeavesTheRestForLater();

private:
    QStringList writeSessions(int count) const;
    // Records each file the tree selects, as the window's load road sees it;
    // onSelected runs after each.
    void followSelection(const std::function<void(int)> &onSelected = {});

    std::unique_ptr<TemporaryHome> m_home;
    QString m_root;
    QString m_settings;
    std::unique_ptr<SessionTreePanel> m_tree;
    SessionLibrary m_library;
    ProgressDialogOwner m_progress;
    QStringList m_selected;
    QList<int> m_progressSeen;
};

void TestOneTimePass::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_root = m_home->path() + "/RemoteDevice";
    m_settings = m_home->path() + "/ConfigAnalyzer.ini";
    m_tree = std::make_unique<SessionTreePanel>();
    m_selected.clear();
    m_progressSeen.clear();
}

void TestOneTimePass::cleanup()
{
    m_tree.reset();
    m_home.reset();
}

QStringList TestOneTimePass::writeSessions(int count) const
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString folder = m_root
                               + (i % 2 ? "/Vrin (00.11.22.33.44.55)" : "/Imported Sessions");
        QDir().mkpath(folder);
        const QString path = folder
                             + QString("/2026-05-%1 at 09h05.tq1").arg(i + 1, 2, 10, QChar('0'));
        if (SessionFileBuilder::ride(20, false).writeTo(path))
            files << path;
    }
    return files;
}

void TestOneTimePass::followSelection(const std::function<void(int)> &onSelected)
{
    connect(m_tree->tree()->selectionModel(), &QItemSelectionModel::selectionChanged, m_tree.get(),
            [this, onSelected] {
                const QString path = m_tree->currentFilePath();
                // Clearing and selecting again may say so more than once.
                if (path.isEmpty() || !QFileInfo(path).isFile()
                    || (!m_selected.isEmpty() && m_selected.constLast() == path))
                    return;
                m_selected << path;
                if (const DownloadInProgress *dialog = m_progress.dialog()) {
                    if (dialog->isVisible())
                        m_progressSeen << dialog->findChild<QProgressBar *>()->value();
                }
                if (onSelected)
                    onSelected(int(m_selected.size()));
            });
}

void TestOneTimePass::everyFileOnceThenDone()
{
    const QStringList files = writeSessions(4);
    QCOMPARE(files.size(), 4);
    m_tree->showFolder(m_root, SessionTreeMarks::scan(m_root));
    followSelection();
    OneTimePass pass(m_tree.get(), &m_library, m_root, m_settings, m_progress);
    QVERIFY(!AnalyzerSettings(m_settings).isOneTimePassDone());
    pass.run();

    QStringList expected = SessionTreeMarks::sessionFiles(m_root);
    QCOMPARE(m_selected, expected);
    QCOMPARE(QSet<QString>(m_selected.begin(), m_selected.end()),
             QSet<QString>(files.begin(), files.end()));
    // The dialog was up during the pass and went with it.
    QCOMPARE(m_progressSeen.size(), 4);
    QVERIFY(!m_progress.dialog());
    QVERIFY(AnalyzerSettings(m_settings).isOneTimePassDone());
}

void TestOneTimePass::cancelLeavesTheRestForLater()
{
    QCOMPARE(writeSessions(6).size(), 6);
    m_tree->showFolder(m_root, SessionTreeMarks::scan(m_root));
    // The rider presses Cancel while the first file is shown.
    followSelection([this](int selected) {
        if (selected == 1)
            QVERIFY(clickButton(m_progress.dialog(), "Cancel"));
    });
    OneTimePass pass(m_tree.get(), &m_library, m_root, m_settings, m_progress);
    pass.run();
    // At most that file and the next one; the rest is left for later.
    QVERIFY(!m_selected.isEmpty() && m_selected.size() <= 2);
    QVERIFY(!m_progress.dialog());
    QVERIFY(AnalyzerSettings(m_settings).isOneTimePassDone());
}

QTEST_MAIN(TestOneTimePass)
#include "tst_onetimepass.moc"
