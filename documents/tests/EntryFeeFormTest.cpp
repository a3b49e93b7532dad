// The fee dialog over a return's fee lines on the in-process server: the
// fee items with blank rows below them, amounts and tax at the document
// rate, the scroll guard, "确定" writing the lines with an amount and
// removing the rest (stored with the document), the tax change, Cancel and
// the read-only dialog.

#include "documents/dialogs/EntryFeeForm.h"
#include "documents/tests/ReturnFixture.h"
#include "documents/tests/TestReturn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using doctest_return::TTestReturnDM;

// Fixture for the dialog tests, each of which runs once per database backend. Seed supplies the
// fee items and tax codes, MakeForm ties a dialog to the fee lines of a document module, and
// Amount and Lines write to the dialog's rows and read the document's lines. A test acts on the
// dialog inside a ModalSteps callback while exec() blocks, and checks the collected texts after
// exec() has returned.
class EntryFees : public doctest_return::ReturnEntry {
protected:
    void SetUp() override
    {
        ReturnEntry::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be asked for here before env is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        env->shell->ReopenListDataSet(QStringLiteral("CDS_SalTax"));
        UseTwoDecimals();
    }
    void Seed() override
    {
        // The tests address fees by row number, row 1 being ExpnsID 1 and row 2 ExpnsID 2, and
        // expect a FeeRealCount of 3. Another item here changes those expectations.
        Execute(QStringLiteral("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName) VALUES (1, 'F01', '运费'), "
                               "(2, 'F02', '保险费'), (3, 'F03', '包装费')"));
        // TaxID 1 at 13 % is the code the first test picks.
        Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'VAT13', '增值税', 13), "
                               "(2, 'VAT6', '增值税', 6)"));
    }
    std::unique_ptr<TEntryFeeForm> MakeForm(TTestReturnDM& dm)
    {
        // The caller owns the form, which keeps a plain pointer to dm.cdsExpns. The tests
        // therefore declare dm before the form, so that the form is destroyed first.
        std::unique_ptr<TEntryFeeForm> form(TQXCustomForm::Create<TEntryFeeForm>());
        form->DocExpns = &dm.cdsExpns;
        // A rate other than 1 keeps the two currencies apart: 100 in LineTotalFC must give 200 in
        // LineTotal, so mixed-up fields would show.
        form->DocRate = platform::Decimal::FromInteger(2);
        form->DeciDigit = 2;
        form->FormatStr = QStringLiteral(",0.00");
        return form;
    }
    // The fee lines as "ExpnsID:LineNum LineTotalFC LineTotal TaxPrcnt TaxSumFC TaxSum DistrbMthd Remark ExpnsName".
    static QStringList Lines(ClientDataSet& ds)
    {
        QStringList rows;
        // The walk leaves the cursor of ds behind its last row. An empty data set gives an empty
        // list.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            // An empty field still adds a cell, so an empty Remark shows as two blanks in a row,
            // as in "N  保险费".
            for (const char* f : {"LineTotalFC", "LineTotal", "TaxPrcnt", "TaxSumFC", "TaxSum", "DistrbMthd", "Remark", "ExpnsName"})
                cells << ds.FieldByName(QLatin1String(f)).AsString();
            rows << ds.FieldByName(QStringLiteral("ExpnsID")).AsString() + u':' + ds.FieldByName(QStringLiteral("LineNum")).AsString() +
                        u' ' + cells.join(u' ');
        }
        return rows;
    }
    // Rows count from 1, and row must be a real fee row: on a blank one the scroll guard moves the
    // cursor and the amount would land on another fee. An empty text clears the amount. The cursor
    // stays on the row.
    static void Amount(TEntryFeeForm& form, int row, const char* amount)
    {
        form.cdsFee->SetRecNo(row);
        form.cdsFee->Edit();
        form.cdsFee->FieldByName(QStringLiteral("LineTotalFC")).SetText(QLatin1String(amount));
        form.cdsFee->Post();
    }
};

TEST_P(EntryFees, FeeLinesWithAnAmountAreWrittenAndStored)
{
    TTestReturnDM dm;
    dm.NewDocument();
    dm.AddLine(7, "2");
    std::unique_ptr<TEntryFeeForm> form = MakeForm(dm);
    QString rows, row1, guard;
    // The step is prepared before exec(), which returns only when the dialog closes, so the
    // callback has to end with a button.
    tallytest::ModalSteps steps{{QStringLiteral("EntryFeeForm"), [&](QDialog&) {
                                     ClientDataSet& fee = *form->cdsFee;
                                     // Gives "3 1 1": three real fees, at least 11 rows with the
                                     // blank ones, and a grid that edits. The ExpnsID after the
                                     // jump to row 4 adds the last 1.
                                     rows = QString::number(form->FeeRealCount()) + u' ' +
                                            QString::number(fee.RecordCount() >= 11) + u' ' +
                                            QString::number(form->tvExpns->Editing());
                                     // Row 4 is blank: the cursor goes back to row 1.
                                     fee.SetRecNo(4);
                                     rows += u' ' + fee.FieldByName(QStringLiteral("ExpnsID")).AsString();
                                     // Freight: tax 13 %, then 100 at rate 2.
                                     fee.SetRecNo(1);
                                     fee.Edit();
                                     fee.FieldByName(QStringLiteral("TaxID")).SetValue(Variant(1));
                                     fee.FieldByName(QStringLiteral("DistrbMthd")).SetAsString(QStringLiteral("A"));
                                     fee.FieldByName(QStringLiteral("ExpnsDesc")).SetAsString(QStringLiteral("运到"));
                                     // Entered after the tax code, the amount settles the rest:
                                     // 100 x 2 = 200 for LineTotal, 13 % of 100 = 13 for TaxSumFC
                                     // and 13 % of 200 = 26 for TaxSum.
                                     fee.FieldByName(QStringLiteral("LineTotalFC")).SetText(QStringLiteral("100"));
                                     fee.Post();
                                     // The dialog's rows name the tax rate TaxPercent, while the
                                     // document's fee lines read by Lines call it TaxPrcnt.
                                     for (const char* f : {"TaxPercent", "LineTotalFC", "LineTotal", "TaxSumFC", "TaxSum"})
                                         row1 += fee.FieldByName(QLatin1String(f)).AsString() + u' ';
                                     Amount(*form, 2, "-5");   // not kept
                                     // Zero counts as no amount, so row 3 gives no line either.
                                     Amount(*form, 3, "0");
                                     // A blank row sends the cursor back to the last real row.
                                     fee.SetRecNo(3);
                                     // Coming from row 3 the guard answers 3, where the jump from
                                     // the first row above ended on row 1.
                                     fee.SetRecNo(6);
                                     guard = QString::number(fee.RecNo());
                                     if (const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR"); !dir.isEmpty()) {
                                         QDir().mkpath(dir);
                                         fee.SetRecNo(1);
                                         form->grab().save(dir + QStringLiteral("/EntryFeeForm.png"));
                                     }
                                     form->btnOkClick();
                                 }}};
    EXPECT_EQ(form->exec(), QDialog::Accepted);
    // The texts compared below are filled only by the step, so nothing after this makes sense if
    // it did not run.
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(rows, QStringLiteral("3 1 1 1"));
    EXPECT_EQ(row1, QStringLiteral("13 100 200 13 26 "));
    EXPECT_EQ(guard, QStringLiteral("3"));
    // The ExpnsDesc typed in the dialog arrives as the line's Remark.
    EXPECT_EQ(Lines(dm.cdsExpns), QStringList{QStringLiteral("1:1 100 200 13 13 26 A 运到 运费")});
    // The document had no fee tax before, so the change is the whole tax, 13 and 26.
    EXPECT_EQ(form->FeeSumFC.ToString() + u' ' + form->FeeSum.ToString() + u' ' + form->TaxChangeFC.ToString() + u' ' +
                  form->TaxChange.ToString(),
              QStringLiteral("100 200 13 26"));
    ASSERT_TRUE(dm.SaveDocument());
    EXPECT_EQ(Stored(QStringLiteral("SELECT LineTotalFC FROM T0810430 WHERE DocEntry = %1 AND ExpnsID = 1").arg(dm.CurrentEntry()))
                  .ToString(),
              QStringLiteral("100"));

    form->DocEntry = Variant(dm.CurrentEntry());
    // Second showing: the line comes back; its amount cleared and another
    // fee entered, the cleared line goes and the tax change is -13 / -26.
    tallytest::ModalSteps again{{QStringLiteral("EntryFeeForm"), [&](QDialog&) {
                                     form->cdsFee->SetRecNo(1);
                                     rows = form->cdsFee->FieldByName(QStringLiteral("LineTotalFC")).AsString();
                                     Amount(*form, 1, "");
                                     Amount(*form, 2, "50");
                                     form->btnOkClick();
                                 }}};
    EXPECT_EQ(form->exec(), QDialog::Accepted);
    EXPECT_EQ(rows, QStringLiteral("100"));
    EXPECT_EQ(Lines(dm.cdsExpns), QStringList{QStringLiteral("2:2 50 100 0 0 0 N  保险费")});
    // The change is the new tax less the old: 0 - 13 and 0 - 26.
    EXPECT_EQ(form->FeeSumFC.ToString() + u' ' + form->TaxChangeFC.ToString() + u' ' + form->TaxChange.ToString(),
              QStringLiteral("50 -13 -26"));
    ASSERT_TRUE(dm.SaveDocument());
    // One row means that the second save also deleted the cleared line from the table.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810430 WHERE DocEntry = %1").arg(dm.CurrentEntry())).ToInt(), 1);
}

// "取消" and a read-only dialog (an approved document) change nothing,
// whatever was typed; the read-only grid does not edit.
TEST_P(EntryFees, CancelAndReadOnlyChangeNothing)
{
    TTestReturnDM dm;
    dm.NewDocument();
    std::unique_ptr<TEntryFeeForm> form = MakeForm(dm);
    tallytest::ModalSteps first{{QStringLiteral("EntryFeeForm"), [&](QDialog&) {
                                    Amount(*form, 1, "30");
                                    form->btnOkClick();
                                }}};
    ASSERT_EQ(form->exec(), QDialog::Accepted);
    const QStringList before = Lines(dm.cdsExpns);
    // Without a line to start from, the final comparison would hold for two empty lists and prove
    // little.
    ASSERT_EQ(before.size(), 1);
    // Starts as true so that the check for false holds only if the second step has set it.
    bool editing = true;
    // Both steps wait for the same dialog name and are used up in order: the first exec() is
    // cancelled, the second runs read-only.
    tallytest::ModalSteps steps{{QStringLiteral("EntryFeeForm"), [&](QDialog&) {
                                     Amount(*form, 1, "70");
                                     form->btnCancelClick();
                                 }},
                                {QStringLiteral("EntryFeeForm"), [&](QDialog&) {
                                     editing = form->tvExpns->Editing();
                                     // Writes to the data set directly, past the grid, so the
                                     // unchanged lines show that OK itself writes nothing here.
                                     Amount(*form, 2, "70");
                                     form->btnOkClick();
                                 }}};
    // The result 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), and the read-only
    // dialog returns it even after btnOkClick.
    EXPECT_EQ(form->exec(), 2);
    form->SetReadOnly(true);
    EXPECT_EQ(form->exec(), 2);
    ASSERT_TRUE(steps.Finished());
    EXPECT_FALSE(editing);
    EXPECT_EQ(Lines(dm.cdsExpns), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, EntryFees,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
