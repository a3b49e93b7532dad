// The item import and the batch edit against an in-process server on
// SQLite and PostgreSQL: a sheet's headers and cells as the rows take them
// (captions and field names in any case, the yes/no words, class codes,
// units, taxes, sites and warehouses, the skipped-cell count), the check's
// messages and the duplicate codes, the import's rows with the base price
// list written by the item save, a failure that stores nothing, and the
// batch edit under the list's class condition refused whole when another
// session changed an item.

#include "modules/itemcatalog/DefMaterielBEditForm.h"
#include "modules/itemcatalog/DefMaterielImportForm.h"
#include "modules/itemcatalog/MaterielListForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "modules/itemcatalog/tests/ItemImportFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QPixmap>
#include <QLineEdit>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using catalogtest::Messages;

using catalogtest::Sheet;

TEST(ItemImportRules, UnitScale)
{
    const struct {
        const char* qty;
        qint64 scale;
    } cases[] = {{"2.5", 10}, {"12", 1}, {"1", 1}, {"0.125", 1000}, {"0.000001", 1000000},
                 {"0.0000001", 0}, {"0", 0}, {"-2", 0}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TDefMaterielImportForm::UnitScale(QLatin1String(c.qty)), c.scale) << c.qty;
}

TEST(SheetHeaders, CaptionThenFieldNameAnyCase)
{
    SheetImport::HeaderMap map;
    map.Add(QStringLiteral("PartCode"), QStringLiteral("存货编码"));
    map.Add(QStringLiteral("PartDesc"), QStringLiteral("存货描述"));
    map.Add(QStringLiteral("IsBatch"), QStringLiteral("启用批次管理"));
    map.Add(QStringLiteral("Remark"), QStringLiteral("Remark"));
    // Field names and captions, blanks and case; an unknown header; a
    // repeated header takes the field over (the first column then names
    // none).
    EXPECT_EQ(map.Match({QStringLiteral(" partcode "), QStringLiteral("存货描述 "), QStringLiteral("isbatch"),
                         QStringLiteral("未知"), QStringLiteral("存货编码")}),
              (QStringList{QString(), QStringLiteral("PartDesc"), QStringLiteral("IsBatch"), QString(),
                           QStringLiteral("PartCode")}));
    // Captions only: a field name counts only as it stands.
    EXPECT_EQ(map.Match({QStringLiteral("partcode"), QStringLiteral("PartCode")}, true),
              (QStringList{QString(), QStringLiteral("PartCode")}));
}

TEST(SheetHeaders, YesNoWords)
{
    for (const char* yes : {"TRUE", "true", "Y", "y", "是", " 是 "})
        EXPECT_EQ(SheetImport::YesNo(QString::fromUtf8(yes)), std::optional<bool>(true)) << yes;
    for (const char* no : {"FALSE", "n", "否", "假"})
        EXPECT_EQ(SheetImport::YesNo(QString::fromUtf8(no)), std::optional<bool>(false)) << no;
    for (const char* other : {"", "1", "真的", "x"})
        EXPECT_FALSE(SheetImport::YesNo(QString::fromUtf8(other)).has_value()) << other;
}

class ItemImport : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        catalogtest::FillImportRows(Db());
        Fixture::LogIn({{1110, 1}, {1015, 1}, {1030, 1}});
        form.reset(TQXCustomForm::Create<TDefMaterielImportForm>());
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        Fixture::TearDown();
    }
    QString At(int row, const char* field)
    {
        ClientDataSet& d = *form->cdsData;
        d.First();
        d.MoveBy(row);
        // Flags read as 1 and 0 on every backend.
        const QString text = d.FieldByName(QLatin1String(field)).AsString();
        return text == u"True" ? QStringLiteral("1") : text == u"False" ? QStringLiteral("0") : text;
    }
    QString Col(const QString& sql) { return Db().Value(sql).ToString(); }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }

    std::unique_ptr<TDefMaterielImportForm> form;
};

TEST_P(ItemImport, ReadsCellsByTheirFields)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("items.xlsx")));
    ASSERT_EQ(form->cdsData->RecordCount(), 3);
    // The text in the cost column is the one cell not taken.
    EXPECT_EQ(form->SkippedCells(), 1);
    EXPECT_TRUE(m.seen.last().contains(QStringLiteral("完成存货档案文件数据的读取。")));
    EXPECT_TRUE(m.seen.last().contains(QStringLiteral("1个单元格")));
    const struct {
        int row;
        const char* field;
        const char* value;
    } cells[] = {
        {0, "PartID", "-1"}, {1, "PartID", "-2"}, {0, "PartDesc", "钢管"},
        // Units by name, by a lower-case code; no pack unit: the base unit.
        {0, "UMCode", "PC"}, {0, "CuxUM", "BX"}, {0, "CuxUMQty", "2.5"}, {1, "UMCode", "KG"}, {1, "UMName", "千克"},
        {1, "CuxUM", "KG"}, {1, "CuxUMQty", "1"}, {1, "SalUM", "KG"},
        // "01" is the class coded 1; "A1" by its letters.
        {0, "MCID", "1"}, {0, "MCCode", "1"}, {1, "MCID", "2"},
        // A warehouse by name sets its site; by code; a site by name.
        {0, "PartFTCode", "F2"}, {0, "PartWHCode", "W2"}, {1, "PartFTCode", "F1"}, {1, "PartWHCode", "W1"},
        {0, "AcctCase", "C"}, {0, "MCa", "3"}, {0, "PartPurTaxID", "1"}, {1, "PartPurTaxID", "3"},
        {0, "PartSalTaxID", "2"},
        // The yes/no words, "否" and "假" both false; a field-name header in
        // lower case.
        {0, "IsBuy", "0"}, {1, "IsBuy", "0"}, {2, "IsBuy", "0"}, {0, "IsSale", "1"},
        {1, "IsSale", "0"}, {0, "IsMake", "1"}, {2, "IsMake", "0"}, {0, "IsExpendable", "0"},
        {1, "IsExpendable", "1"}, {0, "IsBatch", "1"}, {1, "IsBatch", "0"},
        // A cost fills the prices left at 0.
        {1, "SalBasePrice", "3.5"}, {1, "PurBasePrice", "3.5"}, {1, "PlanCost", "3.5"}, {0, "CoCase", "A"}};
    for (const auto& c : cells)
        EXPECT_EQ(At(c.row, c.field), QString::fromUtf8(c.value)) << c.row << ' ' << c.field;

    // A second file replaces the rows.
    ASSERT_TRUE(form->ReadSheet(Sheet("items-duplicates.xlsx")));
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    EXPECT_EQ(At(0, "PartCode"), QStringLiteral("N101"));
    // A file that cannot be read keeps them.
    EXPECT_FALSE(form->ReadSheet(Sheet("no-such.xlsx")));
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    EXPECT_TRUE(m.seen.last().contains(QStringLiteral("打开导入文件失败")));
}

TEST_P(ItemImport, CheckMessagesInOrderAndDuplicateCodes)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("items.xlsx")));
    ClientDataSet& d = *form->cdsData;
    // One fault per step, each on row 2 (row 1 passes).
    const struct {
        const char* field;
        Variant value;
        const char* message;
    } faults[] = {{"PartCode", Variant(QString()), "必须输入存货编码。"},
                  {"PartDesc", Variant(QString()), "必须输入存货描述。"},
                  {"MCCode", Variant(QString()), "必须输入存货主分类。"},
                  {"CuxUMQty", Variant(2.0000001), "输入存货的每辅助单位数量无效。"},
                  {"UMName", Variant(QStringLiteral("无此单位")), "输入存货计量单位无效。"},
                  {"SalTaxRate", Variant(9), "输入存货销售税率无效。"},
                  {"MCCode", Variant(QStringLiteral("9")), "输入存货主分类代码无效。"},
                  {"PartWHCode", Variant(QStringLiteral("W2")), "输入场所中的仓库代码无效。"},
                  {"MCa", Variant(7), "输入存货组ID无效。"}};
    for (const auto& f : faults) {
        ASSERT_TRUE(form->ReadSheet(Sheet("items.xlsx")));
        d.First();
        d.Next();
        d.Edit();
        d.FieldByName(QLatin1String(f.field)).SetValue(f.value);
        if (QLatin1String(f.field) == QLatin1String("UMName"))
            d.FieldByName(QStringLiteral("UMCode")).SetValue(Variant(QStringLiteral("NOSUCH")));
        d.Post();
        m.seen.clear();
        EXPECT_FALSE(form->Check()) << f.message;
        ASSERT_EQ(m.seen.size(), 2);
        EXPECT_TRUE(m.seen[0].endsWith(QString::fromUtf8(f.message))) << m.seen[0].toStdString();
        EXPECT_TRUE(m.seen[1].endsWith(QStringLiteral("存货数据检查失败。")));
        EXPECT_EQ(d.RecNo(), 2) << f.message;
        // Row 1 passed and took its purchase and sales units.
        EXPECT_EQ(At(0, "PurPackUM"), QStringLiteral("BX"));
        EXPECT_EQ(At(0, "SalPackUMQty"), QStringLiteral("2.5"));
    }

    // A code twice in the sheet, then a code already stored (any case).
    ASSERT_TRUE(form->ReadSheet(Sheet("items-duplicates.xlsx")));
    m.seen.clear();
    EXPECT_FALSE(form->Check());
    EXPECT_TRUE(m.seen[0].endsWith(QStringLiteral("第3行存货编码“N101”与第1行重复。"))) << m.seen[0].toStdString();
    d.Last();
    d.Delete();
    m.seen.clear();
    EXPECT_FALSE(form->Check());
    EXPECT_TRUE(m.seen[0].endsWith(QStringLiteral("第2行存货编码“A001”已存在。"))) << m.seen[0].toStdString();
    // "删除无效行" keeps the rows the check would pass.
    d.First();
    d.Edit();
    d.FieldByName(QStringLiteral("PartDesc")).SetValue(Variant(QString()));
    d.Post();
    form->DeleteInvalidRows();
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(At(0, "PartCode"), QStringLiteral("A001"));
}

TEST_P(ItemImport, ImportStoresEveryRowWithItsCompanions)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("items.xlsx")));
    form->Choose();
    ASSERT_EQ(form->result(), int(QDialog::Accepted)) << m.seen.join(u'\n').toStdString();
    EXPECT_TRUE(m.seen.last().endsWith(QStringLiteral("存货导入成功。")));
    const QString id1 = Col(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'N001'"));
    const QString id2 = Col(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'N002'"));
    const QString id3 = Col(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'N003'"));
    ASSERT_FALSE(id1.isEmpty());
    for (const QString& id : {id1, id2, id3}) {
        for (const char* table : {"T0101011 WHERE PurPartID", "T0101012 WHERE SalPartID", "T0101016 WHERE PlanPartID",
                                  "T0101017 WHERE EngPartID", "T010101A WHERE PartPropID", "T0101015 WHERE FTPartID",
                                  "T0101013 WHERE InvPartID"})
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 = %2").arg(QLatin1String(table), id)), 1) << table;
    }
    // 2.5 base units: 10 to 25; 12: 1 to 12; one unit: one row.
    const auto conversion = [&](const QString& id, const char* unit) {
        const auto rows = Db().Rows(QStringLiteral("SELECT Mole, Denom, Gene, BaseUM, FixTag FROM T0100046 "
                                                   "WHERE PartID = %1 AND UMCode = '%2'").arg(id, QLatin1String(unit)));
        if (rows.size() != 1)
            return QStringLiteral("rows: %1").arg(rows.size());
        QStringList out;
        for (const Variant& v : rows[0])
            out << (v.Type() == platform::VariantType::Double ? QString::number(v.ToDouble()) : v.ToString());
        return out.join(u':');
    };
    EXPECT_EQ(conversion(id1, "PC"), QStringLiteral("1:1:1:PC:Y"));
    EXPECT_EQ(conversion(id1, "BX"), QStringLiteral("10:25:2.5:PC:Y"));
    EXPECT_EQ(conversion(id3, "BX"), QStringLiteral("1:12:12:PC:Y"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID = %1").arg(id2)), 1);
    EXPECT_EQ(Col(QStringLiteral("SELECT FTFTCode FROM T0101015 WHERE FTPartID = %1").arg(id1)) + u':' +
                  Col(QStringLiteral("SELECT InvWHCode FROM T0101013 WHERE InvPartID = %1").arg(id1)),
              QStringLiteral("F2:W2"));
    EXPECT_EQ(Col(QStringLiteral("SELECT FromCase FROM T0101015 WHERE FTPartID = %1").arg(id1)), QStringLiteral("M"));
    // The columns written after the inserts (the last purchase and sale
    // dates) hold the same date as the item's own, stored alike.
    for (const char* join : {"T0101011 P ON P.PurPartID = I.PartID AND P.LastPurDate = I.LastDate",
                             "T0101012 S ON S.SalPartID = I.PartID AND S.LastSalDate = I.LastDate"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 I JOIN %1 WHERE I.PartCode LIKE 'N%' AND "
                                       "I.LastDate IS NOT NULL").arg(QLatin1String(join))),
                  3) << join;
    // The base price list: no price gives 1, with 13 % tax 1.13; an item
    // not sold has no row.
    const auto price = Db().Rows(QStringLiteral("SELECT Price, TaxPrice, UMCode FROM T0108131 WHERE PLCode = 1 AND "
                                                "PartID = %1").arg(id1));
    ASSERT_EQ(price.size(), 1);
    EXPECT_DOUBLE_EQ(price[0][0].ToDouble(), 1);
    EXPECT_DOUBLE_EQ(price[0][1].ToDouble(), 1.13);
    EXPECT_EQ(price[0][2].ToString(), QStringLiteral("PC"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108131 WHERE PartID = %1").arg(id2)), 0);
}

TEST_P(ItemImport, AFailureStoresNothing)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("items.xlsx")));
    // The third item's site row meets a row stored under its future id.
    const int next = QXDllExport::GetNewEntityIDs(QStringLiteral("Materiel"), 1) + 3;
    Db().Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTWHCode) VALUES (?, 'F1', 'W1')"),
                 {Variant(next)});
    form->Choose();
    EXPECT_NE(form->result(), int(QDialog::Accepted));
    EXPECT_TRUE(m.seen.last().contains(QStringLiteral("存货导入失败，失败原因："))) << m.seen.last().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartCode LIKE 'N%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID IS NOT NULL")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101015")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108131")), 0);
    // The rows stay as read, and a second import after the obstacle is gone
    // stores them.
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    EXPECT_EQ(At(0, "PartID"), QStringLiteral("-1"));
    Db().Execute(QStringLiteral("DELETE FROM T0101015"));
    form->Choose();
    EXPECT_EQ(form->result(), int(QDialog::Accepted)) << m.seen.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartCode LIKE 'N%'")), 3);
}

// The batch edit: the list's class condition, property columns, one
// transaction refused whole when another session changed a row.
TEST_P(ItemImport, BatchEdit)
{
    Db().Execute(QStringLiteral("UPDATE T0100000 SET PartFixcolCount = 2"));
    if (ClientDataSet* info = QXDllExport::SysInitInfoData) {
        info->Close();
        info->Open();
    }
    auto list = Prepared<TMaterielListForm>();
    std::unique_ptr<TDefMaterielBEditForm> edit(TQXCustomForm::Create<TDefMaterielBEditForm>());
    edit->SetReferenceGridView(list->GridView());
    edit->SetCondition(TMaterielListForm::ClassCondition(QStringLiteral("02.")));
    edit->show();
    ClientDataSet& d = *edit->cdsData;
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_TRUE(edit->grab().save(QDir::current().filePath(QStringLiteral("itemcatalog-batch-edit.png"))));
    EXPECT_EQ(d.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("A002"));
    EXPECT_TRUE(edit->tvData->ColumnByFieldName(QStringLiteral("PartCode"))->ReadOnly());
    // The list's captions; property columns after the model.
    EXPECT_EQ(edit->tvData->ColumnByFieldName(QStringLiteral("PartDesc"))->Caption(),
              list->GridView()->ColumnByFieldName(QStringLiteral("PartDesc"))->Caption());
    const platform::ui::GridColumn* p2 = edit->tvData->ColumnByFieldName(QStringLiteral("PartProp2"));
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->Caption(), QStringLiteral("属性2"));
    EXPECT_EQ(p2->Width(), 78);
    EXPECT_EQ(p2->Index(), edit->tvData->ColumnByFieldName(QStringLiteral("Marque"))->Index() + 3);

    // Every item: two changes stored in one save.
    edit->SetCondition(QString());
    edit->LoadData(true);
    ASSERT_EQ(d.RecordCount(), 2);
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName(QStringLiteral("PartDesc")).SetValue(Variant(d.FieldByName(QStringLiteral("PartCode")).AsString() + u'X'));
        d.FieldByName(QStringLiteral("IsMake")).SetAsBoolean(true);
        d.Post();
    }
    // Another session changes the second item first: nothing is stored.
    Db().Execute(QStringLiteral("UPDATE T0101010 SET Remark = 'other' WHERE PartID = 101"));
    Messages m;
    EXPECT_FALSE(edit->Save());
    EXPECT_TRUE(m.seen.last().endsWith(QStringLiteral("其他用户已修改存货档案，保存失败！"))) << m.seen.last().toStdString();
    EXPECT_EQ(Col(QStringLiteral("SELECT PartDesc FROM T0101010 WHERE PartID = 100")), QStringLiteral("螺钉"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE IsMake = 1")), 0);
    // Read again, the same edits are stored.
    edit->LoadData(true);
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        d.FieldByName(QStringLiteral("PartDesc")).SetValue(Variant(d.FieldByName(QStringLiteral("PartCode")).AsString() + u'X'));
        d.FieldByName(QStringLiteral("IsMake")).SetAsBoolean(true);
        d.Post();
    }
    EXPECT_TRUE(edit->Save());
    EXPECT_EQ(Col(QStringLiteral("SELECT PartDesc FROM T0101010 WHERE PartID = 101")), QStringLiteral("A002X"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE IsMake = 1")), 2);
}

CATALOG_BACKENDS(ItemImport);

} // namespace
