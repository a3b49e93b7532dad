// The batch ledger's browses and dialogs on a logged-in shell of the
// in-process server, on both backends: the record list (directions "A"
// and "D" only), a receipt's batches entered and saved (and a failing save
// storing nothing), an issue drawn by the automatic split and saved with
// its allocations and the batches' open stock, the later of two sessions
// drawing the last quantity of one batch refused, the file browse (zero
// stock hidden, the movements following the focus, printing).

#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "modules/lotledger/BatchForms.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLabel>
#include "testing/MessageDialogScript.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class BatchLedgerForms : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3541, 3543}, "x", 1);
        // Record 1: a receipt of 10 (batch B1 on the line); 2: an issue of
        // 10; 3: a record without direction; 4: a receipt whose batches B6
        // (6 open, expires first) and B8 (8 open) are in stock, and B0
        // whose stock is gone.
        for (const char* sql : {
                 "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, "
                 "WHCode, UMCode, Qty, OpenQty, Bearing, State, BatchNo, BatchBegin, BatchEnd, BatchDays) VALUES "
                 "(1, 3511, 11, 'RI001', '2026-03-01', '远达五金', 1, 3, '01', 'W1', 'PC', 10, 10, 'A', 'AC', 'B1', "
                 "'2026-03-01', '2026-09-01', 184), "
                 "(2, 3521, 12, 'OI001', '2026-03-03', '生产部', 1, 3, '01', 'W1', 'PC', 10, 10, 'D', 'AC', NULL, NULL, "
                 "NULL, NULL), "
                 "(3, 8104, 13, 'SD001', '2026-03-02', NULL, 1, 3, '01', 'W1', 'PC', 1, 0, '+', 'AC', NULL, NULL, NULL, "
                 "NULL), "
                 "(4, 3511, 14, 'RI000', '2026-02-01', '远达五金', 1, 3, '01', 'W1', 'PC', 16, 0, 'A', 'AC', NULL, NULL, "
                 "NULL, NULL)",
                 "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, "
                 "BatchNo, MakeDate, LapseDate) VALUES "
                 "(41, 4, 'A003', 6, 6, 'PC', '01', 'W1', 'A', 'B6', '2026-01-01', '2026-06-01'), "
                 "(42, 4, 'A003', 8, 8, 'PC', '01', 'W1', 'A', 'B8', '2026-01-05', '2026-07-01'), "
                 "(43, 4, 'A003', 2, 0, 'PC', '01', 'W1', 'A', 'B0', '2026-01-02', '2026-05-01')",
                 "UPDATE T0000040 SET EntryID = 500 WHERE EntryTag IN ('BatchRec', 'BatchDoc')"})
            db.Execute(QString::fromUtf8(sql));
    }
    // The warning boxes of failed saves, answered.
    stockissuetest::AnsweredMessages messages;
    QList<int> Ids(ClientDataSet& ds, const char* key)
    {
        QList<int> ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QLatin1String(key)).AsInteger();
        return ids;
    }
};

TEST_P(BatchLedgerForms, RecordListAndTheReceiptDialog)
{
    auto form = Open<TBatchDocBForm>();
    // "+" is not listed; the newest first.
    EXPECT_EQ(Ids(*form->cdsData, "BatchDocID"), (QList<int>{2, 1, 4}));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("ObjName")).AsString().isEmpty(), false);
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("BatchDocID"), Variant(1)));
    // The unit column shows the unit's name from the shell's unit list.
    const platform::ui::GridColumn* unit = form->GridView()->ColumnByFieldName(QStringLiteral("UMCode"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->DisplayTextOf(form->cdsData->FieldByName(QStringLiteral("UMCode")).Value()), QStringLiteral("个"));
    int shown = 0;
    OnDialog<TBatchInputForm>(*form, [&](TBatchInputForm& dialog) {
        ++shown;
        ClientDataSet& rows = *dialog.cdsRows;
        EXPECT_EQ(dialog.plRecord->Shown("OpenQty"), QStringLiteral("10"));
        EXPECT_EQ(dialog.plRecord->lbBearing->text(), QStringLiteral("入库"));
        rows.Append();   // the first row: B1 with the whole 10
        EXPECT_EQ(rows.FieldByName(QStringLiteral("BatchNo")).AsString(), QStringLiteral("B1"));
        rows.Edit();
        rows.FieldByName(QStringLiteral("Qty")).SetAsFloat(7);
        rows.Post();
        rows.Append();   // the second row: the 3 left
        rows.Edit();
        rows.FieldByName(QStringLiteral("BatchNo")).SetAsString(QStringLiteral("B2"));
        rows.FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 2)));
        rows.Post();
        if (shown == 1) {
            // A failing save (a stock-in id taken) stores nothing.
            rows.Edit();
            rows.FieldByName(QStringLiteral("BatchRecID")).SetAsInteger(41);
            rows.Post();
            EXPECT_FALSE(dialog.Save());
            EXPECT_EQ(dialog.LastMessage, QStringLiteral("保存更新批次编号错误！"));
            return int(QDialog::Rejected);
        }
        EXPECT_TRUE(dialog.Save()) << dialog.LastMessage.toStdString();
        return int(QDialog::Accepted);
    });
    form->EditRecord();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101071 WHERE BatchDocID = 1"), QStringLiteral("0"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101070 WHERE BatchDocID = 1"), QStringLiteral("10"));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("BatchDocID"), Variant(1)));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("OpenQty")).AsInteger(), 10);
    form->EditRecord();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101071 WHERE BatchDocID = 1 AND BatchRecID >= 500"), QStringLiteral("2"));
    EXPECT_EQ(Value("SELECT Qty FROM T0101071 WHERE BatchDocID = 1 AND BatchNo = 'B2'"), QStringLiteral("3"));
    // The expiry date followed the production date and the item's shelf life
    // (none here: the same day).
    EXPECT_TRUE(Value("SELECT LapseDate FROM T0101071 WHERE BatchNo = 'B2'").startsWith(QStringLiteral("2026-03-02")));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101070 WHERE BatchDocID = 1"), QStringLiteral("0"));
}

TEST_P(BatchLedgerForms, IssueDrawnByTheAutomaticSplit)
{
    auto form = Open<TBatchDocBForm>();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("BatchDocID"), Variant(2)));
    OnDialog<TBatchOutputForm>(*form, [&](TBatchOutputForm& dialog) {
        // B0 has no stock; B6 and B8 are offered, the first to expire first.
        EXPECT_EQ(Ids(*dialog.cdsCandidates, "BatchRecID"), (QList<int>{41, 42}));
        dialog.AutoSplit();
        EXPECT_TRUE(dialog.Save()) << dialog.LastMessage.toStdString();
        return int(QDialog::Accepted);
    });
    form->EditRecord();
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 41"), QStringLiteral("0"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 42"), QStringLiteral("4"));
    EXPECT_EQ(Value("SELECT SUM(OutQty) FROM T0101072 WHERE BatchOutDoc = 2"), QStringLiteral("10"));
    EXPECT_EQ(Value("SELECT OutQty FROM T0101072 WHERE BatchOutDoc = 2 AND BatchRecID = 41"), QStringLiteral("6"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101070 WHERE BatchDocID = 2"), QStringLiteral("0"));
    // Reopened: the issue's own allocations are listed and fully chosen.
    OnDialog<TBatchOutputForm>(*form, [&](TBatchOutputForm& dialog) {
        EXPECT_TRUE(dialog.cbChosenOnly->isChecked());
        EXPECT_EQ(dialog.cdsCandidates->RecordCount(), 2);
        return int(QDialog::Rejected);
    });
    form->EditRecord();
}

// Another session takes the whole of B6 after this dialog read it: the
// dialog's save of its split rolls back whole.
TEST_P(BatchLedgerForms, TheLaterOfTwoSessionsDrawingOneBatchIsRefused)
{
    auto form = Open<TBatchDocBForm>();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("BatchDocID"), Variant(2)));
    OnDialog<TBatchOutputForm>(*form, [&](TBatchOutputForm& dialog) {
        dialog.AutoSplit();
        env->server.Set(QStringLiteral("demo")).Execute(
            QStringLiteral("UPDATE T0101071 SET OpenQty = 0 WHERE BatchRecID = 41"));
        EXPECT_FALSE(dialog.Save());
        EXPECT_EQ(dialog.LastMessage, QStringLiteral("选择批次完成错误！"));
        return int(QDialog::Rejected);
    });
    form->EditRecord();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101072"), QStringLiteral("0"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 42"), QStringLiteral("8"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101070 WHERE BatchDocID = 2"), QStringLiteral("10"));
    // The list's pending changes went with the dialog.
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
}

TEST_P(BatchLedgerForms, FileBrowseFollowsTheFocusAndPrints)
{
    auto form = Open<TBatchReportBForm>();
    // B0 has no stock: hidden until asked for.
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
    form->cbShowAll->setChecked(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    form->cbShowAll->setChecked(false);
    form->ReloadTimerFired();
    // The first move loads at once, a quick series once more at the end.
    const int before = form->MoveLoads;
    form->cdsData->Next();
    form->cdsData->First();
    form->cdsData->Next();
    form->cdsData->First();
    EXPECT_EQ(form->MoveLoads, before + 1);
    EXPECT_TRUE(form->tmReload->isActive());
    form->ReloadTimerFired();
    EXPECT_EQ(form->MoveLoads, before + 2);
    EXPECT_FALSE(form->tmReload->isActive());
    EXPECT_EQ(form->cdsMoves->RecordCount(), 1);
    EXPECT_EQ(form->cdsMoves->FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("RI000"));
    EXPECT_TRUE(form->lbMoveBar->text().endsWith(form->cdsData->FieldByName(QStringLiteral("BatchNo")).AsString()));
    // Printing hands the list and the movements to "PRTB".
    QStringList handed;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString&, const Variant& value) {
        handed << code + QLatin1Char(' ') + kind + QLatin1Char(' ') + value.ToString();
        return 42;
    };
    env->frame.setFormParams = [&](int, const QString& kind, const QString& name, const Variant&) {
        handed << kind + QLatin1Char('|') + name;
    };
    form->Print();
    EXPECT_EQ(handed, (QStringList{"PRTB O 3543", "D|", "RD|", "R|"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BatchLedgerForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
