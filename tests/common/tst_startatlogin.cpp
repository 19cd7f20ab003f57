/*
 * Tests that a program's start at login can be switched on and off, in two file formats: a macOS
 * property list and a desktop entry with an Exec line. Most cases build a StartAtLogin on a folder
 * inside a QTemporaryDir, call enable() or disable(), then read the disk to confirm what happened.
 * The text of the desktop entry is checked apart from any file, through autostartContents(). The
 * last case lets the platform pick the folder, under a temporary home.
 */
#include "startatlogin.h"
#include "temporaryhome.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestStartAtLogin : public QObject
{
    Q_OBJECT

private slots:
    void launchAgentBytes();
    void switchWritesAndRemoves_data();
    void switchWritesAndRemoves();
    void execLine_data();
    void execLine();
    void programThatNoEntryCanCarry();
    void unwritableFolderFails();
    void thisPlatformUsesItsOwnFolder();
};

void TestStartAtLogin::launchAgentBytes()
{
    // The property list as the launch agent wants it, line by line.
    const QStringList lines{
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
        R"(<plist version = "1.0">)",
        "<dict>",
        "<key>Label</key>",
        "<string>com.Tarquell.VrinMonitor</string>",
        "<key>Program</key>",
        "<string>/Applications/VrinMonitor.app/Contents/MacOS/VrinMonitor</string>",
        "<key>RunAtLoad</key>",
        "<true/>",
        "</dict>",
        "</plist>",
    };
    // join() puts a line break only between the lines, so the one that ends the file is added by
    // hand. The comparison is byte for byte: even the spaces in version = "1.0" count.
    const QByteArray expected = (lines.join('\n') + '\n').toUtf8();

    QTemporaryDir dir;
    // Neither Library nor LaunchAgents exists yet, so enable() has to make both levels before it
    // can write.
    const QString folder = dir.filePath("Library/LaunchAgents");
    const StartAtLogin agent = StartAtLogin::launchAgent(folder);
    QCOMPARE(agent.path(), folder + "/com.Tarquell.VrinMonitor.plist");
    QVERIFY(agent.enable());
    QCOMPARE(readTestFile(agent.path()), expected);
}

void TestStartAtLogin::switchWritesAndRemoves_data()
{
    QTest::addColumn<bool>("launchAgent");
    QTest::newRow("launch agent") << true;
    QTest::newRow("autostart entry") << false;
}

void TestStartAtLogin::switchWritesAndRemoves()
{
    QFETCH(bool, launchAgent);
    QTemporaryDir dir;
    const QString folder = dir.filePath("a/b");
    const StartAtLogin login = launchAgent
                                   ? StartAtLogin::launchAgent(folder)
                                   : StartAtLogin::autostartEntry(folder, "/usr/bin/VrinMonitor");

    QVERIFY(!login.isEnabled());
    QVERIFY(login.disable()); // nothing to remove is no error
    QVERIFY(login.enable());  // the folders are made
    QVERIFY(login.isEnabled());
    // The two rows write different contents, so the first result serves as the reference for the
    // second enable() instead of a literal.
    const QByteArray written = readTestFile(login.path());
    QVERIFY(!written.isEmpty());

    // Written anew over a file changed by hand.
    QVERIFY(writeFileBytes(login.path(), "changed"));
    QVERIFY(login.enable());
    QCOMPARE(readTestFile(login.path()), written);
    // Exactly one file may remain after two writes. Hidden files are listed too, so a leftover
    // temporary file with a leading dot would fail here.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(login.path()).fileName()});

    QVERIFY(login.disable());
    QVERIFY(!login.isEnabled());
    QVERIFY(!QFileInfo::exists(login.path()));
}

void TestStartAtLogin::execLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/usr/bin/VrinMonitor"
                           << R"(Exec="/usr/bin/VrinMonitor")";
    QTest::newRow("space") << "/opt/Vrin Monitor/VrinMonitor"
                           << R"(Exec="/opt/Vrin Monitor/VrinMonitor")";
    // Two layers of escaping add up. Quoting the argument turns ` into \`, then the string value
    // of the desktop entry doubles that backslash, giving \\`. The $ goes the same way, while ; |
    // and & need only the surrounding quotes.
    QTest::newRow("shell characters stay text") << "/a;b|c&d`e`$HOME/f"
                                                << R"(Exec="/a;b|c&d\\`e\\`\\$HOME/f")";
    // The quote becomes \" and then \\". The single backslash is doubled by each layer, 1 to 2 to
    // 4, hence the four in the expected text.
    QTest::newRow("quote and backslash") << R"(/a"b\c)"
                                         << R"(Exec="/a\\"b\\\\c")";
    // A launcher would replace %u with a URL, so a literal percent sign is written as %%.
    QTest::newRow("percent is no field code") << "/a/50%u"
                                              << R"(Exec="/a/50%%u")";
    QTest::newRow("non-ASCII") << "/home/élise/VrinMonitor"
                               << R"(Exec="/home/élise/VrinMonitor")";
}

void TestStartAtLogin::execLine()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    const std::optional<QByteArray> entry = StartAtLogin::autostartContents(program);
    // Must come before the dereference below: a failed QVERIFY leaves the function, so an empty
    // optional is never read.
    QVERIFY(entry);
    QCOMPARE(QString::fromUtf8(*entry), "[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Vrin Monitor\n"
                                            + exec
                                            + "\n"
                                              "X-GNOME-Autostart-enabled=true\n");
}

void TestStartAtLogin::programThatNoEntryCanCarry()
{
    // A line break would end the Exec line and start a key of its own.
    QTemporaryDir dir;
    const StartAtLogin login = StartAtLogin::autostartEntry(dir.path(), "/tmp/x\nHidden=true");
    // The expected message has to be announced before the call that logs it. It is also a check:
    // the test fails if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Nothing that can be written"));
    QVERIFY(!login.enable());
    QVERIFY(!login.isEnabled());
}

void TestStartAtLogin::unwritableFolderFails()
{
    QTemporaryDir dir;
    // A regular file stands where the folder should be. Unlike removed write permission, this also
    // stops a test run as root.
    const QString file = writeTestFile(dir, "not-a-folder", "x");
    QVERIFY(!file.isEmpty());
    const StartAtLogin login = StartAtLogin::launchAgent(file);
    // Two messages at different levels are expected from the single enable() below, a warning
    // about the folder and a debug line about the write.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot create the folder"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Cannot write"));
    QVERIFY(!login.enable());
    // The failed attempt must leave the file that was in the way untouched.
    QCOMPARE(readTestFile(file), QByteArray("x"));
}

void TestStartAtLogin::thisPlatformUsesItsOwnFolder()
{
#ifdef Q_OS_MACOS
    QSKIP("The launch agent is the platform's mechanism there");
#endif
    // Has to be set up before forThisPlatform(), since the path expected below lies under this
    // home.
    TemporaryHome home;
    QVERIFY(home.isValid());
    const StartAtLogin login = StartAtLogin::forThisPlatform();
    QCOMPARE(login.path(), home.path() + "/.config/autostart/com.Tarquell.VrinMonitor.desktop");
    QVERIFY(login.enable());
    // No program is passed in, so the entry is expected to name the running executable, which here
    // is the test itself.
    QVERIFY(readTestFile(login.path()).contains(QCoreApplication::applicationFilePath().toUtf8()));
    // Never a macOS folder on this platform.
    QVERIFY(!QFileInfo::exists(StartAtLogin::launchAgentsFolder()));
    QVERIFY(!QFileInfo::exists(home.path() + "/Library"));
    QVERIFY(login.disable());
    QVERIFY(!QFileInfo::exists(login.path()));
}

// Creates a QCoreApplication, which applicationFilePath() needs, and requires no display. The moc
// include below is needed because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestStartAtLogin)
#include "tst_startatlogin.moc"
