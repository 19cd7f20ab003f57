#pragma once

#include "sessionfilepeek.h"

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;

// The line in the main window's status bar that says why the session file
// selected in the tree is not shown, or that the session shown comes from a
// file cut short; hidden otherwise. It says it again in the new language
// when the interface's changes.
class SessionNotice : public QFrame
{
    Q_OBJECT

public:
    explicit SessionNotice(QWidget *parent = nullptr);

    // What a look at the selected file told: a file that cannot be shown, or
    // one cut short, is named with why; a whole one hides the line.
    void showPeek(const QString &path, const SessionFilePeek &peek);
    void clear();
    // What the line says; empty while it is hidden.
    QString text() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QLabel *m_icon;
    QLabel *m_text;
    QString m_fileName;
    std::optional<SessionFilePeek> m_peek;
};
