// The voucher template module's type and recurrence, its voucher word check
// and its offsetting list: the due-day rules as a table of session dates,
// the three header setters with their guards, the word rules on template
// lines, and the repair of the offsetting references when a line goes.

#include "modules/voucherdesk/templates/FinVTempletRecurrence.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vouchertest;
using FinVTempletRecurrence::ForFrequency;
using FinVTempletRecurrence::ForValue;
using FinVTempletRecurrence::Recurrence;

namespace {

// ------------------------------------------------------------ due days

QString Shown(const Recurrence& r)
{
    return (r.value ? QString::number(*r.value) : QStringLiteral("-")) + u' ' +
           (r.nextDate ? r.nextDate->toString(Qt::ISODate) : QStringLiteral("-"));
}

// The week of 2 to 8 March 2026 runs Monday to Sunday.
TEST(TempletRecurrence, DueDaysFromTheSessionDate)
{
    struct Case {
        const char* frequency;
        std::optional<int> value;   // none: the frequency was just chosen
        QDate today;
        const char* expected;       // "value next-date"
    };
    const Case cases[] = {
        // Weekly: the first Thursday on or after today.
        {"W", std::nullopt, QDate(2026, 3, 2), "4 2026-03-05"},
        {"W", std::nullopt, QDate(2026, 3, 3), "4 2026-03-05"},
        {"W", std::nullopt, QDate(2026, 3, 4), "4 2026-03-05"},
        {"W", std::nullopt, QDate(2026, 3, 5), "4 2026-03-05"},
        {"W", std::nullopt, QDate(2026, 3, 6), "4 2026-03-12"},
        {"W", std::nullopt, QDate(2026, 3, 7), "4 2026-03-12"},
        {"W", std::nullopt, QDate(2026, 3, 8), "4 2026-03-12"},
        // A chosen weekday on a Sunday: Sunday is today, Monday tomorrow.
        {"W", 7, QDate(2026, 3, 8), "7 2026-03-08"},
        {"W", 1, QDate(2026, 3, 8), "1 2026-03-09"},
        {"W", 3, QDate(2026, 3, 5), "3 2026-03-11"},
        // Monthly: the day of this month, the last day of a shorter month.
        {"M", 31, QDate(2026, 4, 10), "31 2026-04-30"},
        {"M", 31, QDate(2028, 2, 10), "31 2028-02-29"},
        {"M", 31, QDate(2026, 2, 10), "31 2026-02-28"},
        {"M", 31, QDate(2026, 3, 31), "31 2026-03-31"},
        {"M", 5, QDate(2026, 3, 27), "5 2026-03-05"},
        // Chosen on the 27th: the 26th of this month, already past.
        {"M", std::nullopt, QDate(2026, 3, 27), "26 2026-03-26"},
        // Daily: due today, every n days.
        {"D", std::nullopt, QDate(2026, 3, 6), "1 2026-03-06"},
        {"D", 15, QDate(2026, 3, 6), "15 2026-03-06"},
        // Template only: nothing, and a value entered is cleared again.
        {"T", std::nullopt, QDate(2026, 3, 6), "- -"},
        {"T", 5, QDate(2026, 3, 6), "- -"},
        // Quarterly, half-yearly, yearly, once: no value, due today.
        {"S", std::nullopt, QDate(2026, 3, 6), "- 2026-03-06"},
        {"Y", 3, QDate(2026, 3, 6), "- 2026-03-06"},
        {"O", std::nullopt, QDate(2026, 3, 6), "- 2026-03-06"},
    };
    for (const Case& c : cases) {
        const QString f = QLatin1String(c.frequency);
        SCOPED_TRACE(std::string(c.frequency) + " " + (c.value ? std::to_string(*c.value) : "chosen") + " " +
                     c.today.toString(Qt::ISODate).toStdString());
        const Recurrence r = c.value ? ForValue(f, c.value, c.today) : ForFrequency(f, c.today);
        EXPECT_EQ(Shown(r), QLatin1String(c.expected));
    }
    // Values outside their range, or none where one is needed, are refused.
    for (const auto& [f, v] : std::vector<std::pair<const char*, std::optional<int>>>{
             {"W", 0}, {"W", 8}, {"W", std::nullopt}, {"M", 0}, {"M", 32}, {"D", 0}, {"D", std::nullopt}}) {
        SCOPED_TRACE(f);
        EXPECT_THROW(ForValue(QLatin1String(f), v, QDate(2026, 3, 6)), platform::Error);
    }
}

// ------------------------------------------------------------ the module

class Templet : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddVoucherData(Db());
        env->GrantRight(2102);
        Relogin();
    }
    void TearDown() override
    {
        form.reset();
        BillEntry::TearDown();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    // A new template with its handlers armed and no lines.
    TTestVTempletDM& NewTemplet()
    {
        form.reset(TQXCustomForm::Create<TVTempletTestForm>());
        TTestVTempletDM& dm = form->DM();
        dm.NewBill();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        return dm;
    }
    // Appends the lines (each a list of field values) and counts them.
    static void AddLines(TTestVTempletDM& dm, const std::vector<std::vector<std::pair<const char*, Variant>>>& lines)
    {
        ClientDataSet& items = dm.cdsItem;
        dm.TrimItemRows();
        for (const auto& values : lines) {
            items.Last();
            items.Append();
            for (const auto& [field, value] : values)
                items.FieldByName(QLatin1String(field)).SetValue(value);
            items.Post();
            dm.SetLineCount(dm.LineCount() + 1);
        }
    }
    static QString Text(const ClientDataSet& ds, const char* field) { return FieldText(ds, field); }
    // "Frequency FrequencyValue NextDate" of the header.
    static QString Recurrence(const TTestVTempletDM& dm)
    {
        const ClientDataSet& e = dm.cdsEntry;
        const platform::Field& next = e.FieldByName(QStringLiteral("NextDate"));
        return Text(e, "Frequency") + u' ' + Text(e, "FrequencyValue") + u' ' +
               (next.IsNull() ? QStringLiteral("<null>") : next.AsDateTime().Date().toString(Qt::ISODate));
    }
    static QString Expected(const char* frequency, const FinVTempletRecurrence::Recurrence& r)
    {
        return QLatin1String(frequency) + u' ' + (r.value ? QString::number(*r.value) : QStringLiteral("<null>")) + u' ' +
               (r.nextDate ? r.nextDate->toString(Qt::ISODate) : QStringLiteral("<null>"));
    }

    std::unique_ptr<TVTempletTestForm> form;
};

// The setters write the three recurrence fields from the session's date,
// follow the type, and change nothing while the handlers are disarmed or a
// template is loading.
TEST_P(Templet, TypeAndRecurrenceOfTheHeader)
{
    TTestVTempletDM& dm = NewTemplet();
    const QDate today = QXDllExport::GetSysDate().Date();
    ASSERT_TRUE(today.isValid());

    dm.SetDocType(QStringLiteral("02"));
    EXPECT_EQ(Text(dm.cdsEntry, "DocType"), QStringLiteral("02"));
    EXPECT_EQ(Recurrence(dm), QStringLiteral("T <null> <null>"));
    dm.SetFrequency(QStringLiteral("W"));
    EXPECT_EQ(Recurrence(dm), Expected("W", ForFrequency(QStringLiteral("W"), today)));
    dm.SetFrequencyValue(Variant(QStringLiteral("7")));
    EXPECT_EQ(Recurrence(dm), Expected("W", ForValue(QStringLiteral("W"), 7, today)));
    dm.SetFrequency(QStringLiteral("M"));
    dm.SetFrequencyValue(Variant(31));
    EXPECT_EQ(Recurrence(dm), Expected("M", ForValue(QStringLiteral("M"), 31, today)));
    // A refused value leaves the fields as they were.
    EXPECT_THROW(dm.SetFrequencyValue(Variant(QStringLiteral("三"))), platform::Error);
    EXPECT_THROW(dm.SetFrequencyValue(Variant(40)), platform::Error);
    EXPECT_EQ(Recurrence(dm), Expected("M", ForValue(QStringLiteral("M"), 31, today)));
    EXPECT_TRUE(dm.FieldGuard);

    dm.SetFrequency(QStringLiteral("T"));
    dm.SetFrequencyValue(Variant(5));
    EXPECT_EQ(Recurrence(dm), QStringLiteral("T <null> <null>"));
    dm.SetFrequency(QStringLiteral("O"));
    EXPECT_EQ(Recurrence(dm), QStringLiteral("O <null> ") + today.toString(Qt::ISODate));

    // Back to a proportional template: no recurrence at all.
    dm.SetFrequency(QStringLiteral("D"));
    dm.SetDocType(QStringLiteral("01"));
    EXPECT_EQ(Text(dm.cdsEntry, "DocType"), QStringLiteral("01"));
    EXPECT_EQ(Recurrence(dm), QStringLiteral("<null> <null> <null>"));

    // Disarmed handlers, then a loading module: nothing changes.
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "handlers disarmed");
        dm.FieldGuard = loading;
        dm.Loading = loading;
        dm.SetDocType(QStringLiteral("02"));
        dm.SetFrequency(QStringLiteral("D"));
        dm.SetFrequencyValue(Variant(3));
        EXPECT_EQ(Text(dm.cdsEntry, "DocType"), QStringLiteral("01"));
        EXPECT_EQ(Recurrence(dm), QStringLiteral("<null> <null> <null>"));
    }
    dm.Loading = false;
}

// The voucher word's rules on the template's lines (the engine's cases are
// VoucherChecks.WordRules): the template's word is read afresh at each check;
// a word whose six rules are empty, and a word without a row, pass.
TEST_P(Templet, VoucherWordRules)
{
    const auto setRule = [this](const char* rule) {
        Db().Execute(QStringLiteral("UPDATE T0210010 SET InDebit = ? WHERE NumCa = 1"),
                     {rule ? Variant(QLatin1String(rule)) : Variant::Null()});
    };
    TTestVTempletDM& dm = NewTemplet();
    AddLines(dm, {{{"ItAcctID", Variant(10)}, {"ItAcctCode", Variant(QStringLiteral("500101"))}, {"ItDebit", Variant(100)}},
                  {{"ItAcctID", Variant(6)}, {"ItAcctCode", Variant(QStringLiteral("2202"))}, {"ItCredit", Variant(100)}}});
    setRule("4000-5001");
    EXPECT_FALSE(dm.CheckVoucherWordAccounts());
    EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("保存失败，凭证字必须包含借方科目检查错误。"));
    setRule("4000-5001,500101");
    EXPECT_TRUE(dm.CheckVoucherWordAccounts());
    setRule(nullptr);
    EXPECT_TRUE(dm.CheckVoucherWordAccounts());
    setRule("4000-5001");
    dm.cdsEntry.FieldByName(QStringLiteral("NumCa")).SetAsInteger(9);
    EXPECT_TRUE(dm.CheckVoucherWordAccounts());
}

// Deleting line 2 of 4: the reference to it goes, those to lines 3 and 4
// follow them to 2 and 3, and the list shows lines 1 to 3. Deleting line 1
// hands its explanation to the new first line when that has none. A line
// posted without an account stays off the list.
TEST_P(Templet, DeletingALineRepairsTheOffsettingReferences)
{
    TTestVTempletDM& dm = NewTemplet();
    const auto line = [](int acct, const char* code, const char* name, const char* explanation, int offsetting) {
        std::vector<std::pair<const char*, Variant>> v{{"ItAcctID", Variant(acct)},
                                                       {"ItAcctCode", Variant(QLatin1String(code))},
                                                       {"ItAcctName", Variant(QString::fromUtf8(name))},
                                                       {"ItExplanation", Variant(QString::fromUtf8(explanation))}};
        if (offsetting)
            v.push_back({"OffsettingDocIt", Variant(offsetting)});
        return v;
    };
    AddLines(dm, {line(7, "6602", "管理费用", "计提", 2), line(3, "1002", "银行存款", "", 0),
                  line(1, "1001", "库存现金", "", 4), line(5, "1012", "其他货币资金", "", 3)});
    dm.RebuildOffsettingAccounts();
    ASSERT_EQ(dm.cdsOffsettingAcct.RecordCount(), 4);

    dm.cdsItem.SetRecNo(2);
    dm.DeleteLine();
    ASSERT_EQ(dm.LineCount(), 3);
    QStringList refs;
    for (int n = 1; n <= 3; ++n) {
        dm.cdsItem.SetRecNo(n);
        refs << Text(dm.cdsItem, "DocIt") + u':' + Text(dm.cdsItem, "ItAcctCode") + u'>' +
                    Text(dm.cdsItem, "OffsettingDocIt");
    }
    EXPECT_EQ(refs, (QStringList{"1:6602><null>", "2:1001>3", "3:1012>2"}));
    QStringList shown;
    for (dm.cdsOffsettingAcct.First(); !dm.cdsOffsettingAcct.Eof(); dm.cdsOffsettingAcct.Next())
        shown << Text(dm.cdsOffsettingAcct, "AcctDesc");
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1   - 6602     - 管理费用"), QStringLiteral("2   - 1001     - 库存现金"),
                                  QStringLiteral("3   - 1012     - 其他货币资金")}));
    EXPECT_FALSE(dm.OffsettingBusy);

    dm.cdsItem.SetRecNo(1);
    dm.DeleteLine();
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QStringLiteral("1001"));
    EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QStringLiteral("计提"));
    dm.cdsItem.SetRecNo(2);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ItExplanation")).AsString(), QString());
    EXPECT_EQ(dm.cdsOffsettingAcct.RecordCount(), 2);

    // A new line without an account, posted: the list keeps two rows; with
    // an account it gets its row.
    AddLines(dm, {{{"ItExplanation", Variant(QStringLiteral("备注"))}}});
    EXPECT_EQ(dm.cdsOffsettingAcct.RecordCount(), 2);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(8);
    dm.cdsItem.FieldByName(QStringLiteral("ItAcctCode")).SetAsString(QStringLiteral("1405"));
    dm.cdsItem.Post();
    EXPECT_EQ(dm.cdsOffsettingAcct.RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Module, Templet, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
