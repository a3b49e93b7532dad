// The sales return module on a logged-in shell of the in-process server,
// on both backends: the defaults of a new return, and the save that
// approves it: OpenDlvBalance set once to the total unless FreeDlv is on,
// the batch and serial in-record mode with ImmStocks, the source line's
// returnable quantity lowered by the server's hooks, the stock booked in
// only with ImmStocks; cancel, restore and close do nothing.

#include "modules/salesrefunds/SalReturnDM.h"
#include "modules/salesrefunds/tests/ReturnFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;

class SalReturn : public salreturntest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Invoice 50, line 1: 10 pieces of A002 still returnable.
        Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocStatus, CustomerID, ReturnOpening) "
                               "VALUES (50, 8103, 'INV50', 'AC', 9, 'N')"));
        Execute(QStringLiteral("INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                               "OReturnQty, Price) VALUES (50, 1, 1, 2, 'A002', 'PC', 10, 10, 10, 5)"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID = 2"));
    }
    // A draft of 4 pieces of A002 at 5 (13 % tax: 22.6) taken from invoice 50 line 1.
    static int SavedDraft(TSalReturnDM& dm)
    {
        dm.NewDocument();
        dm.cdsItem.SetRecNo(1);
        dm.AddItemLine(2);
        QString text;
        bool error = false;
        Variant qty{QStringLiteral("4")};
        dm.QtyChanged(qty, text, error);
        Variant price{QStringLiteral("5")};
        dm.PriceChanged(price, text, error);
        dm.cdsItem.SetRecNo(1);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("BaseType")).SetAsInteger(8103);
        dm.cdsItem.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(50);
        dm.cdsItem.FieldByName(QStringLiteral("BaseIt")).SetAsInteger(1);
        dm.cdsItem.Post();
        return dm.SaveDocument() ? dm.CurrentEntry() : -1;
    }
    QString Stored(const char* column, int entry)
    {
        return BillEntry::Stored(QStringLiteral("SELECT %1 FROM T0810400 WHERE DocEntry = %2").arg(QLatin1String(column)).arg(entry))
            .ToString();
    }
    double Returnable()
    {
        return BillEntry::Stored(QStringLiteral("SELECT OReturnQty FROM T0810320 WHERE DocEntry = 50")).ToDouble();
    }
    double OnHand()
    {
        return BillEntry::Stored(QStringLiteral("SELECT COALESCE(SUM(InvCurr), 0) FROM T0101013 WHERE InvPartID = 2")).ToDouble();
    }
};

TEST_P(SalReturn, NewReturnDefaults)
{
    for (const bool imm : {false, true}) {
        SetSalOption("ImmStocks", Variant(imm));
        TSalReturnDM dm;
        dm.NewDocument();
        const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(dm.cdsEntry.FieldByName(QStringLiteral("OutOpening")).AsString(),
                                     dm.cdsEntry.FieldByName(QStringLiteral("WHOpening")).AsString(),
                                     dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).AsString(),
                                     dm.cdsEntry.FieldByName(QStringLiteral("OpenDlvBalance")).AsString(),
                                     dm.cdsEntry.FieldByName(QStringLiteral("ImmStocks")).AsBoolean() ? QStringLiteral("imm")
                                                                                                      : QStringLiteral("-"));
        EXPECT_EQ(got, imm ? QStringLiteral("0 0 0 0 imm") : QStringLiteral("0 0 0 0 -"));
    }
}

// A draft changes no source and sets no open amount; the approving save
// sets OpenDlvBalance to the total (FreeDlv keeps it), lowers the invoice
// line's returnable quantity from 10 to 6 and books the 4 pieces in only
// with ImmStocks (in-record mode "A"); cancel, restore and close leave the
// approved return as it is.
TEST_P(SalReturn, TheApprovingSaveAndNothingElseChangesSourcesAndStock)
{
    const struct {
        bool freeDlv;
        bool immStocks;
        const char* openDlv;
        double onHand;
    } cases[] = {{false, false, "22.6", 0}, {true, false, "0", 0}, {false, true, "22.6", 4}};
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("FreeDlv %1 ImmStocks %2").arg(k.freeDlv).arg(k.immStocks).toStdString());
        Execute(QStringLiteral("UPDATE T0810320 SET OReturnQty = 10, OpenQty = 10"));
        Execute(QStringLiteral("DELETE FROM T0101013"));
        Execute(QStringLiteral("DELETE FROM T0101015"));
        SetSalOption("ImmStocks", Variant(k.immStocks));
        TSalReturnDM dm;
        const int entry = SavedDraft(dm);
        ASSERT_GT(entry, 0) << dm.ValidationText.toStdString();
        EXPECT_EQ(Returnable(), 10);
        EXPECT_EQ(Stored("OpenDlvBalance", entry).toDouble(), 0);
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("FreeDlv")).SetAsBoolean(k.freeDlv);
        dm.cdsEntry.Post();
        ASSERT_TRUE(dm.SaveDocument());

        billtest::Warnings w;
        w.Answer({1});
        dm.AuditDocument();
        ASSERT_EQ(Stored("DocStatus", entry), QStringLiteral("AC")) << w.texts.join(u'|').toStdString();
        EXPECT_EQ(dm.StockMark, k.immStocks ? QStringLiteral("A") : QStringLiteral("+"));
        EXPECT_EQ(Stored("DocTotal", entry).toDouble(), 22.6);
        EXPECT_EQ(Stored("OpenDlvBalance", entry).toDouble(), QString::fromLatin1(k.openDlv).toDouble());
        EXPECT_EQ(Returnable(), 6);
        EXPECT_EQ(OnHand(), k.onHand);

        dm.CancelDocument();
        dm.RestoreDocument();
        dm.CloseDocument();
        EXPECT_EQ(Stored("DocStatus", entry), QStringLiteral("AC"));
        EXPECT_EQ(Returnable(), 6);
        Execute(QStringLiteral("DELETE FROM T0810420"));
        Execute(QStringLiteral("DELETE FROM T0810400"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SalReturn, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
