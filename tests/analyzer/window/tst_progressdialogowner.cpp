// The main window's one progress dialog, held by its owner: one at a time,
// released after its own closing, deleted at once when asked.

#include "downloadinprogress.h"
#include "progressdialogowner.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

class TestProgressDialogOwner : public QObject
{
    Q_OBJECT

private slots:
    void oneAtATime();
    void releasedWithinItsOwnClosing();
    void destroyedAtOnce();
    void deletedElsewhereIsForgotten();
};

void TestProgressDialogOwner::oneAtATime()
{
    ProgressDialogOwner owner;
    QVERIFY(!owner.dialog());
    DownloadInProgress *dialog = owner.open("Loading...", "Loading statisitics information");
    QVERIFY(dialog);
    QCOMPARE(owner.dialog(), dialog);
    QVERIFY(!dialog->parent());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), "Loading...");
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text() == "Loading statisitics information";
    }));
    QVERIFY(!owner.open("Another", "text"));
    QCOMPARE(owner.dialog(), dialog);
}

void TestProgressDialogOwner::releasedWithinItsOwnClosing()
{
    ProgressDialogOwner owner;
    QPointer<DownloadInProgress> dialog = owner.open("Loading...", "text");
    // Whoever listens to its closing lets it go from within that closing.
    connect(dialog, &QDialog::finished, dialog, [&owner] { owner.release(); });
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    owner.close();
    QVERIFY(!owner.dialog());
    // Still alive while its closing unwinds, gone once the loop runs.
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog);
    // A new one may be opened now.
    QVERIFY(owner.open("Loading...", "text"));
}

void TestProgressDialogOwner::destroyedAtOnce()
{
    QPointer<DownloadInProgress> kept;
    {
        ProgressDialogOwner owner;
        QPointer<DownloadInProgress> dialog = owner.open("Pass", "text");
        dialog->show();
        owner.close();
        // Closing alone keeps it.
        QCOMPARE(owner.dialog(), dialog.data());
        QVERIFY(!dialog->isVisible());
        owner.destroy();
        QVERIFY(!dialog);
        QVERIFY(!owner.dialog());
        kept = owner.open("Pass", "text");
    }
    // The owner's end takes its dialog with it.
    QVERIFY(!kept);
}

void TestProgressDialogOwner::deletedElsewhereIsForgotten()
{
    ProgressDialogOwner owner;
    delete owner.open("Loading...", "text");
    QVERIFY(!owner.dialog());
    owner.close();
    owner.release();
    owner.destroy();
    QVERIFY(owner.open("Loading...", "text"));
}

QTEST_MAIN(TestProgressDialogOwner)
#include "tst_progressdialogowner.moc"
