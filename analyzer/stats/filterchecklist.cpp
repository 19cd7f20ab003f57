/*
 * Turns session values into the rows of a check list and works out the selection after a check
 * changes. items() makes the texts, buildModel() the model with its starting checks, and
 * currentFor() what the combo shows at first. From then on afterCheck() reads the checks back from
 * the model, which holds the state between calls. They all rely on "All" being row 0.
 */
#include "filterchecklist.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

const QString FilterCheckList::allItem = QStringLiteral("All");

QStringList FilterCheckList::items(const QStringList &values)
{
    QStringList items;
    for (const QString &value : values) {
        if (!value.isEmpty() && !items.contains(value, Qt::CaseInsensitive))
            items.append(value);
    }
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Added after the sort, so that "All" stays at row 0 whatever the values are.
    items.prepend(allItem);
    return items;
}

QStandardItemModel *FilterCheckList::buildModel(const QStringList &items,
                                                const QStringList &selection, QObject *parent)
{
    auto *model = new QStandardItemModel(int(items.size()), 1, parent);
    const bool everything = selection.isEmpty() || selection.size() == items.size();
    for (int row = 0; row < items.size(); ++row) {
        auto *item = new QStandardItem(items.at(row));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        const bool checked = selection.isEmpty() || selection.contains(items.at(row))
                             || (row == 0 && everything);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        model->setItem(row, item);
    }
    return model;
}

FilterCheckList::Current FilterCheckList::currentFor(const QStringList &selection, int itemCount)
{
    if (selection.isEmpty() || selection.size() == itemCount)
        return {0, {}};
    if (selection.size() == 1)
        return {-1, selection.constFirst()};
    // Several values but not the full count, such as 2 of 5 items: index -1 with no text, so the
    // combo shows no item.
    return {};
}

FilterCheckList::Change FilterCheckList::afterCheck(QStandardItemModel &model, int row)
{
    // The check states set below would otherwise emit dataChanged and bring the caller's handler
    // back in here for each row.
    const QSignalBlocker blocker(&model);
    const int count = model.rowCount();
    Change change;
    if (row != 0) {
        for (int r = 1; r < count; ++r) {
            if (model.item(r)->checkState() == Qt::Checked)
                change.selection.append(model.item(r)->text());
        }
    } else if (model.item(0)->checkState() != Qt::Unchecked) {
        // Starts at row 0, unlike the loop for a single value, so the selection holds "All" too
        // and its size equals the row count.
        for (int r = 0; r < count; ++r) {
            model.item(r)->setCheckState(Qt::Checked);
            change.selection.append(model.item(r)->text());
        }
    } else {
        for (int r = 1; r < count; ++r)
            model.item(r)->setCheckState(Qt::Unchecked);
    }

    // With three values count is 4: two checked values (2 < 3) uncheck "All", three check it. With
    // "All" as the only row, its check stays as it was set.
    if (count > 1)
        model.item(0)->setCheckState(change.selection.size() < count - 1 ? Qt::Unchecked
                                                                         : Qt::Checked);
    if (change.selection.size() == 1)
        change.current = {-1, change.selection.constFirst()};
    else if (change.selection.size() == count)
        change.current = {0, {}};
    return change;
}
