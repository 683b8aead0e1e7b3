#include "host/PortugueseFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QTreeView>
#include <algorithm>

namespace host {
namespace {

// The columns of the dialog's list, as QFileSystemModel has them.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// The dialog's list with its sizes and dates written by the default locale.
class PortugueseFileList : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    if (index.column() == kSizeColumn && !files->isDir(source)) {
      // "4,9 KB", as Windows Explorer writes sizes in Portuguese.
      return locale.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
    }
    if (index.column() == kDateColumn) {
      const QDateTime modified = files->lastModified(source);
      if (modified.isValid()) return locale.toString(modified, QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Widens each column of the list to its header's text (with the sort mark) and, but for
// the names, to its cells; a column the user made wider stays so.
void FitColumns(QTreeView* list) {
  QHeaderView* header = list->header();
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    int needed = header->sectionSizeHint(c);
    if (c != 0) needed = std::max(needed, static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(c));
    if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
  }
}

}  // namespace

void MakePortuguese(QFileDialog& dialog) {
  // The list exists only in Qt's own dialog; a native one has none to change.
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  auto* proxy = new PortugueseFileList(&dialog);
  dialog.setProxyModel(proxy);
  FitColumns(list);
  // The cells come as each folder is read.
  if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel())) {
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list,
                     [view = QPointer<QTreeView>(list)] {
                       if (view) FitColumns(view);
                     },
                     Qt::QueuedConnection);
  }
}

}  // namespace host
