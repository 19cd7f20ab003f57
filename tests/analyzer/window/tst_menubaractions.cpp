// The menu bar's six commands on their own, in a bare main window: their
// order and texts, each clicked as the rider does, and the texts again in
// another language.

#include "menubaractions.h"
#include "windowfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <vector>

// Qt Test runs init() and cleanup() around each test function and each data row, so a click is
// counted on a newly built menu bar. The tests reach the entries by their position in the bar's
// own action list, whose order sixCommandsInOrder() checks. A click goes in through the bar's
// geometry and comes out as a signal of MenuBarActions, which spies count.
class TestMenuBarActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sixCommandsInOrder();
    void clickAsksForItsCommand_data();
    void clickAsksForItsCommand();
    void retranslatedInFrench();

private:
    QStringList texts() const;

    std::unique_ptr<QMainWindow> m_window;
    // Set anew by init() before each run; the tests use it without deleting it.
    MenuBarActions *m_actions = nullptr;
};

void TestMenuBarActions::init()
{
    m_window = std::make_unique<QMainWindow>();
    m_actions = new MenuBarActions(m_window->menuBar());
    // The width must hold all six texts: a QMenuBar that is too narrow moves the entries that do
    // not fit behind an extension button, out of reach of a click by geometry.
    m_window->resize(700, 120);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMenuBarActions::cleanup()
{
    m_window.reset();
}

QStringList TestMenuBarActions::texts() const
{
    QStringList shown;
    for (const QAction *action : m_window->menuBar()->actions())
        shown << action->text();
    return shown;
}

void TestMenuBarActions::sixCommandsInOrder()
{
    QCOMPARE(texts(), (QStringList{"   Import   ", "   Settings   ", "   Maps   ",
                                   "   Statistics   ", "   Help   ", "   ?   "}));
    QVERIFY(m_window->grab().save(screenshotPath("menubaractions")));
}

void TestMenuBarActions::clickAsksForItsCommand_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("command");

    // SIGNAL() gives the signature with Qt's signal prefix, the form QSignalSpy takes as a string
    // and the one compared below.
    QTest::newRow("import") << 0 << QByteArray(SIGNAL(importRequested()));
    QTest::newRow("settings") << 1 << QByteArray(SIGNAL(settingsRequested()));
    QTest::newRow("maps") << 2 << QByteArray(SIGNAL(mapsRequested()));
    QTest::newRow("statistics") << 3 << QByteArray(SIGNAL(statisticsRequested()));
    QTest::newRow("help") << 4 << QByteArray(SIGNAL(helpRequested()));
    QTest::newRow("about") << 5 << QByteArray(SIGNAL(aboutRequested()));
}

void TestMenuBarActions::clickAsksForItsCommand()
{
    QFETCH(int, index);
    QFETCH(QByteArray, command);
    const QList<QByteArray> all{SIGNAL(importRequested()), SIGNAL(settingsRequested()),
                                SIGNAL(mapsRequested()),   SIGNAL(statisticsRequested()),
                                SIGNAL(helpRequested()),   SIGNAL(aboutRequested())};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QByteArray &signal : all)
        spies.push_back(std::make_unique<QSignalSpy>(m_actions, signal.constData()));

    QMenuBar *bar = m_window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(bar->actions().at(index)).center());
    // With index 1, settingsRequested() must have come once and the other five not at all, so a
    // doubled or crossed connection fails too.
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(spies[i]->size(), all[i] == command ? 1 : 0);
}

void TestMenuBarActions::retranslatedInFrench()
{
    QTranslator french;
    QVERIFY(french.load(QCoreApplication::applicationDirPath() + "/languages/vrinanalyzer_fr.qm"));
    QCoreApplication::installTranslator(&french);
    m_actions->retranslate();
    // Read while French is installed, but compared after its removal, because a failing QCOMPARE
    // returns from the function at once.
    const QStringList shown = texts();
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(shown, (QStringList{"   Importer   ", "   Paramètres   ", "   Cartes   ",
                                 "   Statistiques   ", "   Aide   ", "   ?   "}));
}

QTEST_MAIN(TestMenuBarActions)
#include "tst_menubaractions.moc"
