/*
 * Carries out the restore and history commands on a catalogue database, each first calling
 * history::SettleIfFree. RestoreCommand picks copy `number`, takes the run lock, restores the copy
 * and prints the tables that came back, the packaging prices that stayed and where the replaced
 * catalogue went. HistoryCommand prints a fixed-width head row, then one block per listed copy:
 * its folders, row counts, brands, packaging and what replaced it. Both write through cli::Out and
 * cli::Err and return a plain 0 or 1.
 */
#include "Restore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "CommandLine.h"
#include "catalogue/history/HistoryRestore.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"

// Help text for `cromavel restore [N]`; N is the copy's number in the listing HistoryCommand
// prints, 1 being Cromavel.bak.
const char* const kRestoreHelp =
    "Uso: cromavel restore [N]\n"
    "\n"
    "Desfaz a última importação: põe de volta, no lugar de Cromavel.mdb (pasta atual), o\n"
    "catálogo da cópia Cromavel.bak, guardada antes dela, de uma só vez. Voltam as tabelas\n"
    "que a importação preenche (Tipos, Linhas, Montadora, Produtos); os preços de\n"
    "embalagem e as outras tabelas ficam como estão. Mostra o que voltou e o que ficou. O\n"
    "catálogo substituído passa a ser a cópia Cromavel.bak, de modo que executar restore\n"
    "de novo desfaz a restauração.\n"
    "\n"
    "Com N, restaura a cópia de número N do histórico (veja cromavel history; 1 é a\n"
    "mais recente, Cromavel.bak): a que era a N quando o comando foi dado, mesmo que uma\n"
    "importação em andamento guarde outra antes. São guardados os cinco catálogos\n"
    "distintos mais recentes.\n"
    "\n"
    "Saída: 0 quando o catálogo foi restaurado, 1 quando não foi, 2 para um erro de uso.\n";

// Help text for `cromavel history`; it promises exit status 0, which HistoryCommand returns on
// every path.
const char* const kHistoryHelp =
    "Uso: cromavel history\n"
    "\n"
    "Lista as cópias do catálogo Cromavel.mdb (pasta atual) guardadas pelas últimas\n"
    "importações e restaurações, a mais recente primeiro, cada uma pelo que contém: a\n"
    "data e o tipo do que a fez (a importação, com as pastas, ou a restauração), os\n"
    "produtos (por marca), os registros de cada tabela e os preços de embalagem; e, à\n"
    "parte, o que a substituiu. A cópia igual ao catálogo atual é marcada. São guardados\n"
    "os cinco catálogos distintos mais recentes; cromavel restore N volta à cópia N.\n"
    "\n"
    "Saída: 0.\n";

namespace {

namespace history = catalogue::history;

// Singular only for exactly 1, so 0 takes the plural: "0 registros".
QString RowsWord(qint64 rows) { return rows == 1 ? QStringLiteral("registro") : QStringLiteral("registros"); }

}  // namespace

// Returns 0 once the catalogue is restored and 1 on any failure. `number` goes to history::Find as
// given; when Find yields nothing, its `why` is printed.
int RestoreCommand(const QString& database, int number) {
  QString why;
  // The copy is chosen as the list stands now; if a run that holds the catalogue changes
  // the history meanwhile, it is found again by what it holds, not by its place.
  history::SettleIfFree(database);
  const auto chosen = history::Find(database, number, &why);
  if (!chosen) {
    cli::Err(QStringLiteral("cromavel: o catálogo não foi restaurado: %1.\n").arg(why));
    return 1;
  }
  // Neither an import nor a price save may write the catalogue while it is replaced.
  catalogue::RunLock lock(database);
  // Waits up to RunLock::kDefaultWaitMs; its `why` is printed as given, with no full stop added.
  if (!lock.Acquire(catalogue::RunLock::kDefaultWaitMs, &why)) {
    cli::Err(QStringLiteral("cromavel: %1\n").arg(why));
    return 1;
  }
  history::Restored restored;
  // On success `restored` holds the chosen entry, the facts of what is now in place, whether the
  // replaced file was kept, and any late note.
  if (!history::Restore(database, *chosen, &restored, &why)) {
    cli::Err(QStringLiteral("cromavel: o catálogo não foi restaurado: %1.\n").arg(why));
    return 1;
  }
  // The date printed is restored.entry.replacedBy.when, when the copy was replaced, not when it
  // was made.
  QString text = QStringLiteral("Catálogo %1 restaurado da cópia %2 de %3:\n")
                     .arg(QFileInfo(database).fileName(), QFileInfo(restored.entry.path).fileName(),
                          catalogue::FormatBackupDate(restored.entry.replacedBy.when));
  // One line per table, such as "  Produtos: 1 registro" or "  Tipos: 12 registros".
  for (const auto& [table, rows] : restored.facts.tables) {
    text += QStringLiteral("  %1: %2 %3\n").arg(table).arg(rows).arg(RowsWord(rows));
  }
  // The facts are those of the tables now in place, but made and firstMade come from the chosen
  // entry, so the text tells of the event that made that copy.
  history::Facts back = restored.facts;
  back.made = restored.entry.facts.made;
  back.firstMade = restored.entry.facts.firstMade;
  text += QStringLiteral("Voltou %1.\n").arg(history::ComesBackText(back));
  // Packaging is reported from the restored facts; the help says those prices are not put back.
  text += QStringLiteral("Os preços de embalagem ficaram como estavam: %1.\n").arg(history::PackagingText(restored.facts.packaging));
  // `backup` names the file at BackupPath(database), where a kept catalogue went; the false branch
  // says the replaced file was not a database.
  const QString backup = QFileInfo(catalogue::BackupPath(database)).fileName();
  text += restored.replacedKept ? QStringLiteral("O catálogo substituído foi guardado em %1; para voltar a ele, execute "
                                                "cromavel restore de novo.\n")
                                      .arg(backup)
                                : QStringLiteral("O arquivo substituído não era um banco de dados e não foi guardado.\n");
  // A non-empty `late` is only a warning added after the report; the restore has succeeded and the
  // status stays 0.
  if (!restored.late.isEmpty()) text += QStringLiteral("Atenção: %1.\n").arg(restored.late);
  cli::Out(text);
  return 0;
}

// Always returns 0: an empty history is a message, and a copy that cannot be read shows "?" and
// its reason instead of failing the command.
int HistoryCommand(const QString& database) {
  history::SettleIfFree(database);
  const QList<history::Entry> entries = history::List(database);
  const QString name = QFileInfo(database).fileName();
  if (entries.isEmpty()) {
    cli::Out(QStringLiteral("Não há cópias guardadas do catálogo %1.\n").arg(name));
    return 0;
  }
  // The pt-BR locale groups digits with dots, so 12345 prints as 12.345.
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  QString text = QStringLiteral("Cópias do catálogo %1, a mais recente primeiro:\n\n").arg(name);
  // QString::arg field widths: a positive one pads on the left and a negative one on the right, so
  // 2, -19, -12 and 9 line the head up with the rows.
  text += QStringLiteral("%1  %2  %3  %4  %5\n")
              .arg(QStringLiteral("Nº"), 2)
              .arg(QStringLiteral("Feita em"), -19)
              .arg(QStringLiteral("Feita por"), -12)
              .arg(QStringLiteral("Produtos"), 9)
              .arg(QStringLiteral("Arquivo"));
  for (const history::Entry& e : entries) {
    // Each copy by what it holds: the import (or restore) that made that catalogue; what
    // replaced it comes apart, below.
    const bool known = e.described && e.facts.made.kind != history::Event::Kind::Unknown;
    // The Produtos count needs a readable copy; an unreadable one shows "?".
    const QString products = e.unreadable.isEmpty() ? br.toString(e.Rows(QStringLiteral("Produtos"))) : QStringLiteral("?");
    text += QStringLiteral("%1  %2  %3  %4  %5%6\n")
                .arg(e.number, 2)
                .arg(known ? catalogue::FormatBackupDate(e.facts.made.when) : QStringLiteral("?"), -19)
                .arg(known ? history::KindName(e.facts.made.kind) : QStringLiteral("?"), -12)
                .arg(products, 9)
                .arg(QFileInfo(e.path).fileName(), e.sameAsCurrent ? QStringLiteral("  (igual ao catálogo atual)") : QString());
    // A copy made by a restore gets an extra line from MadeText.
    if (e.facts.made.kind == history::Event::Kind::Restore)
      text += QStringLiteral("    Feita por: %1\n").arg(history::MadeText(e.facts));
    // Folders come from e.facts.Origin(), not from made, so a copy made by a restore can still
    // show import folders when Origin yields an import.
    const history::Event& origin = e.facts.Origin();
    if (origin.kind == history::Event::Kind::Import)
      text += QStringLiteral("    Pastas: %1\n").arg(history::FoldersText(origin));
    // Row counts and brands need a readable copy; packaging also needs a described entry.
    if (!e.unreadable.isEmpty()) {
      text += QStringLiteral("    A cópia não pôde ser lida: %1\n").arg(e.unreadable);
    } else {
      QStringList rows;
      for (const auto& [table, count] : e.facts.tables) rows << QStringLiteral("%1 %2").arg(table, br.toString(count));
      text += QStringLiteral("    Registros: %1\n").arg(rows.join(QStringLiteral(", ")));
      if (e.facts.productsPerBrand)
        text += QStringLiteral("    Produtos por marca: %1\n").arg(history::BrandsText(*e.facts.productsPerBrand));
      if (e.described) text += QStringLiteral("    Embalagem: %1\n").arg(history::PackagingText(e.facts.packaging));
    }
    // Every copy gets a replaced-by line; when the event is neither an import nor a restore, the
    // date is the file's own and the origin is unknown.
    const QString when = catalogue::FormatBackupDate(e.replacedBy.when);
    if (e.replacedBy.kind == history::Event::Kind::Import) {
      text += QStringLiteral("    Substituída em %1 pela importação de %2\n").arg(when, history::FoldersText(e.replacedBy));
    } else if (e.replacedBy.kind == history::Event::Kind::Restore) {
      text += QStringLiteral("    Substituída em %1 pela restauração de outra cópia\n").arg(when);
    } else {
      text += QStringLiteral("    Sem descrição: guardada em %1 (data do arquivo), origem desconhecida.\n").arg(when);
    }
  }
  cli::Out(text);
  return 0;
}
