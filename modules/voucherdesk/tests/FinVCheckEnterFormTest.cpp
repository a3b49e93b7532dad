// The line auxiliary entry popup on a voucher line of the test module: the
// panels a format, the account flags and the line's values show (open and
// posted vouchers), the currency row of a multi-currency account, the slot
// captions, quantity, price, foreign amount and rate, and typed codes
// resolved by code, by a part of the name, not at all, and with a quote.

#include "modules/voucherdesk/lines/FinVCheckEnterForm.h"
#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "platform/ui/Editors.h"

#include <gtest/gtest.h>

using namespace vouchertest;

namespace {

class CheckEnter : public Voucher {
protected:
    void SetUp() override
    {
        Voucher::SetUp();
        // GTEST_SKIP and fatal assertions in the base SetUp only leave that function, so control
        // comes back here. Without this test the insert would run on an environment that may not
        // have been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The doubled quote in SQL stores a single one: supplier 8 is named 华南'电子. Both names end
        // in 电子, so a test that wants one particular supplier has to type a part from before that
        // ending or across it.
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral(
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, LastPurDate) VALUES "
            "(7, 'S07', '华东电子', '2026-02-01'), (8, 'S08', '华南''电子', '2026-01-01')"));
    }
    // A new voucher with one line; the popup over it, arranged.
    TFinVCheckEnterForm& Popup(std::initializer_list<std::pair<const char*, Variant>> line, bool posted = false)
    {
        TTestVoucherDM& dm = NewVoucher();
        if (posted) {
            // The posted state is a flag on the header, set and posted before the line is written
            // and the panels are arranged, since their choice depends on it.
            dm.cdsEntry.Edit();
            dm.cdsEntry.FieldByName(QStringLiteral("DueTag")).SetAsBoolean(true);
            dm.cdsEntry.Post();
        }
        PutLine(dm, 1, line);
        popup.reset(TQXCustomForm::Create<TFinVCheckEnterForm>());
        // The popup gets plain pointers into the voucher's module and to the fixture's class list.
        // They have to be set before ArrangePanels, which works from the line and the header, and
        // they must stay valid as long as the popup lives.
        popup->EntryDataSet = &dm.cdsEntry;
        popup->ItemDataSet = &dm.cdsItem;
        popup->CheckClassDataSet = &classes;
        popup->ArrangePanels();
        return *popup;
    }
    // The names of the visible panels, top to bottom.
    static QStringList Shown(const TFinVCheckEnterForm& f)
    {
        QList<QWidget*> panels{f.plItCur, f.plItemQty, f.plPayInfo, f.plOGCode, f.plSOCode, f.plPOCode};
        for (QWidget* p : f.plMember)
            panels << p;
        for (QWidget* p : f.plDefRef)
            panels << p;
        // Sorting by the y position lets the expected lists check the order of the panels as well
        // as their visibility. Hidden panels are sorted too, but their position does not matter
        // because they are dropped afterwards.
        std::sort(panels.begin(), panels.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        QStringList names;
        // isHidden tells whether the panel itself was hidden. The popup is never shown by this
        // fixture, so isVisible would be false for its panels in either case.
        for (QWidget* p : panels)
            if (!p->isHidden())
                names << p->objectName();
        return names;
    }
    void TearDown() override
    {
        // The popup goes first, because it points at datasets of the voucher module that the base
        // class may release.
        popup.reset();
        Voucher::TearDown();
    }
    // Stays without fields or rows except in the slot caption test. Declared before the popup, so
    // it is also destroyed after it.
    ClientDataSet classes;
    std::unique_ptr<TFinVCheckEnterForm> popup;
};

TEST_P(CheckEnter, PanelsFollowTheFormatTheFlagsAndTheLine)
{
    // The line's fields are written one at a time in the listed order; shown holds object names
    // from top to bottom.
    struct Case {
        const char* name;
        bool posted;
        std::vector<std::pair<const char*, Variant>> line;
        QStringList shown;
    };
    const Variant usd(QStringLiteral("USD"));
    // In an open voucher the format decides: S:Y and D:N both give a panel, so optional entries
    // count too. Posted, the values decide: S:Y without a SupplierID gives nothing, DeptID 5 gives
    // plDept, and the quantity and bank flags alone give nothing. DefRef7 = 4 brings its panel
    // although that case sets no format. An RMB line shows the currency row in the first case but
    // no panel in the last, where the format and the flags are absent.
    const Case cases[] = {
        {"open: every entry of the format, quantity and settlement by the flags", false,
         {{"ACItemFormat", Variant(QStringLiteral("[S:Y;D:N;OG:N;DR2:Y=12]"))}, {"AcctQtyEnter", Variant(true)},
          {"AcctIsBank", Variant(true)}, {"ItCur", Variant(QStringLiteral("RMB"))}},
         {"plItCur", "plItemQty", "plPayInfo", "plSupplier", "plDept", "plOGCode", "plDefRef2"}},
        {"posted: only what the line holds; the currency row by its own rule", true,
         {{"ACItemFormat", Variant(QStringLiteral("[S:Y;D:N]"))}, {"AcctQtyEnter", Variant(true)},
          {"AcctIsBank", Variant(true)}, {"DeptID", Variant(5)}, {"ItCur", usd}},
         {"plItCur", "plDept"}},
        {"posted with a quantity and a settlement method", true,
         {{"Qty", Variant(2)}, {"PayMethod", Variant(QStringLiteral("3"))}, {"DefRef7", Variant(4)}},
         {"plItCur", "plItemQty", "plPayInfo", "plDefRef7"}},
        {"a base-currency line of an account without entries", false, {{"ItCur", Variant(QStringLiteral("RMB"))}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFinVCheckEnterForm& f = Popup({}, c.posted);
        // The account is written before the case's fields, so the values of the case are the last
        // ones on the line.
        PutLine(form->DM(), 1, {{"ItAcctID", Variant(1)}});
        for (const auto& [field, value] : c.line)
            PutLine(form->DM(), 1, {{field, value}});
        // Popup arranged the panels while the line was still empty, so they have to be arranged
        // again after the values are in.
        f.ArrangePanels();
        EXPECT_EQ(Shown(f), c.shown);
    }
}

TEST_P(CheckEnter, CurrencyRowOfAMultiCurrencyAccount)
{
    // A base-currency line in a draft: the currency can be changed, the
    // foreign amount cannot, no rate.
    TFinVCheckEnterForm& f = Popup({{"ItAcctID", Variant(5)}, {"AcctCurrCode", Variant(QStringLiteral("ALLCUR"))},
                                    {"ItCur", Variant(QStringLiteral("RMB"))}});
    // ALLCUR brings up the row here; in the panel test an RMB line without such an account, format
    // or flags shows nothing.
    EXPECT_FALSE(f.plItCur->isHidden());
    EXPECT_FALSE(f.edItCur->ReadOnly());
    EXPECT_TRUE(f.edItTotalFC->ReadOnly());
    EXPECT_TRUE(f.edDocRate->isHidden());
    // A USD line: rate shown, foreign amount editable in the line's format.
    PutLine(form->DM(), 1, {{"ItCur", Variant(QStringLiteral("USD"))}, {"DeciDigit", Variant(2)},
                            {"FormatStr", Variant(QStringLiteral("$,0.00"))}});
    // The same popup is arranged a second time, so this also checks that a hidden rate and a
    // locked amount are turned back.
    f.ArrangePanels();
    EXPECT_FALSE(f.edDocRate->isHidden());
    EXPECT_FALSE(f.edItTotalFC->ReadOnly());
    EXPECT_EQ(f.edItTotalFC->DisplayFormat(), QStringLiteral("$,0.00"));
}

TEST_P(CheckEnter, SlotCaptionsAndClasses)
{
    // The class row must exist before Popup is called, because Popup already arranges the panels
    // and with them the captions.
    classes.AddField(QStringLiteral("ACheckID"), platform::FieldType::Integer);
    classes.AddField(QStringLiteral("ACheckName"), platform::FieldType::WideString, 60);
    classes.CreateDataSet();
    classes.AppendRecord({Variant(12), Variant(QStringLiteral("项目"))});
    TFinVCheckEnterForm& f = Popup(
        {{"ItAcctID", Variant(1)},
         {"ACItemFormat", Variant(QStringLiteral("[DR1:Y=99;DR2:N=12;DR3:Y=;DR4:N=98;DR5:N=97;DR6:Y=96;DR7:N=95;DR8:N=94]"))}});
    // The number after "=" is a class id, and only 12 has a row, so slot 2 alone takes a class
    // name. The others fall back to fixed captions, whether their id is unknown, as 99 in slot 1,
    // or empty, as in slot 3. The fallbacks of slots 6 and 7 carry no number.
    const QStringList expected{"核算项1", "项目", "核算项3", "核算项4", "核算项5", "核算项", "核算项", "核算项8"};
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(f.lbDefRefCode[s - 1]->text(), expected[s - 1]);
        // An id without a class row counts as no class: slot 1 names 99 and still gives -1.
        EXPECT_EQ(f.SlotClass(s), s == 2 ? 12 : -1);
    }
    // Required entries take the required label's colour.
    EXPECT_EQ(f.lbDefRefCode[0]->palette().color(QPalette::WindowText),
              f.lbDocDate->palette().color(QPalette::WindowText));
    // Slot 1 is DR1:Y and slot 2 is DR2:N, so the optional label is compared with an ordinary one.
    // Comparing with other labels avoids fixing a colour in the test.
    EXPECT_EQ(f.lbDefRefCode[1]->palette().color(QPalette::WindowText),
              f.lbRefInfo1->palette().color(QPalette::WindowText));
}

TEST_P(CheckEnter, QuantityPriceForeignAmountAndRate)
{
    // The handler is a pointer to the popup method under test. An empty error means the entry is
    // taken, and "<null>" in expect means an empty field.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Variant>> line;
        void (TFinVCheckEnterForm::*handler)(Variant&, QString&, bool&);
        Variant typed;
        const char* error;
        std::vector<std::pair<const char*, const char*>> expect;
    };
    // Worked values: 100 over quantity 2 gives price 50, and 100 over price 40 gives quantity 2.5.
    // An amount of 200 at the rate 6.5 is 1300 in local money, placed on the side of AcctDC. With
    // quantity -4 and amount -10 the signs cancel, so the price is 2.5 while the quantity stays
    // -4. Clearing the quantity has nothing to divide by and leaves the price at 50.
    const Case cases[] = {
        {"quantity against the amount's side", {{"ItDebit", Variant(100)}}, &TFinVCheckEnterForm::QtyEntered,
         Variant(-2), "数量方向必须与金额方向一致。", {{"Qty", "<null>"}}},
        {"quantity gives the price", {{"ItTotalFC", Variant(100)}, {"ItDebit", Variant(100)}},
         &TFinVCheckEnterForm::QtyEntered, Variant(2), "", {{"Qty", "2"}, {"Price", "50"}}},
        {"clearing the quantity keeps the price", {{"Qty", Variant(2)}, {"Price", Variant(50)}},
         &TFinVCheckEnterForm::QtyEntered, Variant::Null(), "", {{"Qty", "<null>"}, {"Price", "50"}}},
        {"a negative price", {}, &TFinVCheckEnterForm::PriceEntered, Variant(-1), "单价不可为负数。", {{"Price", "<null>"}}},
        {"price gives the quantity", {{"ItTotalFC", Variant(100)}}, &TFinVCheckEnterForm::PriceEntered, Variant(40), "",
         {{"Qty", "2.5"}}},
        {"foreign amount on a debit account", {{"ExchRate", Variant(6.5)}, {"AcctDC", Variant(QStringLiteral("D"))}},
         &TFinVCheckEnterForm::ForeignAmountEntered, Variant(200), "",
         {{"ItDebit", "1300"}, {"ItDebitFC", "200"}, {"ItCredit", "<null>"}}},
        {"foreign amount on a credit account", {{"ExchRate", Variant(6.5)}, {"AcctDC", Variant(QStringLiteral("C"))}},
         &TFinVCheckEnterForm::ForeignAmountEntered, Variant(200), "",
         {{"ItCredit", "1300"}, {"ItCreditFC", "200"}, {"ItDebit", "<null>"}}},
        {"foreign amount with a quantity: a positive price", {{"ExchRate", Variant(1.0)}, {"Qty", Variant(-4)},
                                                             {"AcctDC", Variant(QStringLiteral("C"))}},
         &TFinVCheckEnterForm::ForeignAmountEntered, Variant(-10), "", {{"Price", "2.5"}, {"Qty", "-4"}}},
        {"a negative rate", {}, &TFinVCheckEnterForm::RateEntered, Variant(-1), "汇率不可为负数。", {}},
        {"an empty rate is 1", {{"ExchRate", Variant(6.5)}}, &TFinVCheckEnterForm::RateEntered, Variant::Null(), "",
         {{"ExchRate", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a dollar line at 2 decimals; the case's own fields come on top.
        TFinVCheckEnterForm& f = Popup({{"ItAcctID", Variant(4)}, {"ItCur", Variant(QStringLiteral("USD"))},
                                        {"DeciDigit", Variant(2)}});
        for (const auto& [field, value] : c.line)
            PutLine(form->DM(), 1, {{field, value}});
        Variant value = c.typed;
        QString message;
        bool error = false;
        (f.*c.handler)(value, message, error);
        // The first character of an empty text is the terminating zero, so an error is expected
        // exactly when the case names a message.
        EXPECT_EQ(error, *c.error != 0);
        EXPECT_EQ(message, QString::fromUtf8(c.error));
        // For the refused quantity and price the expected "<null>" shows that the bad value never
        // reached the line.
        for (const auto& [field, text] : c.expect)
            EXPECT_EQ(Text(form->DM().cdsItem, field), QString::fromUtf8(text)) << field;
    }
}

TEST_P(CheckEnter, TypedCodesOfSupplierAndDepartment)
{
    struct Case {
        const char* name;
        TFinVCheckEnterForm::Member member;
        const char* typed;
        const char* error;
        const char* id;
        const char* code;
        const char* name2;
    };
    // 华东 occurs in one supplier name only, so the match is unambiguous. D0 is only the start of
    // D01 and is still found. Z'9 has a quote and no match, which must end in the normal refusal
    // and not in an SQL error.
    const Case cases[] = {
        {"supplier by code", TFinVCheckEnterForm::Supplier, "S07", "", "7", "S07", "华东电子"},
        {"supplier by a part of its name", TFinVCheckEnterForm::Supplier, "华东", "", "7", "S07", "华东电子"},
        {"a quote matches literally", TFinVCheckEnterForm::Supplier, "南'电", "", "8", "S08", "华南'电子"},
        {"no supplier", TFinVCheckEnterForm::Supplier, "Z'9", "输入供应商代码错误。", "<null>", "<null>", "<null>"},
        {"department", TFinVCheckEnterForm::Dept, "D0", "", "5", "D01", "行政部"},
        {"no department", TFinVCheckEnterForm::Dept, "X", "未找到指定部门编号记录！", "<null>", "<null>", "<null>"},
    };
    const char* fields[][3] = {{"SupplierID", "SuppCode", "SuppName"}, {"CustomerID", "CustCode", "CustName"},
                               {"DeptID", "DeptCode", "DeptName"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFinVCheckEnterForm& f = Popup({{"ItAcctID", Variant(6)}, {"ACItemFormat", Variant(QStringLiteral("[S:Y;D:N]"))}});
        Variant value(QString::fromUtf8(c.typed));
        QString message;
        bool error = false;
        f.MemberCodeEntered(c.member, value, message, error);
        EXPECT_EQ(message, QString::fromUtf8(c.error));
        // Row 0 holds the supplier's fields and row 2 the department's, in the order id, code,
        // name.
        const auto& names = fields[c.member == TFinVCheckEnterForm::Dept ? 2 : 0];
        EXPECT_EQ(Text(form->DM().cdsItem, names[0]), QLatin1String(c.id));
        EXPECT_EQ(Text(form->DM().cdsItem, names[1]), QString::fromUtf8(c.code));
        EXPECT_EQ(Text(form->DM().cdsItem, names[2]), QString::fromUtf8(c.name2));
        // A taken entry is replaced in the editor by the full code: after typing 华东 the editor
        // reads S07.
        if (!error) {
            EXPECT_EQ(f.edMemberCode[c.member]->EditText(), QString::fromUtf8(c.code));
        }
    }
    // An empty text clears the member.
    TFinVCheckEnterForm& f = Popup({{"ItAcctID", Variant(6)}, {"SupplierID", Variant(7)},
                                    {"SuppCode", Variant(QStringLiteral("S07"))}});
    // The name is not put on the line, so only the id and the code are checked for being cleared.
    // Clearing is not an error, unlike a text that finds nothing.
    Variant empty = Variant(QString());
    QString message;
    bool error = false;
    f.MemberCodeEntered(TFinVCheckEnterForm::Supplier, empty, message, error);
    EXPECT_EQ(Text(form->DM().cdsItem, "SupplierID"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(form->DM().cdsItem, "SuppCode"), QStringLiteral("<null>"));
}

// Runs the suite once on each backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, CheckEnter,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
