// A window fitted to a laptop's screen of 1280 x 720 pixels: the size it
// asks for where the screen has room, else as much as the screen's
// available area holds once the window's frame is taken off; its minimum
// size no larger; placed with its frame on the area.

#include "offscreenscreen.h"
#include "screenfit.h"

#include <QDialog>
#include <QScreen>
#include <QTest>

class TestScreenFit : public QObject
{
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreen(QSize(1280, 720)); }

private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
    void takesTheFrameOfAShownWindow();
};

void TestScreenFit::fitsTheScreen_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimumAfter");
    QTest::addColumn<QPoint>("placed");

    // With no window shown yet, the frame is a guess: a title bar of 35
    // pixels and borders of 5, which leave a room of 1270 x 680.
    QTest::newRow("room enough") << QSize(800, 600) << QSize(400, 300) << QPoint(100, 80)
                                 << QSize(800, 600) << QSize(400, 300) << QPoint(100, 80);
    QTest::newRow("main window's form") << QSize(1100, 1000) << QSize(1000, 700) << QPoint(0, 0)
                                        << QSize(1100, 680) << QSize(1000, 680) << QPoint(5, 35);
    QTest::newRow("wider and taller than the screen")
        << QSize(2000, 1500) << QSize(1500, 900) << QPoint(300, 200) << QSize(1270, 680)
        << QSize(1270, 680) << QPoint(5, 35);
    QTest::newRow("placed past the screen's edge")
        << QSize(800, 600) << QSize() << QPoint(900, 500) << QSize(800, 600) << QSize(0, 0)
        << QPoint(475, 115);
}

void TestScreenFit::fitsTheScreen()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, minimum);
    QFETCH(QPoint, at);
    QFETCH(QSize, size);
    QFETCH(QSize, minimumAfter);
    QFETCH(QPoint, placed);

    QWidget window;
    if (minimum.isValid())
        window.setMinimumSize(minimum);
    window.setGeometry(QRect(at, QSize(200, 100)));
    ScreenFit::fit(&window, wanted, true);
    QCOMPARE(window.size(), size);
    QCOMPARE(window.minimumSize(), minimumAfter);
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(area, QRect(0, 0, 1280, 720));
    QCOMPARE(window.geometry().topLeft(), placed);
    QVERIFY(area.contains(window.geometry().marginsAdded(QMargins(5, 35, 5, 5))));

    // A dialog is only sized: its parent's window places it.
    QDialog dialog;
    dialog.setMinimumSize(minimum.isValid() ? minimum : QSize(0, 0));
    ScreenFit::fit(&dialog, wanted);
    QCOMPARE(dialog.size(), size);
    QCOMPARE(dialog.minimumSize(), minimumAfter);
}

// Once a window is shown, its frame is the window system's own: the
// offscreen platform's is 2 pixels wide all round.
void TestScreenFit::takesTheFrameOfAShownWindow()
{
    QWidget shown;
    shown.resize(300, 200);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QMargins frame = ScreenFit::frameOf(&shown);
    QCOMPARE(frame, QMargins(2, 2, 2, 2));

    QDialog dialog(&shown);
    QCOMPARE(ScreenFit::frameOf(&dialog), frame);
    ScreenFit::fit(&dialog, QSize(1100, 1000));
    QCOMPARE(dialog.size(), QSize(1100, 716));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
