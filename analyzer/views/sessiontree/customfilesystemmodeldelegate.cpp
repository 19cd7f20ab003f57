/*
 * Adjusts how an item of a file system model is drawn by changing its style option just before
 * painting. The font weight comes from a map of file paths that the owner fills. The shown text
 * loses its extension first and is then tested for a logger address, which adds an icon and a
 * custom name.
 */
#include "customfilesystemmodeldelegate.h"

#include "sessiontreemarks.h"
#include "userfolders.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QSettings>

namespace {

constexpr int iconSize = 20;

} // namespace

CustomFileSystemModelDelegate::CustomFileSystemModelDelegate(QWidget *parent)
    : QStyledItemDelegate(parent)
    , configMonitorPath(UserFolders::monitorConfigPath())
{
}

void CustomFileSystemModelDelegate::setOpenFiles(const QMap<QString, bool> &files)
{
    openFiles = files;
}

void CustomFileSystemModelDelegate::insertOpenFiles(const QString &filePath, bool isNew)
{
    openFiles.insert(filePath, isNew);
}

bool CustomFileSystemModelDelegate::isOpenFileNew(const QString &filePath) const
{
    // A path that was never inserted counts as not new.
    return openFiles.value(filePath, false);
}

void CustomFileSystemModelDelegate::initStyleOption(QStyleOptionViewItem *option,
                                                    const QModelIndex &index) const
{
    // The base class fills the option from the model, so it has to run first or it would overwrite
    // the changes below.
    QStyledItemDelegate::initStyleOption(option, index);
    QString text = index.data(Qt::DisplayRole).toString();

    if (text.contains(QLatin1String(".tq1"), Qt::CaseInsensitive)) {
        const auto *model = qobject_cast<const QFileSystemModel *>(index.model());
        const bool isNew = model && isOpenFileNew(model->filePath(index));
        option->font.setWeight(isNew ? QFont::Bold : QFont::Normal);
    }
    if (text.endsWith(QLatin1String(".tq1")))
        text = QFileInfo(text).completeBaseName();

    const QString address = SessionTreeMarks::loggerAddress(text);
    if (!address.isEmpty()) {
        option->icon = QIcon(QStringLiteral(":/Resources/database.png"));
        option->decorationSize = QSize(iconSize, iconSize);
        option->features |= QStyleOptionViewItem::HasDecoration;
        // Read at each call, so no copy of the names is kept that could go stale.
        const QSettings monitor(configMonitorPath, QSettings::IniFormat);
        const QString custom = monitor.value(SessionTreeMarks::customNameKey(address)).toString();
        if (!custom.isEmpty())
            text += QStringLiteral(" - ") + custom;
    }
    option->text = text;
}
