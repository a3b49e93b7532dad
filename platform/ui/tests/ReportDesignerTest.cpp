// The report designer offscreen: a band and a text placed with the mouse,
// a field bound from the data tree, undo, the checked expression editor,
// keeping the definition, and the restrictions outside design mode.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/ui/ReportDesigner.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds an open data set holding one posted row. The caller owns it, and since a report is handed
// only the raw pointer, the owner has to keep it alive for as long as the report reads from it.
std::unique_ptr<ClientDataSet> Ledger()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->GetFieldDefs().Add(QStringLiteral("PrintAcctName"), FieldType::String, 40);
    ds->GetFieldDefs().Add(QStringLiteral("Debit"), FieldType::Currency);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("PrintAcctName")).SetAsString(QStringLiteral("现金"));
    ds->FieldByName(QStringLiteral("Debit")).SetAsString(QStringLiteral("12.5"));
    ds->Post();
    return ds;
}

// Searches the tree at every depth by the full text of the first column. With duplicates the first
// match wins, and null means no match, so callers assert before using the item.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

TEST(ReportDesigner, PlacesBindsUndoesAndKeepsTheDefinition)
{
    // Declared ahead of the report so that it is destroyed after it; the report binds the bare
    // pointer.
    auto data = Ledger();
    report::Report report;
    report.BindDataSet(QStringLiteral("frxDBData"), data.get());
    report.AddFunction({QStringLiteral("function FloatToBigMoney(Value: Extended): String"), QStringLiteral("FloatToBigMoney"),
                        QStringLiteral("人民币大写金额转换函数")});
    ui::ReportDesigner designer(report, {});
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));

    designer.AddBand(report::BandType::MasterData);
    ASSERT_EQ(designer.Definition().bands.size(), 1);
    // Added second but expected at index 0, which pushes the data band to index 1. The rest of the
    // test addresses the data band by that index.
    designer.AddBand(report::BandType::PageHeader);   // goes before the data band
    EXPECT_EQ(designer.Definition().bands[0].type, report::BandType::PageHeader);
    // The definition is exposed as const, so the cast writes the name straight into the designer's
    // own copy. It has to equal the name given to BindDataSet for the field to resolve in Prepare.
    const_cast<report::ReportDefinition&>(designer.Definition()).bands[1].dataSet = QStringLiteral("frxDBData");

    // A text placed with the mouse in the data band, snapped to the grid.
    designer.SetTool(ui::ReportDesigner::Tool::Text);
    const double s = designer.Scale();
    // Turns report units into canvas pixels. With a left margin of 100 and a scale of 0.5, x is 4
    // + (100 + 260) * 0.5 = 184. The cast to int drops fractions and the grid shifts the result,
    // so x is checked to within one grid step of 260.
    const QPoint at(4 + int((designer.Definition().page.left + 260) * s), designer.BandTop(1) + int(12 * s));
    QTest::mouseClick(designer.Canvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(designer.Definition().bands[1].objects.size(), 1);
    // Used only until the next edit. Later checks index the definition afresh, because an edit or
    // undo may replace the lists this reference points into.
    const report::ReportObject& placed = designer.Definition().bands[1].objects[0];
    EXPECT_EQ(placed.x % ui::ReportDesigner::kGrid, 0);
    EXPECT_NEAR(placed.x, 260, ui::ReportDesigner::kGrid);
    // Placing the text also selects it; the double click and MoveSelected below act on that
    // selection.
    EXPECT_EQ(designer.SelectedObject(), 0);

    // Bound to a field by a double click in the data tree.
    QTreeWidgetItem* field = FindItem(designer.DataTree(), QStringLiteral("PrintAcctName"));
    ASSERT_NE(field, nullptr);
    // Emitting the signal runs the designer's handler without needing the item scrolled into view
    // or its pixel position.
    emit designer.DataTree()->itemDoubleClicked(field, 0);
    EXPECT_EQ(designer.Definition().bands[1].objects[0].text, QStringLiteral("[<frxDBData.\"PrintAcctName\">]"));
    EXPECT_NE(FindItem(designer.DataTree(), QStringLiteral("function FloatToBigMoney(Value: Extended): String")), nullptr);

    designer.MoveSelected(50, 0);
    // The start position came from a snapped click, so the checks are relative: if this reads 310,
    // undo must give 260 and redo 310 again.
    const int moved = designer.Definition().bands[1].objects[0].x;
    designer.Undo();
    EXPECT_EQ(designer.Definition().bands[1].objects[0].x, moved - 50);
    designer.Redo();
    EXPECT_EQ(designer.Definition().bands[1].objects[0].x, moved);

    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    QTest::qWait(20);   // the property rows show through the event loop
    if (!dir.isEmpty())
        designer.grab().save(QDir(dir).filePath(QStringLiteral("ReportDesigner.png")));

    EXPECT_TRUE(report.Definition().bands.isEmpty());   // nothing kept before saving
    ASSERT_TRUE(designer.Save());
    ASSERT_EQ(report.Definition().bands.size(), 2);
    // Prepare evaluates the bound expression against the single ledger row, so the dump must hold
    // the account name itself at the end of a line, not the bracketed expression.
    ASSERT_TRUE(report.Prepare());
    EXPECT_TRUE(report.Prepared().Dump().contains(QStringLiteral(" 现金\n"))) << report.Prepared().Dump().toStdString();
}

TEST(ReportDesigner, ExpressionEditorRefusesWhatDoesNotParse)
{
    // The SUM call lacks its closing parenthesis, so Check must return a message. The last
    // argument supplies the names offered for insertion.
    ui::ExpressionEditor editor(QStringLiteral("合计 [SUM(<frxDBData.\"Debit\">]"), true, {QStringLiteral("<frxDBData.\"Debit\">")});
    EXPECT_FALSE(editor.Check().isEmpty());
    editor.show();
    // With a failing check accept must leave the dialog open and explain why in the status. The
    // dialog is shown first, since one never shown would report itself invisible anyway.
    editor.accept();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.status->text().isEmpty());
    editor.editor->setPlainText(QStringLiteral("合计 "));
    // setPlainText leaves the cursor at the start, so it is moved to the end for the inserted name
    // to follow the text.
    editor.editor->moveCursor(QTextCursor::End);
    emit editor.names->itemDoubleClicked(editor.names->topLevelItem(0), 0);
    EXPECT_EQ(editor.Text(), QStringLiteral("合计 [<frxDBData.\"Debit\">]"));
    EXPECT_TRUE(editor.Check().isEmpty());
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST(ReportDesigner, RestrictionsOutsideDesignMode)
{
    report::Report report;
    // The unrestricted designer is the baseline: it shows that the buttons are disabled by the
    // restrictions and not by the empty report both designers share.
    ui::ReportDesigner free(report, {});
    ui::ReportDesigner barred(report, ui::DesignerRestrictions::OutsideDesignMode());
    for (const char* name : {"btnNew", "btnOpen", "btnSaveAs"}) {
        EXPECT_TRUE(free.Button(QLatin1String(name))->isEnabled()) << name;
        EXPECT_FALSE(barred.Button(QLatin1String(name))->isEnabled()) << name;
    }
    // Neither designer is shown, so isVisible would be false for every button; isHidden tells an
    // explicitly hidden one apart.
    EXPECT_TRUE(barred.Button(QStringLiteral("btnRecent"))->isHidden());
    EXPECT_TRUE(barred.Button(QStringLiteral("btnSave"))->isEnabled());   // keeping the design stays
}
