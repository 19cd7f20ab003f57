#pragma once

#include <QProxyStyle>

// The application style of both programs: Fusion with a dark blue-grey
// palette, the program's font rule and the dark style sheet. Each instance
// owns its own base style.
class DarkStyle : public QProxyStyle
{
    Q_OBJECT

public:
    enum class Variant {
        Analyzer, // font family "Verdana"; line edits get a white border
        Monitor,  // platform font one point larger
    };

    explicit DarkStyle(Variant variant = Variant::Analyzer);
    // A proxy over style, which the new instance owns.
    explicit DarkStyle(QStyle *style, Variant variant = Variant::Analyzer);

    using QProxyStyle::polish;
    void polish(QApplication *app) override;
    void polish(QPalette &palette) override;

    // The style sheet of a variant, as polish() applies it; empty when the
    // resource cannot be read.
    static QString styleSheet(Variant variant);

private:
    static QStyle *styleBase(QStyle *style = nullptr);

    Variant m_variant;
};
