#pragma once
// The window's third page, "Histórico": the catalogues kept by the last imports and
// restores, newest first, each told by what made it (the import's date and folders), its
// products and packaging prices, and apart by what replaced it. For the selected copy, "Ver alterações" shows what the import (or restore)
// that kept it changed, and "Restaurar" asks the window to put it back.
#include <QList>

#include "catalogue/history/History.h"
#include "main_window/PictureBox.h"

class QLabel;
class QListWidget;
class QPushButton;

class HistoryPage : public PictureBox {
  Q_OBJECT
 public:
  explicit HistoryPage(QWidget* parent);

  // Reads the history of `database` again; the selection goes to the newest copy.
  void Refresh(const QString& database);
  const QList<catalogue::history::Entry>& Entries() const { return entries_; }
  // The selected copy, or nullptr.
  const catalogue::history::Entry* Selected() const;

  QLabel* Titulo = nullptr;
  QListWidget* Lista = nullptr;
  QLabel* Detalhes = nullptr;
  QPushButton* VerAlteracoes = nullptr;
  QPushButton* Restaurar = nullptr;

  // One line on what a copy holds: its products and the rows of the other tables.
  static QString Rows(const catalogue::history::Entry& entry);
  // Its products, per brand where known.
  static QString Products(const catalogue::history::Entry& entry);

 signals:
  void ChangesRequested(int number);
  void RestoreRequested(int number);

 private:
  void ShowSelected();
  QList<catalogue::history::Entry> entries_;
};
