// Saving GL vouchers: the validation's cases as one table, the sequence
// number, carried explanations, offsetting accounts and payment details of
// a save, and the after-hook that every save ends with.

#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"

#include <functional>
#include "testing/VoucherNumberCheck.h"
#include <gtest/gtest.h>

using namespace vouchertest;
using billtest::Warnings;

namespace {

struct ValidateCase {
    const char* name;
    std::function<void(TTestVoucherDM&)> steps;
    bool passes;
    const char* message;   // CheckErrorText afterwards
    int line;              // the current line afterwards (0: not checked)
    std::function<void(TTestVoucherDM&)> check;
};

} // namespace

TEST_P(VoucherSave, ValidationCases)
{
    Db().Execute(QStringLiteral("UPDATE T0102000 SET Active = 'N' WHERE PeriodID = 5"));
    Db().Execute(QStringLiteral("UPDATE T0102000 SET Locked = 'Y' WHERE PeriodID = 6"));
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 7"));
    const auto posted = [](TTestVoucherDM& dm, bool approved) {
        SetHeader(dm, "DueTag", Variant(true));
        SetHeader(dm, "ApproveTag", Variant(approved));
    };
    const auto header = [](const char* field, const char* text) {
        return [field, text](TTestVoucherDM& dm) { EXPECT_EQ(Text(dm.cdsEntry, field), QString::fromUtf8(text)) << field; };
    };
    const std::vector<ValidateCase> cases = {
        {"100.004 against 100.00 rounds to one total", [](TTestVoucherDM& dm) { PutTwoLines(dm, 100.004, 100); }, true, "", 0,
         [&](TTestVoucherDM& dm) {
             header("DocDebit", "100")(dm);
             header("DocCredit", "100")(dm);
             header("PeriodID", "3")(dm);
         }},
        {"100.005 against 100.00 is unbalanced", [](TTestVoucherDM& dm) { PutTwoLines(dm, 100.005, 100); }, false,
         "记账凭证借贷金额不平衡，不能保存。", 0, header("DocDebit", "<null>")},
        {"a single line without amounts", [](TTestVoucherDM& dm) { PutRmbLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("空"))}}); },
         false, "必须输入凭证借贷金额。", 1, nullptr},
        {"5 and -5 on two debit lines: the first line has an amount",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(5)}, {"ItExplanation", Variant(QStringLiteral("冲回"))}});
             PutRmbLine(dm, 2, {{"ItDebit", Variant(-5)}});
         },
         true, "", 0, header("DocDebit", "0")},
        {"line 1 without explanation", [](TTestVoucherDM& dm) { PutTwoLines(dm, 10, 10, QString()); }, false, "", 1, nullptr},
        {"a line without account",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"ItAcctID", Variant(-1)}});
         },
         false, "", 2, nullptr},
        {"a required department left empty",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"ACItemFormat", Variant(QStringLiteral("[S:N][D:Y]"))}});
         },
         false, "", 2, nullptr},
        {"posted: the department is not required",
         [&](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"ACItemFormat", Variant(QStringLiteral("[D:Y]"))}});
             posted(dm, false);
         },
         true, "", 0, nullptr},
        {"posted: still no line without account",
         [&](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"ItAcctID", Variant(0)}});
             posted(dm, false);
         },
         false, "", 2, nullptr},
        {"posted and approved: no period check, the header kept",
         [&](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             SetDate(dm, QDate(2031, 1, 5));
             SetHeader(dm, "PeriodID", Variant(3));
             posted(dm, true);
         },
         true, "", 0,
         [&](TTestVoucherDM& dm) {
             header("PeriodID", "3")(dm);
             header("DocDebit", "<null>")(dm);
         }},
        {"a date without period",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             SetDate(dm, QDate(2031, 1, 5));
         },
         false, "记账凭证记账日期所在期间不存在，不能保存。", 0, nullptr},
        {"an inactive period",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             SetDate(dm, QDate(2026, 5, 5));
         },
         false, "凭证记账日期所在会计期间没有激活，不可以添加记账凭证。", 0, header("PeriodID", "3")},
        {"a locked period",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             SetDate(dm, QDate(2026, 6, 5));
         },
         false, "凭证记账日期所在会计期间被冻结，不可以添加记账凭证。", 0, nullptr},
        {"a closed period",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             SetDate(dm, QDate(2026, 7, 5));
         },
         false, "保存失败：凭证记账日期所在会计期间已经结账，无法添加新凭证。", 0, nullptr},
        {"a system-currency line at 6.8 gets rate 1, a dollar line keeps 6.5",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(65)}, {"ExchRate", Variant(6.8)}, {"ItExplanation", Variant(QStringLiteral("购汇"))}});
             PutUsdLine(dm, 2);
             PutLine(dm, 2, {{"ItCredit", Variant(65)}, {"ItCreditFC", Variant(10)}, {"ItTotalFC", Variant(10)}});
         },
         true, "", 0,
         [](TTestVoucherDM& dm) {
             dm.cdsItem.SetRecNo(1);
             EXPECT_EQ(Text(dm.cdsItem, "ExchRate"), QStringLiteral("1"));
             EXPECT_EQ(Text(dm.cdsItem, "ItDebitFC"), QStringLiteral("65"));
             EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("65"));
             dm.cdsItem.SetRecNo(2);
             EXPECT_EQ(Text(dm.cdsItem, "ExchRate"), QStringLiteral("6.5"));
             EXPECT_EQ(Text(dm.cdsItem, "ItCreditFC"), QStringLiteral("10"));
         }},
        {"option 15: a bank line without settlement method",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"AcctIsBank", Variant(true)}, {"PayDate", Variant(platform::DateTime::FromDate(QDate(2026, 3, 5)))}});
             dm.RequireSettlement = true;
         },
         false, "", 2, nullptr},
        {"option 15: a bank line with method and date",
         [](TTestVoucherDM& dm) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"AcctIsBank", Variant(true)}, {"PayMethod", Variant(QStringLiteral("01"))},
                             {"PayDate", Variant(platform::DateTime::FromDate(QDate(2026, 3, 5)))}});
             dm.RequireSettlement = true;
         },
         true, "", 0, nullptr},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestVoucherDM& dm = NewVoucher();
        c.steps(dm);
        dm.cdsItem.SetRecNo(1);
        EXPECT_EQ(dm.Validate(), c.passes);
        EXPECT_EQ(dm.CheckErrorText(), QString::fromUtf8(c.message));
        if (c.line > 0) {
            EXPECT_EQ(dm.cdsItem.RecNo(), c.line);
        }
        if (c.check)
            c.check(dm);
    }
}

// A refusal stops the save with its warning and nothing on the server.
TEST_P(VoucherSave, RefusedSaveLeavesNothing)
{
    Warnings w;
    TTestVoucherDM& dm = NewVoucher();
    PutTwoLines(dm, 100.005, 100);
    EXPECT_FALSE(Save(dm));
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:记账凭证借贷金额不平衡，不能保存。")});
    EXPECT_EQ(Count("T0210100"), 0);
    PutLine(dm, 1, {{"ItDebit", Variant(100.004)}});
    EXPECT_TRUE(Save(dm)) << dm.MessageText().toStdString();
    EXPECT_EQ(Count("T0210100"), 1);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocDebit FROM T0210100")), QStringLiteral("100"));
}

// The sequence number is the largest of the scope plus 1, taken at the
// first save only: over all vouchers, or per period with option 21.
TEST_P(VoucherSave, SequenceNumbers)
{
    Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocIndex, DocStatus) VALUES "
                                "(900, 1, '0900', 2, 7, 'CG')"));
    const int first = SavedVoucher();
    const QString index = QStringLiteral("SELECT DocIndex FROM T0210100 WHERE DocEntry = %1");
    EXPECT_EQ(StoredText(index.arg(first)), QStringLiteral("8"));
    {
        TTestVoucherDM& dm = NewVoucher();
        dm.OpenBill(first);
        PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("改摘要"))}});
        ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
        EXPECT_EQ(StoredText(index.arg(first)), QStringLiteral("8")) << "a saved voucher keeps its number";
    }
    SetFinanceOptions({21});
    TTestVoucherDM& april = NewVoucher();
    PutTwoLines(april, 10, 10);
    SetDate(april, QDate(2026, 4, 10));
    ASSERT_TRUE(Save(april)) << april.MessageText().toStdString();
    EXPECT_EQ(Text(april.cdsEntry, "DocIndex"), QStringLiteral("1")) << "the first voucher of period 4";
    EXPECT_EQ(Text(april.cdsEntry, "PeriodID"), QStringLiteral("4"));
    // Each saved voucher stores its word and display number ("记-0001"),
    // and the form holds what was stored.
    const int aprilEntry = april.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), {first, aprilEntry}), QStringList());
    EXPECT_EQ(Text(april.cdsEntry, "DocSNum"),
              StoredText(QStringLiteral("SELECT DocSNum FROM T0210100 WHERE DocEntry = %1").arg(aprilEntry)));
}

// A save the server refuses after its deltas went (the after-hook: the
// hand-written number is another voucher's) rolls back whole: no rows, the
// id and number counters as they were; the voucher keeps its changes, and
// the next try saves it with the id and number the server then takes.
TEST_P(VoucherSave, RefusedByTheServerChangesNothing)
{
    const int first = SavedVoucher();
    const QString firstNum = StoredText(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = %1").arg(first));
    const auto counters = [&] {
        return StoredText(QStringLiteral("SELECT EntryID FROM T0000040 WHERE EntryTag = '2101'")) + u'/' +
               StoredText(QStringLiteral("SELECT COALESCE(SUM(NextNum), 0) FROM T0000031 WHERE ObjType = 2101")) + u'/' +
               StoredText(QStringLiteral("SELECT COALESCE(SUM(NextNum), 0) FROM T0000030 WHERE ObjType = 2101"));
    };
    const QString before = counters();
    TTestVoucherDM& dm = NewVoucher();
    PutTwoLines(dm, 30, 30);
    SetHeader(dm, "HandWrtten", Variant(true));
    SetHeader(dm, "DocNum", Variant(firstNum));
    EXPECT_FALSE(Save(dm));
    EXPECT_EQ(dm.MessageText(), QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。"));
    EXPECT_EQ(Count("T0210100"), 1);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry <> %1").arg(first)),
              QStringLiteral("0"));
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted) << "the voucher keeps its changes";
    EXPECT_GE(dm.cdsItem.RecordCount(), 2);
    SetHeader(dm, "HandWrtten", Variant(false));
    ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
    const int second = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_NE(second, first);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1").arg(second)),
              QStringLiteral("2"));
    // The form holds the stored rows: the taken number and sequence number.
    EXPECT_EQ(Text(dm.cdsEntry, "DocNum"),
              StoredText(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = %1").arg(second)));
    EXPECT_EQ(Text(dm.cdsEntry, "DocIndex"),
              StoredText(QStringLiteral("SELECT DocIndex FROM T0210100 WHERE DocEntry = %1").arg(second)));
    EXPECT_NE(Text(dm.cdsEntry, "DocNum"), firstNum);
    EXPECT_EQ(tallytest::VoucherNumberFaults(Db(), {first, second}), QStringList());
}

// The next voucher of a period takes the period row the last save read
// and is not read again before the save; a period deactivated, locked or
// closed since then is refused by the save itself, in one call and in
// separate calls, and nothing is stored. The period found by the save is
// the one the voucher stores; a new voucher's payment details go in the
// same call and take its id.
TEST_P(VoucherSave, PeriodChangedSinceTheLastSaveRefuses)
{
    Warnings w;
    TTestVoucherDM& dm = NewVoucher();
    PutTwoLines(dm, 100, 100);
    ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
    int payRows = 0;
    const auto next = [&](bool separate) {
        dm.separateCalls = separate;
        dm.NewBill();
        dm.cdsItem.Append();
        dm.cdsItem.Post();
        PutTwoLines(dm, 20, 20);
        const QString payID = QStringLiteral("P-%1").arg(++payRows);
        PutLine(dm, 1, {{"PayID", Variant(payID)}});
        dm.cdsItemPayInfo.Append();
        dm.cdsItemPayInfo.FieldByName(QStringLiteral("PayID")).SetAsString(payID);
        dm.cdsItemPayInfo.FieldByName(QStringLiteral("PayMethod")).SetAsString(QStringLiteral("01"));
        dm.cdsItemPayInfo.Post();
        return payID;
    };
    const auto saved = [&](const QString& payID) {
        const int id = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        EXPECT_EQ(StoredText(QStringLiteral("SELECT KeepAccounts FROM T0000070 WHERE PayID = '%1'").arg(payID)),
                  QString::number(id));
        EXPECT_EQ(dm.cdsItemPayInfo.RecordCount(), 1) << "the reload reads the stored details";
        return id;
    };
    const struct {
        const char* change;
        const char* text;
    } cases[] = {
        {"Active = 'N'", "凭证记账日期所在会计期间没有激活，不可以添加记账凭证。"},
        {"Locked = 'Y'", "凭证记账日期所在会计期间被冻结，不可以添加记账凭证。"},
        {"GLPost = 1", "保存失败：凭证记账日期所在会计期间已经结账，无法添加新凭证。"},
    };
    int stored = 1;
    for (const auto& c : cases) {
        for (const bool separate : {false, true}) {
            SCOPED_TRACE(std::string(c.change) + (separate ? ", separate calls" : ", one call"));
            Db().Execute(QStringLiteral("UPDATE T0102000 SET %1 WHERE PeriodID = 3").arg(QLatin1String(c.change)));
            next(separate);
            w.texts.clear();
            EXPECT_FALSE(Save(dm));
            EXPECT_EQ(dm.MessageText().toStdString(), c.text);
            EXPECT_EQ(w.texts, QStringList()) << "the check before the save passed on the row held";
            EXPECT_EQ(Count("T0210100"), stored);
            EXPECT_EQ(Count("T0000070"), stored - 1);
            // The period open again: the next save reads the row afresh
            // (the one held refuses) and holds it for the next case.
            Db().Execute(QStringLiteral("UPDATE T0102000 SET Active = 'Y', Locked = 'N', GLPost = 0 WHERE PeriodID = 3"));
            const QString payID = next(false);
            ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
            saved(payID);
            ++stored;
        }
    }
    // A header whose period is not its date's takes the date's period.
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate calls" : "one call");
        const QString payID = next(separate);
        ASSERT_TRUE(dm.CanSave());
        SetHeader(dm, "PeriodID", Variant(5));
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
        const int id = saved(payID);
        EXPECT_EQ(StoredText(QStringLiteral("SELECT PeriodID FROM T0210100 WHERE DocEntry = %1").arg(id)),
                  QStringLiteral("3"));
        EXPECT_EQ(Text(dm.cdsEntry, "PeriodID"), QStringLiteral("3"));
        ++stored;
    }
    EXPECT_EQ(Count("T0210100"), stored);
}

// The carried explanation of each line, the account and description of
// the line it offsets, and the payment details that belong to the lines.
TEST_P(VoucherSave, CarriedExplanationsOffsetsAndPaymentDetails)
{
    TTestVoucherDM& dm = NewVoucher();
    PutRmbLine(dm, 1, {{"ItDebit", Variant(100)}, {"ItExplanation", Variant(QStringLiteral("付房租"))},
                       {"ItDesc", Variant(QStringLiteral("管理费用"))}, {"PayID", Variant(QStringLiteral("P-1"))}});
    PutRmbLine(dm, 2, {{"ItDebit", Variant(50)}});
    PutCashLine(dm, 3, {{"ItCredit", Variant(150)}, {"OffsettingDocIt", Variant(1)}, {"PayID", Variant(QStringLiteral("P-2"))}});
    PutRmbLine(dm, 4, {{"ItDebit", Variant(10)}, {"ItExplanation", Variant(QStringLiteral("付水费"))}});
    PutCashLine(dm, 5, {{"ItCredit", Variant(10)}});
    ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
    const int id = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    QStringList carried;
    for (int it = 1; it <= 5; ++it)
        carried << StoredText(QStringLiteral("SELECT ItExExplanation FROM T0210120 WHERE DocEntry = %1 AND DocIt = %2").arg(id).arg(it));
    EXPECT_EQ(carried, (QStringList{QStringLiteral("付房租"), QStringLiteral("付房租"), QStringLiteral("付房租"), QStringLiteral("付水费"),
                                    QStringLiteral("付水费")}));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT OffsettingAcctID FROM T0210120 WHERE DocEntry = %1 AND DocIt = 3").arg(id)),
              QStringLiteral("7"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT OffsettingItDesc FROM T0210120 WHERE DocEntry = %1 AND DocIt = 3").arg(id)),
              QStringLiteral("管理费用"));

    // Payment details: those of the voucher's lines stay (a new one gets
    // the voucher's id), the one whose line lost it goes, others' stay.
    Db().Execute(QStringLiteral("INSERT INTO T0000070 (PayID, PayMethod, KeepAccounts) VALUES ('P-1', '01', %1), ('P-2', '02', %1), "
                                "('P-3', '03', 77)")
                     .arg(id));
    dm.OpenBill(id);
    ASSERT_EQ(dm.cdsItemPayInfo.RecordCount(), 2);
    dm.cdsItemPayInfo.Append();
    dm.cdsItemPayInfo.FieldByName(QStringLiteral("PayID")).SetAsString(QStringLiteral("P-4"));
    dm.cdsItemPayInfo.FieldByName(QStringLiteral("PayMethod")).SetAsString(QStringLiteral("04"));
    dm.cdsItemPayInfo.Post();
    PutLine(dm, 3, {{"PayID", Variant()}});
    PutLine(dm, 4, {{"PayID", Variant(QStringLiteral("P-4"))}});
    ASSERT_TRUE(Save(dm)) << dm.MessageText().toStdString();
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0000070 WHERE PayID = 'P-2'")), QStringLiteral("0"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT KeepAccounts FROM T0000070 WHERE PayID = 'P-1'")), QString::number(id));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT KeepAccounts FROM T0000070 WHERE PayID = 'P-4'")), QString::number(id));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT KeepAccounts FROM T0000070 WHERE PayID = 'P-3'")), QStringLiteral("77"));
}

namespace {

// The client on the socket: a call started ahead of its answer goes out
// while the server works.
class VoucherSaveOverSocket : public VoucherSave {
protected:
    tallytest::ConnectionKind Carrier() const override { return tallytest::ConnectionKind::Socket; }
};

} // namespace

// Save-and-new: the new voucher's preview is asked for while the server
// saves and shows the number after the saved one, as a preview asked for
// then gives; nothing of it is kept past the step (a number taken before
// the next New shows in that New's preview). A refused save opens no new
// voucher, keeps the voucher with its own text, and the preview sent
// behind it does not answer a later call.
TEST_P(VoucherSaveOverSocket, SaveThenNewPreviewsTheNumberAfterTheSave)
{
    Warnings w;
    TTestVoucherDM& dm = NewVoucher();
    PutTwoLines(dm, 100, 100);
    QString savedNum;
    ASSERT_TRUE(dm.CanSave()) << dm.CheckErrorText().toStdString();
    ASSERT_TRUE(dm.SaveThenNewBill([&] { savedNum = Text(dm.cdsEntry, "DocNum"); }))
        << dm.MessageText().toStdString();
    EXPECT_EQ(savedNum, StoredText(QStringLiteral("SELECT DocNum FROM T0210100")));
    EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted) << "a new voucher is open";
    const int numCa = dm.cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger();
    const platform::DateTime date = dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).AsDateTime();
    const auto previewNow = [&] { return QXDllExport::PreviewNewEntry(2101, numCa, date).docNum; };
    const QString shown = Text(dm.cdsEntry, "DocNum");
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown, savedNum);
    EXPECT_EQ(shown, previewNow());

    // A number taken now, as by another session: the next New shows the
    // one after it.
    EXPECT_EQ(QXDllExport::GetNextDocNum(2101, numCa, true, date), shown);
    dm.NewBill();
    EXPECT_NE(Text(dm.cdsEntry, "DocNum"), shown);
    EXPECT_EQ(Text(dm.cdsEntry, "DocNum"), previewNow());

    // Refused by the server (the hand-written number is the saved one's).
    dm.cdsItem.Append();
    dm.cdsItem.Post();
    PutTwoLines(dm, 30, 30);
    SetHeader(dm, "HandWrtten", Variant(true));
    SetHeader(dm, "DocNum", Variant(savedNum));
    ASSERT_TRUE(dm.CanSave()) << dm.CheckErrorText().toStdString();
    EXPECT_FALSE(dm.SaveThenNewBill([] { ADD_FAILURE() << "the step went on after a refused save"; }));
    EXPECT_EQ(dm.MessageText(), QStringLiteral("输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。"));
    EXPECT_EQ(Count("T0210100"), 1);
    EXPECT_EQ(dm.cdsEntry.GetUpdateStatus(), platform::usInserted) << "the voucher keeps its changes";
    EXPECT_EQ(Text(dm.cdsEntry, "DocNum"), savedNum);
    // The preview sent behind the refused save is not shown by the next
    // New: a number taken meanwhile shows in it.
    const QString takenAfter = QXDllExport::GetNextDocNum(2101, numCa, true, date);
    dm.NewBill();
    EXPECT_NE(Text(dm.cdsEntry, "DocNum"), takenAfter);
    EXPECT_EQ(Text(dm.cdsEntry, "DocNum"), previewNow());
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherSaveOverSocket, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

INSTANTIATE_TEST_SUITE_P(Backends, VoucherSave, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
