#pragma once

#include <QString>

#include <optional>

namespace QuestionBox {

// Asks in a modal information box without parent, with a Yes and a Cancel
// button labelled by the texts given (translated by the caller); true only
// when Yes was clicked.
bool askYesOrCancel(const QString &title, const QString &text, const QString &yes,
                    const QString &cancel);
// The same with a Yes and a No button: true for Yes, false for No, none when
// the box was closed some other way.
std::optional<bool> askYesOrNo(const QString &title, const QString &text, const QString &yes,
                               const QString &no);
// Tells in a modal warning box without parent, with one button labelled ok.
void warn(const QString &title, const QString &text, const QString &ok);

} // namespace QuestionBox
