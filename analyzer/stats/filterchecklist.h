#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QStandardItemModel;

// The check lists of the statistics dialog's filter combos, apart from the
// combos: which values a list offers, how its items start checked, what is
// selected after the user checks or unchecks an item, and which item the
// combo then shows. Row 0 is "All".
//
// A selection is the texts of the checked items. Checking "All" selects every
// item, "All" included; checking every value one by one checks "All" too,
// but the selection then holds the values only.
class FilterCheckList
{
public:
    static const QString allItem;

    // What the combo shows: the item of that text when text is set, else
    // the item at index (-1: none).
    struct Current
    {
        int index = -1;
        QString text;
    };

    struct Change
    {
        QStringList selection;
        Current current;
    };

    // The items of a combo from the values the sessions hold, in their
    // order: each value once whatever its case (the first spelling met
    // stands for all), without the empty value, sorted ignoring case,
    // "All" first.
    static QStringList items(const QStringList &values);

    // A model of one checkable, enabled, never selected item per text. An
    // item starts checked when the selection is empty (nothing chosen yet)
    // or holds its text; "All" also when the selection holds as many texts
    // as there are items.
    static QStandardItemModel *buildModel(const QStringList &items, const QStringList &selection,
                                          QObject *parent);

    // What the combo shows for a selection made before the model was built.
    static Current currentFor(const QStringList &selection, int itemCount);

    // The selection once the item at row had its check changed by the user,
    // with the checks of the other items brought in line (without the
    // model's notifications), and what the combo shows then.
    static Change afterCheck(QStandardItemModel &model, int row);
};
