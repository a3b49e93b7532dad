// The serial ledger's dialogs on a logged-in shell of the in-process
// server, on both backends: a receipt's serial numbers numbered from the
// item's first numbering and saved with the next number; the later of two
// sessions numbering one item refused; an issue's automatic selection
// saved and, reopened, listing exactly the chosen numbers; the file browse
// greys nothing it hides (issued numbers only when asked for).

#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "modules/tagledger/SerialForms.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include "testing/MessageDialogScript.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class SerialLedgerForms : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3531, 3533}, "x", 1);
        // Record 1: a receipt of 3 units of A003; 2: an issue of 2; 3: the
        // receipt of the units S1..S3 in stock (S3 issued elsewhere).
        for (const char* sql : {
                 "INSERT INTO T0101075 (SeriDocID, ObjType, EntryID, DocNum, DocDate, ItID, PartID, FTCode, WHCode, UMCode, "
                 "Qty, OpenQty, Bearing, State) VALUES "
                 "(1, 3511, 11, 'RI001', '2026-03-01', 1, 3, '01', 'W1', 'PC', 3, 3, 'A', 'AC'), "
                 "(2, 3521, 12, 'OI001', '2026-03-03', 1, 3, '01', 'W1', 'PC', 2, 2, 'D', 'AC'), "
                 "(3, 3511, 13, 'RI000', '2026-02-01', 1, 3, '01', 'W1', 'PC', 3, 0, 'A', 'AC')",
                 "INSERT INTO T0101076 (SeriRecID, SeriDocID, PartCode, PartID, InnerNo, SeriNo, FTCode, WHCode, RecState, "
                 "OutTag) VALUES (31, 3, 'A003', 3, 'Z01', 'S1', '01', 'W1', 'A', 0), "
                 "(32, 3, 'A003', 3, 'Z02', 'S2', '01', 'W1', 'A', 0), (33, 3, 'A003', 3, 'Z03', 'S3', '01', 'W1', 'A', 1)",
                 "UPDATE T0000040 SET EntryID = 500 WHERE EntryTag IN ('SerialRec', 'SerialDoc')"})
            db.Execute(QString::fromUtf8(sql));
    }
    // The warning boxes of failed saves, answered.
    stockissuetest::AnsweredMessages messages;
};

TEST_P(SerialLedgerForms, ReceiptNumberedFromTheItemsFirstNumbering)
{
    auto form = Open<TSerialDocBForm>();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SeriDocID"), Variant(1)));
    OnDialog<TSerialInputForm>(*form, [&](TSerialInputForm& dialog) {
        dialog.UpdateNumbers();
        ClientDataSet& rows = *dialog.cdsRows;
        rows.First();
        rows.Edit();
        rows.FieldByName(QStringLiteral("SeriNo")).SetAsString(QStringLiteral("S9"));
        rows.Post();
        EXPECT_TRUE(dialog.Save()) << dialog.LastMessage.toStdString();
        return int(QDialog::Accepted);
    });
    form->EditRecord();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101076 WHERE SeriDocID = 1"), QStringLiteral("3"));
    EXPECT_EQ(Value("SELECT MIN(InnerNo) FROM T0101076 WHERE SeriDocID = 1"), QStringLiteral("A00000001"));
    EXPECT_EQ(Value("SELECT SeriNo FROM T0101077 WHERE PartID = 3"), QStringLiteral("4"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101075 WHERE SeriDocID = 1"), QStringLiteral("0"));
}

// Another session numbered the item after this dialog read its counter:
// this save fails whole.
TEST_P(SerialLedgerForms, TheLaterOfTwoSessionsNumberingOneItemIsRefused)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0101077 (PartID, SeriStr, SeriNo, SeriLength) VALUES (3, 'A', 1, 8)"));
    auto form = Open<TSerialDocBForm>();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SeriDocID"), Variant(1)));
    OnDialog<TSerialInputForm>(*form, [&](TSerialInputForm& dialog) {
        dialog.UpdateNumbers();
        db.Execute(QStringLiteral("UPDATE T0101077 SET SeriNo = 4 WHERE PartID = 3"));
        EXPECT_FALSE(dialog.Save());
        EXPECT_EQ(dialog.LastMessage, QStringLiteral("保存并更新序列号错误！"));
        return int(QDialog::Rejected);
    });
    form->EditRecord();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101076 WHERE SeriDocID = 1"), QStringLiteral("0"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101075 WHERE SeriDocID = 1"), QStringLiteral("3"));
}

TEST_P(SerialLedgerForms, IssueChosenAutomaticallyAndReopened)
{
    auto form = Open<TSerialDocBForm>();
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SeriDocID"), Variant(2)));
    OnDialog<TSerialOutputForm>(*form, [&](TSerialOutputForm& dialog) {
        EXPECT_TRUE(dialog.cbAll->isChecked());
        EXPECT_EQ(dialog.cdsCandidates->RecordCount(), 2);   // S3 is issued
        dialog.AutoSelect();
        EXPECT_TRUE(dialog.Save()) << dialog.LastMessage.toStdString();
        return int(QDialog::Accepted);
    });
    form->EditRecord();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T0101076 WHERE OutSeriDocID = 2 AND OutTag = 1"), QStringLiteral("2"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101075 WHERE SeriDocID = 2"), QStringLiteral("0"));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("SeriDocID"), Variant(2)));
    OnDialog<TSerialOutputForm>(*form, [&](TSerialOutputForm& dialog) {
        EXPECT_FALSE(dialog.cbAll->isChecked());
        QStringList numbers;
        for (dialog.cdsCandidates->First(); !dialog.cdsCandidates->Eof(); dialog.cdsCandidates->Next())
            numbers << dialog.cdsCandidates->FieldByName(QStringLiteral("InnerNo")).AsString();
        EXPECT_EQ(numbers, (QStringList{"Z01", "Z02"}));
        return int(QDialog::Rejected);
    });
    form->EditRecord();
}

TEST_P(SerialLedgerForms, FileBrowseHidesIssuedNumbers)
{
    auto form = Open<TSerialReportBForm>();
    EXPECT_EQ(form->cdsData->RecordCount(), 2);
    form->cbShowAll->setChecked(true);
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, SerialLedgerForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
