// Trade document lines and header totals on the test return module over
// the in-process server: the line handlers to the fen, the header's
// discount, total, rounding, advance, balances and currency change, and a
// seeded run of a few hundred handler calls, line appends and deletes and
// header edits after which the header always equals a fresh sum of the
// counted lines.

#include "documents/entry/DocEntryDM.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/TestDoc.h"
#include "documents/tests/TestReturn.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"

#include <QDir>
#include <QScopedValueRollback>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <random>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

using doctest_return::TTestReturnDM;
using Handler = void (TDocEntryDM::*)(Variant&, QString&, bool&);

// The return module with the expense tax, the factor and quantity rules
// and the line count in the test's hands.
class TLinesDM : public TTestReturnDM {
public:
    using TTestReturnDM::TTestReturnDM;
    // Both start at the Decimal's default and reach the header through SumExpenseTax, so a case
    // sets them before the step that makes the header sum its tax.
    Decimal expenseTax, expenseTaxFC;
    void SumExpenseTax(Decimal& taxSum, Decimal& taxSumFC, bool reconvert) override
    {
        (void)reconvert;
        // The preset amounts are handed back whatever the reconvert flag says. After a change of
        // currency or rate the foreign expense tax is therefore still expenseTaxFC, which lets the
        // seeded run add the same figure at any rate.
        taxSum = expenseTax;
        taxSumFC = expenseTaxFC;
    }
    void SetRules(const char* factorCase, const char* factorValue, const char* qtyCase = "U")
    {
        // As the cases below use them, factorCase "C" multiplies the factors and "S" adds them,
        // while factorValue "Q" sends the result to the quantity and "P" to the pack quantity.
        m_partFactorCalCase = QLatin1String(factorCase);
        m_partFactorCalValus = QLatin1String(factorValue);
        m_qtyCalCase = QLatin1String(qtyCase);
    }
    // Returned by reference because the delete step of the seeded run removes a row straight from
    // the dataset and must lower the count itself.
    int& Lines() { return m_lineCount; }
    // Writes line fields as stored values (no handler runs).
    void Put(std::initializer_list<std::pair<const char*, Variant>> fields)
    {
        // The record must be in an edit state before its fields are written, and the Post below
        // closes that edit again. Amounts that depend on the written fields stay as they were
        // until a handler or RecalcLine runs.
        PartLineRules::EnsureEdit(cdsItem);
        for (const auto& [name, value] : fields)
            cdsItem.FieldByName(QLatin1String(name)).SetValue(value);
        cdsItem.Post();
    }
    void PutHeader(std::initializer_list<std::pair<const char*, Variant>> fields)
    {
        // Unlike Put, this leaves the header record in its edit state without a Post. Totals do
        // not follow by themselves, so callers run CalcDocTotals or a handler afterwards where
        // they need them.
        PartLineRules::EnsureEdit(cdsEntry);
        for (const auto& [name, value] : fields)
            cdsEntry.FieldByName(QLatin1String(name)).SetValue(value);
    }
    // Runs a handler with a typed text; answers the refusal text.
    QString Type(Handler handler, const QString& text)
    {
        // Empty text becomes Null, the value of a cleared cell, and not an empty string. The cases
        // for an emptied quantity and an empty pack rate rely on this.
        Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
        QString errorText;
        bool error = false;
        (this->*handler)(value, errorText, error);
        // The text counts only when the handler also raised its error flag. Most cases drop this
        // result, so there an unexpected refusal shows up as field values that did not change.
        return error ? errorText : QString();
    }
    QString Type(Handler handler, const char* text) { return Type(handler, QLatin1String(text)); }
};

// Fields as decimal texts (billtest::FieldText).
QString Text(const ClientDataSet& ds, const char* name)
{
    return billtest::FieldText(ds, name);
}

// The result has the form "Name=value Name=value" in the order of the names, with trailing zeros
// dropped. An empty field and a stored zero look different, as in "NetTotalFC= NetTotal=0", and
// several cases depend on that difference.
QString Fields(const ClientDataSet& ds, std::initializer_list<const char*> names)
{
    return billtest::FieldTexts(ds, names);
}

// Each TEST_P on this fixture runs once per database backend, with the rows of Seed added to what
// the base fixture prepares.
class DocLines : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure inside the base SetUp returns only from that function, so both
        // are asked for before Seed touches the server.
        BillEntry::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            Seed();
    }
    // Returns of the fixture's group, a second currency at rate 3 and two
    // tax codes (13 % and 6 %).
    void Seed()
    {
        // The rows are written straight into the tables of this data set, and the login at the end
        // of Seed comes after all of them.
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (%1, 8104, '退货', 1)")
                        .arg(tallytest::PluginFixture::UserGroup));
        // The rounding method '2' and the two decimals given here come back in the header once a
        // document changes to USD; the currency test expects RndMthd=2.
        set.Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, "
                                   "Amt, LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 3, ',0.00', '美元', '$', '分', 3, 0, 1)"));
        // The TaxID values 1 and 2 are the codes the tests pass to TaxCodeChanged: 1 gives 13 %, 2
        // gives 6 %.
        set.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'VAT13', '增值税', 13), "
                                   "(2, 'VAT6', '增值税', 6)"));
        // Item 7 counted by the unit, a box holds 12.
        set.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), "
                                   "('BOX', '盒', 'Q', 0)"));
        // The BOX row carries the 12 that turns a price of 30 per box into 2.5 per unit in the
        // gross profit case.
        set.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                                   "VALUES (70, 7, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1), (71, 7, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)"));
        // The decimals are overridden after the login, so settings that a login loads cannot
        // replace them, and the values saved for later are those of the new session.
        Relogin();
        digits.emplace();
    }
    // Two decimals for quantities, percentages and local amounts while a
    // case runs; the session's own come back afterwards.
    struct TwoDecimals {
        // Default member initialisers run before the constructor body, so these two hold the
        // session's settings before the body overwrites them. Moving the saving below the
        // assignment would make the destructor restore the twos.
        QXFrame::TSysDecimal decimals = QXDllExport::SysDecimal;
        int amounts = QXDllExport::SysValues.CurDigit;
        TwoDecimals()
        {
            // The expected texts depend on these globals: 27 less 10 % at 13 % tax is 3.159, and
            // it is 3.16 only while local amounts have two decimals.
            QXDllExport::SysDecimal.Quantities = QXDllExport::SysDecimal.Percent = QXDllExport::SysValues.CurDigit = 2;
        }
        ~TwoDecimals()
        {
            // The settings are process-wide, so without this every later test in the same program
            // would run with two decimals.
            QXDllExport::SysDecimal = decimals;
            QXDllExport::SysValues.CurDigit = amounts;
        }
    };
    // Optional, so the override begins in Seed and not when the fixture is constructed. It ends
    // when the fixture object is destroyed, and if Seed did not run there is nothing to restore.
    std::optional<TwoDecimals> digits;
    // A new return with one counted line of item 7 (quantity qty) and the
    // cursor on it.
    static void Start(TLinesDM& dm, const char* qty = "0")
    {
        // The order matters: the document must exist before a line is added, and the handlers work
        // on the current row, so the cursor is placed on the line last.
        dm.NewDocument();
        dm.AddLine(7, qty);
        dm.cdsItem.SetRecNo(1);
    }
};

// The line's handlers, each case from a new return with one line.
TEST_P(DocLines, LineHandlersComputeToTheFen)
{
    using D = TDocEntryDM;
    // A case runs its steps, then compares the named line fields with line and four header totals
    // with header. Both are exact texts, so a changed rounding or an empty field in place of a
    // zero fails the case.
    struct Case {
        const char* name;
        std::function<void(TLinesDM&)> steps;
        std::initializer_list<const char*> fields;
        const char* line;
        const char* header;   // NetTotalFC, TaxSumFC, DiscSumFC, DocTotalFC
    };
    // 10.00 less 10 % gives the net price 9, times 3 is 27. Tax at 13 % is 3.51, so the line is
    // 30.51 with tax, and one unit costs 9 x 1.13 = 10.17. The next case starts from the same
    // line.
    const auto priced = [](TLinesDM& dm) {
        dm.Type(&D::QtyChanged, "3");
        dm.Type(&D::FixPriceChanged, "10");
        dm.Type(&D::LineDiscPrcntChanged, "10");
        dm.TaxCodeChanged(Variant(1));
    };
    const Case cases[] = {
        {"3 x 10.00, 10 % off, 13 % tax", priced,
         {"FixPrice", "DiscPrcnt", "Price", "ItTotal", "ItTotalFC", "TaxSum", "TaxTotal", "TaxPrice"},
         "FixPrice=10 DiscPrcnt=10 Price=9 ItTotal=27 ItTotalFC=27 TaxSum=3.51 TaxTotal=30.51 TaxPrice=10.17",
         "NetTotalFC=27 TaxSumFC=3.51 DiscSumFC= DocTotalFC=30.51"},
        {"header discount 10 % reduces the tax",
         [&](TLinesDM& dm) {
             priced(dm);
             // The line's net amount stays 27, but its tax is taken on 27 less 10 %: 24.30 x 0.13
             // = 3.159, rounded to 3.16. The header then has 27 + 3.16 - 2.70 = 27.46.
             dm.Type(&D::DiscPrcntChanged, "10");
         },
         {"ItTotal", "TaxSum", "TaxTotal"}, "ItTotal=27 TaxSum=3.16 TaxTotal=30.16",
         "NetTotalFC=27 TaxSumFC=3.16 DiscSumFC=2.7 DocTotalFC=27.46"},
        {"11.30 tax-inclusive at 13 %",
         [](TLinesDM& dm) {
             // The tax code comes first because the typed price is converted with its rate: 11.30
             // / 1.13 = 10.
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::TaxPriceChanged, "11.30");
         },
         {"Price", "FixPrice", "TaxPrice", "ItTotalFC"}, "Price=10 FixPrice=10 TaxPrice=11.3 ItTotalFC=10",
         "NetTotalFC=10 TaxSumFC=1.3 DiscSumFC= DocTotalFC=11.3"},
        {"amount 100 for 3 units",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "3");
             // 100 / 3 gives a price of 33.33, yet the typed amount stays 100. Recomputing it from
             // the rounded price would give 99.99.
             dm.Type(&D::ItTotalFCChanged, "100");
         },
         {"Price", "FixPrice", "ItTotalFC", "ItTotal"}, "Price=33.33 FixPrice=33.33 ItTotalFC=100 ItTotal=100",
         "NetTotalFC=100 TaxSumFC= DiscSumFC= DocTotalFC=100"},
        {"tax-inclusive amount 113 at 13 %",
         [](TLinesDM& dm) {
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "4");
             // The typed amount is split first, 113 / 1.13 = 100 net and 13 tax, and the price
             // follows from the net amount: 100 / 4 = 25.
             dm.Type(&D::TaxTotalFCChanged, "113");
         },
         {"Price", "ItTotalFC", "TaxSumFC", "TaxTotalFC"}, "Price=25 ItTotalFC=100 TaxSumFC=13 TaxTotalFC=113",
         "NetTotalFC=100 TaxSumFC=13 DiscSumFC= DocTotalFC=113"},
        {"discount of 100 counts as none",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "2");
             dm.Type(&D::FixPriceChanged, "8");
             // A full discount would bring the price to 0. The percentage is emptied instead, and
             // the line stays at 2 x 8 = 16.
             dm.Type(&D::LineDiscPrcntChanged, "100");
         },
         {"DiscPrcnt", "Price", "FixPrice", "ItTotalFC"}, "DiscPrcnt= Price=8 FixPrice=8 ItTotalFC=16",
         "NetTotalFC=16 TaxSumFC= DiscSumFC= DocTotalFC=16"},
        {"zero quantity shows empty cells",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "2");
             // The empty text arrives as Null. The quantity and the amounts become empty rather
             // than 0, and the header totals do the same.
             dm.Type(&D::QtyChanged, "");
         },
         {"Qty", "Price", "FixPrice", "ItTotal", "ItTotalFC", "TaxSum", "OpenSum"},
         "Qty= Price= FixPrice= ItTotal= ItTotalFC= TaxSum= OpenSum=", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"zero quantity with an amount keeps its prices",
         [](TLinesDM& dm) {
             // Stored directly because the handlers would not leave an amount on a line without a
             // quantity. RecalcLine drops the 40 but leaves both prices at 5.
             dm.Put({{"Price", Variant(5)}, {"FixPrice", Variant(5)}, {"ItTotalFC", Variant(40)}});
             dm.RecalcLine();
         },
         {"Qty", "Price", "FixPrice", "ItTotalFC"}, "Qty= Price=5 FixPrice=5 ItTotalFC=", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"net price with the line's price decimals",
         [](TLinesDM& dm) {
             // The line's own price decimals win over the session's two: 0.123457 becomes 0.1235.
             // The amount is still rounded to two, 0.5 x 0.1235 = 0.06175, so 0.06.
             dm.Put({{"QtyDecimal", Variant(3)}, {"PriceDecimal", Variant(4)}});
             dm.Type(&D::QtyChanged, "0.5");
             dm.Type(&D::PriceChanged, "0.123457");
         },
         {"Qty", "Price", "ItTotalFC"}, "Qty=0.5 Price=0.1235 ItTotalFC=0.06", "NetTotalFC=0.06 TaxSumFC= DiscSumFC= DocTotalFC=0.06"},
        {"dynamic pack unit: 10 to 12 keeps 2 packs",
         [](TLinesDM& dm) {
             // With a dynamic unit the number of packs is held and the rate gives way: 12 / 2
             // packs = 6 per pack.
             dm.Put({{"DynamicUM", Variant(true)}, {"Qty", Variant(10)}, {"PackQty", Variant(2)}, {"PackUMRate", Variant(5)}});
             dm.Type(&D::QtyChanged, "12");
         },
         {"Qty", "PackQty", "PackUMRate"}, "Qty=12 PackQty=2 PackUMRate=6", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"fixed pack unit: the pack quantity follows",
         [](TLinesDM& dm) {
             dm.Put({{"PackUMRate", Variant(4)}});
             // With a fixed rate of 4, the 10 units make 2.5 packs. Typing 3 packs then works the
             // other way and sets the quantity to 3 x 4 = 12.
             dm.Type(&D::QtyChanged, "10");
             dm.Type(&D::PackQtyChanged, "3");
         },
         {"Qty", "PackQty", "PackUMRate"}, "Qty=12 PackQty=3 PackUMRate=4", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"pack rate 0 gives pack quantity 0",
         [](TLinesDM& dm) { dm.Type(&D::QtyChanged, "7"); }, {"Qty", "PackQty"}, "Qty=7 PackQty=",
         "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"a typed pack rate of a dynamic unit",
         [](TLinesDM& dm) {
             dm.Put({{"DynamicUM", Variant(true)}, {"PackQty", Variant(2)}, {"PackUMRate", Variant(5)}});
             dm.Type(&D::QtyChanged, "10");
             dm.Type(&D::PriceChanged, "1");
             // The typed rate keeps the 2 packs and changes the quantity, 2 x 6 = 12. The amount
             // follows at the price of 1.
             dm.Type(&D::PackUMRateChanged, "6");
         },
         {"Qty", "PackQty", "PackUMRate", "ItTotalFC"}, "Qty=12 PackQty=2 PackUMRate=6 ItTotalFC=12",
         "NetTotalFC=12 TaxSumFC= DiscSumFC= DocTotalFC=12"},
        {"factors multiplied: 2, empty, 3",
         [](TLinesDM& dm) {
             // Factor1 is left empty and counts as 1, not as 0: 2 x 3 = 6 units, and at a price of
             // 2 the amount is 12.
             dm.SetRules("C", "Q");
             dm.Type(&D::PriceChanged, "2");
             QString text;
             bool error = false;
             // ApplyColumnValue finds the handler by the column's name, the way the factor columns
             // are reached. A refusal would come back in text and error, which this case leaves
             // unread.
             dm.ApplyColumnValue(QStringLiteral("Factor0"), Variant(QStringLiteral("2")), text, error);
             dm.ApplyColumnValue(QStringLiteral("Factor2"), Variant(QStringLiteral("3")), text, error);
         },
         {"Qty", "ItTotalFC"}, "Qty=6 ItTotalFC=12", "NetTotalFC=12 TaxSumFC= DiscSumFC= DocTotalFC=12"},
        {"factors added: 2, empty, 3",
         [](TLinesDM& dm) {
             dm.SetRules("S", "Q");
             dm.Type(&D::QtyChanged, "1");
             // An amount of 4 for one unit fixes the price at 4. The sum of the factors, 2 + 3,
             // then makes the quantity 5, and the price is kept so that the amount grows to 20.
             dm.Type(&D::ItTotalFCChanged, "4");
             QString text;
             bool error = false;
             dm.ApplyColumnValue(QStringLiteral("Factor0"), Variant(QStringLiteral("2")), text, error);
             dm.ApplyColumnValue(QStringLiteral("Factor2"), Variant(QStringLiteral("3")), text, error);
         },
         {"Qty", "Price", "ItTotalFC"}, "Qty=5 Price=4 ItTotalFC=20", "NetTotalFC=20 TaxSumFC= DiscSumFC= DocTotalFC=20"},
        {"factors with a product of 1 change nothing",
         [](TLinesDM& dm) {
             dm.SetRules("C", "Q");
             // Factor1 = 1 with the others empty gives a product of 1. The quantity keeps the
             // typed 4 and is not overwritten with 1, though the factor itself is stored.
             dm.Type(&D::QtyChanged, "4");
             QString text;
             bool error = false;
             dm.ApplyColumnValue(QStringLiteral("Factor1"), Variant(QStringLiteral("1")), text, error);
         },
         {"Qty", "Factor1"}, "Qty=4 Factor1=1", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"factors times the pack rate",
         [](TLinesDM& dm) {
             // Here the factor result goes to the pack quantity, 2.5, and the quantity follows
             // through the rate: 2.5 x 12 = 30.
             dm.SetRules("C", "P");
             dm.Put({{"PackUMRate", Variant(12)}});
             QString text;
             bool error = false;
             dm.ApplyColumnValue(QStringLiteral("Factor0"), Variant(QStringLiteral("2.5")), text, error);
         },
         {"Qty", "PackQty"}, "Qty=30 PackQty=2.5", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"a wastage cost at the net price",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "3");
             dm.Type(&D::PriceChanged, "2.5");
             // 0.333 x 2.5 = 0.8325, so the cost is 0.83. The wastage quantity keeps its third
             // decimal, and the line's own amount stays at 3 x 2.5 = 7.5.
             dm.Type(&D::WastageQtyChanged, "0.333");
         },
         {"WastageQty", "WastageCost"}, "WastageQty=0.333 WastageCost=0.83", "NetTotalFC=7.5 TaxSumFC= DiscSumFC= DocTotalFC=7.5"},
        {"gross profit from a purchase price per box",
         [](TLinesDM& dm) {
             // The purchase price is per BOX and the line counts in PCS, so 30 / 12 = 2.5. The
             // profit is (4 - 2.5) x 3 = 4.5, which is 37.5 % of the amount 12.
             dm.Put({{"SalUM", Variant(QStringLiteral("BOX"))}, {"UMCode", Variant(QStringLiteral("PCS"))},
                     {"SalGrossBuyPr", Variant(30)}});
             dm.Type(&D::QtyChanged, "3");
             dm.Type(&D::PriceChanged, "4");
         },
         {"GrossBuyPr", "GrosProfit", "GrosProfitFC", "GrosProfitPrcnt"},
         "GrossBuyPr=2.5 GrosProfit=4.5 GrosProfitFC=4.5 GrosProfitPrcnt=37.5", "NetTotalFC=12 TaxSumFC= DiscSumFC= DocTotalFC=12"},
        {"an expense share in the document currency",
         [](TLinesDM& dm) { dm.Type(&D::DistrbSumFCChanged, "4.5"); }, {"DistrbSumFC", "DistrbSum"},
         "DistrbSumFC=4.5 DistrbSum=4.5", "NetTotalFC= TaxSumFC= DiscSumFC= DocTotalFC="},
        {"a line currency keeps the local amount",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "3");
             dm.Type(&D::PriceChanged, "9");
             // At rate 3 the price of 9 becomes 3, and the local amount stays 27. The document
             // itself is still in the local currency, so ItTotalFC is 27 as well.
             dm.ItCurChanged(QStringLiteral("USD"));
             // Typing the same quantity again forces a recalculation in the line currency: 3 x 3 x
             // rate 3 must come back to 27.
             dm.Type(&D::QtyChanged, "3");
         },
         {"ItCur", "ExchRate", "Price", "ItTotal", "ItTotalFC"}, "ItCur=USD ExchRate=3 Price=3 ItTotal=27 ItTotalFC=27",
         "NetTotalFC=27 TaxSumFC= DiscSumFC= DocTotalFC=27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new module for every case keeps rules, expense tax and header values of one case out
        // of the next. The comparisons are EXPECT, so one wrong case does not hide those after it.
        TLinesDM dm;
        Start(dm);
        c.steps(dm);
        EXPECT_EQ(Fields(dm.cdsItem, c.fields), QLatin1String(c.line));
        EXPECT_EQ(Fields(dm.cdsEntry, {"NetTotalFC", "TaxSumFC", "DiscSumFC", "DocTotalFC"}), QLatin1String(c.header));
    }
}

// Quantities below the cleared quantity and pack rates that cannot be
// typed are refused; the line keeps its values.
TEST_P(DocLines, RefusalsKeepTheLine)
{
    using D = TDocEntryDM;
    // Shared by the four ways to lower the quantity, since a typed quantity, pack quantity, pack
    // rate or factor all have to respect the quantity already cleared.
    const QString cleared = QStringLiteral("改变数量不能小于等于零,并且不能小于已清数量。");
    struct Case {
        const char* name;
        std::function<QString(TLinesDM&)> step;
        QString error;
    };
    // The line set up below has 10 units, 4 of them open, so 6 are cleared, and 2 packs of 5. The
    // first cases ask for 5, for 1 x 5 = 5, for 2 x 1 = 2 and for a factor result of 5, all below
    // 6.
    const Case cases[] = {
        {"quantity", [](TLinesDM& dm) { return dm.Type(&D::QtyChanged, "5"); }, cleared},
        {"pack quantity", [](TLinesDM& dm) { return dm.Type(&D::PackQtyChanged, "1"); }, cleared},
        {"pack rate", [](TLinesDM& dm) { return dm.Type(&D::PackUMRateChanged, "1"); }, cleared},
        {"factors",
         [](TLinesDM& dm) {
             dm.SetRules("C", "Q");
             QString text;
             bool error = false;
             dm.ApplyColumnValue(QStringLiteral("Factor0"), Variant(QStringLiteral("5")), text, error);
             return error ? text : QString();
         },
         cleared},
        {"pack rate of a fixed unit",
         [](TLinesDM& dm) {
             // Typing a rate of 3 would give 2 x 3 = 6, just enough for the cleared quantity. The
             // refusal therefore comes from the fixed unit alone, and its message contains the
             // line's ItDesc.
             dm.Put({{"DynamicUM", Variant(false)}});
             return dm.Type(&D::PackUMRateChanged, "3");
         },
         QStringLiteral("不可以修改螺丝每辅助单位数量。")},
        {"pack rate 0", [](TLinesDM& dm) { return dm.Type(&D::PackUMRateChanged, "0"); },
         QStringLiteral("输入每辅助单位数量不能小于等于零。")},
        {"pack rate empty", [](TLinesDM& dm) { return dm.Type(&D::PackUMRateChanged, ""); },
         QStringLiteral("输入每辅助单位数量不能小于等于零。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLinesDM dm;
        Start(dm);
        // 10 units, 6 of them taken over by follow-up documents.
        dm.Put({{"ItStatus", Variant(QStringLiteral("Y"))}, {"ItDesc", Variant(QStringLiteral("螺丝"))},
                {"Qty", Variant(10)}, {"OpenQty", Variant(4)}, {"PackQty", Variant(2)}, {"PackUMRate", Variant(5)},
                {"DynamicUM", Variant(true)}, {"Price", Variant(2)}});
        EXPECT_EQ(c.step(dm), c.error);
        // Factor0 is compared too, because a refused factor must not stay in the line while the
        // quantity keeps its old value.
        EXPECT_EQ(Fields(dm.cdsItem, {"Qty", "OpenQty", "PackQty", "PackUMRate", "Factor0"}),
                  QStringLiteral("Qty=10 OpenQty=4 PackQty=2 PackUMRate=5 Factor0="));
    }
    // Down to the cleared quantity is allowed: the open quantity follows.
    TLinesDM dm;
    Start(dm);
    // The cleared quantity is 10 - 4 = 6. Typing exactly 6 passes, and the open quantity becomes 6
    // - 6, a stored 0 and not an empty field.
    dm.Put({{"ItStatus", Variant(QStringLiteral("Y"))}, {"Qty", Variant(10)}, {"OpenQty", Variant(4)}});
    EXPECT_EQ(dm.Type(&D::QtyChanged, "6"), QString());
    EXPECT_EQ(Fields(dm.cdsItem, {"Qty", "OpenQty"}), QStringLiteral("Qty=6 OpenQty=0"));
}

// CalcDocTotals and the header handlers.
TEST_P(DocLines, HeaderTotalsDiscountRoundingAndBalances)
{
    using D = TDocEntryDM;
    struct Case {
        const char* name;
        std::function<void(TLinesDM&)> steps;
        std::initializer_list<const char*> fields;
        const char* header;
    };
    // Net 100 from one line; the header's fees, tax and discount as given.
    const auto totals = [](const char* fees, const char* method) {
        // The returned steps copy the two pointers. They outlive the call of totals because the
        // cases pass string literals.
        return [fees, method](TLinesDM& dm) {
            dm.Type(&D::QtyChanged, "1");
            dm.Type(&D::PriceChanged, "100");
            // The header values go in after the line's handlers have run, so the 13 of tax stands
            // as written although the line has no tax code, and the discount does not reduce it.
            dm.PutHeader({{"FeeSumFC", Variant(QLatin1String(fees))},
                          {"FeeSum", Variant(QLatin1String(fees))},
                          {"TaxSumFC", Variant(13)},
                          {"TaxSum", Variant(13)},
                          {"DiscPrcnt", Variant(10)},
                          {"RndMthd", Variant(QLatin1String(method))}});
            // PutHeader runs no handler, so the totals have to be asked for here.
            dm.CalcDocTotals();
        };
    };
    // The first case is 100 + 5 + 13 - 10 = 108. With fees of 5.27 the sum is 108.27: method "2.5"
    // takes it to 108.25 and stores -0.02, "1.5" takes it to 108.5 and stores 0.23, and "N" leaves
    // it. With fees of 5.50 the sum of 108.50 becomes 109 under "0". The rounding field holds the
    // rounded total less the sum.
    const Case cases[] = {
        {"net 100, fees 5, tax 13, 10 % off", totals("5", "0"), {"DiscSumFC", "DocTotalFC", "RoundingFC"},
         "DiscSumFC=10 DocTotalFC=108 RoundingFC="},
        {"steps of 5 in the 2nd decimal", totals("5.27", "2.5"), {"DocTotalFC", "RoundingFC", "DocTotal", "Rounding"},
         "DocTotalFC=108.25 RoundingFC=-0.02 DocTotal=108.25 Rounding=-0.02"},
        {"steps of 5 in the 1st decimal", totals("5.27", "1.5"), {"DocTotalFC", "RoundingFC"},
         "DocTotalFC=108.5 RoundingFC=0.23"},
        {"whole units, a half away from zero", totals("5.5", "0"), {"DocTotalFC", "RoundingFC"},
         "DocTotalFC=109 RoundingFC=0.5"},
        {"no rounding method", totals("5.27", "N"), {"DocTotalFC", "RoundingFC"}, "DocTotalFC=108.27 RoundingFC="},
        {"compute-tax switch off",
         [](TLinesDM& dm) {
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "100");
             dm.PutHeader({{"FeeSumFC", Variant(5)}, {"FeeSum", Variant(5)}, {"IncludeTax", Variant(false)}});
             // Writing the field does not drop the tax; this call does. The discount typed next
             // must not bring it back: 100 + 5 - 10 = 95.
             dm.IncludeTaxChanged();
             dm.Type(&D::DiscPrcntChanged, "10");
         },
         {"TaxSumFC", "TaxSum", "DiscSumFC", "DocTotalFC"}, "TaxSumFC= TaxSum= DiscSumFC=10 DocTotalFC=95"},
        {"switch on again takes the lines' and the expense tax",
         [](TLinesDM& dm) {
             dm.expenseTax = dm.expenseTaxFC = Decimal::FromInteger(2);
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "100");
             dm.PutHeader({{"IncludeTax", Variant(false)}});
             dm.IncludeTaxChanged();
             // Switching on sums the tax afresh from the line and the expense, 13 + 2 = 15. The
             // call in between had emptied the header's tax fields.
             dm.PutHeader({{"IncludeTax", Variant(true)}});
             dm.IncludeTaxChanged();
         },
         {"TaxSumFC", "TaxSum", "DocTotalFC"}, "TaxSumFC=15 TaxSum=15 DocTotalFC=115"},
        {"removing the only line keeps the expense tax",
         [](TLinesDM& dm) {
             dm.expenseTax = dm.expenseTaxFC = Decimal::FromInteger(2);
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "100");
             // The switch is unchanged here. The call is made because it brings the expense tax
             // into the header, so that clearing the line has 15 to start from and must leave 2.
             dm.IncludeTaxChanged();
             dm.ClearLine();
         },
         {"NetTotalFC", "NetTotal", "TaxSumFC", "DocTotalFC"}, "NetTotalFC= NetTotal=0 TaxSumFC=2 DocTotalFC=2"},
        {"deleting all lines keeps the expense tax",
         [](TLinesDM& dm) {
             dm.expenseTax = dm.expenseTaxFC = Decimal::FromInteger(2);
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "100");
             dm.AddLine(8, "2");
             // AddLine is followed by moving the cursor, as the price handler would otherwise
             // change the first line.
             dm.cdsItem.SetRecNo(2);
             dm.Type(&D::PriceChanged, "5");
             dm.IncludeTaxChanged();
             // The lines' net amounts, 100 and 10, and the first line's tax of 13 must all leave
             // the header. Only the 2 of expense tax remains as the total.
             dm.DeleteAllLines();
         },
         {"NetTotalFC", "TaxSumFC", "DocTotalFC"}, "NetTotalFC= TaxSumFC=2 DocTotalFC=2"},
        {"a document total of 90 for net 100",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "100");
             // The missing 10 is expressed as a discount, 10 % of 100, and not as a rounding.
             dm.Type(&D::DocTotalChanged, "90");
         },
         {"DiscPrcnt", "DiscSumFC", "DocTotalFC", "RoundingFC"}, "DiscPrcnt=10 DiscSumFC=10 DocTotalFC=90 RoundingFC="},
        {"a document total with tax and fees",
         [](TLinesDM& dm) {
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "100");
             dm.PutHeader({{"FeeSumFC", Variant(5)}, {"FeeSum", Variant(5)}});
             // The discount has to allow for the tax it saves: (100 - 5 fees) / 1.13 = 84.07 is
             // the net after discount, so the discount is 15.93 and the tax 10.93. Check: 100 + 5
             // + 10.93 - 15.93 = 100.
             dm.Type(&D::DocTotalChanged, "100");
         },
         {"DiscPrcnt", "TaxSumFC", "DiscSumFC", "DocTotalFC"}, "DiscPrcnt=15.93 TaxSumFC=10.93 DiscSumFC=15.93 DocTotalFC=100"},
        {"a discount amount",
         [](TLinesDM& dm) {
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "200");
             // 20 of 200 is 10 %, and the tax falls with it: 180 x 0.13 = 23.40. The total is 200
             // + 23.40 - 20 = 203.40.
             dm.Type(&D::DiscSumChanged, "20");
         },
         {"DiscPrcnt", "DiscSumFC", "TaxSumFC", "DocTotalFC"}, "DiscPrcnt=10 DiscSumFC=20 TaxSumFC=23.4 DocTotalFC=203.4"},
        {"a discount amount with the switch off",
         [](TLinesDM& dm) {
             dm.TaxCodeChanged(Variant(1));
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "200");
             dm.PutHeader({{"IncludeTax", Variant(false)}});
             dm.IncludeTaxChanged();
             // With the switch off the same kind of entry has no tax to reduce, so the total is
             // simply 200 - 20.
             dm.Type(&D::DiscSumChanged, "20");
         },
         {"TaxSumFC", "DocTotalFC"}, "TaxSumFC= DocTotalFC=180"},
        {"discount and total need a net total",
         [](TLinesDM& dm) {
             // The line has quantity 0, so there is no net total from which a percentage could be
             // derived. Each of the three entries must leave the fields empty.
             dm.Type(&D::DiscPrcntChanged, "10");
             dm.Type(&D::DocTotalChanged, "90");
             dm.Type(&D::DiscSumChanged, "5");
         },
         {"DiscPrcnt", "DiscSumFC", "DocTotalFC"}, "DiscPrcnt= DiscSumFC= DocTotalFC="},
        {"a typed rounding moves the total",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "99.98");
             dm.Type(&D::RoundingChanged, "0.02");
         },
         {"RoundingFC", "DocTotalFC"}, "RoundingFC=0.02 DocTotalFC=100"},
        {"advance 30 % of 1000, then an advance of 0",
         [](TLinesDM& dm) {
             // Both advance cases change the object type before they type anything, since the
             // module was built as a return.
             dm.SetObjType(8101);
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "1000");
             dm.Type(&D::AdvanRatChanged, "30");
             EXPECT_EQ(Fields(dm.cdsEntry, {"AdvanceFC", "Advance"}), QStringLiteral("AdvanceFC=300 Advance=300"));
             // A recalculation of the totals must arrive at the same 300 and not apply the rate a
             // second time.
             dm.CalcDocTotals();
             EXPECT_EQ(Fields(dm.cdsEntry, {"AdvanceFC", "Advance"}), QStringLiteral("AdvanceFC=300 Advance=300"));
             // A typed 0 is kept as a stored zero, and the rate of 30 stays. The advance is not
             // derived from the rate again.
             dm.Type(&D::AdvanceFCChanged, "0");
         },
         {"AdvanRat", "AdvanceFC", "Advance"}, "AdvanRat=30 AdvanceFC=0 Advance=0"},
        {"an advance amount gives its rate",
         [](TLinesDM& dm) {
             dm.SetObjType(8101);
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "800");
             // The reverse direction: 200 / 800 = 25 %.
             dm.Type(&D::AdvanceFCChanged, "200");
         },
         {"AdvanRat", "AdvanceFC", "Advance"}, "AdvanRat=25 AdvanceFC=200 Advance=200"},
        {"paid amount and balance",
         [](TLinesDM& dm) {
             dm.Type(&D::QtyChanged, "1");
             dm.Type(&D::PriceChanged, "80");
             // The refused amount must leave nothing behind; the 30 typed next gives a balance of
             // 80 - 30 = 50.
             EXPECT_EQ(dm.Type(&D::DocPaymentChanged, "-1"), QStringLiteral("输入的已缴付金额必须大于零。"));
             dm.Type(&D::DocPaymentChanged, "30");
         },
         {"DocPaymentFC", "DocPayment", "AcctPaymentFC", "DocBalanceFC"},
         "DocPaymentFC=30 DocPayment=30 AcctPaymentFC=30 DocBalanceFC=50"},
        {"neither paid nor open",
         [](TLinesDM& dm) {
             // On a document without a total a payment of 0 gives empty fields, both for the
             // payment and for the balance.
             dm.Type(&D::DocPaymentChanged, "0");
         },
         {"DocPaymentFC", "DocPayment", "DocBalanceFC", "DocBalance"}, "DocPaymentFC= DocPayment= DocBalanceFC= DocBalance="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLinesDM dm;
        Start(dm);
        c.steps(dm);
        EXPECT_EQ(Fields(dm.cdsEntry, c.fields), QLatin1String(c.header));
    }
}

// A sales invoice's offset: none at a rate of 0, and the balance is the
// total less the amount received (a header with a received amount and no
// paid amount).
TEST_P(DocLines, InvoiceOffsetAndBalance)
{
    TLinesDM dm;
    Start(dm);
    dm.SetObjType(8103);
    ClientDataSet& h = dm.cdsEntry;
    // The header is rebuilt with just the fields this calculation needs. It has DocGathering and
    // no DocPayment field, so the balance has to be taken from the received amount. The dataset is
    // closed before its fields are cleared.
    h.Close();
    h.ClearFields();
    for (const char* name : {"NetTotal", "NetTotalFC", "FeeSum", "FeeSumFC", "TaxSum", "TaxSumFC", "DiscPrcnt", "DiscSum",
                             "DiscSumFC", "DocTotal", "DocTotalFC", "Rounding", "RoundingFC", "DocGathering",
                             "DocGatheringFC", "CounteractRate", "DocCounteract", "DocCounteractFC", "DocBalance",
                             "DocBalanceFC"})
        h.AddField(QLatin1String(name), platform::FieldType::Float);
    h.AddField(QStringLiteral("DeciDigit"), platform::FieldType::Integer);
    h.CreateDataSet();
    // The insert event is detached so that the Append below does not run the module's own start
    // values on this reduced record.
    h.AfterInsert = nullptr;
    h.Append();
    // Only the first entry names std::pair; the element type of the list is deduced from it, and
    // the braced entries after it are converted to that type.
    for (auto [name, value] : {std::pair{"NetTotal", 500}, {"NetTotalFC", 500}, {"DocGathering", 120},
                               {"DocGatheringFC", 120}, {"CounteractRate", 0}, {"DeciDigit", 2}})
        h.FieldByName(QLatin1String(name)).SetValue(Variant(value));
    // At a rate of 0 the offset fields stay empty, and the balance is 500 - 120 = 380.
    dm.CalcDocTotals();
    EXPECT_EQ(Fields(h, {"DocTotalFC", "DocCounteract", "DocCounteractFC", "DocBalanceFC", "DocBalance"}),
              QStringLiteral("DocTotalFC=500 DocCounteract= DocCounteractFC= DocBalanceFC=380 DocBalance=380"));
    // 10 % of 500 is an offset of 50, which lowers the balance from 380 to 330.
    h.FieldByName(QStringLiteral("CounteractRate")).SetValue(Variant(10));
    dm.CalcDocTotals();
    EXPECT_EQ(Fields(h, {"DocCounteractFC", "DocBalanceFC"}), QStringLiteral("DocCounteractFC=50 DocBalanceFC=330"));
}

// A currency change: every line keeps its local amount, the document
// amounts follow the rate, and the expense shares add up to the fees.
TEST_P(DocLines, CurrencyChangeKeepsLocalAmountsAndSharesAddUp)
{
    using D = TDocEntryDM;
    TLinesDM dm;
    dm.NewDocument();
    const char* prices[] = {"10", "20.05", "7"};
    const char* shares[] = {"5", "4", "1"};
    for (int i = 0; i < 3; ++i) {
        dm.AddLine(7 + i, "0");
        dm.cdsItem.SetRecNo(i + 1);
        dm.TaxCodeChanged(Variant(1));
        dm.Type(&D::QtyChanged, "3");
        dm.Type(&D::PriceChanged, prices[i]);
        // The shares are stored directly, 5 + 4 + 1, and match the fees of 10 put into the header
        // below.
        dm.Put({{"DistrbSum", Variant(QLatin1String(shares[i]))}, {"DistrbSumFC", Variant(QLatin1String(shares[i]))}});
    }
    dm.PutHeader({{"FeeSum", Variant(10)}, {"FeeSumFC", Variant(10)}});
    // The cursor stands on the middle line, neither the first nor the last, so the check below
    // shows that the conversion puts it back after walking the lines.
    dm.cdsItem.SetRecNo(2);
    const bool events = dm.LineEvents();
    dm.OpenCurrency(QStringLiteral("USD"));
    // Every currency change in these tests calls OpenCurrency with the same code first and
    // DocCurChanged second.
    dm.DocCurChanged(QStringLiteral("USD"));
    // The conversion touches every line, so these checks make sure it leaves the cursor, the ready
    // state, the line events and the dataset's controls as a user needs them to go on editing.
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
    EXPECT_TRUE(dm.Ready());
    EXPECT_EQ(dm.LineEvents(), events);
    EXPECT_FALSE(dm.cdsItem.ControlsDisabled());
    QStringList lines;
    for (int row = 1; row <= 3; ++row) {
        dm.cdsItem.SetRecNo(row);
        lines << Fields(dm.cdsItem, {"ItCur", "ExchRate", "Price", "ItTotal", "ItTotalFC", "TaxSumFC", "DistrbSumFC"});
    }
    // Amounts are derived from the local amount, not from the rounded price: the first line has 30
    // / 3 = 10, while 3 x 3.33 would be 9.99. The shares 5, 4 and 1 become 1.67, 1.33 and 0.33,
    // which add up to the 3.33 of converted fees.
    EXPECT_EQ(lines.join(u'\n'),
              QStringLiteral("ItCur=USD ExchRate=3 Price=3.33 ItTotal=30 ItTotalFC=10 TaxSumFC=1.3 DistrbSumFC=1.67\n"
                             "ItCur=USD ExchRate=3 Price=6.68 ItTotal=60.15 ItTotalFC=20.05 TaxSumFC=2.61 DistrbSumFC=1.33\n"
                             "ItCur=USD ExchRate=3 Price=2.33 ItTotal=21 ItTotalFC=7 TaxSumFC=0.91 DistrbSumFC=0.33"));
    // The taxes 1.30, 2.61 and 0.91 add up to 4.82, and 37.05 + 3.33 + 4.82 = 45.20. RndMthd comes
    // from the seeded USD row.
    EXPECT_EQ(Fields(dm.cdsEntry, {"DocCur", "DocRate", "RndMthd", "FeeSumFC", "NetTotalFC", "NetTotal", "TaxSumFC",
                                   "DocTotalFC"}),
              QStringLiteral("DocCur=USD DocRate=3 RndMthd=2 FeeSumFC=3.33 NetTotalFC=37.05 NetTotal=111.15 "
                             "TaxSumFC=4.82 DocTotalFC=45.2"));
    // Back to the local currency: the same local amounts.
    dm.OpenCurrency(QXDllExport::SysValues.SysCur);
    dm.DocCurChanged(QXDllExport::SysValues.SysCur);
    // The tax is computed again from the local amounts, 3.90 + 7.82 + 2.73 = 14.45, so the total
    // is 111.15 + 10 + 14.45 = 135.60. Multiplying the foreign tax of 4.82 by 3 would give 14.46.
    EXPECT_EQ(Fields(dm.cdsEntry, {"DocRate", "NetTotalFC", "NetTotal", "FeeSumFC", "DocTotalFC"}),
              QStringLiteral("DocRate=1 NetTotalFC=111.15 NetTotal=111.15 FeeSumFC=10 DocTotalFC=135.6"));
    // A document rate of 0 is taken as 1.
    Variant rate(QStringLiteral("0"));
    QString text;
    bool error = false;
    // Called directly and not through Type, because the handler corrects the value it is given and
    // Type keeps that value to itself.
    dm.DocRateChanged(rate, text, error);
    EXPECT_EQ(rate.ToString(), QStringLiteral("1"));
    EXPECT_EQ(Text(dm.cdsEntry, "DocRate"), QStringLiteral("1"));
}

// The header after any sequence of handlers, appends, deletes and header
// edits equals a fresh sum of the counted lines, compared as decimal text.
TEST_P(DocLines, SeededRunKeepsTheHeaderEqualToTheLines)
{
    using D = TDocEntryDM;
    TLinesDM dm;
    // With this rule the factor step changes quantities by multiplication.
    dm.SetRules("C", "Q");
    dm.expenseTax = Decimal::FromUnits(150, 2);
    dm.expenseTaxFC = Decimal::FromUnits(150, 2);
    dm.NewDocument();
    dm.PutHeader({{"FeeSum", Variant(5)}, {"FeeSumFC", Variant(5)}});
    dm.IncludeTaxChanged();   // the expense tax enters the header
    // A fixed seed repeats the same sequence in every run, so a failure can be reproduced by its
    // step number.
    std::mt19937 random(43);
    // Gives 0 to n - 1, and n must be above 0. The plain remainder is used because the standard
    // fixes the output of mt19937 but not that of its distributions, which may differ between
    // libraries.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const auto number = [&](int whole, int decimals) {
        // Draws 0.01 up to whole in hundredths. Rounding to fewer decimals can still produce 0,
        // for example 0.04 to one decimal, so zero entries are part of the run.
        const Decimal d = Decimal::FromUnits(pick(whole * 100) + 1, 2);
        return d.Round(decimals).ToString();
    };
    ClientDataSet& lines = dm.cdsItem;
    // Adds a line the way the entry does: it fills the blank row behind the counted ones, posts it
    // and counts it before the handlers run on it.
    const auto append = [&] {
        // An edit still open from the step before is posted before the cursor moves.
        if (lines.State() != platform::dsBrowse)
            lines.Post();
        lines.SetRecNo(dm.Lines() + 1);
        lines.Edit();
        lines.FieldByName(QStringLiteral("PartID")).SetAsInteger(7 + pick(5));
        lines.FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("0"));
        lines.Post();
        // From here on the row belongs to the counted lines, which must be so before quantity,
        // price and tax code add to the header.
        dm.CountNewLine();
        dm.Type(&D::QtyChanged, QString::number(pick(20) + 1));
        dm.Type(&D::PriceChanged, number(50, 2));
        dm.TaxCodeChanged(Variant(1 + pick(2)));
    };
    for (int i = 0; i < 20; ++i)
        append();
    const auto check = [&](const std::string& where) {
        SCOPED_TRACE(where);
        if (lines.State() != platform::dsBrowse)
            lines.Post();
        // The walk over the lines moves the cursor, so the row is remembered and restored below;
        // the next step and its handlers start from there.
        const int current = lines.RecNo();
        Decimal net, netFC, tax, taxFC;
        // Read on every check, as a change of the document currency can change the number of
        // decimals.
        const int dd = dm.cdsEntry.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
        // The rows behind the counted lines are blank and stay out of the sums.
        for (int row = 1; row <= dm.Lines(); ++row) {
            lines.SetRecNo(row);
            net += PartLineRules::Value(lines, "ItTotal");
            netFC += PartLineRules::Value(lines, "ItTotalFC");
            tax += PartLineRules::Value(lines, "TaxSum");
            taxFC += PartLineRules::Value(lines, "TaxSumFC");
            // Each foreign amount must equal its own rounding. A hidden further decimal in a line
            // would otherwise add up to a difference in the header.
            for (const char* name : {"ItTotalFC", "TaxSumFC"})
                ASSERT_EQ(PartLineRules::Value(lines, name).Round(dd), PartLineRules::Value(lines, name)) << name << row;
            // Local amounts have two decimals here whatever the document currency is, because the
            // fixture sets CurDigit to 2.
            for (const char* name : {"ItTotal", "TaxSum"})
                ASSERT_EQ(PartLineRules::Value(lines, name).Round(2), PartLineRules::Value(lines, name)) << name << row;
        }
        // Skipped when the dataset has no current row to go back to.
        if (current > 0)
            lines.SetRecNo(current);
        const ClientDataSet& h = dm.cdsEntry;
        const auto v = [&h](const char* name) { return PartLineRules::Value(h, name); };
        ASSERT_EQ(v("NetTotalFC").ToString(), netFC.ToString());
        ASSERT_EQ(v("NetTotal").ToString(), net.ToString());
        if (h.FieldByName(QStringLiteral("IncludeTax")).AsBoolean()) {
            // The header's tax is the lines' tax plus the preset 1.50, which the override returns
            // unchanged for every currency and rate.
            ASSERT_EQ(v("TaxSumFC").ToString(), (taxFC + dm.expenseTaxFC).ToString());
            ASSERT_EQ(v("TaxSum").ToString(), (tax + dm.expenseTax).ToString());
        } else {
            // With the switch off both tax fields must be empty; a stored 0 would fail this
            // comparison.
            ASSERT_EQ(Text(h, "TaxSumFC") + Text(h, "TaxSum"), QString());
        }
        // The total must also agree with its own parts, the typed or computed rounding included,
        // and not only with the lines.
        ASSERT_EQ(v("DocTotalFC").ToString(),
                  (v("NetTotalFC") + v("FeeSumFC") + v("TaxSumFC") - v("DiscSumFC") + v("RoundingFC")).ToString());
        for (const char* name : {"NetTotalFC", "TaxSumFC", "DiscSumFC", "DocTotalFC", "RoundingFC"})
            ASSERT_EQ(v(name).Round(dd), v(name)) << name;
    };
    check("20 lines");
    using Step = std::function<void()>;
    // Each step draws its own values and ignores refusals, because the header has to match the
    // lines after a refused entry just as after an accepted one.
    const std::pair<const char*, Step> steps[] = {
        {"quantity", [&] { dm.Type(&D::QtyChanged, number(30, pick(3))); }},
        {"pack quantity", [&] { dm.Type(&D::PackQtyChanged, number(5, 1)); }},
        {"price", [&] { dm.Type(&D::PriceChanged, number(80, 2 + pick(3))); }},
        {"undiscounted price", [&] { dm.Type(&D::FixPriceChanged, number(80, 2)); }},
        {"line discount", [&] { dm.Type(&D::LineDiscPrcntChanged, pick(6) == 0 ? QStringLiteral("100") : number(40, 1)); }},
        {"tax-inclusive price", [&] { dm.Type(&D::TaxPriceChanged, number(90, 2)); }},
        {"amount", [&] { dm.Type(&D::ItTotalFCChanged, number(900, 2)); }},
        {"tax-inclusive amount", [&] { dm.Type(&D::TaxTotalFCChanged, number(900, 2)); }},
        {"tax code", [&] { dm.TaxCodeChanged(Variant(1 + pick(2))); }},
        {"factor",
         [&] {
             QString text;
             bool error = false;
             dm.ApplyColumnValue(QStringLiteral("Factor%1").arg(pick(3)), Variant(number(4, 1)), text, error);
         }},
        {"clear line", [&] { dm.ClearLine(); }},
        {"header discount", [&] { dm.Type(&D::DiscPrcntChanged, number(30, 1)); }},
        {"discount amount", [&] { dm.Type(&D::DiscSumChanged, number(40, 2)); }},
        {"document total",
         [&] {
             // The typed total lies between 49.99 below the net total and the net total itself, so
             // the handler has to work out a discount from it.
             const Decimal net = PartLineRules::Value(dm.cdsEntry, "NetTotalFC");
             dm.Type(&D::DocTotalChanged, (net - Decimal::FromUnits(pick(5000), 2)).ToString());
         }},
        {"compute-tax switch",
         [&] {
             const bool on = dm.cdsEntry.FieldByName(QStringLiteral("IncludeTax")).AsBoolean();
             dm.PutHeader({{"IncludeTax", Variant(!on)}});
             dm.IncludeTaxChanged();
         }},
        {"document rate", [&] { dm.Type(&D::DocRateChanged, number(4, 2)); }},
        {"document currency",
         [&] {
             // Either currency may be the one the document already has, so changes to the same
             // currency occur as well.
             const QString cur = pick(2) ? QStringLiteral("USD") : QXDllExport::SysValues.SysCur;
             dm.OpenCurrency(cur);
             dm.DocCurChanged(cur);
         }},
        {"rounding", [&] { dm.Type(&D::RoundingChanged, Decimal::FromUnits(pick(9) - 4, 2).ToString()); }},
        {"append", [&] { append(); }},
        {"delete",
         [&] {
             // The cursor can stand on the blank row behind the lines, which was never counted and
             // must not be taken out of the totals.
             if (dm.Lines() == 0 || lines.RecNo() > dm.Lines())
                 return;
             // AppendBlankRow is given its own present value now and gets it back when the step
             // ends, whatever the calls in between do to it.
             const QScopedValueRollback<bool> guard(dm.AppendBlankRow, dm.AppendBlankRow);
             // Must come before the Delete, while the current row still holds the amounts to be
             // subtracted.
             dm.RemoveLineFromTotals(true);
             // The position is read before the row goes; the renumbering starts with the row that
             // moves up into its place.
             const int row = lines.RecNo();
             lines.Delete();
             // Delete works on the dataset alone, so the count is lowered by hand. If it stayed,
             // the next append would leave a gap and the check would read a blank row as a line.
             --dm.Lines();
             for (int r = row; r <= lines.RecordCount(); ++r) {
                 lines.SetRecNo(r);
                 lines.Edit();
                 // DocIt has to follow the row position without gaps, so every row from the
                 // deleted place to the end is numbered again, the blank ones included.
                 lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(r);
                 lines.Post();
             }
             // Comes last, when the count and the numbers are right again, to fill up the blank
             // rows the next append needs.
             dm.PadItemRows();
         }},
    };
    for (int i = 0; i < 300; ++i) {
        // Mostly a counted line, now and then the blank row behind them.
        lines.SetRecNo(std::min(lines.RecordCount(), 1 + pick(dm.Lines() + 1)));
        // Every step has the same chance, whatever row the cursor was put on.
        const auto& [name, step] = steps[pick(int(std::size(steps)))];
        step();
        // Checking after each single step ties a difference to the step that caused it, and the
        // trace carries its number and name.
        check(std::to_string(i) + " " + name);
        // A failed ASSERT leaves only the check lambda. Without this the run would go on from a
        // wrong state and report follow-up failures.
        if (HasFatalFailure())
            return;
    }
}

// The test form's line columns and header editors run the handlers with
// the text typed into them; the rendering shows the computed line.
TEST_P(DocLines, FormColumnsAndEditorsRunTheHandlers)
{
    TDocEntryForm form(nullptr);
    doctest::BuildTestDocForm(form, doctest::ReturnType);
    TDocEntryDM& dm = *form.DataModule();
    dm.NewDocument();
    ClientDataSet& lines = dm.cdsItem;
    // A new document already offers a blank row. Its part fields are written directly, and the row
    // joins the totals only with CountNewLine.
    lines.SetRecNo(1);
    lines.Edit();
    lines.FieldByName(QStringLiteral("PartID")).SetAsInteger(7);
    lines.FieldByName(QStringLiteral("PartCode")).SetAsString(QStringLiteral("A-7"));
    lines.FieldByName(QStringLiteral("ItDesc")).SetAsString(QStringLiteral("螺丝"));
    lines.Post();
    dm.CountNewLine();
    lines.SetRecNo(1);
    // SetText takes the path of typed text, so these four lines must produce the same figures as
    // the direct handler calls for 3 x 10.00 less 10 % at 13 %.
    lines.FieldByName(QStringLiteral("TaxID")).SetText(QStringLiteral("1"));
    lines.FieldByName(QStringLiteral("Qty")).SetText(QStringLiteral("3"));
    lines.FieldByName(QStringLiteral("FixPrice")).SetText(QStringLiteral("10"));
    lines.FieldByName(QStringLiteral("DiscPrcnt")).SetText(QStringLiteral("10"));
    EXPECT_EQ(Fields(lines, {"Price", "ItTotalFC", "TaxSumFC", "TaxPrice"}),
              QStringLiteral("Price=9 ItTotalFC=27 TaxSumFC=3.51 TaxPrice=10.17"));
    // Through a field a refusal arrives as an exception instead of an error flag. The line's pack
    // unit is not dynamic, so its rate cannot be typed.
    EXPECT_THROW(lines.FieldByName(QStringLiteral("PackUMRate")).SetText(QStringLiteral("2")), platform::Error);
    // A cell typed in the grid takes the same way.
    auto* view = form.findChild<platform::ui::GridView*>(QStringLiteral("tvItem"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    int priceColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        // The column is found by its caption, so the test does not depend on the order of the
        // columns.
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("单价"))
            priceColumn = c;
    }
    ASSERT_GE(priceColumn, 0);
    // The line discount of 10 % stays, so the undiscounted price is worked back from the typed
    // one: 8.1 / 0.9 = 9. The amount is 3 x 8.1 = 24.3.
    ASSERT_TRUE(model->setData(model->index(0, priceColumn), QStringLiteral("8.1"), Qt::EditRole));
    EXPECT_EQ(Fields(lines, {"Price", "FixPrice", "ItTotalFC"}), QStringLiteral("Price=8.1 FixPrice=9 ItTotalFC=24.3"));
    // Puts the line back to 27 net, so that the header discount below gives the same totals as in
    // the first test.
    lines.FieldByName(QStringLiteral("Price")).SetText(QStringLiteral("9"));
    dm.cdsEntry.FieldByName(QStringLiteral("DiscPrcnt")).SetText(QStringLiteral("10"));
    EXPECT_EQ(Fields(dm.cdsEntry, {"TaxSumFC", "DiscSumFC", "DocTotalFC"}),
              QStringLiteral("TaxSumFC=3.16 DiscSumFC=2.7 DocTotalFC=27.46"));
    // Typing the total takes the place of the discount just typed; what counts here is that the
    // total reads exactly 27 afterwards.
    dm.cdsEntry.FieldByName(QStringLiteral("DocTotalFC")).SetText(QStringLiteral("27"));
    EXPECT_EQ(Text(dm.cdsEntry, "DocTotalFC"), QStringLiteral("27"));
    // On the form the stored value alone is enough to drop the tax, with no direct call to
    // IncludeTaxChanged as in the tests on the bare module.
    dm.cdsEntry.FieldByName(QStringLiteral("IncludeTax")).SetValue(Variant(false));
    EXPECT_EQ(Text(dm.cdsEntry, "TaxSumFC"), QString());
    // The picture is written only when the variable names a directory, so an ordinary run shows no
    // window and leaves no file.
    if (const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        form.resize(1900, 360);
        form.show();
        form.grab().save(dir + QStringLiteral("/doc-lines-form.png"));
    }
}

// The name generator replaces the numeric suffix, so a failing test shows which backend it ran on.
INSTANTIATE_TEST_SUITE_P(Backends, DocLines, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
