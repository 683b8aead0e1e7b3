#!/usr/bin/env python3
"""The tool's reports read back by readers that are not ours: the workbooks (.xlsx) by
openpyxl, cell by cell and type by type (numbers are numbers, amounts carry the R$ format,
dates are dates, each sheet's header row frozen and filtered, columns as wide as their
text), and the pt-BR CSV by Python's csv module (";" between fields, UTF-8 with its mark),
with a description that holds a ";" and quotes. Then a workbook of another program, and
one of ours saved again by a spreadsheet program, are kept byte for byte.

    read_reports.py TOOL FIXTURES [EMULATOR...]

TOOL is the built `cromavel`, FIXTURES tests/catalogue/fixtures; EMULATOR (the Windows
build's Wine runner) runs the tool when given. Prints 'N passed, N failed'."""
import csv
import datetime
import io
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

TOOL, FIXTURES, EMULATOR = sys.argv[1], sys.argv[2], sys.argv[3:]
DESCRIPTION = 'Branco; "Perolado"'
MONEY_MARK = "R$"
results = {"passed": 0, "failed": 0}


def check(name, condition, detail=""):
    if condition:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print(f"FAIL: {name} {detail}")


def run(work, *args):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "cfg"), HOME=os.path.join(work, "home"))
    p = subprocess.run(EMULATOR + [TOOL] + list(args), cwd=work, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=240)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def copy_fixture(name, work):
    for folder, _, files in os.walk(os.path.join(FIXTURES, name)):
        target = os.path.join(work, name, os.path.relpath(folder, os.path.join(FIXTURES, name)))
        os.makedirs(target, exist_ok=True)
        for f in files:
            shutil.copy(os.path.join(folder, f), os.path.join(target, "Especial.txt" if f == "Produtos-E.txt" else f))


def set_description(path, code, text):
    """Gives the product `code` of an export the description `text` (columns 8 to 52)."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    for i, line in enumerate(lines):
        if line[52:60].strip() == code.encode():
            lines[i] = line[:7] + text.encode("cp1252").ljust(45) + line[52:]
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines))


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def check_sheet_shape(where, ws):
    """The header row frozen, bold and filtered over every row; each column at least as
    wide as its header (and its text, up to the cap)."""
    check(f"{where}: header frozen", ws.freeze_panes == "A2", ws.freeze_panes)
    last = openpyxl.utils.get_column_letter(ws.max_column)
    check(f"{where}: filter over the table", ws.auto_filter.ref == f"A1:{last}{ws.max_row}", ws.auto_filter.ref)
    for cell in ws[1]:
        check(f"{where}: header {cell.value} bold", cell.font.b, cell.font)
        width = ws.column_dimensions[cell.column_letter].width
        longest = max(len(str(c.value)) for (c,) in ws.iter_rows(min_col=cell.column, max_col=cell.column)
                      if c.value is not None and not isinstance(c.value, datetime.datetime))
        check(f"{where}: column {cell.value} sized", width >= min(longest, 60), f"{width} < {longest}")


def rows_of(ws):
    return [list(r) for r in ws.iter_rows(min_row=2, values_only=True)]


def main():
    work = tempfile.mkdtemp(prefix="read_reports.")
    try:
        for name in ("before", "after", "faulty"):
            copy_fixture(name, work)
        set_description(os.path.join(work, "after", "Cromavel", "America.txt"), "A001", DESCRIPTION)
        for args in (["init"], ["import", "before/Cromavel", "before/Nuvarel"],
                     ["import", "after/Cromavel", "after/Nuvarel"]):
            rc, out, err = run(work, *args)
            check(" ".join(args), rc == 0, err)
        rc, out, err = run(work, "report", "--xlsx", "alteracoes.xlsx", "--csv", "alteracoes.csv")
        check("report", rc == 0, err)
        change_report(work)
        for name in ("ocorrencias.xlsx", "ocorrencias.csv"):
            rc, out, err = run(work, "check", "faulty/Cromavel", "faulty/Nuvarel", "--report", name)
            check(f"check --report {name}", rc == 1 and "Relatório gravado em" in out, out + err)
        check_report(work)
        ownership(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


def change_report(work):
    wb = openpyxl.load_workbook(os.path.join(work, "alteracoes.xlsx"))
    check("sheets", wb.sheetnames == ["Resumo", "Preço alterado", "Incluídos", "Excluídos", "Por linha"],
          wb.sheetnames)
    check("author", wb.properties.creator == "Tevra - Cromavel", wb.properties.creator)
    for ws in wb:
        check_sheet_shape(ws.title, ws)

    summary = {r[0]: r[1] for r in rows_of(wb["Resumo"])}
    for item in ("Relatório de", "Catálogo atual gravado em", "Cópia anterior à última importação gravada em"):
        check(f"{item} is a date", isinstance(summary.get(item), datetime.datetime), repr(summary.get(item)))
    made = summary.get("Relatório de")
    if isinstance(made, datetime.datetime):
        check("report date", abs((made - datetime.datetime.now()).total_seconds()) < 86400 * 2, made)
    counts = {"Produtos no catálogo atual": 9, "Produtos na cópia anterior": 9, "Incluídos": 1, "Excluídos": 1,
              "Com preço alterado": 6, "Sem alteração": 2}
    for item, n in counts.items():
        check(f"{item}", is_number(summary.get(item)) and summary[item] == n, repr(summary.get(item)))
    median = summary.get("Variação mediana dos preços alterados")
    check("median", is_number(median) and abs(median - 0.10) < 1e-9, repr(median))

    ws = wb["Preço alterado"]
    header = [c.value for c in ws[1]]
    check("repriced header", header == ["Tipo", "Linha", "Código", "Descrição", "Preço anterior", "Preço novo",
                                        "Variação"], header)
    rows = rows_of(ws)
    check("repriced rows", len(rows) == 6, len(rows))
    first = rows[0] if rows else []
    check("first repriced", first[:4] == ["A", "C01", "A001", DESCRIPTION], first)
    check("old price", is_number(first[4]) and abs(first[4] - 90) < 1e-9, first)
    check("new price", is_number(first[5]) and abs(first[5] - 99) < 1e-9, first)
    check("change", is_number(first[6]) and abs(first[6] - 0.10) < 1e-9, first)
    for cell in ws[2][4:6]:
        check("money format", MONEY_MARK in cell.number_format and "0.00" in cell.number_format, cell.number_format)
    check("percent format", "%" in ws[2][6].number_format, ws[2][6].number_format)
    for row in rows:
        check("codes are text", all(isinstance(v, str) for v in row[:4]), row)
    added = rows_of(wb["Incluídos"])
    check("added", added == [["A", "C02", "A006", "Vinho", 27]], added)
    removed = rows_of(wb["Excluídos"])
    check("removed", removed == [["A", "C02", "A005", "Verde", 72]], removed)
    lines = rows_of(wb["Por linha"])
    check("per line", [r[0] for r in lines] == ["C01", "C02", "N01"] and lines[0][1] == 4, lines)
    check("per line median", abs(lines[0][2] - 0.075) < 1e-9, lines)

    # The CSV: the same changes, one list, as a pt-BR spreadsheet reads it.
    raw = open(os.path.join(work, "alteracoes.csv"), "rb").read()
    check("byte-order mark", raw.startswith(b"\xef\xbb\xbf"))
    table = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline=""), delimiter=";"))
    check("csv header", table[0] == ["situacao", "tipo", "linha", "codigo", "descricao", "preco_anterior",
                                      "preco_novo", "variacao_pct"], table[0])
    check("csv rows", len(table) == 9, len(table))
    check("csv description with ; and quotes",
          table[1] == ["alterado", "A", "C01", "A001", DESCRIPTION, "90,00", "99,00", "10,0"], table[1])
    check("csv removed", table[8] == ["excluído", "A", "C02", "A005", "Verde", "72,00", "", ""], table[8])
    # Every repriced row of the CSV holds the workbook's amounts, read with the decimal comma.
    csv_changed = [r for r in table[1:] if r[0] == "alterado"]
    for c, x in zip(csv_changed, rows):
        check("csv amount = workbook amount",
              abs(float(c[5].replace(",", ".")) - x[4]) < 1e-9 and abs(float(c[6].replace(",", ".")) - x[5]) < 1e-9,
              (c, x))


def check_report(work):
    wb = openpyxl.load_workbook(os.path.join(work, "ocorrencias.xlsx"))
    check("check sheets", wb.sheetnames == ["Ocorrências", "Arquivos"], wb.sheetnames)
    for ws in wb:
        check_sheet_shape(ws.title, ws)
    ws = wb["Ocorrências"]
    header = [c.value for c in ws[1]]
    check("findings header", header == ["Arquivo", "Linha", "Colunas", "Tipo", "Valor", "Mensagem"], header)
    findings = rows_of(ws)
    check("findings", len(findings) == 11, len(findings))
    for row in findings:
        check("line is a number or nothing", row[1] is None or (isinstance(row[1], int) and row[1] > 0), row)
        check("kind and message are text", isinstance(row[3], str) and isinstance(row[5], str), row)
    shown = [(r[0].replace("\\", "/"), r[1], r[3]) for r in findings]
    check("a price with a letter", ("faulty/Cromavel/America.txt", 2, "preço não numérico") in shown, shown)
    files = rows_of(wb["Arquivos"])
    america = [r for r in files if r[0].replace("\\", "/") == "faulty/Cromavel/America.txt"]
    check("file summary", america and america[0][1:4] == [9, 9, 5], files)

    raw = open(os.path.join(work, "ocorrencias.csv"), "rb").read()
    table = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline=""), delimiter=";"))
    check("check csv header", table[0] == ["arquivo", "linha", "colunas", "tipo", "valor", "mensagem"], table[0])
    # The CSV holds the workbook's cells as text.
    as_text = [["" if v is None else str(v) for v in row] for row in findings]
    check("csv = workbook", table[1:] == as_text, (table[1:3], as_text[:2]))


def ownership(work):
    def kept(name, *args):
        path = os.path.join(work, name)
        before = open(path, "rb").read()
        rc, out, err = run(work, *args)
        # (The Wine runner hands on both streams as one.)
        said = out + err
        check(f"{name} refused", rc == 1 and name in said and "não foi substituído" in said, said)
        check(f"{name} kept byte for byte", open(path, "rb").read() == before)

    shop = openpyxl.Workbook()
    shop.active.append(["Produto", "Preço"])
    shop.save(os.path.join(work, "loja.xlsx"))
    kept("loja.xlsx", "report", "--xlsx", "loja.xlsx")
    kept("loja.xlsx", "check", "faulty/Cromavel", "faulty/Nuvarel", "--report", "loja.xlsx")
    # The check's workbook is no change report.
    kept("ocorrencias.xlsx", "report", "--xlsx", "ocorrencias.xlsx")
    # Ours, then edited and saved by someone in a spreadsheet program: theirs now.
    edited = openpyxl.load_workbook(os.path.join(work, "alteracoes.xlsx"))
    edited.properties.lastModifiedBy = "Maria"
    edited.save(os.path.join(work, "editada.xlsx"))
    kept("editada.xlsx", "report", "--xlsx", "editada.xlsx")
    # Our own earlier report is replaced.
    rc, out, err = run(work, "report", "--xlsx", "alteracoes.xlsx")
    check("own workbook replaced", rc == 0, err)


if __name__ == "__main__":
    sys.exit(main())
