// The item record dialog against an in-process server on SQLite and
// PostgreSQL, opened from the item list: opening (new, existing, missing,
// browse), zero prices, the custom tab, unit locks; new-item defaults,
// the template and save-and-continue; classes and codes; buyer, taxes,
// description notice and quick-search code.

#include "modules/itemcatalog/DefMaterielSMForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "modules/itemcatalog/MaterielListForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/CheckBox.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using catalogtest::Messages;

class ItemRecord : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (5, 'F1', 'W1', '原料库')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BX', '箱', 'Q')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1), (4, '成品', 2)"));
        Db().Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES "
                                    "(1, 'J0', '进项17', 17, 'J'), (2, 'X0', '销项13', 13, 'X'), (3, 'J1', '进项6', 6, 'J')"));
        // Classes: 01 五金 (with sub-classes), 01.01 螺丝 (A, 7, 4 digits),
        // 02 电子 (E, 3, no padding), 02.01 螺丝 (a second class named so).
        Db().Execute(QStringLiteral(
            "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, PLevelCode, Levels, IsLeaf, "
            "PartPrefix, LastPartNum, NumLength) VALUES "
            "(1, 10, '01', '五金', '五金', '01.', '', 1, 0, NULL, 1, 3), "
            "(2, 10, '0101', '螺丝', '五金 - 螺丝', '01.01.', '01.', 2, 1, 'A', 7, 4), "
            "(3, 10, '02', '电子', '电子', '02.', '', 1, 1, 'E', 3, 0), "
            "(4, 10, '0201', '螺丝', '电子 - 螺丝', '02.01.', '02.', 2, 1, 'S', 1, 2)"));
        Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (31, 'E31', '王采购'), (32, 'E32', '李采购')"));
        Db().Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '一部'), ('P2', '二部')"));
        Db().Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode) VALUES (31, 'P1')"));
        Db().Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES "
                                    "(8, '1002', '乙供应商'), (7, '1001', '甲供应商'), (9, '2001', '丙供应商')"));
        // Item 100: zero prices, pack quantities counted on their own;
        // 101 a serial item, 102 a batch item.
        Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, Marque, MCID, UMCode, CuxUM, "
                                    "DynamicUM, IsSerialNumber, IsBatch, PartStatus, PartFTCode, PartWHCode) VALUES "
                                    "(100, 'P100', '螺钉', 'M3', 2, 'PC', 'BX', 1, 0, 0, 'CL', 'F1', 'W1'), "
                                    "(101, 'P101', '芯片', NULL, 3, 'PC', 'BX', 0, 1, 0, 'AC', NULL, NULL), "
                                    "(102, 'P102', '胶水', NULL, 3, 'PC', 'BX', 0, 0, 1, 'AC', NULL, NULL)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurBasePrice, LastPurPric, PartPurTaxID) "
                                    "VALUES (100, 0, 0, 1)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalBasePrice, PartSalTaxID) VALUES (100, 12.5, 2)"));
        Db().Execute(QStringLiteral("UPDATE T0100000 SET PartPropCount = 3, PartFixcolCount = 12"));
    }
    // The shell read its lists before this fixture's rows: read again.
    void LogIn(int right = 1)
    {
        Fixture::LogIn({{1110, right}, {1015, 1}, {1030, 1}});
        for (const char* name : {"PurTax", "SalTax", "POCode", "UM", "SysInitInfo"})
            if (ClientDataSet* list = TCatalogListForm::ShellList(QLatin1String(name))) {
                list->Close();
                list->Open();
            }
        QXDllExport::ReadPartCustom();
    }
    std::unique_ptr<TDefMaterielSMForm> Dialog()
    {
        std::unique_ptr<TDefMaterielSMForm> d(TQXCustomForm::Create<TDefMaterielSMForm>());
        d->DataFolder = folder.path();
        return d;
    }
    static void Open(TDefMaterielSMForm& d, int id)
    {
        d.FPartID = id;
        d.OpenRecord();
    }
    static Variant V(TDefMaterielSMForm& d, const char* field) { return d.cdsData->FieldByName(QLatin1String(field)).Value(); }
    static QString S(TDefMaterielSMForm& d, const char* field) { return V(d, field).ToString(); }
    int Number(const QString& sql) { return Db().Value(sql).ToInt(); }
    // A value as an editor writes it (the row put into edit first).
    static void Put(TDefMaterielSMForm& d, const char* field, const Variant& value)
    {
        if (d.cdsData->State() != platform::dsEdit && d.cdsData->State() != platform::dsInsert)
            d.cdsData->Edit();
        d.cdsData->FieldByName(QLatin1String(field)).SetValue(value);
    }

    QTemporaryDir folder;
};

// The list opens the dialog for a new item and for its row; an id that no
// longer exists is a new item; existing zero prices show empty; the custom
// tab follows the set-up counts; browse mode buttons do nothing.
TEST_P(ItemRecord, OpeningFromTheList)
{
    LogIn();
    auto list = Prepared<TMaterielListForm>();
    ASSERT_TRUE(list->Button("sbNew")->isEnabled());
    ASSERT_TRUE(list->cdsData->Locate(QStringLiteral("PartID"), Variant(100)));
    QTimer::singleShot(0, [&] {
        TDefMaterielSMForm* d = list->Dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(S(*d, "PartCode"), QStringLiteral("P100"));
        EXPECT_TRUE(V(*d, "PurBasePrice").IsNull());   // stored 0
        EXPECT_TRUE(V(*d, "LastPurPric").IsNull());
        EXPECT_DOUBLE_EQ(V(*d, "SalBasePrice").ToDouble(), 12.5);
        EXPECT_DOUBLE_EQ(V(*d, "PurTaxRate").ToDouble(), 17);
        EXPECT_EQ(S(*d, "MCFullName"), QStringLiteral("五金 - 螺丝"));
        EXPECT_TRUE(d->ckPartStatus->isChecked());
        EXPECT_TRUE(d->pcMain->isTabVisible(d->pcMain->indexOf(d->tsCustom)));
        EXPECT_FALSE(d->edPartProp[11]->isHidden());
        EXPECT_TRUE(d->edPartProp[12]->isHidden());
        EXPECT_FALSE(d->ckDefProp[2]->isHidden());
        EXPECT_TRUE(d->ckDefProp[3]->isHidden());
        EXPECT_TRUE(d->btnSave->isEnabled());
        d->reject();
    });
    EXPECT_NE(list->OpenRecord(false), int(QDialog::Accepted));
    QTimer::singleShot(0, [&] {
        TDefMaterielSMForm* d = list->Dialog();
        EXPECT_EQ(d->cdsData->GetUpdateStatus(), platform::usInserted);
        EXPECT_GT(V(*d, "PartID").ToInt(), 102);   // the greatest PartID + 1
        d->reject();
    });
    list->OpenRecord(true);

    auto d = Dialog();
    Open(*d, 555);
    EXPECT_EQ(d->cdsData->RecordCount(), 1);
    EXPECT_EQ(d->cdsData->GetUpdateStatus(), platform::usInserted);
    const int provisional = V(*d, "PartID").ToInt();
    for (const char* key : {"PurPartID", "SalPartID", "PlanPartID", "EngPartID", "PartPropID"})
        EXPECT_EQ(V(*d, key).ToInt(), provisional) << key;
    // Read without being used up: the next read gives the same id.
    EXPECT_EQ(QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), false), provisional);

    // Without custom columns or input items the tab is not shown.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET PartPropCount = 0, PartFixcolCount = 0"));
    LogIn();
    d = Dialog();
    Open(*d, 100);
    EXPECT_FALSE(d->pcMain->isTabVisible(d->pcMain->indexOf(d->tsCustom)));

    // Browse (levels 0 and 3): the code button takes no number.
    for (int right : {2, -1}) {
        SCOPED_TRACE(right);
        LogIn(right);
        auto browse = Prepared<TMaterielListForm>();
        EXPECT_EQ(browse->Button("sbNew")->isEnabled(), false);
        auto b = Dialog();
        b->SetEditMode(1);
        Open(*b, 100);
        b->sbCodeClick();
        b->sbGroupClick();
        // Level 0 reads no item: the guarded provider gives no row.
        EXPECT_EQ(S(*b, "PartCode"), right == 2 ? QStringLiteral("P100") : QString());
        EXPECT_EQ(Number(QStringLiteral("SELECT LastPartNum FROM T0101001 WHERE MCID = 2")), 7);
        EXPECT_TRUE(b->edPartDesc->EffectiveReadOnly());
    }
}

// Units of an existing item: pack units locked with DynamicUM, the pack
// unit with batches, the base unit with serial numbers; a new item keeps
// them all writable. Then the batch and shelf-life rules.
TEST_P(ItemRecord, UnitLocks)
{
    LogIn();
    auto d = Dialog();
    const struct {
        int id;
        bool pack, tradePack, base;
    } cases[] = {{100, true, true, false}, {101, false, false, true}, {102, true, false, false}, {-1, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Open(*d, c.id);
        EXPECT_EQ(d->edCuxUM->ReadOnly(), c.pack);
        EXPECT_EQ(d->edCuxUMCase->ReadOnly(), c.pack);
        EXPECT_EQ(d->edPurPackUM->ReadOnly(), c.tradePack);
        EXPECT_EQ(d->edSalPackUM->ReadOnly(), c.tradePack);
        EXPECT_EQ(d->edUMCode->ReadOnly(), c.base);
        EXPECT_EQ(d->ckPackQtyToInt->isVisibleTo(d.get()), c.id == 100);
        EXPECT_EQ(d->ckDynamicUM->isEnabled(), c.id != 100);
    }
    // Batches and shelf life: the shelf-life box only with batches, the
    // days cleared without shelf life; the planning unit's fallbacks.
    Open(*d, -1);
    Put(*d, "IsBatch", Variant(true));
    d->ckIsBatchClick();
    EXPECT_FALSE(d->ckUsefulLife->isHidden());
    Put(*d, "ValidDays", Variant(30));
    Put(*d, "UsefulLife", Variant(0));
    d->cdsData->Post();
    EXPECT_TRUE(V(*d, "ValidDays").IsNull());
    Put(*d, "IsBatch", Variant(false));
    d->ckIsBatchClick();
    EXPECT_TRUE(d->ckUsefulLife->isHidden());
    EXPECT_EQ(ItemRecordRules::PlanUnit(QString(), QString(), QString(), QString(), QStringLiteral("PC")), QStringLiteral("PC"));
    EXPECT_EQ(ItemRecordRules::PlanUnit(QString(), QString(), QStringLiteral("BX"), QStringLiteral("KG"), QStringLiteral("PC")),
              QStringLiteral("BX"));
    EXPECT_EQ(ItemRecordRules::PlanUnit(QStringLiteral("T"), QStringLiteral("BX"), QString(), QString(), QStringLiteral("PC")),
              QStringLiteral("T"));

    // Pictures of the first three pages of item 100.
    d->FPartID = 100;
    d->show();
    QApplication::processEvents();
    for (int page = 0; page < 3; ++page) {
        d->pcMain->setCurrentIndex(page);
        QApplication::processEvents();
        d->grab().save(QDir::current().filePath(QStringLiteral("DefMaterielSMForm-%1.png").arg(page)));
    }
    d->hide();
}

// A new item without template: the fixed defaults, the first group, the
// session's dates; with save-and-continue values the class id and name
// but an empty class editor; with a template (input items 1 and 3) its
// values but no purchase history; a language that is no plain name reads
// and writes no file; a folder that cannot be made is named.
TEST_P(ItemRecord, DefaultsAndTemplate)
{
    LogIn();
    auto d = Dialog();
    Open(*d, -1);
    const struct {
        const char* field;
        const char* value;
    } fixed[] = {{"CoLevel", "F"},  {"CoCase", "A"},   {"AcctCase", "G"},    {"UMCase", "Q"},   {"CuxUMCase", "Q"},
                 {"PartStatus", "AC"}, {"LotBatch", "N"}, {"ABC", "C"},       {"PartLwhUM", "MM"}, {"PartNetWUM", "KG"},
                 {"PartVolUM", "CU"}, {"OrdPol", "M"},   {"LotPol", "LFL"},   {"IssPol", "1"},   {"LLC", "00"},
                 {"QtyDecimal", "2"}, {"PriceDecimal", "2"}, {"PartTariffID", "1"}, {"MCa", "3"}, {"PartFTCode", "F1"},
                 {"PartWHCode", "W1"}, {"POCode", "P1"},  {"PartPurTaxID", "1"}, {"PartSalTaxID", "2"}};
    for (const auto& f : fixed)
        EXPECT_EQ(S(*d, f.field), QLatin1String(f.value)) << "field " << f.field;
    for (const char* on : {"StockMag", "IsBuy", "IsSale", "PlanOrd", "OrderMerge", "IsDiveIntoRounding"})
        EXPECT_TRUE(V(*d, on).ToBool()) << on;
    for (const char* off : {"IsMake", "IsBatch", "IsSerialNumber", "DynamicUM", "Validity", "IsService"})
        EXPECT_FALSE(V(*d, off).ToBool()) << off;
    EXPECT_DOUBLE_EQ(V(*d, "PurTaxRate").ToDouble(), 17);
    const auto today = QXDllExport::GetSysDate().Date();
    for (const char* date : {"LastDate", "LastPurDate", "LastSalDate"})
        EXPECT_EQ(V(*d, date).ToDateTime().Date(), today) << date;

    // Save-and-continue values.
    d->FNextMCa = 4;
    d->FNextMCID = 2;
    d->FNextMCName = QStringLiteral("螺丝");
    d->FNextSiteCode = QStringLiteral("F1");
    d->FNextWHCode = QStringLiteral("W1");
    Open(*d, -1);
    EXPECT_EQ(S(*d, "MCa"), QStringLiteral("4"));
    EXPECT_EQ(S(*d, "MCID"), QStringLiteral("2"));
    EXPECT_EQ(S(*d, "MCName"), QStringLiteral("螺丝"));
    EXPECT_TRUE(S(*d, "MCFullName").isEmpty());
    EXPECT_EQ(d->cdsTree->FieldByName(QStringLiteral("MCID")).AsInteger(), 2);

    // The template: item 100 with input items 1 and 3 and a purchase history.
    Db().Execute(QStringLiteral("UPDATE T0101010 SET PartDefCheck = '1010000000', MCa = 4, IsMake = 1 WHERE PartID = 100"));
    Db().Execute(QStringLiteral("UPDATE T0101011 SET LastPurPric = 9, LastPurDate = '2020-01-01' WHERE PurPartID = 100"));
    Open(*d, 100);
    {
        Messages m;
        EXPECT_TRUE(d->btnSetDefClick());
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("information 设置存货默认值成功！")});
    }
    ASSERT_TRUE(QFile::exists(d->TemplateFile()));
    EXPECT_TRUE(d->TemplateFile().endsWith(QStringLiteral("env/format/CH/1110_1.its"))) << d->TemplateFile().toStdString();
    d->FNextMCID = 0;
    Open(*d, -1);
    EXPECT_EQ(S(*d, "MCa"), QStringLiteral("4"));
    EXPECT_TRUE(V(*d, "IsMake").ToBool());
    EXPECT_EQ(S(*d, "PartDefCheck"), QStringLiteral("1010000000"));
    EXPECT_TRUE(d->ckDefProp[0]->isChecked());
    EXPECT_FALSE(d->ckDefProp[1]->isChecked());
    EXPECT_TRUE(d->ckDefProp[2]->isChecked());
    EXPECT_EQ(S(*d, "PartStatus"), QStringLiteral("AC"));
    EXPECT_TRUE(V(*d, "LastPurPric").IsNull() || V(*d, "LastPurPric").ToDouble() == 0);
    EXPECT_EQ(V(*d, "LastPurDate").ToDateTime().Date(), today);
    EXPECT_NE(S(*d, "PartCode"), QStringLiteral("P100"));

    // A language that is no plain name: no file read or written.
    const QString language = QXDllExport::SysValues.Language;
    QXDllExport::SysValues.Language = QStringLiteral("../x");
    EXPECT_TRUE(d->TemplateFile().isEmpty());
    EXPECT_FALSE(d->btnSetDefClick());
    Open(*d, -1);
    EXPECT_EQ(S(*d, "MCa"), QStringLiteral("3"));
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("env/format/x")));
    QXDllExport::SysValues.Language = language;

    // A folder level that cannot be made (a file stands in its place).
    QTemporaryDir other;
    QFile blocker(other.filePath(QStringLiteral("env")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    d->DataFolder = other.path();
    Messages m;
    EXPECT_FALSE(d->btnSetDefClick());
    ASSERT_EQ(m.seen.size(), 1);
    EXPECT_TRUE(m.seen[0].startsWith(QStringLiteral("warning 创建目录"))) << m.seen[0].toStdString();
    EXPECT_TRUE(m.seen[0].endsWith(QStringLiteral("失败")));
}

// Classes by double-click (leaves only) and typed (code, name — the first
// in level order —, full name); codes from the class numbering; two
// dialogs drawing from one class get distinct codes.
TEST_P(ItemRecord, ClassesAndCodes)
{
    LogIn();
    auto d = Dialog();
    Open(*d, -1);
    {
        Messages m;
        d->sbCodeClick();   // no class yet
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("information 请首先选择存货分类！")});
    }
    ASSERT_TRUE(d->cdsTree->Locate(QStringLiteral("MCID"), Variant(1)));
    d->tvTreeDblClick();   // a class with sub-classes
    EXPECT_TRUE(V(*d, "MCID").IsNull());
    ASSERT_TRUE(d->cdsTree->Locate(QStringLiteral("MCID"), Variant(2)));
    d->tvTreeDblClick();
    EXPECT_EQ(S(*d, "MCID"), QStringLiteral("2"));
    EXPECT_EQ(S(*d, "MCFullName"), QStringLiteral("五金 - 螺丝"));

    const struct {
        const char* text;
        int mcid;
    } typed[] = {{"01", 1}, {"螺丝", 2}, {"电子 - 螺丝", 4}, {"0201", 4}, {"", 0}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.text);
        EXPECT_TRUE(d->ValidateMainClass(QString::fromUtf8(t.text)));
        EXPECT_EQ(V(*d, "MCID").ToInt(), t.mcid);
    }
    {
        Messages m;
        EXPECT_FALSE(d->ValidateMainClass(QStringLiteral("99")));
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 输入存货主分类无效。")});
    }

    // A0007 leaves 8; a second click A0008; NumLength 0 the bare number.
    EXPECT_TRUE(d->ValidateMainClass(QStringLiteral("0101")));
    d->sbCodeClick();
    EXPECT_EQ(S(*d, "PartCode"), QStringLiteral("A0007"));
    EXPECT_EQ(Number(QStringLiteral("SELECT LastPartNum FROM T0101001 WHERE MCID = 2")), 8);
    d->sbCodeClick();
    EXPECT_EQ(S(*d, "PartCode"), QStringLiteral("A0008"));
    EXPECT_TRUE(d->ValidateMainClass(QStringLiteral("02")));
    d->sbCodeClick();
    EXPECT_EQ(S(*d, "PartCode"), QStringLiteral("E3"));

    // A second dialog loaded its tree before the first drew: its draw
    // follows the stored counter, not its copy.
    auto other = Dialog();
    Open(*other, -1);
    EXPECT_TRUE(other->ValidateMainClass(QStringLiteral("0101")));
    d->ValidateMainClass(QStringLiteral("0101"));
    d->sbCodeClick();
    other->sbCodeClick();
    EXPECT_EQ(S(*d, "PartCode"), QStringLiteral("A0009"));
    EXPECT_EQ(S(*other, "PartCode"), QStringLiteral("A0010"));
    EXPECT_EQ(Number(QStringLiteral("SELECT LastPartNum FROM T0101001 WHERE MCID = 2")), 11);

    // A class deleted in the class dialog clears the class fields.
    QTimer::singleShot(0, [&] {
        TDefMCaseForm* classes = d->ClassDialog(10);
        Db().Execute(QStringLiteral("DELETE FROM T0101001 WHERE MCID = 2"));
        classes->Modified = true;
        classes->reject();
    });
    d->sbMCCodeClick();
    EXPECT_TRUE(V(*d, "MCID").IsNull());
    EXPECT_TRUE(S(*d, "MCFullName").isEmpty());
}

// Buyers after an organisation with and without buyers and cleared; the
// tax rate after a tax change; the supplier by the start of its code in
// code order; the description notice and the pinyin quick-search code.
TEST_P(ItemRecord, ReferencesAndDescription)
{
    LogIn();
    auto d = Dialog();
    Open(*d, 100);
    Put(*d, "POCode", Variant(QStringLiteral("P1")));
    d->POCodeChanged();
    EXPECT_EQ(S(*d, "BuyerID"), QStringLiteral("31"));
    Put(*d, "POCode", Variant(QStringLiteral("P2")));
    d->POCodeChanged();
    EXPECT_EQ(S(*d, "BuyerID"), QStringLiteral("31"));   // no buyers: kept
    Put(*d, "POCode", Variant::Null());
    d->POCodeChanged();
    EXPECT_TRUE(V(*d, "BuyerID").IsNull());

    Put(*d, "PartPurTaxID", Variant(3));
    d->PurTaxChanged();
    EXPECT_DOUBLE_EQ(V(*d, "PurTaxRate").ToDouble(), 6);
    Put(*d, "PartPurTaxID", Variant(77));   // no such tax: kept
    d->PurTaxChanged();
    EXPECT_DOUBLE_EQ(V(*d, "PurTaxRate").ToDouble(), 6);

    EXPECT_TRUE(d->ValidateSupplier(QStringLiteral("10")));
    EXPECT_EQ(S(*d, "GeneSuppID"), QStringLiteral("7"));
    EXPECT_EQ(S(*d, "GeneSuppName"), QStringLiteral("甲供应商"));
    {
        Messages m;
        EXPECT_FALSE(d->ValidateSupplier(QStringLiteral("9'")));
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 无指定编号供应商!")});
    }
    EXPECT_TRUE(d->ValidateSupplier(QString()));
    EXPECT_TRUE(V(*d, "GeneSuppID").IsNull());

    // Another item with the description and model typed.
    Open(*d, -1);
    Put(*d, "Marque", Variant(QStringLiteral("M3")));
    Put(*d, "PartDesc", Variant(QStringLiteral("螺钉")));
    {
        Messages m;
        d->PartDescValidated(QStringLiteral("螺钉"));
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("information 已经存在“螺钉 - M3”的存货档案！")});
    }
    EXPECT_EQ(S(*d, "SearchKey"), QStringLiteral("LD"));
    Put(*d, "PartDesc", Variant(QStringLiteral("x'y")));
    {
        Messages m;
        d->PartDescValidated(QStringLiteral("x'y"));
        EXPECT_TRUE(m.seen.isEmpty());
    }
}

CATALOG_BACKENDS(ItemRecord);

} // namespace
