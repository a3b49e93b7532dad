// Sales prices, discounts, the minimum price and the credit check of
// TSalEntryDM on a sales module over the return tables and the in-process
// server: list prices with rounding and unit, quantity breaks, how a list
// discount meets a break, which lists apply to the header, repricing every
// line (and declining it), the quantity handler, the default price by
// PriceFor, the minimum price while auditing and the customer's credit.

#include "documents/sales/SalEntryDM.h"
#include "documents/sales/SalPriceRules.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/TestSalPricing.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

using salpricingtest::TPricingDM;

using billtest::FieldText;
using billtest::FieldTexts;
// The codes of the rows of a list dataset, joined by ",".
QString Codes(ClientDataSet& ds, const char* key)
{
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next())
        codes << ds.FieldByName(QLatin1String(key)).AsString();
    std::sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return codes.join(u',');
}

class SalPricing : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Item 7 sold in pieces (PCS) at base price 100 (last sale 80), a box
        // holds 12; price lists 2 (factor 0.9) and 3 (item 7 with breaks at
        // 10 and 50: 5 % and 8 %); discount list 2 on list 3 for everybody
        // (3 %); customer 1 in group 5 with credit 10 000.
        Run({QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (%1, 8101, 'o', 1), "
                            "(%1, 8102, 'd', 1), (%1, 8104, 'r', 1)")
                 .arg(tallytest::PluginFixture::UserGroup),
             "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), ('BOX', '盒', 'Q', 0)",
             "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
             "VALUES (70, 7, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1), (71, 7, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, PartFTCode, PartWHCode) "
             "VALUES (7, 'A007', '螺钉', 'PCS', '01', 'W1')",
             "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, LastSalPric) VALUES (7, 'PCS', 100, 80)",
             "INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (2, '0002', 0.9, 'N', 'AC'), "
             "(3, '0003', 1, 'N', 'AC')",
             "INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty) VALUES (3, 7, 1, 'Y', 10)",
             "INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat) VALUES (3, 7, 10, 5), (3, 7, 50, 8)",
             "INSERT INTO T0108140 (DiscCode, PLCode, DiscObj, DocStatus, DiscRat, Comb) VALUES (2, 3, 'A', 'AC', 3, 'H')",
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustGroupID, CreditValue) "
             "VALUES (1, 'C001', '华东商贸', 5, 10000)"});
        Relogin();
        // Two decimals for quantities, local amounts and percentages (all
        // put back by the fixture's tear-down).
        UseTwoDecimals();
        QXDllExport::SysDecimal.Percent = 2;
    }
    void Run(std::initializer_list<QString> statements)
    {
        for (const QString& sql : statements)
            env->server.Set(QStringLiteral("demo")).Execute(sql);
    }
    void Run(std::initializer_list<const char*> statements)
    {
        for (const char* sql : statements)
            env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
    }
    // A sales option of the account set, read again by the shell.
    void SetSalOption(const char* assignment)
    {
        Run({QStringLiteral("UPDATE T0001002 SET %1").arg(QLatin1String(assignment))});
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitSalValue"));
    }
    // The session switches of the user (CTRCREDIT, CTRPRICE), by log-in.
    void SetUserSwitches(const char* assignment)
    {
        Run({QStringLiteral("UPDATE T0010010 SET %1 WHERE UserName = '%2'")
                 .arg(QLatin1String(assignment), tallytest::PluginFixture::User)});
        Relogin();
    }
    // A new document of customer 1 with the price and discount list and
    // item 7 on its first line at the quantity (no default price).
    static void Start(TPricingDM& dm, int pl, int dc, const char* qty)
    {
        dm.NewDocument();
        dm.SetHeader({{"CustomerID", Variant(1)}, {"CustGroupID", Variant(5)}, {"PLCode", Variant(pl)},
                      {"DiscCode", Variant(dc)}});
        AddLine(dm, qty);
    }
    // Item 7 into the blank row after the counted lines, at the quantity;
    // the cursor stays on it.
    static void AddLine(TPricingDM& dm, const char* qty)
    {
        ClientDataSet& lines = dm.cdsItem;
        if (lines.State() != platform::dsBrowse)
            lines.Post();
        if (lines.RecordCount() <= dm.LineCount()) {
            lines.Append();
            lines.Post();
        }
        lines.SetRecNo(dm.LineCount() + 1);
        const int row = lines.RecNo();
        dm.AddItemLine(7);
        lines.SetRecNo(row);
        dm.SetLine({{"Qty", Variant(QString::fromLatin1(qty))}});
    }
    // The approval of the document; the texts of its messages (a raised
    // failure as "raised:" and its text) into answers, which answers Yes.
    static void Approve(TPricingDM& dm, billtest::Warnings& answers)
    {
        answers.texts.clear();
        answers.Answer({1});
        try {
            dm.AuditDocument();
        } catch (const platform::Error& e) {
            answers.texts << QStringLiteral("raised:") + e.Message();
        }
    }
};

// The price of one line from its lists: factor, item row, breaks, unit,
// rounding method and a list that is not offered.
TEST_P(SalPricing, LinePriceFromListsAndBreaks)
{
    struct Case {
        const char* name;
        int pl;
        const char* qty;
        const char* unit;
        const char* expected;
    };
    const Case cases[] = {
        {"factor 0.9, no item row", 2, "1", "PCS", "FixPrice=90 DiscPrcnt= Price=90 ItTotalFC=90"},
        {"item row, 9 below the breaks", 3, "9", "PCS", "FixPrice=100 DiscPrcnt= Price=100 ItTotalFC=900"},
        {"break at 10", 3, "10", "PCS", "FixPrice=100 DiscPrcnt=5 Price=95 ItTotalFC=950"},
        {"largest break not above 60", 3, "60", "PCS", "FixPrice=100 DiscPrcnt=8 Price=92 ItTotalFC=5520"},
        {"a box of 12 at factor 0.9", 2, "1", "BOX", "FixPrice=1080 DiscPrcnt= Price=1080 ItTotalFC=1080"},
        {"list 9 is not offered: the base price", 9, "2", "PCS", "FixPrice=100 DiscPrcnt= Price=100 ItTotalFC=200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPricingDM dm(8104);
        Start(dm, c.pl, 1, c.qty);
        dm.SetLine({{"UMCode", Variant(QString::fromLatin1(c.unit))}});
        dm.OpenAllLists();
        dm.PriceLineFromLists(true);
        dm.cdsItem.Post();
        EXPECT_EQ(FieldTexts(dm.cdsItem, {"FixPrice", "DiscPrcnt", "Price", "ItTotalFC"}), QLatin1String(c.expected));
        EXPECT_EQ(FieldText(dm.cdsEntry, "NetTotalFC"), FieldText(dm.cdsItem, "ItTotalFC"));
    }
    // Rounding by the list's method: 100 x 0.333 = 33.3 to whole units.
    Run({"UPDATE T0108130 SET PLDisc = 0.333, RndMthd = '0' WHERE PLCode = 2"});
    TPricingDM dm(8104);
    Start(dm, 2, 1, "1");
    dm.OpenAllLists();
    dm.PriceLineFromLists(true);
    EXPECT_EQ(FieldTexts(dm.cdsItem, {"FixPrice", "Price"}), QStringLiteral("FixPrice=33 Price=33"));
}

// A base price changed through the base price list's provider (a user
// with 8021) reaches the documents: the server sets the item's sales base
// price and list 2 prices the new line from it (0.9 x 120).
TEST_P(SalPricing, ABasePriceSavedInTheBaseListPricesNewLines)
{
    Run({QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (%1, 8021, 'b', 1)")
             .arg(tallytest::PluginFixture::UserGroup),
         QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty, UMCode, Price) "
                        "VALUES (1, 7, 1, 'N', 0, 'PCS', 100)")});
    Relogin();
    ClientDataSet base;
    base.SetRemoteServer(QXDllExport::AppServer);
    base.SetProviderName(QStringLiteral("QX_DefPriceListIt"));
    base.SetCommandText(QStringLiteral("WHERE PLCode = 1 AND PartID = 7"));
    base.Open();
    ASSERT_EQ(base.RecordCount(), 1);
    base.Edit();
    base.FieldByName(QStringLiteral("Price")).SetAsString(QStringLiteral("120"));
    base.Post();
    QXDllExport::ApplyUpdatesChecked(base);
    TPricingDM dm(8104);
    Start(dm, 2, 1, "1");
    dm.OpenAllLists();
    dm.PriceLineFromLists(true);
    EXPECT_EQ(FieldTexts(dm.cdsItem, {"FixPrice", "Price"}), QStringLiteral("FixPrice=108 Price=108"));
}

// A discount list's rate (3) meets the break's 5 % by Comb; an item row of
// the discount list with a break of its own replaces the list's rate.
TEST_P(SalPricing, DiscountListMeetsTheBreak)
{
    struct Case {
        const char* comb;
        const char* rate;
        const char* qty;
        const char* discount;
    };
    const Case cases[] = {
        {"H", "3", "10", "5"}, {"T", "3", "10", "8"}, {"A", "3", "10", "4"}, {"L", "3", "10", "3"},
        {"L", "0", "10", "5"}, {"L", "0", "9", ""},   {"A", "3", "9", "3"},  {"X", "3", "10", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.comb) + " " + c.rate + " " + c.qty);
        Run({QStringLiteral("UPDATE T0108140 SET Comb = '%1', DiscRat = %2 WHERE DiscCode = 2")
                 .arg(QLatin1String(c.comb), QLatin1String(c.rate))});
        TPricingDM dm(8104);
        Start(dm, 3, 2, c.qty);
        dm.OpenAllLists();
        dm.PriceLineFromLists(true);
        EXPECT_EQ(FieldText(dm.cdsItem, "DiscPrcnt"), QLatin1String(c.discount));
    }
    // Item 7 in discount list 2: 2 %, from 50 on 4 %; with "T" the break's
    // 5 % and 8 % add to them.
    Run({"UPDATE T0108140 SET Comb = 'T', DiscRat = 3 WHERE DiscCode = 2",
         "INSERT INTO T0108141 (DiscCode, PartID, DiscRat, SubDisc, MaxQty) VALUES (2, 7, 2, 'Y', 50)",
         "INSERT INTO T0108142 (DiscCode, PartID, MinQty, DiscRat) VALUES (2, 7, 50, 4)"});
    for (auto [qty, expected] : {std::pair{"10", "FixPrice=100 DiscPrcnt=7 Price=93"}, std::pair{"60", "FixPrice=100 DiscPrcnt=12 Price=88"}}) {
        TPricingDM dm(8104);
        Start(dm, 3, 2, qty);
        dm.OpenAllLists();
        dm.PriceLineFromLists(true);
        EXPECT_EQ(FieldTexts(dm.cdsItem, {"FixPrice", "DiscPrcnt", "Price"}), QLatin1String(expected)) << qty;
    }
}

// The lists offered to the header: list 1, the header's own and those of
// its scope (a code with a quote stays a literal), never drafts; a code
// that is not offered (a draft, a list that is gone) becomes 1 and marks
// the pricing changed; with no list at all the code is empty. Discount
// lists by the header's price list and customer or group.
TEST_P(SalPricing, ApplicableListsRepairTheHeader)
{
    Run({"INSERT INTO T0108130 (PLCode, PLName, PLDisc, DocStatus, OGCode) VALUES (4, '0004', 1, 'AC', 'O''1'), "
         "(5, '0005', 1, 'AC', 'X'), (6, '0006', 1, 'CG', NULL)",
         "INSERT INTO T0108130 (PLCode, PLName, PLDisc, DocStatus, OGCode, SOCode) VALUES (8, '0008', 1, 'AC', 'O''1', 'S1')",
         "INSERT INTO T0108140 (DiscCode, PLCode, DiscObj, CustomerID, CustGroupID, DocStatus) VALUES "
         "(7, 3, 'C', 2, NULL, 'AC'), (8, 3, 'G', NULL, 5, 'AC'), (9, 3, 'C', 1, NULL, 'AC'), (10, 2, 'A', NULL, NULL, 'AC')"});
    TPricingDM dm(8104);
    dm.NewDocument();
    dm.SetHeader({{"CustomerID", Variant(1)}, {"CustGroupID", Variant(5)}, {"OGCode", Variant(QStringLiteral("O'1"))},
                  {"PLCode", Variant(6)}, {"DiscCode", Variant(7)}});
    dm.SetPricingChanged(false);
    dm.CheckPriceLists();
    EXPECT_EQ(Codes(dm.cdsPL, "PLCode"), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(dm.Header("PLCode"), QStringLiteral("1"));
    EXPECT_EQ(Codes(dm.cdsDiscList, "DiscCode"), QStringLiteral("1,7"));
    EXPECT_EQ(dm.Header("DiscCode"), QStringLiteral("7"));
    EXPECT_TRUE(dm.PricingChanged());
    // List 3 and discount 7 of another customer: 7 is replaced by 1.
    dm.SetPricingChanged(false);
    dm.SetHeader({{"PLCode", Variant(3)}, {"SOCode", Variant(QStringLiteral("S1"))}});
    dm.CheckPriceLists();
    EXPECT_EQ(Codes(dm.cdsPL, "PLCode"), QStringLiteral("1,2,3,4,8"));
    EXPECT_EQ(Codes(dm.cdsDiscList, "DiscCode"), QStringLiteral("1,2,7,8,9"));
    EXPECT_EQ(dm.Header("PLCode") + u' ' + dm.Header("DiscCode"), QStringLiteral("3 7"));
    EXPECT_FALSE(dm.PricingChanged());
    dm.SetHeader({{"DiscCode", Variant(11)}});
    dm.CheckDiscountLists();
    EXPECT_EQ(dm.Header("DiscCode"), QStringLiteral("1"));
    EXPECT_TRUE(dm.PricingChanged());
    // Nothing offered at all.
    Run({"UPDATE T0108130 SET DocStatus = 'CG'", "UPDATE T0108140 SET DocStatus = 'CG'"});
    dm.CheckPriceLists();
    EXPECT_EQ(dm.Header("PLCode") + u'|' + dm.Header("DiscCode"), QStringLiteral("|"));
}

// A new price list asks before it reprices the lines: No keeps every
// price and asks no more until a code is replaced again; Yes reprices
// every line and the header follows.
TEST_P(SalPricing, RepricingEveryLineAsksFirst)
{
    billtest::Warnings answers;
    TPricingDM dm(8104);
    Start(dm, 1, 1, "2");
    dm.OpenAllLists();
    dm.PriceLineFromLists(true);
    AddLine(dm, "3");
    dm.PriceLineFromLists(true);
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("500"));
    const QString question = QStringLiteral("question:销售定价条件已经改变，是否需要更新存货行的价格？");
    answers.Answer({2});
    dm.PriceListChanged(2);
    EXPECT_EQ(answers.texts, QStringList{question});
    EXPECT_EQ(FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("500"));
    EXPECT_FALSE(dm.PricingChanged());
    dm.SalesOrgChanged(QString());
    EXPECT_EQ(answers.texts.size(), 1);
    answers.Answer({1});
    dm.PriceListChanged(3);
    dm.DiscountListChanged(2);
    EXPECT_EQ(answers.texts.size(), 3);
    EXPECT_EQ(dm.Header("PLCode") + u' ' + dm.Header("DiscCode"), QStringLiteral("3 2"));
    QStringList lines;
    for (int row = 1; row <= 2; ++row) {
        dm.cdsItem.SetRecNo(row);
        lines << FieldTexts(dm.cdsItem, {"Qty", "DiscPrcnt", "Price", "ItTotalFC"});
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Qty=2 DiscPrcnt=3 Price=97 ItTotalFC=194"),
                                  QStringLiteral("Qty=3 DiscPrcnt=3 Price=97 ItTotalFC=291")}));
    EXPECT_EQ(FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("485"));
}

// The quantity handler applies the breaks of the new quantity to the list
// price; a line copied from a source document keeps price and discount.
TEST_P(SalPricing, QuantityChangeAppliesTheBreaks)
{
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "copied" : "own");
        TPricingDM dm(8104);
        Start(dm, 3, 1, "1");
        dm.OpenAllLists();
        dm.PriceLineFromLists(true);
        if (copied)
            dm.SetLine({{"BaseEntry", Variant(5)}});
        Variant qty(QStringLiteral("60"));
        QString errorText;
        bool error = false;
        dm.QtyChanged(qty, errorText, error);
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
        EXPECT_EQ(FieldTexts(dm.cdsItem, {"FixPrice", "DiscPrcnt", "Price", "ItTotalFC"}),
                  copied ? QStringLiteral("FixPrice=100 DiscPrcnt= Price=100 ItTotalFC=6000")
                         : QStringLiteral("FixPrice=100 DiscPrcnt=8 Price=92 ItTotalFC=5520"));
        EXPECT_EQ(FieldText(dm.cdsEntry, "NetTotalFC"), FieldText(dm.cdsItem, "ItTotalFC"));
    }
}

// The default price of a picked item by the sales option PriceFor.
TEST_P(SalPricing, DefaultPriceOfANewLine)
{
    Run({"INSERT INTO T0360020 (SourceID, CustomerID, PartID, PartIndex, PartNum, Price) VALUES (1, 1, 7, 1, 'K-7', 70)",
         "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocDate) VALUES (1, 1, 'AC', '2026-02-01'), "
         "(2, 1, 'AC', '2026-01-01')",
         "INSERT INTO T0810320 (DocEntry, DocIt, PartID, Qty, FixPrice, Price, DiscPrcnt, ExchRate) VALUES "
         "(1, 1, 7, 1, 75, 60, 20, 1), (2, 1, 7, 1, 50, 50, 0, 1)"});
    struct Case {
        const char* priceFor;
        const char* expected;
    };
    const Case cases[] = {
        {"1", "FixPrice= Price= DiscPrcnt="},       {"6", "FixPrice=100 Price=100 DiscPrcnt="},
        {"4", "FixPrice=80 Price=80 DiscPrcnt="},   {"5", "FixPrice=70 Price=70 DiscPrcnt="},
        {"2", "FixPrice=90 Price=90 DiscPrcnt="},   {"3", "FixPrice=75 Price=60 DiscPrcnt=20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceFor);
        SetSalOption(QStringLiteral("PriceFor = '%1'").arg(QLatin1String(c.priceFor)).toLatin1().constData());
        TPricingDM dm(8104);
        dm.NewDocument();
        dm.SetHeader({{"CustomerID", Variant(1)}, {"PLCode", Variant(2)}, {"DiscCode", Variant(1)}});
        dm.OpenAllLists();
        // Two lines: the second reads the customer item source again.
        for (int row = 1; row <= 2; ++row) {
            AddLine(dm, "0");
            EXPECT_EQ(FieldTexts(dm.cdsItem, {"FixPrice", "Price", "DiscPrcnt"}), QLatin1String(c.expected)) << row;
        }
    }
}

// The minimum price holds only while the document is being approved, with
// CTRPRICE on and the line's price control on.
TEST_P(SalPricing, MinimumPriceOnlyWhileAuditing)
{
    const auto order = [](TPricingDM& dm, bool priceControl) {
        dm.NewDocument();
        dm.SetHeader({{"CustomerID", Variant(1)}, {"PLCode", Variant(1)}, {"DiscCode", Variant(1)}});
        dm.AddItemLine(7);
        dm.cdsItem.SetRecNo(1);
        dm.SetLine({{"Qty", Variant(1)}, {"SalPricePol", Variant(priceControl)}, {"SalPricLimit", Variant(120)}});
        dm.OpenAllLists();
        dm.PriceLineFromLists(true);
        dm.cdsItem.Post();
    };
    const QString refusal = QStringLiteral("价格限制：第1行螺钉存货的销售价格小于最低限制销售价。");
    SetUserSwitches("CTRPRICE = 1");
    billtest::Warnings answers;
    {
        TPricingDM dm(8101);
        order(dm, true);
        // Outside the approval the sales checks pass the line.
        dm.ValidateDocument();
        EXPECT_EQ(dm.ValidationText, QStringLiteral("stop"));
        Approve(dm, answers);
        EXPECT_EQ(dm.validations, (std::vector<bool>{false, true}));
        EXPECT_TRUE(answers.texts.join(u'\n').contains(refusal)) << answers.texts.join(u'\n').toStdString();
        EXPECT_FALSE(dm.InAudit());
    }
    // Price control off, or CTRPRICE off: the audit gets past the check.
    for (const bool control : {false, true}) {
        if (control)
            SetUserSwitches("CTRPRICE = 0");
        TPricingDM dm(8101);
        order(dm, control);
        Approve(dm, answers);
        EXPECT_FALSE(answers.texts.join(u'\n').contains(refusal)) << answers.texts.join(u'\n').toStdString();
    }
}

// The credit check before an approval: 10 000 - 6 000 - 2 000 + 500 leaves
// 2 500, so a delivery of 2 600 is refused and one of 2 500 goes on to the
// approval; the check is skipped for other types, approved documents and
// with either switch off; a customer without its row is refused.
TEST_P(SalPricing, CreditCheckBeforeTheApproval)
{
    Run({"INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (1, 1, 'AC', 6000, 6000)",
         "INSERT INTO T0810200 (DocEntry, CustomerID, DocStatus, DocTotal) VALUES (1, 1, 'AC', 2000)",
         "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 1, 1, 1, 2000)",
         "INSERT INTO T0810400 (DocEntry, ObjType, CustomerID, DocStatus, DocTotal, OpenDlvBalance) "
         "VALUES (1, 8104, 1, 'AC', 500, 500)"});
    SetSalOption("CreditLimit = 1");
    SetUserSwitches("CTRCREDIT = 1");
    const QString shortText = QStringLiteral("information:客户信用余额不足，无法继续进行此销售业务的处理。");
    struct Case {
        const char* name;
        int objType;
        int customer;
        const char* total;
        const char* status;
        const char* refusal;   // empty: the approval runs
    };
    const Case cases[] = {
        {"2 600 refused", 8102, 1, "2600", "CG", "information:客户信用余额不足，无法继续进行此销售业务的处理。"},
        {"2 500 passes", 8102, 1, "2500", "CG", ""},
        {"an invoice too", 8103, 1, "2600", "CG", "information:客户信用余额不足，无法继续进行此销售业务的处理。"},
        {"a consignment too", 8106, 1, "2600", "CG", "information:客户信用余额不足，无法继续进行此销售业务的处理。"},
        {"an order is not checked", 8101, 1, "2600", "CG", ""},
        {"an approved document is not checked", 8102, 1, "2600", "CH", ""},
        {"no customer row", 8102, 9, "1", "CG", "information:客户信用余额检查错误。"},
    };
    billtest::Warnings answers;
    const auto approve = [&](const Case& c) {
        TPricingDM dm(c.objType);
        dm.NewDocument();
        dm.SetHeader({{"CustomerID", Variant(c.customer)}, {"PLCode", Variant(1)}, {"DiscCode", Variant(1)},
                      {"DocTotal", Variant(QString::fromLatin1(c.total))},
                      {"DocStatus", Variant(QString::fromLatin1(c.status))}});
        Approve(dm, answers);
        return std::pair{dm.validations, answers.texts.isEmpty() ? QString() : answers.texts.first()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [validations, first] = approve(c);
        if (*c.refusal) {
            EXPECT_EQ(first, QString::fromUtf8(c.refusal));
            EXPECT_TRUE(validations.empty());
        } else {
            EXPECT_FALSE(first.startsWith(shortText.left(14))) << first.toStdString();
            EXPECT_EQ(validations, std::vector<bool>{true});
        }
    }
    // Either switch off: 2 600 goes on to the approval.
    SetSalOption("CreditLimit = 0");
    EXPECT_EQ(approve(cases[0]).first, std::vector<bool>{true});
    SetSalOption("CreditLimit = 1");
    SetUserSwitches("CTRCREDIT = 0");
    EXPECT_EQ(approve(cases[0]).first, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(Backends, SalPricing, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
