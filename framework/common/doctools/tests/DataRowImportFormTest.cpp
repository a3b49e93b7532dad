// Row import from workbooks on the in-process server of a temporary account
// set: headers by the caller's captions and by field names, the tax
// column, units given by name, invalid rows and the refused OK, deleting
// invalid rows, the unit pickers' conversions and unreadable files. The
// caller's side is tested with the bill module (documents/tests).

#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/common/tests/PartFormsTestUtil.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "controls/QXUtils.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using platform::Variant;

namespace {

using partformstest::SeenMessages;

QString Fixture(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

// Items A001 (pieces, own unit "个"; pack unit box), A002 (pieces, packs
// of twelve "打" through a general conversion), 1003; the general units
// "打" (case B) and "盒" (case Q); tax codes VAT13 and VAT9.
void Seed(tallytest::AccountSetDb& db)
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
    db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'VAT13', '增值税', 13), "
                              "(2, 'VAT9', '增值税', 9)"));
}

QStringList Column(platform::ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QString::fromLatin1(field)).AsString();
    return values;
}

// The caller's line grid: its captions name the sheet's columns.
struct ImportGrid {
    ImportGrid()
    {
        view = grid.CreateView();
        for (auto [field, caption] : {std::pair{"PartCode", "存货编码"}, {"ItDesc", "存货描述"}, {"Qty", "数量"},
                                      {"UMName", "计量单位"}, {"Price", "单价"}, {"TaxID", "税"}}) {
            platform::ui::GridColumn* c = view->CreateColumn(QString::fromLatin1(field));
            c->SetCaption(QString::fromUtf8(caption));
        }
    }
    platform::ui::Grid grid;
    platform::ui::GridView* view = nullptr;
};

class RowImport : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        StartFramework();
        Seed(env->server.Set(QStringLiteral("demo")));
        form.reset(TQXCustomForm::Create<TDataRowImportForm>());
        form->SetReferenceGridView(lines.view);
        form->show();
    }
    void TearDown() override
    {
        TDataRowImportForm::RunOpenDialog = saved;
        form.reset();
        in.reset();
        env.reset();
    }
    void Open(const QString& path)
    {
        TDataRowImportForm::RunOpenDialog = [path](QWidget*) { return path; };
        form->BrowseFile();
    }

    ImportGrid lines;
    std::unique_ptr<TDataRowImportForm> form;
    SeenMessages messages;
    std::function<QString(QWidget*)> saved = TDataRowImportForm::RunOpenDialog;
};

} // namespace

TEST_P(RowImport, HeadersByCaptionOrFieldNameImportTheSame)
{
    platform::ClientDataSet& ds = *form->cdsData;
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(form->tvData->ColumnByFieldName(QStringLiteral("Price"))->Visible());
    EXPECT_FALSE(form->tvData->ColumnByFieldName(QStringLiteral("FixPrice"))->Visible());
    for (const char* file : {"import-captions.xlsx", "import-fields.xls"}) {
        messages.seen.clear();
        Open(Fixture(file));
        EXPECT_EQ(form->edFileName->text(), Fixture(file));
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("完成Excel文件读取！")}) << file;
        EXPECT_EQ(Column(ds, "RowID"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                    QStringLiteral("4"), QStringLiteral("5")}));
        // The whole number 1003 became the text "1003" and found its item.
        EXPECT_EQ(Column(ds, "PartCode"), (QStringList{QStringLiteral("A001"), QStringLiteral("A002"),
                                                       QStringLiteral("NOSUCH"), QStringLiteral("1003"),
                                                       QStringLiteral("A001")}));
        EXPECT_EQ(Column(ds, "PartID"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QString(),
                                                     QStringLiteral("3"), QStringLiteral("1")}));
        EXPECT_EQ(Column(ds, "ItDesc"), (QStringList{QStringLiteral("螺丝"), QStringLiteral("垫片"), QString(),
                                                     QStringLiteral("编号件"), QStringLiteral("螺丝")}));
        // "个" is the item's own unit; no unit: the item's base unit; "盒"
        // is only a general unit of case "Q": not taken.
        EXPECT_EQ(Column(ds, "UMCode"), (QStringList{QStringLiteral("PC"), QStringLiteral("PC"), QString(),
                                                     QStringLiteral("PC"), QString()}));
        // "打" by name from the general units; A001's pack unit from the item.
        EXPECT_EQ(Column(ds, "PackUM"), (QStringList{QStringLiteral("BOX"), QStringLiteral("DZ"), QString(), QString(),
                                                     QStringLiteral("BOX")}));
        EXPECT_EQ(Column(ds, "PackUMName").first(), QStringLiteral("箱"));
        // The tax column's text and its key; an unknown code keeps no key.
        EXPECT_EQ(Column(ds, "Tax"), (QStringList{QStringLiteral("VAT13"), QString(), QString(), QString(),
                                                  QStringLiteral("NOTAX")}));
        EXPECT_EQ(Column(ds, "TaxID"), (QStringList{QStringLiteral("1"), QString(), QString(), QString(), QString()}));
        // Text in the quantity column is skipped; the unknown header is ignored.
        EXPECT_EQ(Column(ds, "Qty"), (QStringList{QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("1"),
                                                  QString(), QStringLiteral("6")}));
        EXPECT_EQ(Column(ds, "Price").at(1), QStringLiteral("3.5"));
        EXPECT_EQ(Column(ds, "DefProp0").first(), QStringLiteral("红"));
        EXPECT_TRUE(ds.FieldByName(QStringLiteral("FreeTxt")).IsNull());
    }
}

// The bulk look-ups compare codes and names as the database does.
TEST_P(RowImport, CodesAndUnitNamesMatchByTheDatabasesTextRule)
{
    platform::ClientDataSet& ds = *form->cdsData;
    Open(Fixture("import-case.xlsx"));
    EXPECT_EQ(Column(ds, "PartID"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(Column(ds, "PartCode"), (QStringList{QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A001")}));
    // "个" and "箱" by the names of item 1's own units; no name: the base unit.
    EXPECT_EQ(Column(ds, "UMCode"), (QStringList{QStringLiteral("PC"), QStringLiteral("PC"), QStringLiteral("BOX")}));
}

TEST_P(RowImport, InvalidRowsRefuseOkUntilDeleted)
{
    platform::ClientDataSet& ds = *form->cdsData;
    // With no rows OK does nothing.
    form->Choose();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.seen.isEmpty());

    Open(Fixture("import-captions.xlsx"));
    messages.seen.clear();
    form->setResult(0);
    form->Choose();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("存在无效存货行数据，无法导入存货。")});
    EXPECT_TRUE(form->isVisible());

    // Rows 3 (no item) and 5 (no unit) are drawn red.
    const auto red = [&](int row) {
        const platform::ui::GridStyle* s = form->tvData->OnGetContentStyle(row, nullptr);
        return s != nullptr;
    };
    EXPECT_FALSE(red(0));
    EXPECT_TRUE(red(2));
    EXPECT_TRUE(red(4));

    messages.seen.clear();
    form->DeleteInvalidRows();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("确认删除全部无效数据行。")});
    EXPECT_EQ(Column(ds, "RowID"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    form->Choose();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->ckClearAll->isChecked());
    EXPECT_TRUE(form->ckPrice->isChecked());

    // A new showing starts with an empty box and no rows.
    form->show();
    EXPECT_TRUE(form->edFileName->text().isEmpty());
    EXPECT_TRUE(ds.IsEmpty());
}

TEST_P(RowImport, ATypedCodePutsARedRowRight)
{
    platform::ClientDataSet& ds = *form->cdsData;
    Open(Fixture("import-fields.xls"));
    ds.First();
    ds.MoveBy(2);
    ASSERT_EQ(ds.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("NOSUCH"));
    ds.Edit();
    ds.FieldByName(QStringLiteral("PartCode")).SetValue(Variant(QStringLiteral("A00")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartID")).AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("A001"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItDesc")).AsString(), QStringLiteral("螺丝"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("PC"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUM")).AsString(), QStringLiteral("BOX"));
    EXPECT_TRUE(form->RowValid());
    ds.Post();
}

TEST_P(RowImport, PackRatesFollowTheLineRules)
{
    platform::ClientDataSet& ds = *form->cdsData;
    Open(Fixture("import-captions.xlsx"));
    ds.First();   // A001, 12 pieces at 5
    ds.Edit();
    QString text;
    bool error = false;
    form->PackRateEntered(Variant(6.0), text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("不可以修改每包装单位数量。"));   // the row has no CustPDesc
    // Typed into the cell: refused, even the rate it has.
    EXPECT_THROW(ds.FieldByName(QStringLiteral("PackUMRate")).SetValue(Variant(24.0)), platform::Error);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("PackUMRate")).IsNull());
    ds.Cancel();

    ds.Next();   // A002 counts packs on its own
    ds.Edit();
    form->PackRateEntered(Variant(0.0), text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("输入每包装单位数量不能小于等于零。"));
    form->PackRateEntered(Variant(12.0), text, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackQty")).AsFloat(), 2);   // 24 pieces
    form->PackQtyEntered(Variant(3.0));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Qty")).AsFloat(), 36);

    // Exact products and quotients, rounded once: 15000.999999 x 1.000001 =
    // 15001.014999999999 and 12345690.350678 / 1.000001 = 12345678.00499...
    // (binary doubles round both up).
    const int quantities = QXDllExport::SysDecimal.Quantities;
    QXDllExport::SysDecimal.Quantities = 2;
    form->PackRateEntered(Variant(QStringLiteral("1.000001")), text, error);
    EXPECT_FALSE(error);
    form->PackQtyEntered(Variant(QStringLiteral("15000.999999")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Qty")).AsString(), QStringLiteral("15001.01"));
    form->QtyEntered(Variant(QStringLiteral("12345690.350678")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackQty")).AsString(), QStringLiteral("12345678"));
    QXDllExport::SysDecimal.Quantities = quantities;
    ds.Post();
}

TEST_P(RowImport, UnreadableFilesShowTheOpenErrorAndKeepTheRows)
{
    platform::ClientDataSet& ds = *form->cdsData;
    Open(Fixture("import-fields.xls"));
    ASSERT_EQ(ds.RecordCount(), 5);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.xls"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
    }
    for (const QString& path : {bad, Fixture("wide.xlsx")}) {
        messages.seen.clear();
        Open(path);
        EXPECT_EQ(messages.seen, QStringList{QStringLiteral("打开导入文件失败，无法读入存货数据！")});
        EXPECT_EQ(ds.RecordCount(), 5);
    }
    // The open dialog cancelled with an empty box.
    form->edFileName->clear();
    messages.seen.clear();
    Open(QString());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("打开导入文件失败，无法读入存货数据！")});
}

TEST_P(RowImport, TheUnitPickersConvertThroughTheServer)
{
    const int savedDigits = QXDllExport::SysDecimal.Quantities;
    QXDllExport::SysDecimal.Quantities = 2;
    platform::ClientDataSet& ds = *form->cdsData;
    Open(Fixture("import-captions.xlsx"));
    ds.First();   // A001: 12 pieces at 5, no pack quantity
    ds.Edit();
    ds.FieldByName(QStringLiteral("Price")).SetValue(Variant(5.0));
    const auto pick = [](const char* unit) {
        return tallytest::ModalSteps::Step{QStringLiteral("SelPartUnitForm"), [unit](QDialog& d) {
                                               auto& picker = static_cast<TSelPartUnitForm&>(d);
                                               picker.cdsData->Locate(QStringLiteral("UMCode"),
                                                                      Variant(QString::fromLatin1(unit)));
                                               picker.Choose();
                                           }};
    };
    {
        tallytest::ModalSteps steps{pick("BOX")};
        form->PickUnit();
        EXPECT_TRUE(steps.Finished());
    }
    // 12 pieces are half a box; the line value stays 60.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("BOX"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Qty")).AsFloat(), 0.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Price")).AsFloat(), 120);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUMRate")).AsFloat(), 1);
    EXPECT_EQ(ds.State(), platform::dsEdit);
    {
        // The pack unit back to pieces: half a box is 12 pieces.
        tallytest::ModalSteps steps{pick("PC")};
        form->PickPackUnit();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUM")).AsString(), QStringLiteral("PC"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackQty")).AsFloat(), 12);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PackUMRate")).AsFloat(), 0.04);   // 0.5 / 12, rounded
    ds.Post();

    // Independent pack counting: the pack-unit picker does not open.
    ds.Next();
    messages.seen.clear();
    form->PickPackUnit();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("采用包装单位独立计数时不可以修改包装单位。")});
    QXDllExport::SysDecimal.Quantities = savedDigits;
}

INSTANTIATE_TEST_SUITE_P(Backends, RowImport, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
