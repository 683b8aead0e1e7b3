// The table layer on SQLite: field conversions by declared type, declared sizes, the
// pending row, constraints at the update, the first row of Embalagem, creation of the
// catalogue, compaction and the packaging prices, and how refusals and engine errors
// read.
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/PackagingPrices.h"
#include "catalogue/exports/QuotedValue.h"
#include "catalogue/store/Schema.h"
#include "catalogue/store/Table.h"

using namespace catalogue;
using testing::Exec;
using testing::Query;

// Each slot runs against a file in its own temporary directory, so no test sees a catalogue left
// behind by another; several slots build the schema by hand with MakeDatabase, and others use
// CreateCatalogue.
class TestTable : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir_;
  // Path of the catalogue file inside the current temporary directory; init() sets it again before
  // every test function, and nothing exists there until a slot writes it.
  QString db_;

  // The old file is removed first so that the schema runs on an empty database and not on top of a
  // previous row's tables; callers use db_ directly and ignore the returned path.
  QString MakeDatabase(const QString& schema) {
    QFile(db_).remove();
    Exec(db_, schema);
    return db_;
  }

 private slots:
  // QtTest calls init() before each test function and each data row, so every case starts with an
  // empty directory; openNeverCreates relies on db_ not existing yet.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    db_ = dir_->filePath(QStringLiteral("Cromavel.mdb"));
  }

  // A declared size exists only for text types: DECIMAL(12,2) has numbers in parentheses yet gives
  // -1, the type name matches in any letter case ("text(50)"), and an empty declaration is
  // Untyped.
  void fieldTypes_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::newRow("VARCHAR(4)") << "VARCHAR(4)" << int(FieldType::Text) << 4;
    QTest::newRow("TEXT(50)") << "text(50)" << int(FieldType::Text) << 50;
    QTest::newRow("CHAR") << "CHAR" << int(FieldType::Text) << -1;
    QTest::newRow("INTEGER") << "INTEGER" << int(FieldType::Integer) << -1;
    QTest::newRow("DOUBLE") << "DOUBLE" << int(FieldType::Real) << -1;
    QTest::newRow("DECIMAL(12,2)") << "DECIMAL(12,2)" << int(FieldType::Numeric) << -1;
    QTest::newRow("CURRENCY") << "CURRENCY" << int(FieldType::Currency) << -1;
    QTest::newRow("MONEY") << "MONEY" << int(FieldType::Currency) << -1;
    QTest::newRow("DATE") << "DATE" << int(FieldType::Date) << -1;
    QTest::newRow("DATETIME") << "DATETIME" << int(FieldType::Date) << -1;
    QTest::newRow("none") << "" << int(FieldType::Untyped) << -1;
  }
  void fieldTypes() {
    QFETCH(QString, declared);
    QFETCH(int, type);
    QFETCH(int, size);
    const FieldInfo f = DescribeField(QStringLiteral("F"), declared);
    QCOMPARE(int(f.type), type);
    QCOMPARE(f.maxChars, size);
  }

  // A value written through the layer, as the database stores it; "refused" when the
  // field write fails.
  void fieldWrites_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("kind");  // text, number
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text fits") << "VARCHAR(4)" << "text" << "0012" << "0012";
    QTest::newRow("text too long") << "VARCHAR(4)" << "text" << "00123" << "refused";
    // "Ção€" is four characters but more than four bytes in UTF-8, so the size limit counts
    // characters, not bytes.
    QTest::newRow("accents count as one") << "VARCHAR(4)" << "text" << "Ção€" << "Ção€";
    QTest::newRow("empty text") << "VARCHAR(4)" << "text" << "" << "";
    // Text to a number reads pt-BR: the point groups thousands and the comma is the decimal mark,
    // so "1.234,56" becomes 1234.56.
    QTest::newRow("pt-BR text to number") << "DOUBLE" << "text" << "1.234,56" << "1234.56";
    // By the same rule "12.50" is read as a grouped 1250, not as twelve and a half.
    QTest::newRow("point groups digits") << "DOUBLE" << "text" << "12.50" << "1250";
    QTest::newRow("not a number") << "DOUBLE" << "text" << "abc" << "refused";
    QTest::newRow("empty text to number") << "DOUBLE" << "text" << "" << "refused";
    QTest::newRow("pt-BR date") << "DATE" << "text" << "15/03/2001" << "2001-03-15";
    // A two-digit year lands in this century: "1/2/01" is read day first and gives 2001-02-01.
    QTest::newRow("two-digit year") << "DATE" << "text" << "1/2/01" << "2001-02-01";
    QTest::newRow("impossible date") << "DATE" << "text" << "31/02/2001" << "refused";
    QTest::newRow("number to date") << "DATE" << "number" << "5" << "refused";
    // A number written to a text field is formatted with the decimal comma: 11.25 becomes "11,25",
    // which is five characters and so is refused by VARCHAR(2) in the next row.
    QTest::newRow("number to text") << "VARCHAR(10)" << "number" << "11.25" << "11,25";
    QTest::newRow("number too long for text") << "VARCHAR(2)" << "number" << "11.25" << "refused";
    QTest::newRow("integer rounds halves to even") << "INTEGER" << "number" << "2.5" << "2";
    // CURRENCY keeps four decimal places, so 12.345678 rounds to 12.3457, and 1e300 cannot be held
    // in that form at all.
    QTest::newRow("currency to ten-thousandths") << "CURRENCY" << "number" << "12.345678" << "12.3457";
    QTest::newRow("currency out of range") << "CURRENCY" << "number" << "1e300" << "refused";
    QTest::newRow("decimal keeps the value") << "DECIMAL(12,2)" << "number" << "6.35" << "6.35";
  }
  void fieldWrites() {
    QFETCH(QString, declared);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    // Column G is never written, so its default 'g' shows whether fields left unset fall back to
    // the column default.
    MakeDatabase(QStringLiteral("CREATE TABLE T (F %1, G TEXT DEFAULT 'g');").arg(declared));
    Database db;
    QVERIFY(db.Open(db_));
    Table t;
    QVERIFY(t.Open(db, QStringLiteral("T")));
    QVERIFY(t.AddNew());
    QString error;
    const bool ok = kind == u"text" ? t.SetText(0, value, &error) : t.SetNumber(0, value.toDouble(), &error);
    // Only the outcome is compared here; the stored value is checked after the row is written.
    QCOMPARE(ok ? QStringLiteral("ok") : QStringLiteral("refused"),
             stored == u"refused" ? QStringLiteral("refused") : QStringLiteral("ok"));
    if (!ok) QVERIFY(!error.isEmpty());
    // A refused field write does not spoil the pending row: Update still succeeds and writes the
    // other fields.
    QVERIFY(t.Update(&error));
    t.Close();
    db.Close();
    // A refused write leaves the field unset; an unset field gets the column default.
    const QString expected = stored == u"refused" ? QStringLiteral("NULL") : stored;
    // The expectation spells a NULL field as "NULL" and joins the columns with '|'.
    QCOMPARE(Query(db_, QStringLiteral("SELECT F, G FROM T")), QStringList{expected + QStringLiteral("|g")});
  }

  // Values set after AddNew read back from the pending row before anything reaches the file, and
  // Update ends the pending row.
  void pendingRowReadsBack() {
    MakeDatabase(QStringLiteral("CREATE TABLE Produtos (Linha VARCHAR(4), Preco DOUBLE);"));
    Database db;
    QVERIFY(db.Open(db_));
    Table t;
    QVERIFY(t.Open(db, QStringLiteral("Produtos")));
    QVERIFY(t.Eof());
    // Lookup ignores letter case, and an unknown name gives -1.
    const int linha = t.FieldIndex(u"linha");  // any letter case
    const int preco = t.FieldIndex(u"Preco");
    QVERIFY(linha >= 0 && preco >= 0);
    QCOMPARE(t.FieldIndex(u"Nada"), -1);
    QVERIFY(t.AddNew());
    QVERIFY(t.SetText(linha, u"0012"));
    QVERIFY(t.SetNumber(preco, 12.5));
    QCOMPARE(t.Value(linha).toString(), QStringLiteral("0012"));
    QCOMPARE(t.Number(preco), std::optional<double>(12.5));
    // A second connection sees no row yet, so SetText and SetNumber only fill the pending row in
    // memory.
    QVERIFY(Query(db_, QStringLiteral("SELECT * FROM Produtos")).isEmpty());
    QVERIFY(t.Update());
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Produtos")), QStringList{"0012|12.5"});
    // A field write with no pending row is refused.
    QString error;
    QVERIFY(!t.SetText(linha, u"1", &error));
    QVERIFY(!t.Update(&error));
  }

  // Texts not kept: sizes still refuse, numbers still read back, and no row is written.
  void textsNotKeptAreMeasuredOnly() {
    MakeDatabase(QStringLiteral("CREATE TABLE Produtos (Linha VARCHAR(4), Preco DOUBLE);"));
    Database db;
    QVERIFY(db.Open(db_));
    Table t;
    QVERIFY(t.Open(db, QStringLiteral("Produtos")));
    t.SetTextsKept(false);
    const int linha = t.FieldIndex(u"Linha"), preco = t.FieldIndex(u"Preco");
    QVERIFY(t.AddNew());
    QString error;
    // "C0123" has five characters against VARCHAR(4): the size is still checked with texts not
    // kept, and the message quotes the value.
    QVERIFY(!t.SetCp1252(linha, "C0123", &error));
    QVERIFY2(error.contains("C0123"), qPrintable(error));
    // The literal is split so that the \xC7 escape does not absorb the digits after it; \xC7 is
    // the single Windows-1252 byte that the final check reads back as Ç.
    QVERIFY(t.SetCp1252(linha, "\xC7" "012"));
    QVERIFY(t.SetNumber(preco, 12.5));
    // With texts not kept, a text field reads back empty even after an accepted write.
    QCOMPARE(t.Value(linha).toString(), QString());
    QCOMPARE(t.Number(preco), std::optional<double>(12.5));
    // The refused Update leaves the pending row in place, which is why the number set above is
    // still there when the row goes in below.
    QVERIFY(!t.Update(&error));
    QVERIFY(Query(db_, QStringLiteral("SELECT * FROM Produtos")).isEmpty());
    // Kept again, the same row goes in whole.
    t.SetTextsKept(true);
    QVERIFY(t.SetCp1252(linha, "\xC7" "012"));
    QVERIFY(t.Update());
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Produtos")), QStringList{QString::fromUtf8("Ç012|12.5")});
  }

  void constraintsRefuseAtUpdate_data() {
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("value");
    // In the NOT NULL row the value is empty, so column C is never set and stays NULL until
    // Update.
    QTest::newRow("NOT NULL") << "CREATE TABLE T (C VARCHAR(4) NOT NULL, D TEXT);" << "";
    QTest::newRow("CHECK") << "CREATE TABLE T (C VARCHAR(4) CHECK (C <> 'bad'), D TEXT);" << "bad";
    // The UNIQUE row inserts 'dup' first, so writing 'dup' again repeats an existing value.
    QTest::newRow("UNIQUE") << "CREATE TABLE T (C VARCHAR(4) UNIQUE, D TEXT); INSERT INTO T VALUES ('dup', 'old');"
                            << "dup";
  }
  void constraintsRefuseAtUpdate() {
    QFETCH(QString, schema);
    QFETCH(QString, value);
    MakeDatabase(schema);
    // Taken before the table is opened, so the later comparison shows that the refused row left no
    // trace.
    const QStringList before = Query(db_, QStringLiteral("SELECT * FROM T"));
    Database db;
    QVERIFY(db.Open(db_));
    Table t;
    QVERIFY(t.Open(db, QStringLiteral("T")));
    QVERIFY(t.AddNew());
    if (!value.isEmpty()) QVERIFY(t.SetText(0, value));  // accepted at the field write
    QVERIFY(t.SetText(1, u"new"));
    QString error;
    QVERIFY(!t.Update(&error));
    QVERIFY(error.contains(QStringLiteral("recusado")));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM T")), before);
    // The table stays usable: the next row goes in.
    QVERIFY(t.AddNew());
    QVERIFY(t.SetText(0, u"ok"));
    QVERIFY(t.Update(&error));
    // before holds zero or one row, so the expected count is 1 for NOT NULL and CHECK and 2 for
    // UNIQUE.
    QCOMPARE(Query(db_, QStringLiteral("SELECT count(*) FROM T")), QStringList{QString::number(before.size() + 1)});
  }

  void firstRowOfEmbalagem() {
    QVERIFY(CreateCatalogue(db_));
    {
      Database db;
      QVERIFY(db.Open(db_));
      Table t;
      QVERIFY(t.Open(db, QStringLiteral("Embalagem")));
      QVERIFY(t.Eof());  // empty: end of table at once
      QString error;
      // Edit needs a current row, and an empty table has none.
      QVERIFY(!t.Edit(&error));
    }
    // The first value of each row goes to Lata and the second to Galao, as the final query shows.
    Exec(db_, QStringLiteral("INSERT INTO Embalagem VALUES (1, 2); INSERT INTO Embalagem VALUES (3, 4);"));
    Database db;
    QVERIFY(db.Open(db_));
    Table t;
    QVERIFY(t.Open(db, QStringLiteral("Embalagem")));
    QVERIFY(!t.Eof());
    // The table opens on the row inserted first; Lata 1 reads as 10000 units, so one currency unit
    // is 10000 units.
    QCOMPARE(t.CurrencyValue(t.FieldIndex(u"Lata"))->units, 10000LL);
    QVERIFY(t.Edit());
    // 123456 units is 12.3456; only the current row changes, and the row (3, 4) keeps its values.
    QVERIFY(t.SetCurrency(t.FieldIndex(u"Galao"), Currency{123456}));
    QVERIFY(t.Update());
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata, Galao FROM Embalagem ORDER BY rowid")),
             (QStringList{"1|12.3456", "3|4"}));
  }

  // A new catalogue has an empty Embalagem, so neither price is loaded at first.
  void packagingPrices() {
    QVERIFY(CreateCatalogue(db_));
    PackagingPrices prices;
    QVERIFY(LoadPackagingPrices(db_, &prices));
    QVERIFY(!prices.lata && !prices.galao);
    // The first save adds the only row, the next changes it.
    QVERIFY(SavePackagingPrices(db_, Currency{125000}, Currency{400000}));
    QVERIFY(SavePackagingPrices(db_, Currency{130000}, Currency{410050}));
    // 130000 and 410050 units read back as 13 and 41.005, and the query finds one row, not two.
    QCOMPARE(Query(db_, QStringLiteral("SELECT Lata, Galao FROM Embalagem")), QStringList{"13|41.005"});
    QVERIFY(LoadPackagingPrices(db_, &prices));
    QCOMPARE(prices.lata, std::optional<Currency>(Currency{130000}));
    QCOMPARE(prices.galao, std::optional<Currency>(Currency{410050}));
    QString error;
    // Saving to a catalogue that does not exist fails and does not create the file.
    QVERIFY(!SavePackagingPrices(dir_->filePath(QStringLiteral("none.mdb")), Currency{}, Currency{}, &error));
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("none.mdb"))));
  }

  // db_ does not exist after init(), so Open must fail without leaving a new empty file behind.
  void openNeverCreates() {
    Database db;
    QString error;
    QVERIFY(!db.Open(db_, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(db_));
  }

  void openRefusesOtherFiles() {
    // A file that is not SQLite: a 15-byte header text padded with NUL bytes to 4096 bytes.
    testing::WriteFile(db_, QByteArray("Standard Jet DB").leftJustified(4096, '\0'));
    Database db;
    QString error;
    QVERIFY(!db.Open(db_, &error));
    QVERIFY2(error.contains(QStringLiteral("não é um banco de dados")), qPrintable(error));
    // The refused file keeps its first bytes as they were: Open did not write to it.
    QCOMPARE(testing::ReadFile(db_).left(15), QByteArray("Standard Jet DB"));
  }

  void createCatalogue() {
    QVERIFY(CreateCatalogue(db_));
    // The sqlite_master query lists the catalogue's tables by name, and these five are the only
    // ones.
    QCOMPARE(Query(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
             (QStringList{"Embalagem", "Linhas", "Montadora", "Produtos", "Tipos"}));
    Database db;
    QVERIFY(db.Open(db_));
    QVERIFY(CheckImportTables(db));
    db.Close();
    // An existing file is never overwritten.
    Exec(db_, QStringLiteral("INSERT INTO Tipos VALUES ('1', 'kept')"));
    QString error;
    // A second CreateCatalogue on the same path fails with "já existe", and the row added above is
    // still there.
    QVERIFY(!CreateCatalogue(db_, &error));
    QVERIFY(error.contains(QStringLiteral("já existe")));
    QCOMPARE(Query(db_, QStringLiteral("SELECT * FROM Tipos")), QStringList{"1|kept"});
  }

  void checkImportTablesNamesWhatIsMissing() {
    // The tables are only partly present here: there is no Embalagem, and Produtos has just two
    // columns.
    MakeDatabase(QStringLiteral("CREATE TABLE Tipos (Codigo TEXT, Descricao TEXT);"
                                "CREATE TABLE Linhas (Codigo TEXT, Descricao TEXT);"
                                "CREATE TABLE Montadora (Codigo TEXT, Descricao TEXT);"
                                "CREATE TABLE Produtos (Tipo TEXT, Linha TEXT);"));
    Database db;
    QVERIFY(db.Open(db_));
    QString error;
    QVERIFY(!CheckImportTables(db, &error));
    // The check fails, and its message names both Produtos and Montadora.
    QVERIFY2(error.contains(QStringLiteral("Produtos")) && error.contains(QStringLiteral("Montadora")),
             qPrintable(error));
  }

  // DescribeSqliteError takes a result code and the engine's message; extended codes such as
  // SQLITE_READONLY_DIRECTORY and SQLITE_IOERR_WRITE give the same text as their general failure.
  void sqliteErrorsInPortuguese_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");
    // The common failures read in Portuguese alone; the engine's words stay only where
    // they name the rule that refused a row, or an unexpected failure.
    QTest::newRow("cannot open") << SQLITE_CANTOPEN << "unable to open database file"
                                 << "o arquivo não pode ser aberto";
    QTest::newRow("read-only") << SQLITE_READONLY << "attempt to write a readonly database"
                               << "o banco de dados não pode ser alterado porque o arquivo ou a pasta dele não permite gravação";
    QTest::newRow("read-only folder") << SQLITE_READONLY_DIRECTORY << "attempt to write a readonly database"
                                      << "o banco de dados não pode ser alterado porque o arquivo ou a pasta dele não permite gravação";
    QTest::newRow("not a database") << SQLITE_NOTADB << "file is not a database" << "o arquivo não é um banco de dados";
    QTest::newRow("disk full") << SQLITE_FULL << "database or disk is full" << "o disco está cheio";
    QTest::newRow("write error") << SQLITE_IOERR_WRITE << "disk I/O error" << "erro de leitura ou gravação no disco";
    QTest::newRow("in use") << SQLITE_BUSY << "database is locked" << "o banco de dados está em uso por outro programa";
    // For a constraint, the engine's message is kept in parentheses after the Portuguese text,
    // because it names the column or rule.
    QTest::newRow("repeated value")
        << SQLITE_CONSTRAINT_UNIQUE << "UNIQUE constraint failed: Produtos.Codigo"
        << "o registro foi recusado porque repete um valor que a tabela não aceita repetido (UNIQUE constraint failed: "
           "Produtos.Codigo)";
    QTest::newRow("check") << SQLITE_CONSTRAINT_CHECK << "CHECK constraint failed: preco_limite"
                           << "o registro foi recusado pelas regras da tabela (CHECK constraint failed: preco_limite)";
    QTest::newRow("unexpected") << SQLITE_ERROR << "no such table: Produtos"
                                << "erro do banco de dados (no such table: Produtos)";
  }
  void sqliteErrorsInPortuguese() {
    QFETCH(int, code);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    QCOMPARE(DescribeSqliteError(code, detail.toUtf8().constData()), expected);
  }

  void quotedValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    const QString sixty(60, u'a');
    QTest::newRow("plain") << "Brasil" << "\"Brasil\"";
    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("60 characters whole") << sixty << "\"" + sixty + "\"";
    QTest::newRow("61 characters cut") << sixty + "b" << "\"" + sixty + QChar(0x2026) + "\"";
    // A line of 1 << 20 characters, 1048576 of them, still yields 60 characters and the ellipsis.
    QTest::newRow("a long line") << QString(1 << 20, u'x') << "\"" + QString(60, u'x') + QChar(0x2026) + "\"";
    QTest::newRow("line breaks and tab") << "a\r\nb\tc" << "\"a\\r\\nb\\tc\"";
    // Only the control characters are escaped: ESC becomes \x1B and BEL becomes \x07, while "[2J"
    // stays as text.
    QTest::newRow("terminal escape") << "\x1b[2J\x07" << "\"\\x1B[2J\\x07\"";
    QTest::newRow("NUL and DEL") << QString(QChar(0)) + "\x7f" << "\"\\x00\\x7F\"";
    QTest::newRow("C1 control") << QString(QChar(0x9b)) + "31m" << "\"\\u009B31m\"";
    QTest::newRow("accents kept") << "Citroën Ção €" << "\"Citroën Ção €\"";
    // A character outside the basic plane is never cut in half.
    QTest::newRow("pair at the cut") << QString(59, u'a') + QString::fromUtf8("\xF0\x9F\x8E\xA8") + "z"
                                     << "\"" + QString(59, u'a') + QChar(0x2026) + "\"";
  }
  void quotedValues() {
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(QuotedValue(value), quoted);
  }

  // A refusal message quotes the offending value through the same rules as QuotedValue.
  void fieldRefusalQuotesTheValue() {
    MakeDatabase(QStringLiteral("CREATE TABLE T (C VARCHAR(4), N INTEGER);"));
    Database db;
    QVERIFY(db.Open(db_));
    Table t;
    QVERIFY(t.Open(db, QStringLiteral("T")));
    QVERIFY(t.AddNew());
    QString error;
    // The value is 6 leading characters plus 5000 'y', 5006 in all. Each escape counts as one of
    // the 60 kept characters, so 6 + 54 'y' are kept before the ellipsis.
    QVERIFY(!t.SetCp1252(0, "\x1b]0;x\x07" + QByteArray(5000, 'y'), &error));
    QCOMPARE(error, QStringLiteral("o valor \"\\x1B]0;x\\x07") + QString(54, u'y') + QChar(0x2026) +
                        QStringLiteral("\" tem 5006 caracteres e o campo C aceita no máximo 4"));
    // "12\r" followed by 100 'z' is not a number for INTEGER; 3 characters + 57 'z' fill the 60.
    QVERIFY(!t.SetCp1252(1, "12\r" + QByteArray(100, 'z'), &error));
    QCOMPARE(error, QStringLiteral("o campo N não aceita o valor \"12\\r") + QString(57, u'z') + QChar(0x2026) + u'"');
  }
};

// Runs the slots under a QCoreApplication; the included moc file is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
