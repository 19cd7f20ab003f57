#pragma once

#include <QMainWindow>
#include <QString>
#include <QTranslator>

#include <array>

class QAction;
class QLabel;
class QSplitter;

namespace Ui {
class OrvikAnalyzer;
}

// The Analyzer's main window. Its constructor is the start-up sequence after
// main(): settings, language, window layout, folders and display defaults.
// The implementation is split by flow: orvikanalyzer.cpp (construction,
// layout, window events), orvikanalyzer_language.cpp (language, help and the
// small dialogs).
class OrvikAnalyzer : public QMainWindow
{
    Q_OBJECT

public:
    explicit OrvikAnalyzer(QWidget *parent = nullptr);
    ~OrvikAnalyzer() override;

    QString languageCode() const;

    void loadLanguage(const QString &code);
    void switchTranslator(QTranslator &translator, const QString &path);

    void openHelp();
    void openContact();
    void openConfiguration();

    void onSplitterMoved();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Delete pressed and released in the session tree: remove the selected
    // session files.
    void removeFilesRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    static constexpr int splitterCount = 4;

    void addMenuActions();
    void retranslateMenuActions();
    void buildSplitters();

    Ui::OrvikAnalyzer *ui;
    QLabel *m_infoLabel = nullptr;

    QAction *m_importAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_mapsAction = nullptr;
    QAction *m_statisticsAction = nullptr;
    QAction *m_helpAction = nullptr;
    QAction *m_aboutAction = nullptr;

    std::array<QSplitter *, splitterCount> m_splitters{};

    QTranslator m_translator;
    QTranslator m_qtTranslator;
    QString m_languageCode;
    QString m_languagesFolder;
    QString m_configAnalyzerPath;
};
