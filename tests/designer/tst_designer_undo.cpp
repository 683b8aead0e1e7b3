// Every edit of a form design is one step that undo takes back and redo makes again,
// leaving the design exactly as it was (the same JSON) and the canvas as it was drawn.
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "controls/push_button/BotaoXP2.h"
#include "controls/tab_strip/Tabs.h"
#include "controls/tab_strip/xpFolioTab.h"
#include "designer/DesignerWindow.h"
#include "designer/FormCanvas.h"
#include "designer/FormDocument.h"
#include "designer/PropertyBrowser.h"
#include "designer/PropertySheet.h"
#include "designer/StandardPages.h"
#include "host/Messages.h"
#include "main_window/Converte.h"
#include "main_window/PictureBox.h"

using designer::DesignerWindow;
using designer::FormDocument;

namespace {

// Members are built in the order declared, so `ok` runs last: by then `form` names a path in the
// live temporary directory, `window` exists, and `doc` is already bound to `window.Document()`
// from before the form was opened. The reference therefore stays correct only while the window
// keeps handing out that same document object, which later tests rely on when they reopen a form
// through `o.doc`.
struct Opened {
  QTemporaryDir dir;
  QString form = dir.filePath(QStringLiteral("Converte.json"));
  host::ScopedRecordingMessages messages;
  DesignerWindow window;
  FormDocument& doc = *window.Document();
  // The comma expression `(out.close(), true)` closes the file, flushing the written design,
  // before `OpenForm` reads it, while keeping the whole chain one boolean. If any step fails,
  // later steps are skipped and `ok` is false, which each test checks first.
  bool ok = [this] {
    QFile out(form);
    return out.open(QIODevice::WriteOnly) && out.write(Converte::BuiltInFormDesign()) > 0 && (out.close(), true) &&
           window.OpenForm(form);
  }();
};

// Maps the control's own centre into canvas coordinates. This also works for controls nested
// inside the strip's pages, whose positions are relative to their parent.
QPoint CentreOnCanvas(FormDocument& doc, QWidget* control) {
  return control->mapTo(doc.Canvas(), control->rect().center());
}

// A drag with the left button held, as the mouse makes it.
void Drag(QWidget* canvas, const QPoint& from, const QPoint& to) {
  // The press and release come from QTest, but the move is built by hand so that its buttons state
  // carries Qt::LeftButton. That way the canvas sees the button held while the mouse moves.
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

// Runs `edit` on the Tabs page of the strip's sheet, then closes the sheet with Cancel.
void OnTabsPage(Opened& o, const std::function<void(Tabs*, designer::PropertySheet*)>& edit) {
  // The sheet is always closed with Cancel. Anything that reaches the design therefore got there
  // through Apply or through the page writing by itself, and each such case must still leave
  // exactly one undo step.
  QWidget* strip = o.doc.Control(QStringLiteral("ABA"));
  std::unique_ptr<designer::PropertySheet> sheet(o.window.MakePropertySheet(strip));
  edit(qobject_cast<Tabs*>(sheet->Page(QStringLiteral("Tabs"))), sheet.get());
  sheet->CancelButton()->click();
}

using Edit = std::function<void(Opened&)>;

// Built once and keyed by the names in the `edit` column of undoAndRedoEachEdit_data. A name
// missing here makes `value()` return an empty std::function, and calling it throws
// std::bad_function_call.
const QMap<QString, Edit>& Edits() {
  static const QMap<QString, Edit> edits{
      {QStringLiteral("move by mouse"),
       [](Opened& o) {
         QWidget* button = o.doc.Control(QStringLiteral("Botao_Importar"));
         const QPoint at = CentreOnCanvas(o.doc, button);
         Drag(o.doc.Canvas(), at, at + QPoint(-40, -17));
       }},
      {QStringLiteral("resize by the handle"),
       [](Opened& o) {
         QWidget* button = o.doc.Control(QStringLiteral("Botao_Importar"));
         o.doc.Select(button);
         // The handle rectangle is computed from the control's rectangle in canvas coordinates, so
         // the drag starts exactly on the bottom-right handle the selection draws.
         const QPoint handle = designer::FormCanvas::HandleRect(
                                   QRect(button->mapTo(o.doc.Canvas(), QPoint(0, 0)), button->size()),
                                   designer::FormCanvas::Handle::BottomRight)
                                   .center();
         Drag(o.doc.Canvas(), handle, handle + QPoint(-33, 9));
       }},
      {QStringLiteral("property in the browser"),
       [](Opened& o) {
         o.doc.Select(o.doc.Control(QStringLiteral("Botao_Importar")));
         // QVERIFY inside a lambda returns only from the lambda on failure. The failure is still
         // recorded, and the calling test goes on to its next check.
         QVERIFY(o.window.Browser()->CommitText(QStringLiteral("Caption"), QStringLiteral("&Converter")));
       }},
      {QStringLiteral("selected tab in the browser"),
       [](Opened& o) {
         o.doc.Select(o.doc.Control(QStringLiteral("ABA")));
         // Selecting tab 2 must show the price page and hide the import page on the surface, as
         // the window itself does when it opens with that selection.
         QVERIFY(o.window.Browser()->CommitText(QStringLiteral("SelectedTab"), QStringLiteral("2")));
         // The window shows the page it opens on with that selection.
         auto* window = qobject_cast<Converte*>(o.doc.ProgramSurface());
         QVERIFY(window->PiCEmbalagem->isVisibleTo(window));
         QVERIFY(!window->PICImportacao->isVisibleTo(window));
       }},
      {QStringLiteral("property with linked ones"),
       [](Opened& o) {
         o.doc.Select(o.doc.Control(QStringLiteral("Botao_Importar")));
         // GradientMode changes linked properties as well, but the data row still expects a single
         // step named after GradientMode alone.
         QVERIFY(o.window.Browser()->CommitText(QStringLiteral("GradientMode"), QStringLiteral("3")));
       }},
      {QStringLiteral("Apply of the Tabs page"),
       [](Opened& o) {
         OnTabsPage(o, [](Tabs* page, designer::PropertySheet* sheet) {
           // txt0 holds the shown tab's caption and txt1 its width, as the window test reads them
           // back through TabCaption and TabWidth.
           page->findChild<QLineEdit*>(QStringLiteral("txt0"))->setText(QStringLiteral("&Pastas"));
           page->findChild<QLineEdit*>(QStringLiteral("txt1"))->setText(QStringLiteral("100"));
           sheet->ApplyButton()->click();
         });
       }},
      {QStringLiteral("Tabs page moved to another tab"),
       [](Opened& o) {
         // The page writes its edits when the scroll bar moves on, without an Apply.
         OnTabsPage(o, [](Tabs* page, designer::PropertySheet*) {
           page->findChild<QLineEdit*>(QStringLiteral("txt0"))->setText(QStringLiteral("&Origem"));
           // Moving the scroll bar to tab 2 makes the page write tab 1's edited caption. The
           // expected step is "alterar ABA", not the Apply text.
           page->findChild<QScrollBar*>(QStringLiteral("hsb"))->setValue(2);
         });
       }},
      {QStringLiteral("Apply of the colour page"),
       [](Opened& o) {
         OnTabsPage(o, [](Tabs*, designer::PropertySheet* sheet) {
           // The colour page lives on the same sheet as the Tabs page. Its Apply gives the same
           // step text as the Tabs page's Apply.
           auto* color = qobject_cast<designer::StandardColorPage*>(sheet->Page(QStringLiteral("StandardColor")));
           color->ShowPropertyNamed(QStringLiteral("FrameColor"));
           color->ChooseColor(host::Rgb(0, 128, 0));
           sheet->ApplyButton()->click();
         });
       }},
      {QStringLiteral("add a tab"),
       [](Opened& o) {
         OnTabsPage(o, [](Tabs* page, designer::PropertySheet*) {
           page->findChild<QPushButton*>(QStringLiteral("cmdAddTab"))->click();
         });
       }},
      {QStringLiteral("delete a tab"),
       [](Opened& o) {
         OnTabsPage(o, [](Tabs* page, designer::PropertySheet*) {
           page->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->click();
         });
       }},
      {QStringLiteral("add a control"),
       [](Opened& o) { QVERIFY(o.doc.AddControl(QStringLiteral("BotaoXP2"))); }},
      {QStringLiteral("delete the tab strip"),
       [](Opened& o) { o.doc.RemoveControl(o.doc.Control(QStringLiteral("ABA"))); }},
      {QStringLiteral("delete the button"),
       [](Opened& o) { o.doc.RemoveControl(o.doc.Control(QStringLiteral("Botao_Importar"))); }},
  };
  return edits;
}

// Converting to RGB32 lets two grabs compare by pixel values alone, whatever format each grab came
// in.
QImage Picture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class TestDesignerUndo : public QObject {
  Q_OBJECT

 private slots:
  void undoAndRedoEachEdit_data();
  void undoAndRedoEachEdit();
  void shortcutsMenuAndTitle();
  void savingMarksTheCleanStep();
};

// The `step` column is the expected undo text. For the added control, it carries the name the
// document gives the new button, BotaoXP21.
void TestDesignerUndo::undoAndRedoEachEdit_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("step");
  QTest::newRow("move") << "move by mouse" << "mover Botao_Importar";
  QTest::newRow("resize") << "resize by the handle" << "redimensionar Botao_Importar";
  QTest::newRow("property") << "property in the browser" << "alterar Caption de Botao_Importar";
  QTest::newRow("selected tab") << "selected tab in the browser" << "alterar SelectedTab de ABA";
  QTest::newRow("linked properties") << "property with linked ones" << "alterar GradientMode de Botao_Importar";
  QTest::newRow("page apply") << "Apply of the Tabs page" << "aplicar as propriedades de ABA";
  QTest::newRow("page writing by itself") << "Tabs page moved to another tab" << "alterar ABA";
  QTest::newRow("standard page apply") << "Apply of the colour page" << "aplicar as propriedades de ABA";
  QTest::newRow("add tab") << "add a tab" << "adicionar aba a ABA";
  QTest::newRow("delete tab") << "delete a tab" << "excluir aba de ABA";
  QTest::newRow("add control") << "add a control" << "inserir BotaoXP21";
  QTest::newRow("delete container") << "delete the tab strip" << "excluir ABA";
  QTest::newRow("delete control") << "delete the button" << "excluir Botao_Importar";
}

void TestDesignerUndo::undoAndRedoEachEdit() {
  QFETCH(QString, edit);
  QFETCH(QString, step);
  Opened o;
  QVERIFY(o.ok);
  // The canvas is shown before any edit, so the mouse edits and the grabs act on a visible widget.
  o.doc.Canvas()->show();
  QWidget* surface = o.doc.ProgramSurface();
  const QByteArray before = o.doc.CurrentDesign().ToJson();
  const QImage drawnBefore = Picture(surface);
  QVERIFY(!o.doc.IsModified());

  // The edit may itself fail a QVERIFY. That records the failure, but the checks below still run
  // on whatever state it left.
  Edits().value(edit)(o);
  // Events are processed so that any editor left uncommitted becomes its step before the counts
  // below are read.
  QApplication::processEvents();  // what an editor left uncommitted becomes a step here
  const QByteArray after = o.doc.CurrentDesign().ToJson();
  const QImage drawnAfter = Picture(surface);
  QVERIFY(after != before);
  // Exactly one step must exist, even for edits that change several properties or several tabs at
  // once.
  QCOMPARE(o.doc.UndoStack()->count(), 1);  // one edit, one step
  QCOMPARE(o.doc.UndoStack()->undoText(), step);
  QVERIFY(o.doc.IsModified());

  o.doc.Undo();
  // Undo must restore the design byte for byte as JSON, the picture pixel for pixel, and the clean
  // state together.
  QCOMPARE(o.doc.CurrentDesign().ToJson(), before);
  QVERIFY(Picture(surface) == drawnBefore);
  QVERIFY(!o.doc.IsModified());
  QCOMPARE(o.doc.UndoStack()->redoText(), step);

  o.doc.Redo();
  QCOMPARE(o.doc.CurrentDesign().ToJson(), after);
  QVERIFY(Picture(surface) == drawnAfter);
  QVERIFY(o.doc.IsModified());

  // Once more back: an undone deletion comes back as a new control that undoes as well.
  o.doc.Undo();
  QCOMPARE(o.doc.CurrentDesign().ToJson(), before);
  QVERIFY(o.messages.shown.isEmpty());
  // And the file saved now is the design as it was opened.
  QVERIFY(o.doc.Save());
  QFile saved(o.form);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // The saved bytes equal the JSON taken right after opening. So Save writes what ToJson gives,
  // and an undone history leaves no trace in the file.
  QCOMPARE(saved.readAll(), before);
}

// The Edit menu's items are read by position: undo at 0, redo at 1 and delete at 3. `value()`
// gives nullptr for a missing position, which the check after the loop catches.
void TestDesignerUndo::shortcutsMenuAndTitle() {
  Opened o;
  QVERIFY(o.ok);
  DesignerWindow& window = o.window;
  window.show();
  window.activateWindow();
  // The window must be active for the key clicks sent to its window handle to reach the shortcuts.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* remove = nullptr;
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text() != QStringLiteral("&Editar")) continue;
    const QList<QAction*> items = menu->menu()->actions();
    undo = items.value(0);
    redo = items.value(1);
    remove = items.value(3);
  }
  QVERIFY(undo && redo && remove);
  QCOMPARE(undo->text(), QStringLiteral("&Desfazer"));
  QVERIFY(!undo->isEnabled() && !redo->isEnabled());
  QVERIFY(!window.isWindowModified());

  // A press on the button selects it and gives the form the keyboard.
  auto* button = qobject_cast<BotaoXP2*>(o.doc.Control(QStringLiteral("Botao_Importar")));
  QTest::mouseClick(o.doc.Canvas(), Qt::LeftButton, {}, CentreOnCanvas(o.doc, button));
  QCOMPARE(o.doc.Selected(), button);
  QVERIFY(window.Browser()->CommitText(QStringLiteral("Caption"), QStringLiteral("&Converter")));
  // The undo action's text is "&Desfazer " followed by the step's text, and it updates as soon as
  // the step is pushed.
  QCOMPARE(undo->text(), QStringLiteral("&Desfazer alterar Caption de Botao_Importar"));
  QVERIFY(window.isWindowModified());
  // The "[*]" placeholder in the title is where Qt shows the modified mark while isWindowModified
  // is true.
  QVERIFY(window.windowTitle().contains(QStringLiteral("[*]")));

  // Focus goes back to the canvas, so Ctrl+Z reaches the form's undo and not a text editor in the
  // browser.
  o.doc.Canvas()->setFocus();
  QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  // Undo brings back the built-in caption "I&mportar", and with it the unmodified state.
  QCOMPARE(button->Caption(), QStringLiteral("I&mportar"));
  QVERIFY(!window.isWindowModified());
  QCOMPARE(redo->text(), QStringLiteral("&Refazer alterar Caption de Botao_Importar"));
  QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(button->Caption(), QStringLiteral("&Converter"));
  QVERIFY(window.isWindowModified());

  // Delete asks nothing: it can be undone.
  QTest::keyClick(window.windowHandle(), Qt::Key_Delete);
  QVERIFY(!o.doc.Control(QStringLiteral("Botao_Importar")));
  QVERIFY(o.messages.shown.isEmpty());
  QCOMPARE(undo->text(), QStringLiteral("&Desfazer excluir Botao_Importar"));
  // Triggering the action takes the same path as the shortcut. The control that comes back is
  // looked up again by name, because the deleted object is gone.
  undo->trigger();
  auto* back = qobject_cast<BotaoXP2*>(o.doc.Control(QStringLiteral("Botao_Importar")));
  QVERIFY(back);
  QCOMPARE(back->Caption(), QStringLiteral("&Converter"));
  // The restored button is selected again, not left without a selection.
  QCOMPARE(o.doc.Selected(), back);
}

void TestDesignerUndo::savingMarksTheCleanStep() {
  Opened o;
  QVERIFY(o.ok);
  o.doc.Select(o.doc.Control(QStringLiteral("ABA")));
  QVERIFY(o.window.Browser()->CommitText(QStringLiteral("TabHeight"), QStringLiteral("30")));
  // Saving makes the current step, after one TabHeight change, the clean one.
  QVERIFY(o.doc.Save());
  QVERIFY(!o.window.isWindowModified());
  // Undoing past the saved state is a change to save again.
  o.doc.Undo();
  QVERIFY(o.doc.IsModified());
  QVERIFY(o.window.isWindowModified());
  o.doc.Redo();
  QVERIFY(!o.doc.IsModified());
  // Opening another form starts a history of its own.
  QVERIFY(o.window.OpenForm(o.form));
  QCOMPARE(o.doc.UndoStack()->count(), 0);
}

QTEST_MAIN(TestDesignerUndo)
#include "tst_designer_undo.moc"
