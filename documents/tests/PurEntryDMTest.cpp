// The purchase document module on a logged-in shell of the in-process
// server, over the purchase order's tables (object type 3301): the plant's
// warehouses, the supplier fill with its memo and contact, the refusals of
// a typed supplier, typed item codes filling lines with the last purchase
// price, the expense spread ("A" 100 over three lines, "W" by weight), the
// purchase checks in their order, and a draft saved with its lines and
// expense row, on both backends.

#include "documents/purchase/PurEntryDM.h"
#include "documents/purchase/PurFinders.h"
#include "documents/purchase/PurPriceListForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/TestPurchase.h"
#include "documents/tests/TestDoc.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <array>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class TTestPurDM : public TPurEntryDM {
public:
    explicit TTestPurDM(int objType) : TPurEntryDM(nullptr, objType)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_PURDocOrder"));
        cdsItem.SetProviderName(QStringLiteral("QX_PURDocOrderIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocOrder"));
        cdsExpns.SetProviderName(QStringLiteral("QX_PURDocOrderExpns"));
    }
    QString Header(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
    QStringList Lines(const char* field) { return doctest::LineTexts(*this, field); }
    void SetLine(int row, const char* field, const Variant& value)
    {
        cdsItem.SetRecNo(row);
        cdsItem.Edit();
        cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        cdsItem.Post();
    }
    // A typed item code at the first blank row, as the grid would.
    QString TypeItem(const char* code)
    {
        cdsItem.SetRecNo(LineCount() + 1);
        Variant value{QString::fromLatin1(code)};
        QString text;
        bool error = false;
        PartCodeEntered(value, text, error);
        return error ? text : QString();
    }
    QString TypeSupplier(const char* code)
    {
        Variant value{QString::fromLatin1(code)};
        QString text;
        bool error = false;
        SupplierCodeEntered(value, text, error);
        return error ? text : QString();
    }
    void Qty(int row, const char* qty)
    {
        cdsItem.SetRecNo(row);
        Variant q{QString::fromLatin1(qty)};
        QString text;
        bool error = false;
        QtyChanged(q, text, error);
    }
    void SetState(int state) { m_stateCode = state; }
    void AddFee(int lineNum, const char* method, int amount)
    {
        cdsExpns.Append();
        cdsExpns.FieldByName(QStringLiteral("LineNum")).SetAsInteger(lineNum);
        cdsExpns.FieldByName(QStringLiteral("ExpnsID")).SetAsInteger(1);
        cdsExpns.FieldByName(QStringLiteral("DistrbMthd")).SetAsString(QLatin1String(method));
        cdsExpns.FieldByName(QStringLiteral("LineTotal")).SetAsInteger(amount);
        cdsExpns.FieldByName(QStringLiteral("LineTotalFC")).SetAsInteger(amount);
        cdsExpns.Post();
    }
};

// The dialog's picture in TALLY_RENDER_DIR, when it is set.
void Render(QWidget& widget, const char* name)
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget.grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

using PurEntry = purtest::PurchaseFixture;

// A supplier typed by code fills the header (terms, memo, first contact
// with its phone); a code of two suppliers' start would open the picker, an
// unknown one is refused; with lines the supplier no longer changes. Typed
// item codes become lines at the last purchase price; an expense "A" of
// 100 spreads 33.33, 33.34, 33.33; a line without warehouse of the plant
// fails the check; with one, the draft is stored with its lines and its
// expense row (SuppTag set).
TEST_P(PurEntry, SupplierLinesExpensesAndDraftSave)
{
    // The account set's default PriceFor "1" fills no price; "2" the last
    // purchase price.
    ClientDataSet& options = *QXDllExport::InitPurValueData;
    options.Edit();
    options.FieldByName(QStringLiteral("PriceFor")).SetAsString(QStringLiteral("2"));
    options.Post();
    TTestPurDM dm(3301);
    dm.NewDocument();
    dm.PlantChanged(QStringLiteral("01"));
    EXPECT_EQ(dm.Header("FTCode"), QStringLiteral("01"));
    EXPECT_EQ(dm.Header("ShipToID") + dm.Header("ShipTo"), QStringLiteral("2天津市南京路2号"));
    EXPECT_EQ(dm.Header("PayToID") + dm.Header("PayTo"), QStringLiteral("1天津市河西路1号"));

    EXPECT_EQ(dm.TypeSupplier("ZZ"), QStringLiteral("输入供应商代码错误。"));
    EXPECT_EQ(dm.TypeSupplier("S01"), QString());
    for (auto [field, value] : {std::pair{"SupplierID", "5"}, {"DocSuppName", "华北钢材"}, {"JrnlMemo", "采购订单 - 华北钢材"},
                                {"PayTerm", "30"}, {"LinkManID", "7"}, {"LinkMan", "赵经理"}, {"LinkPhone", "010-6000-3"}}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(dm.Header(field), QString::fromUtf8(value));
    }

    for (const char* code : {"M001", "M002", "M003"})
        ASSERT_EQ(dm.TypeItem(code), QString()) << code;
    EXPECT_EQ(dm.TypeItem("X9"), QStringLiteral("输入存货编码无效。"));
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(dm.Lines("Price"), (QStringList{"8", "5", "2"}));
    EXPECT_EQ(dm.Lines("UMCode"), (QStringList{"PC", "PC", "PC"}));
    EXPECT_EQ(dm.TypeSupplier("S02"), QStringLiteral("修改供应商需要首先清除存货行。"));
    for (int row = 1; row <= 3; ++row)
        dm.Qty(row, "1");
    EXPECT_EQ(dm.Lines("ItTotalFC"), (QStringList{"8", "5", "2"}));

    dm.AddFee(1, "A", 100);
    dm.DistributeExpenses();
    EXPECT_EQ(dm.Lines("DistrbSum"), (QStringList{"33.33", "33.34", "33.33"}));
    // "W": by the lines' weight.
    dm.cdsExpns.Edit();
    dm.cdsExpns.FieldByName(QStringLiteral("DistrbMthd")).SetAsString(QStringLiteral("W"));
    dm.cdsExpns.Post();
    dm.SetLine(1, "Weight1", Variant(1));
    dm.SetLine(2, "Weight1", Variant(0));
    dm.SetLine(3, "Weight1", Variant(3));
    dm.DistributeExpenses();
    EXPECT_EQ(dm.Lines("DistrbSum"), (QStringList{"25", "0", "75"}));

    // The checks in their order: the warehouse of the plant after the
    // quantity.
    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("选择的第1行钢板存货的业务发生仓库无效。"));
    dm.SetLine(2, "Qty", Variant(0));
    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("选择的第1行钢板存货的业务发生仓库无效。"));
    for (int row = 1; row <= 3; ++row)
        dm.SetLine(row, "WHCode", Variant(QStringLiteral("W1")));
    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("数量无效：第2行钢管存货的数量必须大于零。"));
    dm.Qty(2, "2");

    ASSERT_TRUE(dm.SaveDocument()) << dm.ValidationText.toStdString();
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0330120 WHERE DocEntry = %1").arg(entry)).ToInt(), 3);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SUM(ItTotalFC) FROM T0330120 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("20"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0330130 WHERE DocEntry = %1 AND SuppTag = 1").arg(entry)).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT JrnlMemo FROM T0330100 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("采购订单 - 华北钢材"));
}

// The item fill of a purchase line (the trade base's fill with the
// purchase side's fields): the header's plant, buyer, currency and
// delivery date; the purchase unit, a pack rate of 1 without pack unit;
// with PriceFor "5" the supplier's source row of the item gives its part
// number, default property, price and processing price, an item without
// one falls back to the last purchase price; the order's follow-up
// quantities start at 0.
TEST_P(PurEntry, TheItemFillOfAPurchaseLine)
{
    Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, PartNum, Price, FeePrice, DefProp0) "
                           "VALUES (1, 5, 1, 0, 'HB-01', 7.5, 1.2, '冷轧'), (2, 6, 2, 0, 'WJ-02', 4, 0, NULL)"));
    // Item 3 is bought in boxes of 12.
    Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"));
    Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                           "VALUES (1, 3, 'BOX', '箱', 'Q', 1, 12, 'PC', 'Q', 12)"));
    Execute(QStringLiteral("UPDATE T0101011 SET PurPackUM = 'BOX' WHERE PurPartID = 3"));
    ClientDataSet& options = *QXDllExport::InitPurValueData;
    options.Edit();
    options.FieldByName(QStringLiteral("PriceFor")).SetAsString(QStringLiteral("5"));
    options.Post();
    TTestPurDM dm(3301);
    dm.NewDocument();
    dm.PlantChanged(QStringLiteral("01"));
    ASSERT_EQ(dm.TypeSupplier("S01"), QString());
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("BuyerID")).SetAsInteger(3);
    dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 9))));
    dm.cdsEntry.Post();
    for (const char* code : {"M001", "M002", "M003"})
        ASSERT_EQ(dm.TypeItem(code), QString()) << code;
    // Per line: M001 with the supplier's source row, M002 without one (the
    // last purchase price), M003 with its pack unit.
    struct Case {
        const char* field;
        std::array<const char*, 3> lines;
    };
    for (const Case& c : {Case{"FTCode", {"01", "01", "01"}}, {"BuyerID", {"3", "3", "3"}}, {"ItCur", {"RMB", "RMB", "RMB"}},
                          {"UMCode", {"PC", "PC", "PC"}}, {"PurUM", {"PC", "PC", "PC"}}, {"PackUM", {"", "", "BOX"}},
                          {"PackUMRate", {"1", "1", "12"}}, {"VendorNum", {"HB-01", "", ""}}, {"DefProp0", {"冷轧", "", ""}},
                          {"FixPrice", {"7.5", "5", "2"}}, {"Price", {"7.5", "5", "2"}}, {"FeePrice", {"1.2", "", ""}},
                          {"PurBasePrice", {"9", "0", "0"}}, {"ItStatus", {"0", "0", "0"}},
                          {"ItReqDate", {"2026-03-09", "2026-03-09", "2026-03-09"}}, {"ReceiveQty", {"0", "0", "0"}},
                          {"InvoiceQty", {"0", "0", "0"}}}) {
        SCOPED_TRACE(c.field);
        const QStringList lines = dm.Lines(c.field);
        ASSERT_EQ(lines.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i].left(10), QString::fromUtf8(c.lines[size_t(i)])) << "line " << i + 1;
    }
}

// The supplier's master file and the contact on the purchase side: the
// information texts without them; else "供应商主文件" for the header's
// supplier and the contact's dialog of the supplier kind "S".
TEST_P(PurEntry, SupplierMasterAndContactDialogs)
{
    TTestPurDM dm(3301);
    dm.NewDocument();
    {
        billtest::Warnings w;
        dm.ShowSupplierMaster();
        dm.ShowContactInfo();
        EXPECT_EQ(w.texts, (QStringList{QStringLiteral("information:没有选择供应商。"),
                                        QStringLiteral("information:没有选择联系人。")}));
    }
    ASSERT_EQ(dm.TypeSupplier("S01"), QString());
    int shownSupplier = 0, shownContact = 0;
    QString title, kind;
    tallytest::ModalSteps steps{{QStringLiteral("ShowSuppInfoForm"),
                                 [&](QDialog& d) {
                                     auto& file = static_cast<TShowSuppInfoForm&>(d);
                                     shownSupplier = file.SupplierToShow;
                                     title = file.windowTitle();
                                     d.reject();
                                 }},
                                {QStringLiteral("LinkmanInfoForm"), [&](QDialog& d) {
                                     auto& info = static_cast<TLinkmanInfoForm&>(d);
                                     shownContact = info.ContactID;
                                     kind = info.ContactKind;
                                     d.reject();
                                 }}};
    dm.ShowSupplierMaster();
    dm.ShowContactInfo();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(shownSupplier, 5);
    EXPECT_EQ(title, QStringLiteral("供应商主文件"));
    EXPECT_EQ(shownContact, 7);
    EXPECT_EQ(kind, QStringLiteral("S"));
}

// The trade base's fee dialog on the purchase side: kind "P"; a fee of 6
// at 13 % goes into FeeSumFC; with IncludeTax off the header keeps no tax;
// "W" by the lines' weight, none weighed, on the last line; the expense row
// is stored with SuppTag. A document no longer a draft opens it read only.
TEST_P(PurEntry, FeeDialogOnThePurchaseSide)
{
    Execute(QStringLiteral("INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName) VALUES (1, 'F01', '运费')"));
    Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'V13', '增值税', 13)"));
    TTestPurDM dm(3301);
    dm.NewDocument();
    dm.PlantChanged(QStringLiteral("01"));
    ASSERT_EQ(dm.TypeSupplier("S01"), QString());
    for (const char* code : {"M001", "M002"})
        ASSERT_EQ(dm.TypeItem(code), QString()) << code;
    for (int row = 1; row <= 2; ++row) {
        dm.Qty(row, "1");
        dm.SetLine(row, "WHCode", Variant(QStringLiteral("W1")));
        dm.SetLine(row, "Price", Variant(4));
        dm.SetLine(row, "ItTotalFC", Variant(4));
    }
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("IncludeTax")).SetAsBoolean(false);
    dm.cdsEntry.Post();
    dm.IncludeTaxChanged();
    QString kind;
    QStringList readOnly;
    const auto script = [&](QDialog& d) {
        auto& fees = static_cast<TEntryFeeForm&>(d);
        kind = fees.Kind;
        readOnly << (fees.IsReadOnly() ? QStringLiteral("read only") : QStringLiteral("writable"));
        doctest::EnterFirstFee(fees, "6", 1, "W");
    };
    {
        tallytest::ModalSteps steps{{QStringLiteral("EntryFeeForm"), script}};
        dm.EditDocumentFees();
    }
    EXPECT_EQ(kind, QStringLiteral("P"));
    EXPECT_EQ(dm.Header("FeeSumFC"), QStringLiteral("6"));
    EXPECT_EQ(dm.Header("TaxSumFC"), QString());
    EXPECT_EQ(dm.Lines("DistrbSumFC"), (QStringList{"0", "6"}));
    ASSERT_TRUE(dm.SaveDocument()) << dm.ValidationText.toStdString();
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0330130 WHERE DocEntry = %1 AND SuppTag = 1 AND LineTotalFC = 6")
                         .arg(entry))
                  .ToInt(),
              1);

    // Approved: the dialog shows, changes nothing.
    dm.SetState(3);
    {
        tallytest::ModalSteps steps{{QStringLiteral("EntryFeeForm"), script}};
        dm.EditDocumentFees();
    }
    EXPECT_EQ(readOnly, (QStringList{"writable", "read only"}));
    EXPECT_EQ(dm.Header("FeeSumFC"), QStringLiteral("6"));
}

// The recent purchase prices of the line's item: order lines of every
// supplier without drafts and lines in status "0", newest first, each
// price in its document's currency format; the document's supplier only;
// the receipt prices. The dialog keeps its kind and box: opened again for
// another supplier it lists that supplier's receipts (none), then orders.
// The order finder hides closed and cancelled orders until a search, which
// takes the typed text only as a quoted literal.
TEST_P(PurEntry, PriceHistoryAndOrderFinder)
{
    Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                           "LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 3, '$,0.00', '美元', '$', '分', 3, 0, 1)"));
    Execute(QStringLiteral(
        "INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, DocCur, "
        "Remark) VALUES (1001, 3301, 'PO1', '2026-03-01', 'AC', 5, 'S01', '华北钢材', 'USD', NULL), "
        "(1002, 3301, 'PO2', '2026-03-04', 'CG', 5, 'S01', '华北钢材', 'USD', NULL), "
        "(1003, 3301, 'PO3', '2026-03-03', 'AC', 6, 'S02', '华北五金', 'USD', NULL), "
        "(1004, 3301, 'PO4', '2026-03-02', 'CL', 5, 'S01', '华北钢材', 'USD', 'O''B')"));
    Execute(QStringLiteral("INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, UMName, Qty, Price, ItStatus) VALUES "
                           "(1001, 1, 1, 1, '个', 2, 10, 'N'), (1002, 1, 1, 1, '个', 2, 11, '0'), "
                           "(1003, 1, 1, 1, '个', 3, 12.5, 'N'), (1004, 1, 1, 1, '个', 1, 13, '0'), "
                           "(1004, 2, 2, 1, '个', 1, 14, 'C'), (1004, 3, 3, 2, '个', 1, 15, 'N')"));
    Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, DocSuppName, "
                           "DocCur) VALUES (2001, 3302, 'PD1', '2026-03-02', 'AC', 5, '华北钢材', 'USD'), "
                           "(2002, 3302, 'PD2', '2026-03-05', 'CG', 5, '华北钢材', 'USD')"));
    Execute(QStringLiteral("INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, UMName, Qty, Price) VALUES "
                           "(2001, 1, 1, 1, '个', 4, 8.5), (2002, 1, 1, 1, '个', 4, 9)"));

    TTestPurDM dm(3301);
    dm.NewDocument();
    ASSERT_EQ(dm.TypeSupplier("S01"), QString());
    ASSERT_EQ(dm.TypeItem("M001"), QString());
    dm.cdsItem.SetRecNo(1);
    QStringList seen;
    const auto rows = [&](TPurPriceListForm& form) {
        ClientDataSet& ds = *form.cdsPrice;
        QStringList out{form.Kind + u' ' + QString::number(ds.RecordCount())};
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("DocNum")).AsString() + u' ' + ds.FieldByName(QStringLiteral("Price")).DisplayText() +
                       u' ' + ds.FieldByName(QStringLiteral("DocSuppName")).AsString();
        return out.join(u',');
    };
    {
        tallytest::ModalSteps steps{{QStringLiteral("PurPriceListForm"), [&](QDialog& d) {
                                         auto& form = static_cast<TPurPriceListForm&>(d);
                                         seen << form.windowTitle() + u' ' + form.lbPartCode->text() + u' ' + rows(form);
                                         Render(form, "PurPriceListForm");
                                         form.cbAll->click();
                                         seen << rows(form);
                                         form.edType->setCurrentIndex(1);
                                         seen << rows(form);
                                         form.btnOkClick();
                                     }}};
        dm.ShowLastPrice();
        ASSERT_TRUE(steps.Finished());
    }
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("SupplierID")).SetAsInteger(6);
    dm.cdsEntry.Post();
    {
        tallytest::ModalSteps steps{{QStringLiteral("PurPriceListForm"), [&](QDialog& d) {
                                         auto& form = static_cast<TPurPriceListForm&>(d);
                                         seen << form.edType->currentText() + u' ' + rows(form);
                                         form.edType->setCurrentIndex(0);
                                         seen << rows(form);
                                         form.reject();
                                     }}};
        dm.ShowLastPrice();
        ASSERT_TRUE(steps.Finished());
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("最近采购价格列表 M001 PO 3,PO3 $12.50 华北五金,PO4 $14.00 华北钢材,PO1 $10.00 华北钢材"),
                                 QStringLiteral("PO 2,PO4 $14.00 华北钢材,PO1 $10.00 华北钢材"),
                                 QStringLiteral("PD 1,PD1 $8.50 华北钢材"), QStringLiteral("收货采购订单价格 PD 0"),
                                 QStringLiteral("PO 1,PO3 $12.50 华北五金")}));

    EXPECT_EQ(TKeyFindForm::SearchCondition(PurFinders::Order(), QStringLiteral("O'B")),
              QStringLiteral("DocSuppName LIKE '%O''B%' OR SuppCode LIKE '%O''B%' OR POCode LIKE '%O''B%' OR DocNum LIKE '%O''B%' "
                             "OR StatusDesc LIKE '%O''B%' OR Remark LIKE '%O''B%'"));
    // The receipt's search adds the supplier's reference number; the
    // invoice's is the order's.
    for (const auto& [kind, condition] :
         {std::pair{&PurFinders::Receipt(), "DocSuppName LIKE '%v%' OR SuppCode LIKE '%v%' OR PONum LIKE '%v%' OR POCode LIKE "
                                            "'%v%' OR DocNum LIKE '%v%' OR StatusDesc LIKE '%v%' OR Remark LIKE '%v%'"},
          std::pair{&PurFinders::Invoice(), "DocSuppName LIKE '%v%' OR SuppCode LIKE '%v%' OR POCode LIKE '%v%' OR DocNum "
                                            "LIKE '%v%' OR StatusDesc LIKE '%v%' OR Remark LIKE '%v%'"}}) {
        EXPECT_EQ(TKeyFindForm::SearchCondition(*kind, QStringLiteral("v")), QString::fromUtf8(condition)) << kind->title.toStdString();
        EXPECT_EQ(kind->where, QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'"));
    }
    TKeyFindForm finder(PurFinders::Order(), nullptr);
    finder.cdsData->SetRemoteServer(QXDllExport::AppServer);
    QStringList listed;
    const auto numbers = [&] {
        QStringList out;
        for (finder.cdsData->First(); !finder.cdsData->Eof(); finder.cdsData->Next())
            out << finder.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
        return out.join(u',');
    };
    tallytest::ModalSteps steps{{QStringLiteral("PurOrderFindFrom"), [&](QDialog&) {
                                     listed << finder.windowTitle() + u' ' + numbers();
                                     Render(finder, "PurOrderFindFrom");
                                     finder.edValue->setText(QStringLiteral("O'B"));
                                     finder.Search();
                                     listed << numbers();
                                     finder.edValue->clear();
                                     finder.Search();
                                     listed << numbers();
                                     finder.cdsData->First();
                                     finder.Choose();
                                 }}};
    EXPECT_EQ(finder.exec(), QDialog::Accepted);
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(listed, (QStringList{QStringLiteral("从清单选择 PO2,PO3,PO1"), QStringLiteral("PO4"),
                                   QStringLiteral("PO2,PO3,PO4,PO1")}));
    EXPECT_EQ(finder.KeyValue.ToInt(), 1002);
}

INSTANTIATE_TEST_SUITE_P(Backends, PurEntry, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
