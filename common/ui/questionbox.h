#pragma once

#include <QString>

namespace QuestionBox {

// Asks in a modal information box without parent, with a Yes and a Cancel
// button labelled by the texts given (translated by the caller); true only
// when Yes was clicked.
bool askYesOrCancel(const QString &title, const QString &text, const QString &yes, const QString &cancel);

} // namespace QuestionBox
