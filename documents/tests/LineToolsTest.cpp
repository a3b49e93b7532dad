// The bill module's line tools as their dialogs' callers: the row import
// turned into stock-bill lines through the dialog, the trade rules of the
// same engine, the line column set-up opened by its command and read back
// by the line summary, and a named line layout saved to the .itd file.

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/LineImport.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/LineBillFixture.h"
#include "client/IQXActions.h"
#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/common/doctools/DocSetupForm.h"
#include "framework/common/doctools/ShowItNameForm.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

// A stock bill over a line table with the fields the line tools fill. The
// item data come from the warehouse rows: the line takes the warehouse,
// DynamicUM, a default quantity and the currency of the test (rate 3, two
// decimals). The amount hooks count their calls.
class TImportBillDM : public TCountingBillDM {
public:
    explicit TImportBillDM(QObject* owner) : TCountingBillDM(QStringLiteral("QX_TestBillLn"), BillType, owner) {}
    void ItemChanged() override
    {
        lookups << cdsPublic.ProviderName() + u' ' + cdsPublic.CommandText();
        if (cdsPublic.IsEmpty())
            return;
        for (const char* field : {"WHCode", "DynamicUM", "Qty"})
            cdsItem.FieldByName(QLatin1String(field)).SetValue(cdsPublic.FieldByName(QLatin1String(field)).Value());
        cdsItem.FieldByName(QStringLiteral("ExchRate")).SetAsInteger(3);
        cdsItem.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(2);
    }
    void AfterImportLine(ClientDataSet& rows) override { imported << rows.FieldByName(QStringLiteral("RowID")).AsInteger(); }
    // A line as typed: item, quantity, plant and warehouse.
    void AddStockLine(int partID, const char* qty, const char* plant, const char* warehouse)
    {
        AddLine(partID, qty);
        cdsItem.Edit();
        cdsItem.FieldByName(QStringLiteral("FTCode")).SetAsString(QLatin1String(plant));
        cdsItem.FieldByName(QStringLiteral("WHCode")).SetAsString(QLatin1String(warehouse));
        cdsItem.Post();
        ++totals;
    }

    QStringList lookups;
    QList<int> imported;
};

class TLineToolsForm : public TBillEntryForm {
    Q_OBJECT
public:
    TLineToolsForm()
    {
        resize(780, 400);
        CreateDataModule([](TBillEntryForm* owner) { return new TImportBillDM(owner); });
        BuildLineGrid(*this,
                      {{"ItNum", "行号"}, {"PartCode", "存货编码"}, {"ItDesc", "存货描述"}, {"Qty", "数量"},
                       {"UMName", "计量单位"}, {"Price", "单价"}, {"FTCode", "工厂"}, {"WHCode", "仓库"}},
                      80);
    }
    TImportBillDM& DM() const { return static_cast<TImportBillDM&>(*DataModule()); }
};

// Items A001 (pieces, packs "箱" of 24), A002 (pieces, counted in packs
// "打" of 12 independently) and 1003; warehouse rows of W1 in plant F1.
void Seed(tallytest::AccountSetDb& db, PluginFixture& env)
{
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), "
                              "('BOX', '箱', 'Q'), ('DZ', '打', 'B'), ('HE', '盒', 'Q')"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM, DynamicUM) VALUES "
                              "(1, 'A001', '螺丝', 'PC', 'BOX', 0), (2, 'A002', '垫片', 'PC', NULL, 1), "
                              "(3, '1003', '编号件', 'PC', NULL, 0)"));
    db.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                              "VALUES (1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', 'Q', 1, 24, 'PC', 'Q', 24), "
                              "(3, 2, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (4, 2, 'DZ', 'Q', 1, 12, 'PC', 'Q', 12), "
                              "(5, 3, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (6, NULL, 'DZ', 'B', 1, 1, 'DZ', 'B', 1), "
                              "(7, NULL, 'HE', 'Q', 1, 1, 'HE', 'Q', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'VAT13', '增值税', 13)"));
    db.Execute(QStringLiteral(
        "CREATE TABLE TTestBillLn (DocEntry int NOT NULL, DocIt int NOT NULL, ItNum int NULL, PartID int NULL, "
        "PartCode nvarchar(30) NULL, ItDesc nvarchar(100) NULL, VendorNum nvarchar(30) NULL, DefProp0 nvarchar(30) NULL, "
        "PackQty numeric(19,6) NULL, Qty numeric(19,6) NULL, OpenQty numeric(19,6) NULL, UMCode nvarchar(10) NULL, "
        "UMName nvarchar(30) NULL, PackUM nvarchar(10) NULL, PackUMName nvarchar(30) NULL, PackUMRate numeric(19,6) NULL, "
        "DynamicUM bit NULL, Price numeric(19,6) NULL, FeePrice numeric(19,6) NULL, FixPrice numeric(19,6) NULL, "
        "ExchRate numeric(19,6) NULL, DeciDigit int NULL, FTCode nvarchar(10) NULL, WHCode nvarchar(10) NULL)"));
    // Warehouse item data (the stock issue's provider; a stand-in here):
    // A002 in W1 with a default quantity of 5.
    db.Execute(QStringLiteral("CREATE TABLE TTestWHItem (PartID int NOT NULL, FTCode nvarchar(10) NOT NULL, "
                              "WHCode nvarchar(10) NOT NULL, DynamicUM bit NULL, Qty numeric(19,6) NULL)"));
    db.Execute(QStringLiteral("INSERT INTO TTestWHItem (PartID, FTCode, WHCode, DynamicUM, Qty) VALUES "
                              "(1, 'F1', 'W1', 0, 0), (2, 'F1', 'W1', 1, 5), (3, 'F1', 'W1', 0, NULL), "
                              "(1, 'F1', 'W2', 0, 99)"));
    AddBillLines(env, QStringLiteral("TestBillLn"), QStringLiteral("TTestBillLn"));
    ReplaceProviderSql(env, QStringLiteral("BMListWHMateriel"), QStringLiteral("SELECT * FROM TTestWHItem"));
}

QStringList Column(ClientDataSet& ds, const char* field, int rows)
{
    QStringList values;
    ds.First();
    for (int i = 0; i < rows && !ds.Eof(); ++i, ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values;
}

class LineTools : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed(env->server.Set(QStringLiteral("demo")), *env);
        Relogin();
        form.reset(TQXCustomForm::Create<TLineToolsForm>());
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    }
    void TearDown() override
    {
        TDataRowImportForm::RunOpenDialog = savedOpen;
        form.reset();
        BillEntry::TearDown();
    }
    // ImportLines with the dialog reading a workbook, dropping its invalid
    // rows and closing with OK (or cancelling).
    void Import(const char* workbook, bool clearAll, bool prices, bool ok = true)
    {
        const QString path = Fixture(workbook);
        TDataRowImportForm::RunOpenDialog = [path](QWidget*) { return path; };
        Warnings answers;   // "完成Excel文件读取！", then yes to "确认删除全部无效数据行。"
        answers.Answer({1, 1});
        tallytest::ModalSteps steps{{QStringLiteral("DataRowImportForm"), [&](QDialog& d) {
                                         auto& dialog = static_cast<TDataRowImportForm&>(d);
                                         dialog.BrowseFile();
                                         dialog.DeleteInvalidRows();
                                         dialog.ckClearAll->setChecked(clearAll);
                                         dialog.ckPrice->setChecked(prices);
                                         if (ok)
                                             dialog.Choose();
                                         else
                                             dialog.reject();
                                     }}};
        form->DM().RowActions().RowImport();
        EXPECT_TRUE(steps.Finished());
        EXPECT_FALSE(steps.timedOut);
    }

    std::unique_ptr<TLineToolsForm> form;
    std::function<QString(QWidget*)> savedOpen = TDataRowImportForm::RunOpenDialog;
};

TEST_P(LineTools, ImportTurnsTheRowsIntoStockBillLines)
{
    TImportBillDM& dm = form->DM();
    dm.SetHeader("FTCode", Variant(QStringLiteral("F1")));
    dm.SetHeader("WHCode", Variant(QStringLiteral("W1")));
    dm.AddStockLine(1, "2", "F1", "W1");

    // Kept lines, then one line per valid row (the sheet's rows 1, 2 and 4).
    Import("import-captions.xlsx", false, true);
    ASSERT_EQ(dm.LineCount(), 4);
    EXPECT_EQ(dm.imported, (QList<int>{1, 2, 4}));
    EXPECT_EQ(dm.amounts, 3);
    EXPECT_EQ(dm.totals, 4);
    // Stock bill with plant and warehouse: the item data by warehouse.
    ASSERT_EQ(dm.lookups.size(), 3);
    EXPECT_EQ(dm.lookups.first(), QStringLiteral("QX_BMListWHMateriel WHERE PartID = 1 AND FTCode = 'F1' AND WHCode = 'W1'"));
    ClientDataSet& lines = dm.cdsItem;
    EXPECT_EQ(Column(lines, "DocIt", 4), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(lines, "ItNum", 4), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(lines, "PartCode", 4), (QStringList{"", "A001", "A002", "1003"}));
    EXPECT_EQ(Column(lines, "ItDesc", 4), (QStringList{"", "螺丝", "垫片", "编号件"}));
    EXPECT_EQ(Column(lines, "WHCode", 4), (QStringList{"W1", "W1", "W1", "W1"}));
    // The row's quantity only where the item data left 0 (A002 brought 5);
    // the open quantity with it.
    EXPECT_EQ(Column(lines, "Qty", 4), (QStringList{"2", "12", "5", ""}));
    EXPECT_EQ(Column(lines, "OpenQty", 4), (QStringList{"", "12", "", ""}));
    EXPECT_EQ(Column(lines, "UMCode", 4), (QStringList{"", "PC", "PC", "PC"}));
    EXPECT_EQ(Column(lines, "UMName", 4), (QStringList{"", "个", "个", "个"}));
    // A002 counts packs independently: its pack unit is not taken.
    EXPECT_EQ(Column(lines, "PackUM", 4), (QStringList{"", "BOX", "", ""}));
    // Pack rates through the server's conversion (one box is 24 pieces).
    EXPECT_EQ(Column(lines, "PackUMRate", 4), (QStringList{"", "24", "1", "1"}));
    // Prices 5, 3.5 and 2 in the line's currency: / 3 to two decimals.
    EXPECT_EQ(Column(lines, "Price", 4), (QStringList{"", "1.67", "1.17", "0.67"}));
    EXPECT_EQ(Column(lines, "FixPrice", 4), (QStringList{"", "1.67", "1.17", "0.67"}));
    EXPECT_EQ(Column(lines, "DefProp0", 4), (QStringList{"", "红", "", ""}));
    // Padded again, guards set, and the lines save.
    EXPECT_GT(lines.RecordCount(), 4);
    EXPECT_TRUE(dm.LineEventGuard);
    EXPECT_TRUE(dm.FieldGuard);
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(Count("TTestBillLn"), 4);

    // Cancelled: nothing changes. Replacing without prices: the old lines go.
    Import("import-captions.xlsx", true, true, false);
    EXPECT_EQ(dm.LineCount(), 4);
    Import("import-fields.xls", true, false);
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(dm.totals, 3);
    EXPECT_EQ(Column(lines, "PartCode", 3), (QStringList{"A001", "A002", "1003"}));
    EXPECT_EQ(Column(lines, "Price", 3), (QStringList{"", "", ""}));
}

// Trade documents: the row's price becomes the undiscounted price in the
// line's currency, the price follows it, the amount and the open quantity
// follow the quantity; bills keep the price and copy it to FixPrice.
TEST(LineImportRules, TradeAndBillPrices)
{
    const auto make = [](ClientDataSet& ds, std::initializer_list<const char*> fields) {
        for (const char* f : fields) {
            const QString name = QLatin1String(f);
            const bool text = name.contains(QLatin1String("Code")) || name.contains(QLatin1String("UM")) ||
                              name == QLatin1String("ItDesc") || name.startsWith(QLatin1String("DefProp"));
            if (name == QLatin1String("DlvDate") || name == QLatin1String("ItReqDate"))
                ds.AddField(name, platform::FieldType::DateTime);
            else if (name == QLatin1String("DynamicUM"))
                ds.AddField(name, platform::FieldType::Boolean);
            else if (name.startsWith(QLatin1String("PackUMRate")))
                ds.AddField(name, platform::FieldType::Float);
            else
                ds.AddField(name, text ? platform::FieldType::String : platform::FieldType::Float, text ? 30 : 0);
        }
        ds.CreateDataSet();
    };
    ClientDataSet header, row, line;
    make(header, {"DlvDate"});
    header.Append();
    header.FieldByName(QStringLiteral("DlvDate")).SetValue(Day(4, 1));
    header.Post();
    make(row, {"PartID", "PartCode", "ItDesc", "PackQty", "Qty", "UMCode", "UMName", "PackUM", "PackUMName",
               "PackUMRate", "Price", "FeePrice", "DefProp0", "Factor0"});
    make(line, {"PartID", "PartCode", "ItDesc", "ItReqDate", "PackQty", "Qty", "OpenQty", "UMCode", "UMName", "PackUM",
                "PackUMName", "PackUMRate", "DynamicUM", "Price", "FeePrice", "FixPrice", "ExchRate", "DeciDigit",
                "ItTotalFC", "Factor0"});
    row.Append();
    for (auto [field, value] : {std::pair{"PartID", Variant(2)}, {"PartCode", Variant("A002")}, {"Qty", Variant(3)},
                                {"UMCode", Variant("PC")}, {"PackUMRate", Variant(12)}, {"Price", Variant(10.005)},
                                {"FeePrice", Variant(0)}, {"Factor0", Variant(1.5)}})
        row.FieldByName(QLatin1String(field)).SetValue(value);
    row.Post();

    struct Case {
        LineImport::Prices prices;
        double lineQty;   // what the item data put into the line
        double rate;
        const char* price;
        const char* fixPrice;
        const char* total;
        const char* openQty;
    };
    const Case cases[] = {
        // 10.005 / 1 to 2 decimals; Qty taken from the row; 3 x 10.01.
        {LineImport::Prices::Trade, 0, 1, "10.01", "10.01", "30.03", "3"},
        // The line's own quantity stays and the open quantity follows it;
        // a rate of 0 counts as 1.
        {LineImport::Prices::Trade, 7, 0, "10.01", "10.01", "70.07", "7"},
        // 10.005 / 4 = 2.50125 -> 2.5 (two decimals).
        {LineImport::Prices::Trade, 0, 4, "2.5", "2.5", "7.5", "3"},
        // Bills: the price and FixPrice; no amount; OpenQty only with a taken Qty.
        {LineImport::Prices::Bill, 0, 4, "2.5", "2.5", "", "3"},
        {LineImport::Prices::Bill, 7, 4, "2.5", "2.5", "", ""},
    };
    for (const Case& c : cases) {
        line.EmptyDataSet();
        line.Append();
        line.FieldByName(QStringLiteral("PartID")).SetAsInteger(2);
        line.FieldByName(QStringLiteral("DynamicUM")).SetAsBoolean(true);
        line.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(2);
        line.FieldByName(QStringLiteral("ExchRate")).SetAsFloat(c.rate);
        if (c.lineQty != 0)
            line.FieldByName(QStringLiteral("Qty")).SetAsFloat(c.lineQty);
        LineImport::Options options;
        options.prices = c.prices;
        LineImport::TakeRow(line, &header, row, options);
        line.Post();
        const auto text = [&line](const char* f) { return line.FieldByName(QLatin1String(f)).AsString(); };
        const std::string label = (c.prices == LineImport::Prices::Trade ? "trade " : "bill ") + std::to_string(c.lineQty);
        EXPECT_EQ(text("Price"), QLatin1String(c.price)) << label;
        EXPECT_EQ(text("FixPrice"), QLatin1String(c.fixPrice)) << label;
        EXPECT_EQ(text("ItTotalFC"), QLatin1String(c.total)) << label;
        EXPECT_EQ(text("OpenQty"), QLatin1String(c.openQty)) << label;
        // A FeePrice of 0 is not taken; the independent pack rate is; the
        // delivery date and the factor come along.
        EXPECT_TRUE(line.FieldByName(QStringLiteral("FeePrice")).IsNull());
        EXPECT_EQ(text("PackUMRate"), QStringLiteral("12"));
        EXPECT_EQ(line.FieldByName(QStringLiteral("ItReqDate")).Value(), Day(4, 1));
        EXPECT_EQ(text("Factor0"), QStringLiteral("1.5"));
    }
    // A price over a rate is rounded once from the exact quotient:
    // 12345690.350678 / 1.000001 = 12345678.00499999...; 0.285 x 3 and a
    // stored 2.675 stay halves.
    struct Half {
        double price;
        double rate;
        double qty;
        const char* expected;
        const char* total;
    };
    for (const Half& h : {Half{12345690.350678, 1.000001, 1, "12345678", "12345678"}, Half{2.675, 1, 1, "2.68", "2.68"},
                          Half{0.285, 1, 3, "0.29", "0.87"}, Half{1.005, 1, 1, "1.01", "1.01"}}) {
        row.Edit();
        row.FieldByName(QStringLiteral("Price")).SetAsFloat(h.price);
        row.FieldByName(QStringLiteral("Qty")).SetAsFloat(h.qty);
        row.Post();
        line.EmptyDataSet();
        line.Append();
        line.FieldByName(QStringLiteral("PartID")).SetAsInteger(2);
        line.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(2);
        line.FieldByName(QStringLiteral("ExchRate")).SetAsFloat(h.rate);
        LineImport::Options options;
        options.prices = LineImport::Prices::Trade;
        LineImport::TakeRow(line, &header, row, options);
        line.Post();
        EXPECT_EQ(line.FieldByName(QStringLiteral("Price")).AsString(), QLatin1String(h.expected)) << h.price;
        EXPECT_EQ(line.FieldByName(QStringLiteral("ItTotalFC")).AsString(), QLatin1String(h.total)) << h.price;
    }
    // The amount is exact on the 6-decimal scale where doubles are not.
    EXPECT_EQ(LineImport::ProductToMillionths(0.1, 3), 0.3);
    EXPECT_EQ(LineImport::ProductToMillionths(1.000005, 0.5), 0.500003);
    EXPECT_EQ(LineImport::ProductToMillionths(-1.000005, 0.5), -0.500003);
}

// The command opens the set-up over the line grid; after OK the grid and
// its layout file carry the new arrangement, and the line summary groups
// by the saved .itx (an empty warehouse replaced by the plant).
TEST_P(LineTools, ColumnSetupReachesTheGridTheLayoutAndTheSummary)
{
    TImportBillDM& dm = form->DM();
    dm.AddStockLine(1, "0.1", "F1", "W1");
    dm.AddStockLine(2, "0.2", "F1", "W1");
    dm.AddStockLine(3, "5", "F2", "");
    dm.AddStockLine(1, "1.25", "W1", "");

    const auto edit = [](TDocSetupForm& setup, const char* column, const char* field, const Variant& value) {
        ClientDataSet& rows = *setup.cdsShowData();
        ASSERT_TRUE(rows.Locate(QStringLiteral("ColumnName"), Variant(QLatin1String(column)))) << column;
        rows.Edit();
        rows.FieldByName(QLatin1String(field)).SetValue(value);
        rows.Post();
    };
    tallytest::ModalSteps steps{{QStringLiteral("DocSetupForm"), [&](QDialog& d) {
                                     auto& setup = static_cast<TDocSetupForm&>(d);
                                     edit(setup, "WHCode", "SumTag", Variant(true));
                                     edit(setup, "WHCode", "SumNullToDesc", Variant(QStringLiteral("[工厂]")));
                                     edit(setup, "Qty", "SumCase", Variant(QStringLiteral("SUM")));
                                     edit(setup, "Qty", "Caption", Variant(QStringLiteral("件数")));
                                     setup.Confirm();
                                 }}};
    dm.SummaryView = true;
    dm.DocActions().Setup();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(form->ItemView()->ColumnByFieldName(QStringLiteral("Qty"))->Caption(), QStringLiteral("件数"));
    ASSERT_TRUE(QFile::exists(form->ColumnLayoutPath()));
    QFile layout(form->ColumnLayoutPath());
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(layout.readAll()).contains(QStringLiteral("Caption=件数")));
    ASSERT_TRUE(QFile::exists(form->SummaryFilePath()));

    // W1 (0.1 + 0.2, exact), F2 in place of the empty warehouse, then W1
    // again by the plant of the last line.
    ClientDataSet& sum = dm.cdsSum;
    ASSERT_EQ(sum.RecordCount(), 2);
    EXPECT_EQ(Column(sum, "WHCode", 2), (QStringList{"W1", "F2"}));
    EXPECT_EQ(Column(sum, "Qty", 2), (QStringList{"1.55", "5"}));
}

TEST_P(LineTools, ANamedLayoutIsAddedToTheListFileAndBecomesTheGridsLayout)
{
    TImportBillDM& dm = form->DM();
    const int before = dm.cdsItShow.RecordCount();
    tallytest::ModalSteps steps{{QStringLiteral("ShowItNameForm"), [](QDialog& d) {
                                     auto& ask = static_cast<TShowItNameForm&>(d);
                                     ask.edShowName->setText(QStringLiteral("按仓库"));
                                     ask.Confirm();
                                 }}};
    dm.DocActions().ShowSaveTo();
    ASSERT_TRUE(steps.Finished());
    ClientDataSet saved;
    saved.LoadFromFile(dm.LayoutListFile());
    ASSERT_EQ(saved.RecordCount(), before + 1);
    saved.Last();
    EXPECT_EQ(saved.FieldByName(QStringLiteral("ItShow")).AsInteger(), before + 1);
    EXPECT_EQ(saved.FieldByName(QStringLiteral("ItShowDesc")).AsString(), QStringLiteral("按仓库"));
    EXPECT_FALSE(saved.FieldByName(QStringLiteral("DefItem")).AsBoolean());
    EXPECT_EQ(QXFrame::Tag(form->ItemView()), before + 1);
    EXPECT_TRUE(form->ColumnLayoutPath().endsWith(QStringLiteral("/3521_%1.its").arg(before + 1)));
    EXPECT_TRUE(QFile::exists(form->ColumnLayoutPath()));

    // Cancelled: nothing added.
    tallytest::ModalSteps cancel{{QStringLiteral("ShowItNameForm"), [](QDialog& d) { d.reject(); }}};
    dm.SaveLineLayout();
    EXPECT_EQ(dm.cdsItShow.RecordCount(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, LineTools, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

#include "LineToolsTest.moc"
