#pragma once
// Exports broken in the ways a shop meets them, as a table of cases shared by the test of
// the check in the library and the test of `cromavel check`: each case breaks a copy of
// the "after" fixture, whose catalogue was imported from it unbroken, and lists what the
// check must flag ("file|line|kind", the file under the exports' folder or the catalogue
// "Cromavel.mdb"; line 0 for the file as a whole). The sound case flags nothing.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "TestSupport.h"

namespace testing::broken {

// The "after" fixture's America.txt: six lines of 453 characters and CR LF.
constexpr int kAmericaLine = 455;

inline void AddRows() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("flagged");
  const QString db = QStringLiteral("Cromavel.mdb|0|mudança grande no catálogo");
  QTest::newRow("sound") << "none" << "" << QByteArray() << QStringList();
  QTest::newRow("last line without its line end")
      << "cut" << "Cromavel/America.txt" << QByteArray::number(6 * kAmericaLine - 2)
      << QStringList{"Cromavel/America.txt|6|arquivo cortado"};
  QTest::newRow("last line cut short") << "cut" << "Cromavel/America.txt" << QByteArray::number(5 * kAmericaLine + 200)
                                       << QStringList{"Cromavel/America.txt|6|arquivo cortado"};
  // An empty line at the end is a record of its own, not a cut: a reference file takes
  // it as an empty row (a notice), a product file as a line far too short.
  QTest::newRow("empty line after Linhas.txt") << "append" << "Cromavel/Linhas.txt" << QByteArray("\r\n")
                                               << QStringList();
  QTest::newRow("empty line after America.txt") << "append" << "Cromavel/America.txt" << QByteArray("\r\n")
                                                << QStringList{"Cromavel/America.txt|7|linha fora do leiaute"};
  QTest::newRow("spreadsheet saved as America.txt")
      << "write" << "Cromavel/America.txt"
      << QByteArray("Linha;Montadora;Descricao;Codigo;Preco\r\nC01;FIA;Branco;A001;110,00\r\n"
                    "C01;FIA;Prata;A002;180,00\r\nC02;FIA;Azul;A004;12,50\r\n")
      << QStringList{"Cromavel/America.txt|1|linha fora do leiaute", "Cromavel/America.txt|2|linha fora do leiaute",
                     "Cromavel/America.txt|3|linha fora do leiaute", "Cromavel/America.txt|4|linha fora do leiaute",
                     "Cromavel/America.txt|0|não é uma exportação"};
  QTest::newRow("PDF saved as Tipos.txt")
      << "write" << "Cromavel/Tipos.txt"
      << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\r\ntrailer\n%%EOF\n")
      << QStringList{"Cromavel/Tipos.txt|0|documento PDF"};
  QTest::newRow("binary bytes in Linhas.txt")
      << "write" << "Cromavel/Linhas.txt" << QByteArray("C01 Linha um\r\nC02 \x00\x01\x02\x03\x04\xFF\r\n", 26)
      << QStringList{"Cromavel/Linhas.txt|2|linha fora do leiaute"};
  QTest::newRow("tabs in Montador.txt")
      << "write" << "Cromavel/Montador.txt" << QByteArray("FIA\tFiat\r\nVW\tVolkswagen\r\n")
      << QStringList{"Cromavel/Montador.txt|1|linha fora do leiaute", "Cromavel/Montador.txt|2|linha fora do leiaute",
                     "Cromavel/Montador.txt|0|não é uma exportação"};
  QTest::newRow("line far too long in Importa.txt")
      << "append" << "Cromavel/Importa.txt" << QByteArray(1000, 'x') + "\r\n"
      << QStringList{"Cromavel/Importa.txt|2|linha fora do leiaute"};
  QTest::newRow("letter O in a price") << "price" << "Cromavel/America.txt" << QByteArray("12.5O   ")
                                       << QStringList{"Cromavel/America.txt|5|preço não numérico"};
  QTest::newRow("v_preco.txt missing") << "remove" << "Nuvarel/v_preco.txt" << QByteArray()
                                       << QStringList{"Nuvarel/v_preco.txt|0|arquivo ausente", db};
  QTest::newRow("product line without a factor")
      << "write" << "Nuvarel/v_preco.txt" << QByteArray(" N02                 1.50 \r\n")
      << QStringList{"Nuvarel/America.txt|1|linha sem fator", db};
  QTest::newRow("Cromavel folder missing") << "removeFolder" << "Cromavel" << QByteArray()
                                           << QStringList{"Cromavel/|0|pasta inexistente"};
  QTest::newRow("folders of the brands swapped")
      << "swap" << "" << QByteArray()
      << QStringList{"Cromavel/v_preco.txt|0|exportação da outra marca", "Nuvarel/v_preco.txt|0|arquivo ausente"};
  QTest::newRow("two thirds of America.txt gone") << "cut" << "Cromavel/America.txt"
                                                  << QByteArray::number(2 * kAmericaLine) << QStringList{db};
  QTest::newRow("every price 30 % up") << "sql" << "" << QByteArray("UPDATE Produtos SET Preco = round(Preco / 1.3, 2)")
                                       << QStringList{db, db};
}

// True when the findings `flagged` (as in AddRows) say that the exports cannot be
// imported at all: no one is offered to import around them.
inline bool Barred(const QStringList& flagged) {
  // And what leaves the import without a whole catalogue: a row the catalogue refuses.
  static const QStringList kinds = {"pasta inexistente", "não é uma exportação", "exportação da outra marca",
                                    "planilha", "documento PDF", "registro recusado", "erro de leitura"};
  for (const QString& f : flagged) {
    if (kinds.contains(f.section(u'|', 2))) return true;
  }
  return false;
}

// What a shop saves under an export's name, or gives as an export's folder, that cannot be
// an import at all: each breaks a copy of the "after" fixture (as AddRows) and names the
// file the check must call what it is, the kind it names it by, and the first words of
// what the shop is told to do.
inline void AddNonExportRows() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("todo");
  const QString again = QStringLiteral("Exporte os arquivos de novo pelo programa da marca");
  const QString folder = QStringLiteral("Escolha a pasta certa");
  // The first bytes of a workbook as a spreadsheet program writes it ("PK\x03\x04", a zip
  // whose first member is "[Content_Types].xml"), then its deflated data.
  const QByteArray xlsx = QByteArray::fromHex("504b030414000600080000002100") + "[Content_Types].xml";
  QByteArray noise;
  quint32 seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise += char(seed >> 24);
  }
  QByteArray csv = "Linha;Montadora;Descricao;Codigo;Pais;Ano;Preco\r\n";
  for (int i = 1; i <= 40; ++i) csv += QByteArray("N03;FIA;Branco Sólido ") + QByteArray::number(i) + ";" +
                                       QByteArray::number(i).rightJustified(8, '0') + ";Brasil;2001;12,50\r\n";
  QTest::newRow("workbook saved as America.txt") << "write" << "Cromavel/America.txt" << xlsx + noise
                                                 << "Cromavel/America.txt" << "planilha" << again;
  QTest::newRow("PDF saved as America.txt") << "write" << "Nuvarel/America.txt"
                                            << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< >>\nendobj\n")
                                            << "Nuvarel/America.txt" << "documento PDF" << again;
  QTest::newRow("binary bytes as Importa.txt") << "write" << "Cromavel/Importa.txt" << noise
                                               << "Cromavel/Importa.txt" << "não é uma exportação" << again;
  QTest::newRow("semicolon CSV as America.txt") << "write" << "Nuvarel/America.txt" << csv << "Nuvarel/America.txt"
                                                << "não é uma exportação" << again;
  QTest::newRow("the other brand's export") << "otherBrand" << "" << QByteArray() << "Cromavel/v_preco.txt"
                                            << "exportação da outra marca" << folder;
  QTest::newRow("Nuvarel folder missing") << "removeFolder" << "Nuvarel" << QByteArray() << "Nuvarel/"
                                          << "pasta inexistente" << folder;
}

// Breaks the exports under `root` (the folder of Cromavel/ and Nuvarel/) as the row says;
// "sql" changes the catalogue `database` instead.
inline void Apply(const QString& root, const QString& database, const QString& action, const QString& target,
                  const QByteArray& bytes) {
  const QString path = root + u'/' + target;
  if (action == u"write") {
    WriteFile(path, bytes);
  } else if (action == u"append") {
    WriteFile(path, ReadFile(path) + bytes);
  } else if (action == u"cut") {
    WriteFile(path, ReadFile(path).left(bytes.toInt()));
  } else if (action == u"price") {
    // The price of the fifth line, columns 446-453.
    QByteArray text = ReadFile(path);
    text.replace(4 * kAmericaLine + 445, 8, bytes);
    WriteFile(path, text);
  } else if (action == u"remove") {
    QVERIFY(QFile::remove(path));
  } else if (action == u"removeFolder") {
    QVERIFY(QDir(path).removeRecursively());
  } else if (action == u"otherBrand") {
    // The Nuvarel export copied over the Cromavel one.
    const QDir nuvarel(root + QStringLiteral("/Nuvarel"));
    for (const QString& name : nuvarel.entryList(QDir::Files))
      WriteFile(root + QStringLiteral("/Cromavel/") + name, ReadFile(nuvarel.filePath(name)));
  } else if (action == u"swap") {
    QDir dir(root);
    QVERIFY(dir.rename("Cromavel", "swapped") && dir.rename("Nuvarel", "Cromavel") && dir.rename("swapped", "Nuvarel"));
  } else if (action == u"sql") {
    Exec(database, QString::fromUtf8(bytes));
  }
}

}  // namespace testing::broken
