// Line editing and the field handlers of the bill module on a line table
// with amounts: insert, delete and copy of lines with their renumbering and
// the document total, the total kept equal to the sum of the lines'
// amounts through a long random run, and the quantity, pack, factor, price
// and amount rules.

#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace billtest;
using platform::ClientDataSet;
using platform::Currency;
using platform::Variant;

namespace {

// The bill module under test with a line table attached. Its helpers type lines the way the entry
// row does and read them back, moving the cursor of cdsItem and putting it back afterwards.
class TLinesDM : public TTestBillDM {
public:
    // The provider is the line table registered as TestBillEd in the fixture's SetUp, so a module
    // made before that registration has no lines to work on.
    TLinesDM() { cdsItem.SetProviderName(QStringLiteral("QX_TestBillEd")); }
    // Writes the five rule codes straight into the module. Both tests that use it call it before
    // the bill is started, so NewBill has to leave these members as they are.
    void SetCases(const char* pack, const char* qty, const char* rate, const char* factorCase, const char* factorValues)
    {
        m_packCalCase = QLatin1String(pack);
        m_qtyCalCase = QLatin1String(qty);
        m_umRateCase = QLatin1String(rate);
        m_partFactorCalCase = QLatin1String(factorCase);
        m_partFactorCalValus = QLatin1String(factorValues);
    }
    // A priced line typed into the entry row, its amount in the total.
    void AddPriced(int partID, const char* qty, const char* price)
    {
        // AddLine gives the row its part and quantity. The rest is written in a second edit, and
        // the total is touched last. For part 2 with quantity 2 and price 10 the line gets the
        // amount 20, and the header total rises by 20.
        AddLine(partID, qty);
        cdsItem.Edit();
        cdsItem.FieldByName(QStringLiteral("Price")).SetAsString(QLatin1String(price));
        cdsItem.FieldByName(QStringLiteral("ExchRate")).SetAsInteger(1);
        // A source number that differs by part, 902 for part 2, so that a test can tell from the
        // column whose source reference a row carries.
        cdsItem.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(900 + partID);
        cdsItem.FieldByName(QStringLiteral("BaseType")).SetAsInteger(3308);
        CalcLineAmounts();
        cdsItem.Post();
        // Comes after the amount is computed and posted. AddLineTotal adds the amount the current
        // row holds, so an earlier call would leave this line's amount out of the header.
        AddLineTotal();
    }
    // The field's text for each line in row order, with a null as empty text. LineCount leaves out
    // the entry row, so three lines give three values although the cursor can stand on row 4.
    QStringList Column(const char* field)
    {
        QStringList values;
        // The row is remembered because tests check the cursor after calling this. Without the
        // restore below, RecNo would be the last line and not where the operation left it.
        const int at = cdsItem.RecNo();
        for (int row = 1; row <= LineCount(); ++row) {
            cdsItem.SetRecNo(row);
            values << cdsItem.FieldByName(QLatin1String(field)).AsString();
        }
        // With no current row RecNo is not positive and there is no place to go back to.
        if (at > 0)
            cdsItem.SetRecNo(at);
        return values;
    }
    // Adds up the amounts from the rows themselves, independently of the header total, which the
    // module keeps by adding and subtracting single lines. Comparing the two shows any drift. A
    // bill with no lines gives zero.
    Currency LineSum()
    {
        Currency sum;
        const int at = cdsItem.RecNo();
        for (int row = 1; row <= LineCount(); ++row) {
            cdsItem.SetRecNo(row);
            const platform::Field& f = cdsItem.FieldByName(QStringLiteral("ItTotal"));
            // A line without an amount holds null and not 0, as an inserted blank line does, and
            // counts as nothing in the sum.
            if (!f.IsNull())
                sum += f.AsCurrency();
        }
        if (at > 0)
            cdsItem.SetRecNo(at);
        return sum;
    }
    // Ready for typing: a new bill with its guards set.
    void Start()
    {
        NewBill();
        // The handlers are expected to hand this guard back as true, which the tests check after a
        // typed value and after a refusal.
        FieldGuard = true;
        LineEventGuard = true;
    }
    // Ready for typing with one priced line (1 x 2, pack rate 1) whose
    // fields then take the values; its amount is in the total.
    void StartWithLine(const std::vector<std::pair<const char*, Variant>>& fields)
    {
        Start();
        // The known starting point: quantity 1 at price 2, so amount 2 and header total 2. A case
        // names only the fields in which it differs.
        AddPriced(1, "1", "2");
        cdsItem.Edit();
        // Written before the case's own fields, so that a case with a PackUMRate, such as 12,
        // replaces this 1.
        cdsItem.FieldByName(QStringLiteral("PackUMRate")).SetAsInteger(1);
        for (const auto& [field, v] : fields)
            cdsItem.FieldByName(QLatin1String(field)).SetValue(v);
        cdsItem.Post();
        // The old amount has to leave the total before it is recomputed. With a quantity changed
        // to 3 the header goes from 2 to nothing and then to 6. Were CalcLineAmounts called first,
        // 6 would be taken off and 6 added, and the header would stay at 2 beside a line of 6.
        SubtractLineTotal();
        CalcLineAmounts();
        cdsItem.Post();
        AddLineTotal();
    }
};

// Adds a line table and a document total to the bill of BillEntry and fixes the rounding settings
// the expected values depend on. As a parameterised fixture it runs the tests once for each
// database backend.
class BillLines : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function and not this one, so it
        // has to be asked for here before env is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        // The header table needs this column for the document total. It holds four decimals, like
        // the line's ItTotal, so a stored total can equal the sum of stored amounts exactly.
        db.Execute(QStringLiteral("ALTER TABLE TTestBill ADD DocTotal numeric(19,4) NULL"));
        // Apart from the two keys the columns may be null, which blank lines and cleared amounts
        // rely on. Quantities, rates and prices keep six decimals, so values such as 15000.999999
        // and 1.000001 fit without being cut.
        db.Execute(QStringLiteral(
            "CREATE TABLE TTestBillEd (DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, ItStatus nvarchar(1) NULL, "
            "PartID int NULL, ItDesc nvarchar(60) NULL, Qty numeric(19,6) NULL, OpenQty numeric(19,6) NULL, "
            "PackQty numeric(19,6) NULL, PackUMRate numeric(19,6) NULL, DynamicUM bit NULL, QtyDecimal int NULL, "
            "PackQtyToInt bit NULL, PriceDecimal int NULL, Price numeric(19,6) NULL, ItTotal numeric(19,4) NULL, "
            "ItTotalFC numeric(19,4) NULL, ExchRate numeric(19,6) NULL, Factor0 numeric(19,6) NULL, "
            "Factor1 numeric(19,6) NULL, Factor2 numeric(19,6) NULL, BaseType int NULL, BaseEntry int NULL, "
            "BaseIt int NULL, BaseRef nvarchar(30) NULL, TargetType int NULL, TargetEntry int NULL, TargetIt int NULL, "
            "TargetRef nvarchar(30) NULL, WaitQty numeric(19,6) NULL, BatchBegin datetime NULL, BatchEnd datetime NULL, "
            "BatchDays int NULL)"));
        AddBillLines(*env, QStringLiteral("TestBillEd"), QStringLiteral("TTestBillEd"));
        // The new login follows the registration of the line provider. The batch test keeps the
        // same order when it replaces a provider's query.
        Relogin();
        // These settings are shared by the whole process, so their values are kept aside before
        // the tests put in their own.
        saved = QXDllExport::SysDecimal;
        savedDigits = QXDllExport::SysValues.CurDigit;
        // The expected results count on two decimals: 15001.014999999999 becomes 15001.01 and a
        // price of 0.285 is stored as 0.29. Other settings here would change those numbers.
        QXDllExport::SysDecimal.Quantities = 2;
        QXDllExport::SysDecimal.Percent = 2;
        QXDllExport::SysValues.CurDigit = 2;
    }
    void TearDown() override
    {
        QXDllExport::SysDecimal = saved;
        QXDllExport::SysValues.CurDigit = savedDigits;
        BillEntry::TearDown();
    }
    QXFrame::TSysDecimal saved;
    int savedDigits = 0;
};

// Each case starts from a draft with three priced lines (10, 20 and 30 in
// the total) and the cursor on a row.
TEST_P(BillLines, InsertDeleteAndCopyRenumberTheLinesAndKeepTheTotal)
{
    struct Case {
        const char* name;
        // Rows 1 to 3 are the typed lines and row 4 is the entry row behind them.
        int row;     // the cursor before the operation
        // 1 is the draft, in which the operations work and the bill can be saved. In 3 the
        // operation must change nothing.
        int state;   // the module's state code
        std::function<void(TLinesDM&)> op;
        // Expected for both DocIt and ItNum, as the two are renumbered together, from 1 and
        // without gaps.
        QStringList docIt;
        QStringList parts;
        int cursor;
        const char* total;
    };
    // The unchanged numbering and the unchanged parts, for the cases where the operation must have
    // no effect. The texts are the same but stand for different columns.
    const QStringList three{"1", "2", "3"};
    const QStringList parts{"1", "2", "3"};
    const Case cases[] = {
        {"insert before line 1", 1, 1, [](TLinesDM& dm) { dm.InsertLine(); }, {"1", "2", "3", "4"},
         {"", "1", "2", "3"}, 1, "60"},
        {"delete line 2", 2, 1, [](TLinesDM& dm) { dm.DeleteLine(); }, {"1", "2"}, {"1", "3"}, 2, "40"},
        {"delete the last line", 3, 1, [](TLinesDM& dm) { dm.DeleteLine(); }, {"1", "2"}, {"1", "2"}, 3, "30"},
        {"copy line 2", 2, 1, [](TLinesDM& dm) { dm.CopyLine(); }, {"1", "2", "3", "4"}, {"1", "2", "2", "3"}, 3, "80"},
        {"copy the last line", 3, 1, [](TLinesDM& dm) { dm.CopyLine(); }, {"1", "2", "3", "4"}, {"1", "2", "3", "3"}, 4,
         "90"},
        {"insert on the entry row", 4, 1, [](TLinesDM& dm) { dm.InsertLine(); }, three, parts, 4, "60"},
        {"delete on the entry row", 4, 1, [](TLinesDM& dm) { dm.DeleteLine(); }, three, parts, 4, "60"},
        {"copy on the entry row", 4, 1, [](TLinesDM& dm) { dm.CopyLine(); }, three, parts, 4, "60"},
        {"insert when approved", 1, 3, [](TLinesDM& dm) { dm.InsertLine(); }, three, parts, 1, "60"},
        {"delete when approved", 2, 3, [](TLinesDM& dm) { dm.DeleteLine(); }, three, parts, 2, "60"},
        {"copy when approved", 2, 3, [](TLinesDM& dm) { dm.CopyLine(); }, three, parts, 2, "60"},
        {"delete without right", 2, 1,
         [](TLinesDM& dm) {
             // The right is withdrawn inside the operation, after the lines have been typed with
             // it, so that the deletion alone meets the missing right.
             dm.SetAccess(0);
             dm.DeleteLine();
         },
         three, parts, 2, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new module for each case, so that no cursor, flag or total carries over from the one
        // before.
        TLinesDM dm;
        dm.Start();
        dm.AddPriced(1, "1", "10");
        dm.AddPriced(2, "2", "10");
        dm.AddPriced(3, "3", "10");
        dm.RefreshItemView();
        // The starting total must hold before the operation means anything, so a mismatch here
        // ends the test instead of being blamed on the case.
        ASSERT_EQ(dm.Header("DocTotal"), QStringLiteral("60"));
        // Set once the lines are in: the state is to stop the operation under test and not the
        // typing of its lines.
        dm.SetStateCode(c.state);
        dm.cdsItem.SetRecNo(c.row);
        c.op(dm);
        EXPECT_EQ(dm.LineCount(), c.docIt.size());
        EXPECT_EQ(dm.Column("DocIt"), c.docIt);
        EXPECT_EQ(dm.Column("ItNum"), c.docIt);
        EXPECT_EQ(dm.Column("PartID"), c.parts);
        EXPECT_EQ(dm.cdsItem.RecNo(), c.cursor);
        EXPECT_EQ(dm.Header("DocTotal"), QLatin1String(c.total));
        EXPECT_EQ(dm.LineSum().ToString(), QLatin1String(c.total));
        // Both flags have to be down again on each way out, including the cases where the
        // operation gives up at once.
        EXPECT_FALSE(dm.Updating());
        EXPECT_FALSE(dm.ItemUpdating());
        // The further checks are picked by the case's name, so renaming a case in the table would
        // drop them without any failure.
        if (QLatin1String(c.name) == QLatin1String("insert before line 1")) {
            EXPECT_EQ(dm.Column("ItStatus").first(), QStringLiteral("0"));
        } else if (QLatin1String(c.name) == QLatin1String("copy line 2")) {
            // The copy refers to no source document; the original keeps its.
            EXPECT_EQ(dm.Column("BaseEntry"), (QStringList{"901", "902", "", "903"}));
            EXPECT_EQ(dm.Column("BaseType"), (QStringList{"3308", "3308", "", "3308"}));
            EXPECT_EQ(dm.Column("ItStatus").at(2), QStringLiteral("0"));
            EXPECT_EQ(dm.Column("ItTotal").at(2), QStringLiteral("20"));
        }
        // What the module shows is what it stores.
        if (c.state == 1 && !HasFailure()) {
            // Reached when no check has failed so far in the whole test, since HasFailure looks
            // beyond the current case. After one failed case the later ones are no longer saved.
            ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
            // The stored rows equal the lines without the entry row. An inserted blank line does
            // count: the first case stores four.
            EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM TTestBillEd")).ToInt(), c.docIt.size());
            EXPECT_EQ(Stored(QStringLiteral("SELECT DocTotal FROM TTestBill")).ToCurrency().ToString(), QLatin1String(c.total));
        }
        // The queries above read the tables without a condition, so the next case must find them
        // empty.
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM TTestBillEd"));
        env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM TTestBill"));
    }
}

// A long run of every line change the user can make: after each step the
// header total is the exact sum of the lines' amounts, and the saved bill
// stores it so.
TEST_P(BillLines, TheTotalStaysTheSumOfTheLinesThroughARandomRun)
{
    TLinesDM dm;
    dm.Start();
    // A fixed seed makes a failing step come back on the next run. The standard leaves the
    // algorithm of uniform_int_distribution open, so another standard library may draw a different
    // run from it.
    std::mt19937 random(29);
    // Both bounds can be drawn, so pick(0, 9) has ten outcomes.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // An amount from 0.00 to 999.99, handed over as text so that the handler gets the exact
    // decimals and not a binary approximation.
    const auto amount = [&] { return Variant(QString::number(pick(0, 99999) / 100.0, 'f', 2)); };
    QString error;
    bool failed = false;
    for (int step = 0; step < 400; ++step) {
        // With no lines left the step has to add one, since the other operations need a current
        // line.
        const int kind = dm.LineCount() == 0 ? 0 : pick(0, 9);
        // The upper bound is LineCount, so the step begins on a real line and not on the entry
        // row.
        if (dm.LineCount() > 0)
            dm.cdsItem.SetRecNo(pick(1, dm.LineCount()));
        Variant value;
        switch (kind) {
        case 0: {
            // The byte arrays have names because AddPriced takes plain pointers, which must stay
            // valid during the call. The price has three decimals, so amounts need rounding: 7 x
            // 0.333 = 2.331 gives 2.33.
            const QByteArray qty = QByteArray::number(pick(1, 50));
            const QByteArray price = QByteArray::number(pick(1, 99999) / 1000.0, 'f', 3);
            dm.AddPriced(pick(1, 9), qty.constData(), price.constData());
            break;
        }
        case 1: dm.InsertLine(); break;
        case 2: dm.DeleteLine(); break;
        case 3: dm.CopyLine(); break;
        case 4:
            // An emptied line leaves the total first.
            dm.SubtractLineTotal();
            dm.ClearLine();
            break;
        case 5:
            // Clearing happens in about one of ten steps of this kind, roughly one in a hundred
            // overall. More often, and the bill would seldom grow to several lines. The other
            // steps of this kind change nothing but are still checked.
            if (pick(0, 9) == 0)
                dm.ClearAllLines(true);
            break;
        case 6:
            // From 0.00 to 30.00. A quantity of 0 is part of the range on purpose, as it takes the
            // line's amount back to null.
            value = Variant(QString::number(pick(0, 3000) / 100.0, 'f', 2));
            dm.QtyChanged(value, error, failed);
            break;
        case 7:
            value = Variant(QString::number(pick(0, 99999) / 10000.0, 'f', 4));
            dm.PriceChanged(value, error, failed);
            break;
        case 8:
            value = amount();
            dm.ItTotalChanged(value, error, failed);
            break;
        // Reached for kind 9 alone, as 0 to 8 have their own cases.
        default:
            value = Variant(pick(0, 5));
            dm.PackQtyChanged(value, error, failed);
            break;
        }
        // A handler may leave the row in edit. It is posted before LineSum moves the cursor
        // through the rows.
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
        dm.RefreshItemView();
        const QString total = dm.Header("DocTotal");
        const Currency sum = dm.LineSum();
        // A total of zero is shown as an empty header field and not as 0. The run stops at the
        // first difference because the later steps would carry the same error along, and step and
        // kind tell where it arose.
        ASSERT_EQ(total, sum == Currency() ? QString() : sum.ToString()) << "step " << step << " kind " << kind;
    }
    // Without a line the SUM at the end would be null and the comparison would prove nothing.
    ASSERT_GT(dm.LineCount(), 0);
    // The save's check puts a total that went astray back in step.
    const QString total = dm.Header("DocTotal");
    // A wrong total written past the module, so that Validate has something to correct. It must
    // accept the bill and restore the total, not refuse it.
    dm.cdsEntry.FieldByName(QStringLiteral("DocTotal")).SetAsInteger(1);
    EXPECT_TRUE(dm.Validate());
    EXPECT_EQ(dm.Header("DocTotal"), total);
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    // Here the database does the adding, from the amounts as stored, so a value that lost decimals
    // on the way into the table would show.
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocTotal FROM TTestBill")).ToCurrency(),
              Stored(QStringLiteral("SELECT SUM(ItTotal) FROM TTestBillEd")).ToCurrency());
}

// The quantity rules: each case sets the line and the object type's rules,
// types one value and reads the line back.
TEST_P(BillLines, QuantityPackFactorPriceAndAmountRules)
{
    struct Case {
        const char* name;
        // One character for each rule, with a space for an empty one: "QUQ P" is Q, U, Q, nothing
        // and P.
        const char* cases;   // PackCalCase, QtyCalCase, UMRateCase, PartFactorCalCase, PartFactorCalValus
        // Laid over the line of StartWithLine. What is not named stays at quantity 1, price 2 and
        // pack rate 1.
        std::vector<std::pair<const char*, Variant>> line;
        std::function<void(TLinesDM&, QString&, bool&)> type;
        // The fields to read back. An empty text stands for a field without a value, as an amount
        // of zero leaves it.
        std::vector<std::pair<const char*, const char*>> expected;
        // Not empty where the value must be refused, in which case the flag must be set too.
        const char* error;
    };
    // Binds one handler to one typed value. The handlers take the value by reference and may
    // change it, so the lambda owns a copy and is mutable.
    const auto typed = [](void (TBillEntryDM::*handler)(Variant&, QString&, bool&), Variant v) {
        return [handler, v](TLinesDM& dm, QString& text, bool& flag) mutable { (dm.*handler)(v, text, flag); };
    };
    // Writes the three factors one after another, as typing in the columns does. The quantity is
    // worked out again on the way, and the case checks what stands after the last one.
    const auto factors = [](const char* f0, const char* f1, const char* f2) {
        return [=](TLinesDM& dm, QString&, bool&) {
            dm.ApplyColumnValue(QStringLiteral("Factor0"), Variant(QLatin1String(f0)));
            dm.ApplyColumnValue(QStringLiteral("Factor1"), Variant(QLatin1String(f1)));
            dm.ApplyColumnValue(QStringLiteral("Factor2"), Variant(QLatin1String(f2)));
        };
    };
    const Variant yes(true);
    // Factors 2, 0 and 3 as a product give 6, the 0 being left out; as a sum, 1 and 1.5 give 2.5
    // packs and 2.5 x 12 = 30. A quantity of 25 over rate 12 is 2.08 packs, or 2 whole ones. With
    // a dynamic unit the rate gives way: 25 / 2 = 12.5. A new rate of 6 with 3 packs sets quantity
    // 18, while rate 4 without packs turns quantity 9 into 2.25 packs. Batch days include both
    // ends: 10 January with 30 days ends on 8 February, 29 days later.
    const Case cases[] = {
        {"product of the factors", "QUQCQ", {{"Qty", Variant(9)}}, factors("2", "0", "3"), {{"Qty", "6"}, {"OpenQty", "6"}}, ""},
        {"factors 1 and 0 change nothing", "QUQCQ", {{"Qty", Variant(9)}}, factors("1", "0", ""), {{"Qty", "9"}}, ""},
        {"sum of zero factors", "QUQ Q", {{"Qty", Variant(9)}, {"PackQty", Variant(3)}, {"PackUMRate", Variant(3)}},
         factors("0", "0", "0"), {{"Qty", "0"}, {"PackQty", "0"}}, ""},
        {"factors give packs", "QUQ P", {{"PackUMRate", Variant(12)}}, factors("1", "1.5", ""),
         {{"Qty", "30"}, {"PackQty", "2.5"}}, ""},
        {"factors give the quantity", "QUQ Q", {{"PackUMRate", Variant(1)}}, factors("1", "1.5", ""), {{"Qty", "2.5"}}, ""},
        {"quantity to packs", "QUQ  ", {{"PackUMRate", Variant(12)}, {"QtyDecimal", Variant(2)}, {"PackQtyToInt", Variant(false)}},
         typed(&TBillEntryDM::QtyChanged, Variant(25)), {{"PackQty", "2.08"}, {"OpenQty", "25"}}, ""},
        {"quantity to whole packs", "QUQ  ", {{"PackUMRate", Variant(12)}, {"QtyDecimal", Variant(2)}, {"PackQtyToInt", yes}},
         typed(&TBillEntryDM::QtyChanged, Variant(25)), {{"PackQty", "2"}}, ""},
        {"quantity over a zero pack rate", "QUQ  ", {{"PackUMRate", Variant(0)}, {"PackQty", Variant(4)}},
         typed(&TBillEntryDM::QtyChanged, Variant(25)), {{"Qty", "25"}, {"PackQty", "0"}}, ""},
        {"dynamic quantity sets the rate", "QUQ  ", {{"DynamicUM", yes}, {"PackQty", Variant(2)}, {"PackUMRate", Variant(10)}},
         typed(&TBillEntryDM::QtyChanged, Variant(25)), {{"PackUMRate", "12.5"}, {"PackQty", "2"}}, ""},
        {"blank quantity is 0", "QUQ  ", {{"Qty", Variant(5)}, {"Price", Variant(2)}, {"PackUMRate", Variant(1)}},
         typed(&TBillEntryDM::QtyChanged, Variant(QString())), {{"Qty", "0"}, {"ItTotal", ""}}, ""},
        {"packs to quantity", "QUQ  ", {{"PackUMRate", Variant(12)}}, typed(&TBillEntryDM::PackQtyChanged, Variant(3)),
         {{"Qty", "36"}, {"OpenQty", "36"}, {"ItTotal", "72"}}, ""},
        {"dynamic packs set the rate", "UUQ  ", {{"DynamicUM", yes}, {"Qty", Variant(25)}, {"PackUMRate", Variant(1)}},
         typed(&TBillEntryDM::PackQtyChanged, Variant(4)), {{"Qty", "25"}, {"PackUMRate", "6.25"}}, ""},
        {"rate of 0 refused", "QUQ  ", {{"DynamicUM", yes}}, typed(&TBillEntryDM::PackUMRateEntered, Variant(0)), {},
         "输入每辅助单位数量不能小于等于零。"},
        {"negative rate refused", "QUQ  ", {{"DynamicUM", yes}}, typed(&TBillEntryDM::PackUMRateEntered, Variant(-2)), {},
         "输入每辅助单位数量不能小于等于零。"},
        {"fixed rate refused", "QUQ  ", {{"ItDesc", Variant(QStringLiteral("螺丝"))}},
         typed(&TBillEntryDM::PackUMRateEntered, Variant(6)), {{"PackUMRate", "1"}}, "不可以修改螺丝每辅助单位数量。"},
        {"rate with packs sets the quantity", "QUQ  ", {{"DynamicUM", yes}, {"PackQty", Variant(3)}},
         typed(&TBillEntryDM::PackUMRateEntered, Variant(6)), {{"Qty", "18"}, {"OpenQty", "18"}}, ""},
        {"rate without packs sets the packs", "QUQ  ", {{"DynamicUM", yes}, {"Qty", Variant(9)}},
         typed(&TBillEntryDM::PackUMRateEntered, Variant(4)), {{"PackQty", "2.25"}, {"Qty", "9"}}, ""},
        {"amount sets the price", "QUQ  ", {{"Qty", Variant(4)}}, typed(&TBillEntryDM::ItTotalChanged, Variant(100)),
         {{"Price", "25"}, {"ItTotal", "100"}}, ""},
        {"amount 0 leaves no amount", "QUQ  ", {{"Qty", Variant(4)}}, typed(&TBillEntryDM::ItTotalChanged, Variant(0)),
         {{"ItTotal", ""}}, ""},
        {"amount with a zero rate", "QUQ  ", {{"Qty", Variant(4)}, {"ExchRate", Variant(0)}},
         typed(&TBillEntryDM::ItTotalChanged, Variant(100)), {{"Price", "25"}, {"ItTotal", "100"}}, ""},
        {"amount on no quantity", "QUQ  ", {{"Qty", Variant(0)}}, typed(&TBillEntryDM::ItTotalChanged, Variant(12.5)),
         {{"ItTotal", "12.5"}, {"ItTotalFC", "12.5"}}, ""},
        {"price rounds the amount", "QUQ  ", {{"Qty", Variant(3)}}, typed(&TBillEntryDM::PriceChanged, Variant(0.3333)),
         {{"ItTotal", "1"}, {"Price", "0.33"}}, ""},
        {"batch end from begin", "QUQ  ", {{"BatchDays", Variant(30)}},
         typed(&TBillEntryDM::BatchBeginChanged, Day(1, 10)), {{"BatchEnd", "2026-02-08"}}, ""},
        {"batch begin from end", "QUQ  ", {{"BatchDays", Variant(30)}},
         typed(&TBillEntryDM::BatchEndChanged, Day(2, 8)), {{"BatchBegin", "2026-01-10"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLinesDM dm;
        const QString rules = QString::fromUtf8(c.cases);
        // The last two codes are trimmed, so that a space arrives as an empty rule. The temporary
        // strings live until the call is over, and SetCases has made its own strings by then.
        dm.SetCases(rules.mid(0, 1).toUtf8().constData(), rules.mid(1, 1).toUtf8().constData(),
                    rules.mid(2, 1).toUtf8().constData(), rules.mid(3, 1).trimmed().toUtf8().constData(),
                    rules.mid(4, 1).trimmed().toUtf8().constData());
        dm.StartWithLine(c.line);
        QString text;
        bool flag = false;
        c.type(dm, text, flag);
        EXPECT_EQ(text, QString::fromUtf8(c.error));
        // The flag starts as false, so an accepted value must leave it alone and a refused one
        // must raise it.
        EXPECT_EQ(flag, *c.error != 0);
        // Checked for refusals as well: a handler that returns early must not leave the guard
        // lowered, or later typing would go unhandled.
        EXPECT_TRUE(dm.FieldGuard);
        for (const auto& [field, want] : c.expected) {
            const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
            // Dates are compared as ISO text without a time, which keeps the check free of the way
            // AsString writes a date. A null date takes the other way and reads as empty.
            const QString got = f.DataType() == platform::FieldType::DateTime && !f.IsNull()
                                    ? f.AsDateTime().Date().toString(Qt::ISODate)
                                    : f.AsString();
            EXPECT_EQ(got, QLatin1String(want)) << field;
        }
        // Whatever the case did to the amount must have reached the header, with a zero sum again
        // shown as empty.
        EXPECT_EQ(dm.Header("DocTotal"), dm.LineSum() == Currency() ? QString() : dm.LineSum().ToString());
    }
}

// Results that binary arithmetic rounds the wrong way: each is computed
// exactly from the typed value and the line's stored fields and rounded
// once (two decimals for quantities, prices and amounts here).
TEST_P(BillLines, HalvesRoundOnceFromTheExactValue)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Variant>> line;
        void (TBillEntryDM::*handler)(Variant&, QString&, bool&);
        // Text, so that the handler receives the decimal digits as typed. As a double, 2.675 would
        // already lie a little below the half and round down to 2.67.
        const char* typed;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // In the case 0.285 x 3 the amount is 0.855 and so 0.86, while the price is stored as 0.29.
    // From the stored price it would be 0.87, so the amount has to come from the typed one.
    const Case cases[] = {
        // 79877.7 x 888.68 x 6.4211 = 455806370.9649996...
        {"price x quantity x rate", {{"Qty", Variant(888.68)}, {"ExchRate", Variant(6.4211)}}, &TBillEntryDM::PriceChanged,
         "79877.7", {{"ItTotal", "455806370.96"}, {"ItTotalFC", "455806370.96"}}},
        // 107.32 / 100.77 = 1.06499950...: not first to 1.065 and then up.
        {"amount over quantity", {{"Qty", Variant(100.77)}}, &TBillEntryDM::ItTotalChanged, "107.32",
         {{"Price", "1.06"}, {"ItTotal", "107.32"}}},
        // 15000.999999 x 1.000001 = 15001.014999999999
        {"packs x pack rate", {{"PackUMRate", Variant(1.000001)}}, &TBillEntryDM::PackQtyChanged, "15000.999999",
         {{"Qty", "15001.01"}, {"OpenQty", "15001.01"}}},
        // 12345690.350678 / 1.000001 = 12345678.0049999950...
        {"quantity over pack rate", {{"PackUMRate", Variant(1.000001)}}, &TBillEntryDM::QtyChanged, "12345690.350678",
         {{"PackQty", "12345678"}, {"Qty", "12345690.35"}}},
        // Stored halves stay halves: 2.675 x 1 and 0.285 x 3.
        {"stored 2.675", {{"Qty", Variant(1)}}, &TBillEntryDM::PriceChanged, "2.675", {{"ItTotal", "2.68"}, {"Price", "2.68"}}},
        {"0.285 x 3", {{"Qty", Variant(3)}}, &TBillEntryDM::PriceChanged, "0.285", {{"ItTotal", "0.86"}, {"Price", "0.29"}}},
        {"1.005 x 1", {{"Qty", Variant(1)}}, &TBillEntryDM::PriceChanged, "1.005", {{"ItTotal", "1.01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLinesDM dm;
        dm.SetCases("Q", "U", "Q", "", "");
        dm.StartWithLine(c.line);
        Variant value(QLatin1String(c.typed));
        QString text;
        bool flag = false;
        (dm.*c.handler)(value, text, flag);
        EXPECT_FALSE(flag);
        for (const auto& [field, want] : c.expected)
            EXPECT_EQ(dm.cdsItem.FieldByName(QLatin1String(field)).AsString(), QLatin1String(want)) << field;
        // None of these cases ends with a zero sum, so the empty form of the total need not be
        // handled.
        EXPECT_EQ(dm.Header("DocTotal"), dm.LineSum().ToString());
    }
}

// The open-check quantity (Qty - OpenQty of the current line) is exact:
// 0.3 - 0.1 is 0.19999999999999998 in doubles, 1.1 - 1 0.10000000000000009.
TEST_P(BillLines, OpenCheckQuantityIsExact)
{
    TLinesDM dm;
    dm.Start();
    // With no line typed yet there is nothing open, and the call must still give an answer.
    EXPECT_TRUE(dm.QtyOpenCheck().IsZero());
    dm.AddPriced(1, "1", "2");
    // An empty open quantity is stored as null and counts as 0, so 10.05 stays 10.05. The
    // difference may be negative: 2 - 2.5 = -0.5. The last case uses all six decimals the columns
    // hold.
    struct Case {
        const char* qty;
        const char* open;
        const char* left;
    } const cases[] = {
        {"0.3", "0.1", "0.2"}, {"1.1", "1", "0.1"}, {"10.05", "", "10.05"}, {"2", "2.5", "-0.5"},
        {"123456789.123456", "0.000001", "123456789.123455"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        // The result is taken from the current line, so the cursor goes to the one line there is.
        // The cases share it and overwrite both quantities.
        dm.cdsItem.First();
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(c.qty));
        dm.cdsItem.FieldByName(QStringLiteral("OpenQty"))
            .SetValue(*c.open ? Variant(QString::fromLatin1(c.open)) : Variant::Null());
        dm.cdsItem.Post();
        EXPECT_EQ(dm.QtyOpenCheck().ToString(), QLatin1String(c.left));
    }
}

// Units: a line counted in boxes (1 box = 12 pieces) changed to pieces,
// a pack unit changed, and units typed by code or name.
TEST_P(BillLines, UnitChangesConvertQuantityPriceAndPacks)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM, DynamicUM) VALUES "
                              "(4, 'B004', '饮料', 'PC', 'BOX', 0)"));
    // The 12 in the expected values below comes from the BOX row. The PC row relates the unit to
    // itself with 1.
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                              "VALUES (1, 4, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 4, 'BOX', 'Q', 1, 12, 'PC', 'Q', 12)"));
    // Added before a module of this test opens its line table, so that the columns are there as
    // fields. No provider changes, and no new login is made.
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD UMCode nvarchar(10) NULL"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD UMName nvarchar(30) NULL"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD PackUM nvarchar(10) NULL"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD PackUMName nvarchar(30) NULL"));
    struct Case {
        const char* qty;
        const char* expectQty;
        const char* expectPrice;
        const char* expectTotal;
    };
    // Two boxes at 120 become 24 pieces at 120 / 12 = 10, and the amount stays 240. With quantity
    // 0 the price is converted all the same, and the amount remains empty.
    for (const Case& c : {Case{"2", "24", "10", "240"}, Case{"0", "0", "10", ""}}) {
        SCOPED_TRACE(c.qty);
        TLinesDM dm;
        dm.Start();
        dm.AddPriced(4, c.qty, "120");
        dm.cdsItem.Edit();
        for (auto [field, value] : {std::pair{"UMCode", "BOX"}, {"UMName", "箱"}, {"PackUM", "BOX"}, {"PackUMName", "箱"}})
            dm.cdsItem.FieldByName(QLatin1String(field)).SetAsString(QString::fromUtf8(value));
        // The line and its packs are both counted in boxes at first, hence rate 1. Once the line
        // is in pieces and the packs still in boxes, the rate must become 12.
        dm.cdsItem.FieldByName(QStringLiteral("PackUMRate")).SetAsInteger(1);
        dm.cdsItem.FieldByName(QStringLiteral("PackQty")).SetAsString(QLatin1String(c.qty));
        dm.cdsItem.Post();
        dm.ApplyLineUnit(QStringLiteral("PC"), QStringLiteral("个"));
        // The unit before the change stays readable after it.
        EXPECT_EQ(dm.PrevUMCode, QStringLiteral("BOX"));
        EXPECT_EQ(dm.Column("UMCode"), QStringList{"PC"});
        EXPECT_EQ(dm.Column("Qty"), QStringList{c.expectQty});
        EXPECT_EQ(dm.Column("Price"), QStringList{c.expectPrice});
        EXPECT_EQ(dm.Column("ItTotal"), QStringList{c.expectTotal});
        EXPECT_EQ(dm.Column("PackUMRate"), QStringList{"12"});
        EXPECT_EQ(dm.Header("DocTotal"), QLatin1String(c.expectTotal));
    }

    TLinesDM dm;
    dm.Start();
    dm.AddPriced(4, "24", "10");
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("PC"));
    dm.cdsItem.FieldByName(QStringLiteral("PackUM")).SetAsString(QStringLiteral("PC"));
    dm.cdsItem.FieldByName(QStringLiteral("PackQty")).SetAsInteger(24);
    dm.cdsItem.FieldByName(QStringLiteral("PackUMRate")).SetAsInteger(1);
    dm.cdsItem.Post();
    // Only the packs are converted here: 24 pieces are 24 / 12 = 2 boxes at rate 12. The quantity,
    // and with it the total of 24 x 10, must not move.
    dm.ApplyPackUnit(QStringLiteral("BOX"), QStringLiteral("箱"));
    EXPECT_EQ(dm.Column("PackQty"), QStringList{"2"});
    EXPECT_EQ(dm.Column("PackUMRate"), QStringList{"12"});
    EXPECT_EQ(dm.Column("Qty"), QStringList{"24"});
    EXPECT_EQ(dm.Header("DocTotal"), QStringLiteral("240"));

    // Typed units: by name, by code; none; one that matches nothing (a
    // quote in the text stays text).
    struct Typed {
        const char* text;
        // The unit the line has after the entry. A refused entry leaves the one before it.
        const char* unit;
        const char* error;
    };
    // The order matters, as the entries follow each other on the same line: the two refused ones
    // expect PC because the second entry set it.
    for (const Typed& t : {Typed{"箱", "BOX", ""}, Typed{"PC", "PC", ""}, Typed{"", "PC", "必须输入计量单位！"},
                           Typed{"P' OR '1'='1", "PC", "未查找到输入的计量单位！"}}) {
        SCOPED_TRACE(t.text);
        Variant value(QString::fromUtf8(t.text));
        QString text;
        bool flag = false;
        dm.UnitEntered(value, text, flag);
        EXPECT_EQ(text, QString::fromUtf8(t.error));
        EXPECT_EQ(flag, *t.error != 0);
        EXPECT_EQ(dm.Column("UMCode"), QStringList{t.unit});
    }
}

// Property values typed by code or value: a listed one is taken; an
// unlisted one is refused where the item lists the property only, else
// kept with a warning; blank clears.
TEST_P(BillLines, TypedPropertyValues)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    // The line below has part 4. The first row belongs to no single part and fits it, the second
    // belongs to part 5, and the third to another property than the one DefProp0 holds.
    db.Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES "
                              "(1, 0, 0, 0, 'R', '红'), (2, 0, 0, 5, 'G', '绿'), (3, 0, 1, 0, 'B', '蓝')"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD DefProp0 nvarchar(30) NULL"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD PartDefCheck nvarchar(10) NULL"));
    struct Case {
        // Goes into the line's PartDefCheck: with 1 an unlisted value is refused, with 0 it is
        // kept.
        const char* mask;
        const char* text;
        // The value and not the code: typing R stores 红.
        const char* stored;
        const char* error;
    };
    // G is in the table, but for part 5, so with mask 1 it is refused on a line of part 4 and the
    // field stays empty. B with mask 0 meets no listed value of this property either and is kept
    // as typed. A blank is accepted even with mask 1.
    const Case cases[] = {
        {"0", "R", "红", ""},          // common value by code
        {"0", "红", "红", ""},         // by value
        {"1", "G", "", "输入DefProp0“G”无效。"},    // another item's value: refused, not written
        {"0", "B", "B", ""},           // another property's value: kept as typed
        {"1", "x'y", "", "输入DefProp0“x'y”无效。"},
        {"1", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TLinesDM dm;
        dm.Start();
        dm.AddPriced(4, "1", "1");
        dm.cdsItem.Edit();
        // The row stays in edit from here on, so the handler and the final read work on a line
        // that is not yet posted.
        dm.cdsItem.FieldByName(QStringLiteral("PartDefCheck")).SetAsString(QLatin1String(c.mask));
        Variant value(QString::fromUtf8(c.text));
        QString text;
        bool flag = false;
        // The flag comes before the text here, the reverse of the other handlers.
        dm.PropValueEntered(QStringLiteral("DefProp0"), value, flag, text);
        EXPECT_EQ(text, QString::fromUtf8(c.error));
        EXPECT_EQ(flag, *c.error != 0);
        EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("DefProp0")).AsString(), QString::fromUtf8(c.stored));
    }
}

// Batch entry replaces the lines (and their total) by the dialog's rows
// with a quantity, or by every row with "all".
TEST_P(BillLines, BatchEntryReplacesTheLines)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD PartCode nvarchar(30) NULL"));
    db.Execute(QStringLiteral("ALTER TABLE TTestBillEd ADD VendorNum nvarchar(30) NULL"));
    db.Execute(QStringLiteral("CREATE TABLE TTestWHPart (PartID int NOT NULL, FTCode nvarchar(10) NULL, WHCode nvarchar(10) NULL)"));
    // The provider now reads a table that has no rows, so the batch entry finds no warehouse data
    // for the parts.
    ReplaceProviderSql(*env, QStringLiteral("BMListWHMateriel"), QStringLiteral("SELECT * FROM TTestWHPart"));
    Relogin();
    ClientDataSet rows;
    for (const char* name : {"PartID", "PartCode", "PartDesc", "PartNum", "Qty", "PackQty", "PackUMRate"}) {
        // The columns whose names begin with Part are texts of 30 characters, except PartID, which
        // is a number like the quantities.
        const bool text = QByteArray(name).startsWith("Part") && QByteArray(name) != "PartID";
        rows.AddField(QLatin1String(name), text ? platform::FieldType::String : platform::FieldType::Float, text ? 30 : 0);
    }
    rows.CreateDataSet();
    // A2 has quantity 0 and is the row that tells the two modes apart.
    for (auto [part, code, qty] : {std::tuple{1, "A1", 3}, {2, "A2", 0}, {3, "A3", 2}}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("PartID")).SetAsInteger(part);
        rows.FieldByName(QStringLiteral("PartCode")).SetAsString(QLatin1String(code));
        rows.FieldByName(QStringLiteral("PartDesc")).SetAsString(QLatin1String(code) + QStringLiteral("件"));
        rows.FieldByName(QStringLiteral("PartNum")).SetAsString(QStringLiteral("S-") + QLatin1String(code));
        rows.FieldByName(QStringLiteral("Qty")).SetAsInteger(qty);
        rows.FieldByName(QStringLiteral("PackQty")).SetAsInteger(qty);
        rows.FieldByName(QStringLiteral("PackUMRate")).SetAsInteger(1);
        rows.Post();
    }
    // Both passes use the same rows, so the first call must leave them whole, and the second must
    // find them from the first row on wherever the cursor was left.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        TLinesDM dm;
        dm.Start();
        // Two lines with a total of 20 that must disappear together with their amounts.
        dm.AddPriced(7, "1", "10");
        dm.AddPriced(8, "1", "10");
        // The last argument names the line's column that takes the row's PartNum: the first line
        // must have S-A1 in VendorNum.
        dm.TakeBatchItems(rows, all, QStringLiteral("VendorNum"));
        const QStringList parts = all ? QStringList{"1", "2", "3"} : QStringList{"1", "3"};
        EXPECT_EQ(dm.LineCount(), parts.size());
        EXPECT_EQ(dm.Column("PartID"), parts);
        EXPECT_EQ(dm.Column("DocIt"), (all ? QStringList{"1", "2", "3"} : QStringList{"1", "2"}));
        EXPECT_EQ(dm.Column("VendorNum").first(), QStringLiteral("S-A1"));
        EXPECT_EQ(dm.Column("ItDesc").first(), QStringLiteral("A1件"));
        EXPECT_EQ(dm.Column("OpenQty"), (all ? QStringList{"3", "0", "2"} : QStringList{"3", "2"}));
        // The new lines have no price and so no amount. A total left over from the old lines would
        // show as 20.
        EXPECT_EQ(dm.Header("DocTotal"), QString());
        EXPECT_TRUE(dm.FieldGuard);
        EXPECT_FALSE(dm.Updating());
    }
}

// Outside the draft the handlers neither take nor refuse a typed value.
TEST_P(BillLines, HandlersDoNothingOutsideTheDraft)
{
    TLinesDM dm;
    dm.Start();
    dm.AddPriced(1, "2", "5");
    // Set after the line has been typed, so that there is a quantity and an amount the handlers
    // could wrongly change.
    dm.SetStateCode(3);
    QString text;
    bool flag = false;
    // The handlers share one flag that is not reset in between, so a refusal by any of them is
    // still visible after the loop. The state must be checked before the value: in the draft, a
    // rate typed on a line with a fixed unit is refused.
    for (auto handler : {&TBillEntryDM::QtyChanged, &TBillEntryDM::PackQtyChanged, &TBillEntryDM::PriceChanged,
                         &TBillEntryDM::ItTotalChanged, &TBillEntryDM::PackUMRateEntered}) {
        Variant v(7);
        (dm.*handler)(v, text, flag);
    }
    EXPECT_FALSE(flag);
    // Quantity 2 and amount 2 x 5 = 10 as typed, with no trace of the 7.
    EXPECT_EQ(dm.Column("Qty"), QStringList{"2"});
    EXPECT_EQ(dm.Column("ItTotal"), QStringList{"10"});
    EXPECT_EQ(dm.Header("DocTotal"), QStringLiteral("10"));
}

// The number follows the date and category of a new bill, never a
// hand-written one; the date is stored either way.
TEST_P(BillLines, DateAndCategoryRenumberUnlessHandWritten)
{
    TLinesDM dm;
    dm.Start();
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2603001"));
    // From March to April 2026: the year and month inside the number change from 2603 to 2604 and
    // the count starts at 001.
    Variant date = Day(4, 2);
    QString text;
    bool flag = false;
    dm.SetDocDate(date, text, flag);
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2604001"));
    // Category 0 leaves the bill without a number. Going back to 1 gives the same 001 again, so
    // changing over does not use a number up.
    dm.NumCaChanged(0);
    EXPECT_EQ(dm.Header("DocNum"), QString());
    dm.NumCaChanged(1);
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("OI2604001"));
    // From here on the number belongs to the user, and the date in May must not replace it with
    // one of 2605.
    dm.cdsEntry.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(true);
    dm.cdsEntry.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("MY-1"));
    date = Day(5, 1);
    dm.SetDocDate(date, text, flag);
    // The follow-up of a date change is also called directly, so that both ways are shown to leave
    // MY-1 alone.
    dm.DocDateChanged(Day(5, 1).ToDateTime());
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("MY-1"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date(), QDate(2026, 5, 1));
}

// Without this the tests of the fixture would not run, as TEST_P alone only describes them.
INSTANTIATE_TEST_SUITE_P(Backends, BillLines, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test's name, so it must differ between
                             // backends and consist of letters, digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
