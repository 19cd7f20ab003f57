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
    return box.clickedButton() == yesButton;
}
