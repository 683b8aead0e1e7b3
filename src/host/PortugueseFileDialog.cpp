#include "host/PortugueseFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QTreeView>
#include <algorithm>
#include <utility>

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
// the names, to its cells; a column the user made wider stays so. When `shareRoom`, the
// names then take what room the others leave, so that all of them show without scrolling
// (not narrower than their header): as the dialog opens, before the user has set widths.
void FitColumns(QTreeView* list, bool shareRoom) {
  QHeaderView* header = list->header();
  int others = 0;
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    int needed = header->sectionSizeHint(c);
    if (c != 0) needed = std::max(needed, static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(c));
    if (header->sectionSize(c) < needed) header->resizeSection(c, needed);
    if (c != 0) others += header->sectionSize(c);
  }
  if (shareRoom && header->count() > 1 && !header->isSectionHidden(0))
    header->resizeSection(0, std::max(header->sectionSizeHint(0), list->viewport()->width() - others));
}

}  // namespace

void MakePortuguese(QFileDialog& dialog) {
  // The list exists only in Qt's own dialog; a native one has none to change.
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  auto* proxy = new PortugueseFileList(&dialog);
  dialog.setProxyModel(proxy);
  FitColumns(list, true);
  // The cells come as each folder is read; the first one read shares the room again, once
  // the list has its size on the screen.
  if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel())) {
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list,
                     [view = QPointer<QTreeView>(list), first = true]() mutable {
                       if (view) FitColumns(view, std::exchange(first, false));
                     },
                     Qt::QueuedConnection);
  }
}

}  // namespace host
