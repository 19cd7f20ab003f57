/*
 * Shows modal message boxes and turns the button clicked into a return value. Each function builds
 * its box on the stack and blocks in exec() until it closes; the box owns its buttons, so their
 * pointers are compared before it is destroyed.
 */
#include "questionbox.h"

#include <QMessageBox>
#include <QPushButton>

bool QuestionBox::askYesOrCancel(const QString &title, const QString &text, const QString &yes,
                                 const QString &cancel)
{
    QMessageBox box(QMessageBox::Information, title, text);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::YesRole);
    box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(yesButton);
    box.exec();
    // The clicked button is compared because exec() returns an opaque value for custom buttons.
    return box.clickedButton() == yesButton;
}

std::optional<bool> QuestionBox::askYesOrNo(const QString &title, const QString &text,
                                            const QString &yes, const QString &no)
{
    QMessageBox box(QMessageBox::Information, title, text);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::NoRole);
    box.setDefaultButton(yesButton);
    box.exec();
    if (box.clickedButton() == yesButton)
        return true;
    if (box.clickedButton() == noButton)
        return false;
    return std::nullopt;
}

void QuestionBox::warn(const QString &title, const QString &text, const QString &ok)
{
    QMessageBox box(QMessageBox::Warning, title, text);
    // As the default button, it also answers to Enter.
    box.setDefaultButton(box.addButton(ok, QMessageBox::AcceptRole));
    box.exec();
}
