// The French catalogues hold every text of the programs, translated. lupdate
// reads each program's folders, and the code it shares, into a scratch
// catalogue; every text found there must stand in the committed catalogue,
// finished, with the same place markers. A text added without its
// translation fails here with its context and source. The catalogues built
// beside the programs then give every one of those translations back.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace {

// One message element of a .ts file. readCatalogue fills it piece by piece as the XML elements go
// by, and an empty type stands for a finished translation, because finished entries carry no type
// attribute.
struct Message
{
    QString context;
    QString source;
    QString comment;
    QString type;             // "unfinished", "vanished", "obsolete" or empty
    QStringList translations; // one, or the numerus forms
    bool numerus = false;
};

using Catalogue = std::map<QString, Message>;

// The unit separator U+001F keeps the three parts apart, so context "a" with source "bc" and
// context "ab" with source "c" get different keys. Two messages that differ in their comment alone
// also stay two entries.
QString keyOf(const QString &context, const QString &source, const QString &comment)
{
    return context + QChar(0x1f) + source + QChar(0x1f) + comment;
}

QString describe(const Message &message)
{
    QString text = QStringLiteral("%1: \"%2\"").arg(message.context, message.source);
    if (!message.comment.isEmpty())
        text += QStringLiteral(" (%1)").arg(message.comment);
    return text;
}

// The messages of a .ts file, by context, source and comment; empty with why
// when it cannot be read.
Catalogue readCatalogue(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    // Entries are stored as soon as their translation is read, so a file that breaks off half way
    // still gives the messages before the break. A caller has to look at error as well as at the
    // result.
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == u"context") {
            // Cleared at the opening tag, so that a context without a name element does not take
            // over the name of the one before it.
            context.clear();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // Starts from a fresh message, so that no comment or plural form of the previous one
            // is carried along. The numerus attribute is kept now because it decides below how the
            // translation element is to be read.
            message = Message{context, {},
                              {},      {},
                              {},      xml.attributes().value(QLatin1String("numerus")) == u"yes"};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"comment") {
            message.comment = xml.readElementText();
        } else if (name == u"translation") {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds numerusform child elements, on which readElementText
            // would raise an error. It is therefore left unread here and the loop walks into its
            // children.
            if (!message.numerus) {
                message.translations = {xml.readElementText()};
                catalogue[keyOf(message.context, message.source, message.comment)] = message;
            }
        } else if (name == u"numerusform") {
            // Stored again after every form, so the last write holds them all. A plural message
            // without a single numerusform never enters the catalogue, and fault() then calls it
            // missing.
            message.translations << xml.readElementText();
            catalogue[keyOf(message.context, message.source, message.comment)] = message;
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return catalogue;
}

// The place markers of a text (%1, %L2, %n), each once, in order.
QStringList markers(const QString &text)
{
    // All the digits belong to one marker, so "%12" is not taken for "%1". The L counts as part of
    // the marker too: a translation that turns "%L2" into "%2" is reported.
    static const QRegularExpression marker(QStringLiteral("%(L?\\d+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found << match.captured(0);
    // A translation may reorder or repeat its markers. "%2 of %1" and "%1: %2, %1" both give the
    // list "%1", "%2" and so compare equal.
    found.sort();
    found.removeDuplicates();
    return found;
}

// What is wrong with a text's entry in the committed catalogue; empty when
// nothing is.
QString fault(const Message &source, const Catalogue &committed)
{
    // The checks go from coarse to fine and the first one that fails gives the reason. A type left
    // on the entry, such as "unfinished", is returned as the reason word for word.
    const auto found = committed.find(keyOf(source.context, source.source, source.comment));
    if (found == committed.end())
        return QStringLiteral("missing");
    const Message &entry = found->second;
    if (!entry.type.isEmpty())
        return entry.type;
    if (entry.translations.isEmpty()
        || std::any_of(entry.translations.cbegin(), entry.translations.cend(),
                       [](const QString &text) { return text.isEmpty(); }))
        return QStringLiteral("not translated");
    // Every plural form is held to the markers of the source: for "%n lap(s)" both the singular
    // and the plural form must contain %n.
    for (const QString &translation : entry.translations) {
        if (markers(translation) != markers(source.source))
            return QStringLiteral("place markers differ: \"%1\"").arg(translation);
    }
    return {};
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them when it fails, so they can count on
    // the scratch folder and on lupdate.
    void initTestCase();

    void everyTextTranslated_data();
    void everyTextTranslated();
    void builtCatalogueGivesEveryTranslation_data();
    void builtCatalogueGivesEveryTranslation();

private:
    // Runs lupdate over the folders of the source tree into a new catalogue.
    Catalogue extract(const QStringList &folders);

    QTemporaryDir m_scratch;
};

void TestCatalogues::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    QVERIFY2(QFileInfo(QStringLiteral(VRIN_LUPDATE)).isExecutable(), VRIN_LUPDATE);
}

Catalogue TestCatalogues::extract(const QStringList &folders)
{
    // lupdate merges into a catalogue that already exists. A new name for each run keeps the texts
    // of one program out of the scratch catalogue of the next.
    static int runs = 0;
    const QString scratch = m_scratch.filePath(QStringLiteral("scratch%1.ts").arg(++runs));
    QProcess lupdate;
    // The folders come as paths relative to the source root, so lupdate has to start there.
    lupdate.setWorkingDirectory(QStringLiteral(VRIN_SOURCE_DIR));
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(VRIN_LUPDATE), QStringList{"-silent", "-no-obsolete", "-locations",
                                                            "none", "-extensions", "cpp,h,ui"}
                                                    + folders + QStringList{"-ts", scratch});
    // waitForFinished also returns false when lupdate could not be started or needs more than two
    // minutes. The empty catalogue returned then makes the caller fail on its first check instead
    // of passing with nothing to compare.
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit
        || lupdate.exitCode() != 0) {
        qWarning().noquote() << "lupdate failed:" << lupdate.readAll();
        return {};
    }
    // With -silent a good run has nothing to say, so whatever is left is shown as a warning
    // without failing the test.
    const QByteArray output = lupdate.readAll().trimmed();
    if (!output.isEmpty())
        qWarning().noquote() << "lupdate says:" << output;
    QString error;
    const Catalogue catalogue = readCatalogue(scratch, &error);
    if (!error.isEmpty())
        qWarning().noquote() << error;
    return catalogue;
}

// Both programs are read together with the common folder, so a shared text has to be translated in
// both catalogues. The UpdateApp texts among the known keys check this.
void TestCatalogues::everyTextTranslated_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("catalogue");
    // Texts the scratch catalogue must hold: proof that lupdate read the
    // headers, the libraries and the texts chosen at run time.
    QTest::addColumn<QStringList>("known");

    QTest::newRow("Analyzer")
        << QStringList{"analyzer", "common"} << "languages/vrinanalyzer_fr.ts"
        << QStringList{
               keyOf("SessionsStatsTableModel", "Track temperature", {}),
               keyOf("OrvikAnalyzer", "Export lap", {}),
               keyOf("OrvikAnalyzer", "Invalidate lap", {}),
               keyOf("OrvikAnalyzer", "Speed : %1 km/h", {}),
               keyOf("OrvikAnalyzer", "Right angle : %1 degres", {}),
               keyOf("OrvikAnalyzer", "Ahead on the lap %1 (%2 - %3)", {}),
               keyOf("SessionImport", "%1: a file of that name is already there.", {}),
               keyOf("UpdateApp", "The update could not be verified and was not kept.", {})};
    QTest::newRow("Monitor") << QStringList{"monitor", "common"} << "languages/vrinmonitor_fr.ts"
                             << QStringList{
                                    keyOf("QtrayMonitorWindow", "&Quit", {}),
                                    keyOf("BluetoothManager", "Map file updating...", {}),
                                    keyOf("OrvikMonitor", "GPS antenna error ", {}),
                                    keyOf("UpdateApp", "BlueTooth Firmware update", {}),
                                    keyOf("UpdateApp",
                                          "The update could not be verified and was not kept.",
                                          {})};
}

void TestCatalogues::everyTextTranslated()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, catalogue);
    QFETCH(QStringList, known);

    const Catalogue sources = extract(folders);
    QVERIFY(!sources.empty());
    for (const QString &key : known)
        QVERIFY2(sources.count(key), qPrintable(QString(key).replace(QChar(0x1f), " | ")));

    QString error;
    const Catalogue committed = readCatalogue(
        QDir(QStringLiteral(VRIN_SOURCE_DIR)).filePath(catalogue), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Gathered over the whole catalogue, so that one run names all the texts still to be
    // translated instead of stopping at the first.
    QStringList faults;
    for (const auto &[key, message] : sources) {
        const QString why = fault(message, committed);
        if (!why.isEmpty())
            faults << QStringLiteral("  %1 -- %2").arg(describe(message), why);
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 text(s) of the sources are not translated in %2 (run "
                                       "the update_translations target, then translate them):\n")
                            .arg(faults.size())
                            .arg(catalogue)
                        + faults.join('\n')));
}

void TestCatalogues::builtCatalogueGivesEveryTranslation_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("built");
    QTest::newRow("Analyzer") << "languages/vrinanalyzer_fr.ts"
                              << VRIN_ANALYZER_DIR "/languages/vrinanalyzer_fr.qm";
    QTest::newRow("Monitor") << "languages/vrinmonitor_fr.ts"
                             << VRIN_MONITOR_DIR "/languages/vrinmonitor_fr.qm";
}

void TestCatalogues::builtCatalogueGivesEveryTranslation()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, built);

    QString error;
    const Catalogue committed = readCatalogue(
        QDir(QStringLiteral(VRIN_SOURCE_DIR)).filePath(catalogue), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTranslator translator;
    QVERIFY2(translator.load(built), qPrintable(built));

    QStringList wrong;
    int checked = 0;
    for (const auto &[key, message] : committed) {
        // An entry with a type is not finished, so nothing is promised about what the built
        // catalogue gives for it.
        if (!message.type.isEmpty())
            continue;
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        const QByteArray comment = message.comment.toUtf8();
        // A null comment asks for a message without one. For plural messages the number 1 selects
        // the French singular, which is the first form and so the one compared below; -1 means
        // that no number is involved. The translator returns the form with its %n still in place.
        const QString given = translator.translate(context, source,
                                                   comment.isEmpty() ? nullptr : comment.data(),
                                                   message.numerus ? 1 : -1);
        if (given != message.translations.value(0))
            wrong << QStringLiteral("  %1 gives \"%2\"").arg(describe(message), given);
        ++checked;
    }
    // Guards against passing on nothing: a catalogue read with hardly any finished entries would
    // otherwise leave the list of wrong ones empty.
    QVERIFY(checked > 100);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
