// New vouchers from existing data: reversal, the copy of a voucher and
// vouchers from templates, each a new unsaved draft with new-voucher
// defaults and lines that take their own dates and no settlement key.

#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"

#include "testing/VoucherNumberCheck.h"
#include <gtest/gtest.h>

using namespace vouchertest;
using billtest::Warnings;

namespace {

// The session date for new vouchers. It differs from the source voucher's 2026-03-20, so a draft
// that took over the old date would be noticed, and it lies in period 3.
const QDate kDefaultDate(2026, 3, 5);

// Gives a null date the same "<null>" mark the tests expect from Text, so that a missing date
// fails as a readable difference between two strings.
QString DateText(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QStringLiteral("<null>") : f.AsDateTime().Date().toString(Qt::ISODate);
}

} // namespace

class VoucherCopy : public VoucherSave {
protected:
    // A saved voucher dated 2026-03-20: a stock line (debit 100 for 5 at
    // 20) with references and a settlement key, a cash credit of 100.
    int SourceVoucher()
    {
        // The source is built and saved through the module itself, so that the tests can open it
        // by its DocEntry like any stored voucher.
        TTestVoucherDM& dm = NewVoucher();
        SetDate(dm, QDate(2026, 3, 20));
        SetHeader(dm, "Handler", Variant(QStringLiteral("张三")));
        PutLine(dm, 1, {{"ItAcctID", Variant(8)}, {"ItAcctCode", Variant(QStringLiteral("1405"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("RMB"))}, {"ExchRate", Variant(1.0)}, {"DeciDigit", Variant(2)},
                        {"ItExplanation", Variant(QStringLiteral("购入商品"))}, {"ItDebit", Variant(100)}, {"Qty", Variant(5)},
                        {"Price", Variant(20)}, {"Ref1", Variant(QStringLiteral("R-1"))}, {"PayNum", Variant(QStringLiteral("N-1"))}});
        PutCashLine(dm, 2, {{"ItCredit", Variant(100)}, {"PayID", Variant(QStringLiteral("P-9"))}, {"Ref2", Variant(QStringLiteral("R-2"))}});
        // An ASSERT cannot be used in a function that returns a value, so a failed save is
        // reported and the function goes on.
        EXPECT_TRUE(Save(dm)) << dm.MessageText().toStdString();
        // A save makes its date the session's default; new vouchers of the
        // test start on 2026-03-05 again.
        env->shell->SetDocDate(platform::DateTime::FromDate(kDefaultDate));
        return dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    }
    // The state expected after asking for a voucher that does not exist: a fresh draft with no
    // lines and no link. In the reversal test the draft before it had a BaseEntry, so the null
    // also shows that an old link does not stay behind.
    static void ExpectNewEmptyVoucher(TTestVoucherDM& dm)
    {
        EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted);
        EXPECT_EQ(dm.LineCount(), 0);
        EXPECT_EQ(Text(dm.cdsEntry, "BaseEntry"), QStringLiteral("<null>"));
    }
    // Asks for the next number of word 1 on the draft's own date. The tests call it once the draft
    // has its number and expect the same one, so an unsaved draft does not use a number up.
    static QString NextNumber(const TTestVoucherDM& dm)
    {
        return QXDllExport::GetNextDocNum(2101, 1, false, dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).AsDateTime());
    }
};

// A reversal negates amounts and quantities (prices stay positive), links
// the reversed voucher and saves like any voucher.
TEST_P(VoucherCopy, ReversalNegatesTheVoucher)
{
    const int id = SourceVoucher();
    TTestVoucherDM& dm = NewVoucher();
    dm.OpenBill(id);
    // Read before the reversal, because the new draft replaces the source in the same dataset and
    // its own number would be found there afterwards.
    const QString sourceNum = Text(dm.cdsEntry, "DocSNum");
    dm.ReverseCurrent();
    ClientDataSet& e = dm.cdsEntry;
    EXPECT_EQ(e.GetUpdateStatus(), platform::usInserted);
    EXPECT_EQ(Text(e, "BaseType"), QStringLiteral("2101"));
    EXPECT_EQ(Text(e, "BaseEntry"), QString::number(id));
    EXPECT_EQ(Text(e, "BaseRef"), sourceNum);
    EXPECT_EQ(Text(e, "JrnlMemo"), QStringLiteral("购入商品"));
    EXPECT_EQ(Text(e, "ObjName"), QStringLiteral("记帐凭证"));
    // Both totals turn negative together, so the reversal still balances and debit stays on the
    // debit side.
    EXPECT_EQ(Text(e, "DocDebit"), QStringLiteral("-100"));
    EXPECT_EQ(Text(e, "DocCredit"), QStringLiteral("-100"));
    EXPECT_EQ(DateText(e, "DocDate"), kDefaultDate.toString(Qt::ISODate));
    EXPECT_EQ(Text(e, "DocNum"), NextNumber(dm));
    ASSERT_EQ(dm.LineCount(), 2);
    ClientDataSet& line = dm.cdsItem;
    line.SetRecNo(1);
    EXPECT_EQ(Text(line, "ItDebit"), QStringLiteral("-100"));
    EXPECT_EQ(Text(line, "ItDebitFC"), QStringLiteral("-100"));
    EXPECT_EQ(Text(line, "Qty"), QStringLiteral("-5"));
    // Only one factor may change sign: -5 at 20 gives -100, whereas a negative price as well would
    // give +100 and contradict the line's debit.
    EXPECT_EQ(Text(line, "Price"), QStringLiteral("20"));
    EXPECT_EQ(Text(line, "Ref1"), QStringLiteral("R-1")) << "a reversal keeps the references";
    EXPECT_EQ(DateText(line, "PostDate"), kDefaultDate.toString(Qt::ISODate));
    line.SetRecNo(2);
    EXPECT_EQ(Text(line, "ItCredit"), QStringLiteral("-100"));
    EXPECT_EQ(Text(line, "PayID"), QStringLiteral("<null>")) << "the settlement record stays with its voucher";
    ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString() << dm.CheckErrorText().toStdString();
    // Taken after the save and compared with the source's key, to show that a second voucher was
    // stored and the reversed one was not overwritten.
    const int reversal = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_NE(reversal, id);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocDebit FROM T0210100 WHERE DocEntry = %1").arg(reversal)), QStringLiteral("-100"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT Qty FROM T0210120 WHERE DocEntry = %1 AND DocIt = 1").arg(reversal)), QStringLiteral("-5"));
    // An empty list means that the number check found nothing wrong with the saved reversal.
    EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), {reversal}), QStringList());

    // The module still holds the saved reversal here, so an unknown source must clear its lines
    // and header and not leave them standing.
    dm.ReverseVoucher(999999);
    ExpectNewEmptyVoucher(dm);
}

// A copy is a new draft of the source's word, handler, memo and lines, on
// the new voucher's date and number; a system-made source's lines lose
// their document references and settlement numbers.
TEST_P(VoucherCopy, CopiesTakeNewDefaults)
{
    const int id = SourceVoucher();
    for (const bool systemMade : {false, true}) {
        SCOPED_TRACE(systemMade ? "made from a document" : "keyed by hand");
        // Changes the stored source and so must come before OpenBill. A BaseType of 0 stands for a
        // voucher keyed by hand, 2205 for one made from a document.
        Db().Execute(QStringLiteral("UPDATE T0210100 SET BaseType = %1 WHERE DocEntry = %2").arg(systemMade ? 2205 : 0).arg(id));
        TTestVoucherDM& dm = NewVoucher();
        dm.OpenBill(id);
        dm.CopyCurrentVoucher();
        ClientDataSet& e = dm.cdsEntry;
        EXPECT_EQ(e.GetUpdateStatus(), platform::usInserted);
        EXPECT_EQ(DateText(e, "DocDate"), kDefaultDate.toString(Qt::ISODate));
        EXPECT_EQ(Text(e, "PeriodID"), QStringLiteral("3"));
        EXPECT_EQ(Text(e, "DocNum"), NextNumber(dm));
        EXPECT_EQ(Text(e, "Handler"), QStringLiteral("张三"));
        EXPECT_FALSE(e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean());
        EXPECT_EQ(Text(e, "JrnlMemo"), QStringLiteral("购入商品"));
        EXPECT_EQ(Text(e, "DocStatus"), QStringLiteral("CG"));
        // LineCount leaves out the blank rows kept at the end for further entry, while RecordCount
        // includes them. That is why the count is exactly 2 here and the record count is above 2.
        ASSERT_EQ(dm.LineCount(), 2);
        ClientDataSet& line = dm.cdsItem;
        EXPECT_GT(line.RecordCount(), 2) << "the trailing blank row";
        line.SetRecNo(1);
        EXPECT_EQ(Text(line, "ItExplanation"), QStringLiteral("购入商品"));
        EXPECT_EQ(Text(line, "ItAcctID"), QStringLiteral("8"));
        EXPECT_EQ(Text(line, "ItDebit"), QStringLiteral("100"));
        EXPECT_EQ(Text(line, "Qty"), QStringLiteral("5"));
        EXPECT_EQ(Text(line, "Ref1"), systemMade ? QStringLiteral("<null>") : QStringLiteral("R-1"));
        EXPECT_EQ(Text(line, "PayNum"), systemMade ? QStringLiteral("<null>") : QStringLiteral("N-1"));
        EXPECT_EQ(DateText(line, "PostDate"), kDefaultDate.toString(Qt::ISODate));
        line.SetRecNo(2);
        EXPECT_EQ(Text(line, "Ref2"), systemMade ? QStringLiteral("<null>") : QStringLiteral("R-2"));
        EXPECT_EQ(Text(line, "PayID"), QStringLiteral("<null>"));
        // The last record is one of the blank rows, so it must have no account.
        line.SetRecNo(line.RecordCount());
        EXPECT_EQ(Text(line, "ItAcctID"), QStringLiteral("<null>"));
    }
    // The source still has the BaseType 2205 of the last pass, so it is the copy of a system-made
    // voucher that is saved here.
    TTestVoucherDM& dm = NewVoucher();
    dm.OpenBill(id);
    dm.CopyCurrentVoucher();
    ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
    // The source and this one copy. The drafts of the two passes above were not saved and must
    // have left no row behind.
    EXPECT_EQ(Count("T0210100"), 2);
    EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), {dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger()}),
              QStringList());

    dm.CopyFromVoucher(999999);
    ExpectNewEmptyVoucher(dm);
}

// A voucher from a template: the template's header values and lines (a
// proportional template's shares as percentages); no template drops the
// link and keeps the lines; a template without lines gives none.
TEST_P(VoucherCopy, VouchersFromTemplates)
{
    // The amounts of these lines are shares: 40 and 60 make 100 on the debit side against 100 on
    // the credit side. T-1 and P-7 are there to show that a reference and a settlement key in a
    // template do not reach the voucher.
    Db().Execute(QStringLiteral(
        "INSERT INTO T0210220 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, ItCur, ExchRate, ItDebit, ItCredit, "
        "ItGroupIndex, Ref1, PayID) VALUES "
        "(70, 1, 1, '分摊费用', 7, '6602', 'RMB', 1, 40, NULL, 1, 'T-1', 'P-7'), "
        "(70, 2, 2, NULL, 10, '5001', 'RMB', 1, 60, NULL, 1, NULL, NULL), "
        "(70, 3, 3, NULL, 2, '100101', 'RMB', 1, NULL, 100, 2, NULL, NULL)"));
    // The header of the template is handed over as a dataset in memory, while its lines are read
    // from T0210220 by the DocEntry given there.
    ClientDataSet templet;
    for (const char* name : {"TempletDesc", "DocType", "RefInfo1", "RefInfo2"})
        templet.AddField(QLatin1String(name), platform::FieldType::WideString, 60);
    for (const char* name : {"DocEntry", "AccesCount", "NumCa"})
        templet.AddField(QLatin1String(name), platform::FieldType::Integer);
    templet.CreateDataSet();
    templet.Append();
    // Writes to the current record, so it may be called only between Append or Edit and the Post
    // that follows.
    const auto set = [&](const char* name, const Variant& v) { templet.FieldByName(QLatin1String(name)).SetValue(v); };
    set("DocEntry", Variant(70));
    set("TempletDesc", Variant(QStringLiteral("费用分摊")));
    set("DocType", Variant(QStringLiteral("01")));
    set("RefInfo1", Variant(QStringLiteral("参考一")));
    set("AccesCount", Variant(2));
    set("NumCa", Variant(1));
    templet.Post();

    TTestVoucherDM& dm = NewVoucher();
    dm.NewFromTemplate(&templet);
    ClientDataSet& e = dm.cdsEntry;
    EXPECT_EQ(Text(e, "VTempletID"), QStringLiteral("70"));
    EXPECT_EQ(Text(e, "VTempletDesc"), QStringLiteral("费用分摊"));
    EXPECT_EQ(Text(e, "VDocType"), QStringLiteral("01"));
    EXPECT_EQ(Text(e, "RefInfo1"), QStringLiteral("参考一"));
    EXPECT_EQ(Text(e, "AccesCount"), QStringLiteral("2"));
    EXPECT_EQ(Text(e, "DocNum"), NextNumber(dm));
    EXPECT_EQ(Text(e, "JrnlMemo"), QStringLiteral("分摊费用"));
    ASSERT_EQ(dm.LineCount(), 3);
    ClientDataSet& line = dm.cdsItem;
    const char* shares[][2] = {{"ItDebitPrcnt", "40"}, {"ItDebitPrcnt", "60"}, {"ItCreditPrcnt", "100"}};
    for (int row = 1; row <= 3; ++row) {
        line.SetRecNo(row);
        EXPECT_EQ(Text(line, shares[row - 1][0]), QLatin1String(shares[row - 1][1])) << row;
        // The template rows inserted above have no due date, so a value here must have been filled
        // in when the lines were made.
        EXPECT_NE(Text(line, "DueDate"), QStringLiteral("<null>")) << row;
    }
    line.SetRecNo(1);
    EXPECT_EQ(Text(line, "Ref1"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(line, "PayID"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(line, "ItGroupIndex"), QStringLiteral("1"));

    // Without a template the link fields are emptied but the lines stay, so the user keeps what is
    // already on the voucher.
    dm.NewFromTemplate(nullptr);
    EXPECT_EQ(Text(e, "VTempletID"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(e, "VDocType"), QStringLiteral("<null>"));
    EXPECT_EQ(dm.LineCount(), 3);

    // Points the same header at 71, which has no lines in T0210220. Unlike the call without a
    // template, this one replaces the lines, so the three from before must go.
    templet.Edit();
    set("DocEntry", Variant(71));
    templet.Post();
    dm.NewFromTemplate(&templet);
    EXPECT_EQ(Text(e, "VTempletID"), QStringLiteral("71"));
    EXPECT_EQ(dm.LineCount(), 0);
}

// Runs the tests once for each backend the test support lists and puts the backend's name into the
// test name, so a failure shows which database it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, VoucherCopy, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
