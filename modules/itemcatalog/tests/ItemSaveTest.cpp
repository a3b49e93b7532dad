// "保存" of the item record dialog against an in-process server on SQLite
// and PostgreSQL: a new item with a pack unit end to end (conversion rows,
// unit ratios, the list row), the required values in their order, the
// consistency checks, a failure inside the transaction and the retry,
// save-and-continue, the base unit carried over by the save, and two
// sessions: a document's price kept, two users saving one item.

#include "modules/itemcatalog/DefMaterielSMForm.h"
#include "modules/itemcatalog/DefPartAltForm.h"
#include "modules/itemcatalog/MaterielListForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "framework/common/pickers/SelFTForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "framework/common/masterdata/AccessoriesPage.h"
#include "framework/DefAccessoriesForm.h"
#include "controls/widgets/QXCtrls.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using catalogtest::Messages;

class ItemSave : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (5, 'F1', 'W1', '原料库')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES "
                                    "('PC', '个', 'Q'), ('BX', '箱', 'Q'), ('CT', '件', 'Q'), ('DZ', '打', 'Q')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1)"));
        Db().Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES "
                                    "(1, 'J0', '进项17', 17, 'J'), (2, 'X0', '销项13', 13, 'X')"));
        Db().Execute(QStringLiteral(
            "INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, PLevelCode, Levels, IsLeaf, "
            "PartPrefix, LastPartNum, NumLength) VALUES (2, 10, '01', '螺丝', '螺丝', '01.', '', 1, 1, 'A', 7, 4)"));
        // Item 100: base piece, box of 12, carton of 240.
        Db().Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MCID, UMCase, UMCode, "
                                    "CuxUMCase, CuxUM, PartFTCode, PartWHCode, AcctCase, CoCase, PartStatus) VALUES "
                                    "(100, 'P100', '螺钉', 3, 2, 'Q', 'PC', 'Q', 'BX', 'F1', 'W1', 'G', 'A', 'AC')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101011 (PurPartID, PurUM, PurPackUM, LastPurPric, PartPurTaxID) "
                                    "VALUES (100, 'PC', 'BX', 5, 1)"));
        Db().Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM, SalBasePrice, PartSalTaxID) "
                                    "VALUES (100, 'PC', 'BX', 12.5, 2)"));
        Db().Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, "
                                    "BaCase, Gene, FixTag, UseTag) VALUES "
                                    "(1, 100, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1, 'Y', 'Y'), "
                                    "(2, 100, 'BX', '箱', 'Q', 1, 12, 'PC', 'Q', 12, 'N', 'Y'), "
                                    "(3, 100, 'CT', '件', 'Q', 1, 240, 'PC', 'Q', 240, 'N', 'N')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTWHCode, FromCase, FTUM, FTPackUM, "
                                    "FTCurr, FTAcctCase) VALUES (100, 'F1', 'W1', 'P', 'PC', 'BX', 10, 'W')"));
        Db().Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr) "
                                    "VALUES (100, 'F1', 'W1', 'PC', 'BX', 10)"));
    }
    void LogIn()
    {
        Fixture::LogIn({{1110, 1}, {1015, 1}, {1030, 1}});
        for (const char* name : {"PurTax", "SalTax", "UM", "SysInitInfo"})
            if (ClientDataSet* list = TCatalogListForm::ShellList(QLatin1String(name))) {
                list->Close();
                list->Open();
            }
    }
    std::unique_ptr<TDefMaterielSMForm> Dialog(int id)
    {
        std::unique_ptr<TDefMaterielSMForm> d(TQXCustomForm::Create<TDefMaterielSMForm>());
        d->DataFolder = folder.path();
        d->FPartID = id;
        d->OpenRecord();
        return d;
    }
    static void Put(TDefMaterielSMForm& d, const char* field, const Variant& value)
    {
        if (d.cdsData->State() != platform::dsEdit && d.cdsData->State() != platform::dsInsert)
            d.cdsData->Edit();
        d.cdsData->FieldByName(QLatin1String(field)).SetValue(value);
    }
    // A new item filled as a user would: code, group, description, class,
    // base unit piece (its row made by the editor) and a box of 12.
    std::unique_ptr<TDefMaterielSMForm> NewItem(const QString& code)
    {
        auto d = Dialog(-1);
        Put(*d, "PartCode", Variant(code));
        Put(*d, "MCa", Variant(3));
        Put(*d, "PartDesc", Variant(QStringLiteral("垫片") + code));
        Put(*d, "MCID", Variant(2));
        Put(*d, "MCFullName", Variant(QStringLiteral("螺丝")));
        Put(*d, "UMCode", Variant(QStringLiteral("PC")));
        d->edUMCodeChanged();
        EXPECT_EQ(d->cdsAlt->RecordCount(), 1);
        d->cdsAlt->Append();
        d->cdsAlt->FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("BX"));
        d->cdsAlt->FieldByName(QStringLiteral("UMName")).SetAsString(QStringLiteral("箱"));
        d->cdsAlt->FieldByName(QStringLiteral("Mole")).SetAsInteger(1);
        d->cdsAlt->FieldByName(QStringLiteral("Denom")).SetAsInteger(12);
        d->cdsAlt->Post();
        Put(*d, "CuxUM", Variant(QStringLiteral("BX")));
        d->edCuxUMChanged();
        return d;
    }
    QString Text(const QString& sql) { return Db().Value(sql).ToString(); }
    // "a:b" of two numeric columns of one row of `from` (SELECT a, b FROM …).
    QString Ratio(const char* a, const char* b, const QString& from)
    {
        const auto one = [&](const char* column) {
            return QString::number(Db().Value(QStringLiteral("SELECT %1 FROM ").arg(QLatin1String(column)) + from).ToDouble());
        };
        return one(a) + u':' + one(b);
    }
    // The columns (comma-separated) of one row of `from`, joined by ":".
    QString Cols(const QString& columns, const QString& from)
    {
        QStringList out;
        for (const QString& c : columns.split(u','))
            out << Db().Value(QStringLiteral("SELECT %1 FROM ").arg(c) + from).ToString();
        return out.join(u':');
    }
    // The set-up as the dialogs read it, again.
    static void ReadSetup()
    {
        if (ClientDataSet* info = QXDllExport::SysInitInfoData) {
            info->Close();
            info->Open();
        }
    }
    int Number(const QString& sql) { return Db().Value(sql).ToInt(); }

    QTemporaryDir folder;
};

// A new item with a pack unit: one transaction writes the item, its
// companions and its conversion rows (fresh ALTIDs, all used); the unit
// ratios: equal units, a pack of 12, a unit of 12 packs; the list gets the
// row.
TEST_P(ItemSave, NewItemWithAPackUnit)
{
    LogIn();
    auto list = Prepared<TMaterielListForm>();
    auto d = NewItem(QStringLiteral("N1"));
    d->FListDataSet = list->cdsData;
    // Sales: piece sold by the box (a pack of 12); purchase: the box bought
    // in pieces (a unit of 12 packs); the plan unit left empty.
    Put(*d, "SalUM", Variant(QStringLiteral("PC")));
    Put(*d, "SalPackUM", Variant(QStringLiteral("BX")));
    Put(*d, "PurUM", Variant(QStringLiteral("BX")));
    Put(*d, "PurPackUM", Variant(QStringLiteral("PC")));
    Messages m;
    ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    const int id = d->cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    EXPECT_EQ(Text(QStringLiteral("SELECT PartCode FROM T0101010 WHERE PartID = %1").arg(id)), QStringLiteral("N1"));
    for (const char* table : {"T0101011 WHERE PurPartID", "T0101012 WHERE SalPartID", "T0101016 WHERE PlanPartID",
                              "T0101017 WHERE EngPartID", "T010101A WHERE PartPropID"})
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM %1 = %2").arg(QLatin1String(table)).arg(id)), 1) << table;
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID = %1 AND ALTID > 0 AND UseTag = 'Y' "
                                    "AND BaseUM = 'PC'").arg(id)),
              2);
    EXPECT_EQ(Cols(QStringLiteral("Mole,Denom,FixTag"),
                   QStringLiteral("T0100046 WHERE PartID = %1 AND UMCode = 'PC'").arg(id)),
              QStringLiteral("1:1:Y"));
    EXPECT_DOUBLE_EQ(Db().Value(QStringLiteral("SELECT Gene FROM T0100046 WHERE PartID = %1 AND UMCode = 'BX'").arg(id))
                         .ToDouble(),
                     12);
    EXPECT_EQ(Ratio("SalUMQty", "SalPackUMQty", QStringLiteral("T0101012 WHERE SalPartID = %1").arg(id)),
              QStringLiteral("12:1"));
    EXPECT_EQ(Ratio("PurUMQty", "PurPackUMQty", QStringLiteral("T0101011 WHERE PurPartID = %1").arg(id)),
              QStringLiteral("1:12"));
    EXPECT_EQ(Text(QStringLiteral("SELECT PlanUM FROM T0101016 WHERE PlanPartID = %1").arg(id)), QStringLiteral("BX"));
    // The default site and warehouse rows, with the item's units.
    EXPECT_EQ(Cols(QStringLiteral("FTFTCode,FTWHCode,FTUM,FTPackUM,FTAcctCase,FromCase"),
                   QStringLiteral("T0101015 WHERE FTPartID = %1").arg(id)),
              QStringLiteral("F1:W1:PC:BX:W:P"));
    EXPECT_FALSE(Db().Value(QStringLiteral("SELECT FTInitDate FROM T0101015 WHERE FTPartID = %1").arg(id)).IsEmpty());
    EXPECT_EQ(Cols(QStringLiteral("InvFTCode,InvWHCode,InvUM,InvPackUM"),
                   QStringLiteral("T0101013 WHERE InvPartID = %1").arg(id)),
              QStringLiteral("F1:W1:PC:BX"));
    EXPECT_FALSE(Db().Value(QStringLiteral("SELECT StockOpeningDate FROM T0101013 WHERE InvPartID = %1").arg(id)).IsEmpty());
    // The documents' columns come with the new item's values.
    EXPECT_EQ(Cols(QStringLiteral("LastPurPric"), QStringLiteral("T0101011 WHERE PurPartID = %1").arg(id)).toDouble(), 0);
    EXPECT_FALSE(Db().Value(QStringLiteral("SELECT LastSalDate FROM T0101012 WHERE SalPartID = %1").arg(id)).IsEmpty());
    ASSERT_TRUE(list->cdsData->Locate(QStringLiteral("PartID"), Variant(id)));
    EXPECT_EQ(list->cdsData->FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("N1"));

    // Equal units: both ratios 1.
    auto e = NewItem(QStringLiteral("N2"));
    Put(*e, "SalPackUM", Variant(QStringLiteral("PC")));
    Put(*e, "SalUM", Variant(QStringLiteral("PC")));
    ASSERT_TRUE(e->btnOkClick());
    EXPECT_EQ(Ratio("SalUMQty", "SalPackUMQty",
                    QStringLiteral("T0101012 WHERE SalPartID = %1").arg(e->cdsData->FieldByName(QStringLiteral("PartID")).AsInteger())),
              QStringLiteral("1:1"));
    // The purchase and sales units left empty took the base and pack unit.
    EXPECT_EQ(e->cdsData->FieldByName(QStringLiteral("PurUM")).AsString(), QStringLiteral("PC"));
    EXPECT_EQ(e->cdsData->FieldByName(QStringLiteral("PurPackUM")).AsString(), QStringLiteral("BX"));
}

// The required values in their order: each empty one stops the save on
// its tab (only a beep, but the valuation method's message); the four
// consistency checks; nothing is written and no id taken.
TEST_P(ItemSave, ChecksStopTheSaveInTheirOrder)
{
    LogIn();
    auto d = NewItem(QStringLiteral("N3"));
    const int ids = QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), false);
    const struct {
        const char* field;
        int tab;
        const char* message;
    } required[] = {{"PartCode", 2, nullptr},     {"MCa", 2, nullptr},          {"PartDesc", 2, nullptr},
                    {"PartFTCode", 0, nullptr},   {"PartWHCode", 0, nullptr},   {"UMCode", 0, nullptr},
                    {"CuxUMCase", 0, nullptr},    {"CuxUM", 0, nullptr},        {"MCFullName", 0, nullptr},
                    {"PartPurTaxID", 1, nullptr}, {"AcctCase", 0, nullptr},
                    {"CoCase", 0, "必须指定存货计价方法。"}, {"PartSalTaxID", 1, nullptr}};
    for (const auto& r : required) {
        SCOPED_TRACE(r.field);
        const Variant kept = d->cdsData->FieldByName(QLatin1String(r.field)).Value();
        // Another tab than the one to show (the site tab: the warehouse
        // tab would refuse a new item without site rows); header: the tab
        // stays.
        d->pcMain->setCurrentIndex(r.tab == 0 ? 2 : r.tab == 1 ? 0 : 2);
        Put(*d, r.field, Variant::Null());
        Messages m;
        EXPECT_FALSE(d->btnOkClick());
        EXPECT_EQ(d->pcMain->currentIndex(), r.tab);
        EXPECT_EQ(m.seen, r.message ? QStringList{QStringLiteral("warning ") + QString::fromUtf8(r.message)} : QStringList{});
        Put(*d, r.field, kept);
    }
    const struct {
        const char* field;
        Variant value;
        const char* message;
    } checks[] = {
        {"UsefulLife", Variant(true), "启用保质期管理的存货必须启用批次管理！"},
        {"IsBatch", Variant(true), "启用保质期管理的存货必须输入保质期天数！"},
    };
    Put(*d, "CuxUM", Variant(QStringLiteral("PC")));
    {
        Put(*d, "DynamicUM", Variant(true));
        Messages m;
        EXPECT_FALSE(d->btnOkClick());
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 辅助计量单位独立计数时基本计量单位不能与基本辅助单位相同。")});
        Put(*d, "DynamicUM", Variant(false));
        Put(*d, "CuxUM", Variant(QStringLiteral("BX")));
    }
    for (const auto& c : checks) {
        SCOPED_TRACE(c.message);
        Put(*d, c.field, c.value);
        Messages m;
        EXPECT_FALSE(d->btnOkClick());
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(c.message)});
    }
    Put(*d, "UsefulLife", Variant(false));
    Put(*d, "IsBatch", Variant(false));
    // Automatic vouchers refuse a method other than "A"; without them any.
    Db().Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 0"));
    ReadSetup();
    Put(*d, "CoCase", Variant(QStringLiteral("M")));
    {
        Messages m;
        EXPECT_FALSE(d->btnOkClick());
        ASSERT_EQ(m.seen.size(), 1);
        EXPECT_TRUE(m.seen[0].startsWith(QStringLiteral("warning 当前账套已选择为系统及时自动记帐处理"))) << m.seen[0].toStdString();
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartCode = 'N3'")), 0);
    EXPECT_EQ(QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), false), ids);
    Db().Execute(QStringLiteral("UPDATE T0100000 SET StopAutoPost = 1"));
    ReadSetup();
    Messages m;
    EXPECT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    EXPECT_EQ(Text(QStringLiteral("SELECT CoCase FROM T0101010 WHERE PartCode = 'N3'")), QStringLiteral("M"));
}

// A failure after the item row (a sales pack unit without a conversion:
// the ratio fails inside the transaction) rolls everything back; the retry
// saves with a new id. Save-and-continue then starts the next item with
// the group, class, site and warehouse of the saved one.
TEST_P(ItemSave, RollbackRetryAndContinue)
{
    LogIn();
    auto d = NewItem(QStringLiteral("N4"));
    Put(*d, "SalUM", Variant(QStringLiteral("PC")));
    Put(*d, "SalPackUM", Variant(QStringLiteral("CT")));   // no row for the carton
    {
        Messages m;
        EXPECT_FALSE(d->btnOkClick());
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 数据记录重复。")});
    }
    const int first = d->cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101010 WHERE PartCode = 'N4'")), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID = %1").arg(first)), 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101012 WHERE SalPartID = %1").arg(first)), 0);
    Put(*d, "SalPackUM", Variant(QStringLiteral("BX")));
    d->ckContinue->setChecked(true);
    Messages m;
    ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    const int saved = Number(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'N4'"));
    EXPECT_GT(saved, first);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID = %1").arg(saved)), 2);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101012 WHERE SalPartID = %1").arg(saved)), 1);
    // The next item.
    EXPECT_EQ(d->cdsData->GetUpdateStatus(), platform::usInserted);
    EXPECT_TRUE(d->cdsData->FieldByName(QStringLiteral("PartCode")).IsNull());
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("MCa")).AsInteger(), 3);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("MCID")).AsInteger(), 2);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("PartWHCode")).AsString(), QStringLiteral("W1"));
    EXPECT_EQ(d->cdsAlt->RecordCount(), 0);
    EXPECT_EQ(d->pcMain->currentIndex(), 0);
}

// Leaving the general tab: the base unit, the default site and warehouse
// are needed in that order (the general tab shown, the warning given);
// then the trade units are filled where empty; the warehouse tab without
// a site row shows the site tab (which adds the default site row).
TEST_P(ItemSave, TabChangesNeedTheUnitSiteAndWarehouse)
{
    LogIn();
    auto d = Dialog(-1);
    Put(*d, "PartCode", Variant(QStringLiteral("T1")));
    const int trade = d->pcMain->indexOf(d->findChild<QWidget*>(QStringLiteral("tsTrade")));
    const int sites = d->pcMain->indexOf(d->findChild<QWidget*>(QStringLiteral("tsPlant")));
    const int stock = d->pcMain->indexOf(d->findChild<QWidget*>(QStringLiteral("tsStock")));
    struct Step {
        const char* field;
        const char* value;
        const char* warning;
    };
    const Step refusals[] = {
        {"PartFTCode", "", "请首先输入基本计量单位。"},
        {"UMCode", "PC", "请首先选择默认存储场所。"},
        {"PartFTCode", "F1", "请首先选择默认存储仓库。"},
    };
    Put(*d, "PartWHCode", Variant::Null());
    for (const Step& r : refusals) {
        SCOPED_TRACE(r.warning);
        Put(*d, r.field, *r.value ? Variant(QLatin1String(r.value)) : Variant::Null());
        if (QLatin1String(r.field) == QLatin1String("UMCode"))
            d->edUMCodeChanged();
        Messages m;
        d->pcMain->setCurrentIndex(trade);
        EXPECT_EQ(d->pcMain->currentIndex(), 0);
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(r.warning)});
    }
    Put(*d, "PartWHCode", Variant(QStringLiteral("W1")));
    Put(*d, "CuxUM", Variant(QStringLiteral("PC")));
    {
        Messages m;
        d->pcMain->setCurrentIndex(trade);
        EXPECT_EQ(d->pcMain->currentIndex(), trade);
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'\n').toStdString();
    }
    for (const char* unit : {"PurUM", "SalUM", "PlanUM", "PurPackUM", "SalPackUM"})
        EXPECT_EQ(d->cdsData->FieldByName(QLatin1String(unit)).AsString(), QStringLiteral("PC")) << unit;
    EXPECT_EQ(d->cdsAlt->RecordCount(), 1);
    // No site row yet: the warehouse tab shows the site tab instead.
    ASSERT_TRUE(d->cdsPlant->IsEmpty());
    Messages m;
    d->pcMain->setCurrentIndex(stock);
    EXPECT_EQ(d->pcMain->currentIndex(), sites);
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 请首先输入场所存货数据！")});
    EXPECT_EQ(d->cdsPlant->RecordCount(), 1);
    // Now the warehouse tab opens on the site's default warehouse row.
    d->pcMain->setCurrentIndex(stock);
    EXPECT_EQ(d->pcMain->currentIndex(), stock);
    EXPECT_EQ(d->cdsStock->RecordCount(), 1);
    // The default rows are added once: the tabs visited again add none.
    for (int visit : {0, sites, stock, sites, stock})
        d->pcMain->setCurrentIndex(visit);
    EXPECT_EQ(d->pcMain->currentIndex(), stock);
    EXPECT_EQ(d->cdsPlant->RecordCount(), 1);
    EXPECT_EQ(d->cdsStock->RecordCount(), 1);
}

// The sales price lists follow a save on the server, for a user with the
// item master's right and none on the price lists: a new sales item gets
// its base row; a changed base price reprices another list; an item saved
// as not sold leaves its rows alone.
TEST_P(ItemSave, PriceListsFollowTheSave)
{
    Db().Execute(QStringLiteral("INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (2, '0002', 1, 'N', 'AC')"));
    Db().Execute(QStringLiteral("INSERT INTO T0108131 (PLCode, PartID, PLItem, ItNum, DiscRat, UMCode, Price, TaxID, TaxPrcnt, "
                                "TaxPrice) VALUES (1, 100, 7, 7, 1, 'PC', 12.5, 2, 13, 14.13), "
                                "(2, 100, NULL, NULL, 0.9, 'PC', 11.25, NULL, 13, 12.71)"));
    LogIn();
    auto d = Dialog(100);
    Put(*d, "SalBasePrice", Variant(20.0));
    Messages m;
    ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    EXPECT_EQ(Cols(QStringLiteral("UMCode,Price,TaxPrice"), QStringLiteral("T0108131 WHERE PLCode = 1 AND PartID = 100")),
              QStringLiteral("PC:20:22.6"));
    EXPECT_EQ(Cols(QStringLiteral("UMCode,Price,TaxPrice"), QStringLiteral("T0108131 WHERE PLCode = 2 AND PartID = 100")),
              QStringLiteral("PC:18:20.34"));

    auto n = NewItem(QStringLiteral("N7"));
    Put(*n, "SalBasePrice", Variant(8.0));
    ASSERT_TRUE(n->btnOkClick()) << m.seen.join(u'\n').toStdString();
    const int id = n->cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    EXPECT_EQ(Cols(QStringLiteral("UMCode,Price,TaxPrice"), QStringLiteral("T0108131 WHERE PLCode = 1 AND PartID = %1").arg(id)),
              QStringLiteral("PC:8:9.04"));
    // The next PLItem after the stored 7.
    EXPECT_EQ(Number(QStringLiteral("SELECT PLItem FROM T0108131 WHERE PLCode = 1 AND PartID = %1").arg(id)), 8);

    auto o = Dialog(100);
    Put(*o, "IsSale", Variant(false));
    Put(*o, "SalBasePrice", Variant(30.0));
    ASSERT_TRUE(o->btnOkClick()) << m.seen.join(u'\n').toStdString();
    EXPECT_EQ(Cols(QStringLiteral("Price"), QStringLiteral("T0108131 WHERE PLCode = 1 AND PartID = 100")), QStringLiteral("20"));
}

// An existing item: the base unit changed from piece to box is carried
// over by the save (piece 12 : 1, box 1 : 1, carton 1 : 20, all against
// the box); a document's last price booked while the dialog was open is
// kept; a second user's save of the same item is refused and writes
// nothing.
TEST_P(ItemSave, ExistingItemBaseUnitAndTwoSessions)
{
    LogIn();
    auto d = Dialog(100);
    ASSERT_EQ(d->cdsAlt->RecordCount(), 3);
    auto other = Dialog(100);
    // Counted on its own, the pack unit takes the site and warehouse rows along.
    Put(*d, "DynamicUM", Variant(true));
    d->ckDynamicUM->setChecked(true);
    // A document books meanwhile: the last price and the stock on hand.
    Db().Execute(QStringLiteral("UPDATE T0101011 SET LastPurPric = 7 WHERE PurPartID = 100"));
    Db().Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 50 WHERE FTPartID = 100"));
    Db().Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 50 WHERE InvPartID = 100"));
    Put(*d, "UMCode", Variant(QStringLiteral("BX")));
    Put(*d, "CuxUM", Variant(QStringLiteral("CT")));
    d->edCuxUMChanged();
    EXPECT_EQ(d->cdsPlant->FieldByName(QStringLiteral("FTPackUM")).AsString(), QStringLiteral("CT"));
    EXPECT_EQ(d->cdsStock->FieldByName(QStringLiteral("InvPackUM")).AsString(), QStringLiteral("CT"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("SalPackUM")).AsString(), QStringLiteral("CT"));
    Put(*d, "PartDesc", Variant(QStringLiteral("螺钉A")));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    const auto ratio = [this](const char* unit) {
        return Cols(QStringLiteral("Mole,Denom,BaseUM"),
                    QStringLiteral("T0100046 WHERE PartID = 100 AND UMCode = '%1'").arg(QLatin1String(unit)));
    };
    EXPECT_EQ(ratio("PC"), QStringLiteral("12:1:BX"));
    EXPECT_EQ(ratio("BX"), QStringLiteral("1:1:BX"));
    EXPECT_EQ(ratio("CT"), QStringLiteral("1:20:BX"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID = 100 AND UseTag = 'Y'")), 3);
    EXPECT_DOUBLE_EQ(Db().Value(QStringLiteral("SELECT LastPurPric FROM T0101011 WHERE PurPartID = 100")).ToDouble(), 7);
    EXPECT_DOUBLE_EQ(Db().Value(QStringLiteral("SELECT FTCurr FROM T0101015 WHERE FTPartID = 100")).ToDouble(), 50);
    EXPECT_DOUBLE_EQ(Db().Value(QStringLiteral("SELECT InvCurr FROM T0101013 WHERE InvPartID = 100")).ToDouble(), 50);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101015 WHERE FTPartID = 100")), 1);
    // Pictures of the sites and warehouses tabs of the item as stored now.
    {
        auto shown = Dialog(100);
        shown->show();
        for (const char* tab : {"tsPlant", "tsStock"}) {
            shown->pcMain->setCurrentWidget(shown->findChild<QWidget*>(QLatin1String(tab)));
            QApplication::processEvents();
            shown->grab().save(QDir::current().filePath(QStringLiteral("DefMaterielSMForm-%1.png").arg(QLatin1String(tab))));
        }
        EXPECT_EQ(shown->lbInvFTName->text(), QStringLiteral("总厂"));
        EXPECT_EQ(shown->cdsStock->RecordCount(), 1);
        shown->hide();
    }
    EXPECT_EQ(Text(QStringLiteral("SELECT UMCode FROM T0101010 WHERE PartID = 100")), QStringLiteral("BX"));
    EXPECT_EQ(Text(QStringLiteral("SELECT FTPackUM FROM T0101015 WHERE FTPartID = 100")), QStringLiteral("CT"));
    EXPECT_EQ(Text(QStringLiteral("SELECT InvPackUM FROM T0101013 WHERE InvPartID = 100")), QStringLiteral("CT"));
    // Pack of 20 boxes: the sales unit is the piece, the pack the carton
    // (1 carton = 20 boxes = 240 pieces).
    EXPECT_EQ(Ratio("SalUMQty", "SalPackUMQty", QStringLiteral("T0101012 WHERE SalPartID = 100")), QStringLiteral("240:1"));

    // The second dialog read the item before the save.
    Put(*other, "PartDesc", Variant(QStringLiteral("螺钉B")));
    Messages second;
    EXPECT_FALSE(other->btnOkClick());
    EXPECT_EQ(second.seen, QStringList{QStringLiteral("warning 数据已被使用，或其他用户已修改数据。")});
    EXPECT_EQ(Text(QStringLiteral("SELECT PartDesc FROM T0101010 WHERE PartID = 100")), QStringLiteral("螺钉A"));
    EXPECT_EQ(ratio("PC"), QStringLiteral("12:1:BX"));
}

// A site row inserted and left without a site is refused with its text;
// a second row for a site the item has breaks the unique site index and
// the whole save is refused.
TEST_P(ItemSave, SiteRowChecks)
{
    LogIn();
    auto d = Dialog(100);
    ASSERT_EQ(d->cdsPlant->RecordCount(), 1);
    d->cdsPlant->Append();
    d->cdsPlant->FieldByName(QStringLiteral("FTFTCode")).Clear();
    try {
        d->cdsPlant->Post();
        ADD_FAILURE() << "posted";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("需要选择存货所属场所。"));
    }
    d->cdsPlant->FieldByName(QStringLiteral("FTFTCode")).SetAsString(QStringLiteral("F1"));
    d->cdsPlant->Post();
    Put(*d, "PartDesc", Variant(QStringLiteral("螺钉C")));
    Messages m;
    EXPECT_FALSE(d->btnOkClick());
    EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 数据已被使用，或其他用户已修改数据。")});
    EXPECT_EQ(Text(QStringLiteral("SELECT PartDesc FROM T0101010 WHERE PartID = 100")), QStringLiteral("螺钉"));
}

// The conversion editor over the item's rows: the base unit and a unit
// another row has are refused and cleared; a free unit takes its name and
// dimension; used and fixed rows keep their unit and are not deleted; the
// unit button's own checks.
TEST_P(ItemSave, ConversionEditorRefusals)
{
    LogIn();
    auto d = Dialog(100);
    TDefPartAltForm* editor = d->PartAltEditor();
    editor->BaseUnit = QStringLiteral("PC");
    editor->BaseCase = QStringLiteral("Q");
    editor->SetRows(d->cdsAlt);
    editor->BuildUnitList();
    // The set's counted units, then the standard unit of each dimension of
    // the initial data (weight, volume, length).
    EXPECT_EQ(catalogtest::Values(*editor->cdsUnit, QStringLiteral("UMCode")),
              (QStringList{QStringLiteral("BX"), QStringLiteral("CT"), QStringLiteral("DZ"), QStringLiteral("千克"),
                           QStringLiteral("升"), QStringLiteral("米")}));
    d->cdsAlt->Append();
    for (const auto& [unit, text] : {std::pair{"PC", "选择换算单位不能与基本单位相同！"}, std::pair{"BX", "已经存在相同的换算单位！"}}) {
        Messages m;
        d->cdsAlt->FieldByName(QStringLiteral("UMCode")).SetAsString(QLatin1String(unit));
        EXPECT_TRUE(d->cdsAlt->FieldByName(QStringLiteral("UMCode")).IsNull()) << unit;
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(text)});
    }
    d->cdsAlt->FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("DZ"));
    EXPECT_EQ(d->cdsAlt->FieldByName(QStringLiteral("UMName")).AsString(), QStringLiteral("打"));
    d->cdsAlt->FieldByName(QStringLiteral("Mole")).SetAsInteger(1);
    d->cdsAlt->FieldByName(QStringLiteral("Denom")).SetAsInteger(12);
    d->cdsAlt->Post();
    EXPECT_FALSE(editor->RowUnitLocked());
    EXPECT_TRUE(editor->RowDeletable());
    ASSERT_TRUE(d->cdsAlt->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("BX"))));   // used
    EXPECT_TRUE(editor->RowUnitLocked());
    EXPECT_FALSE(editor->RowDeletable());
    editor->SetRows(nullptr);
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(Cols(QStringLiteral("Mole,Denom,BaseUM,UseTag"), QStringLiteral("T0100046 WHERE PartID = 100 AND UMCode = 'DZ'")),
              QStringLiteral("1:12:PC:Y"));

    // The unit button: no dimension, then no base unit.
    auto e = Dialog(100);
    Put(*e, "UMCode", Variant::Null());
    try {
        e->sbUMClick();
        ADD_FAILURE() << "opened";
    } catch (const std::exception& x) {
        EXPECT_EQ(QString::fromUtf8(x.what()), QStringLiteral("请输入存货的基本计量单位!"));
    }
    EXPECT_FALSE(e->FUpdating);
    Put(*e, "UMCase", Variant::Null());
    try {
        e->sbUMClick();
        ADD_FAILURE() << "opened";
    } catch (const std::exception& x) {
        EXPECT_EQ(QString::fromUtf8(x.what()), QStringLiteral("请选择基本计量单位纲量!"));
    }
}

// The site and warehouse unit pickers over the dialog's conversion rows:
// box (1 = 12 pieces) to piece multiplies the quantities by 12; the
// average price is value / quantity when the row has a value, else the old
// price / 12; a pack unit converts the pack figures only. Refusals: the
// pack unit counted on its own, the row's own unit. The save writes the
// converted figures; a movement booked while the dialog was open refuses
// a converting save and keeps the booking.
TEST_P(ItemSave, RowUnitPickersConvertTheFigures)
{
    Db().Execute(QStringLiteral("UPDATE T0101015 SET FTUM = 'BX', FTCurr = 2, FTAllocated = 1, FTMaxTotal = 5, "
                                "FTAvgValue = 240, FTAvgPrice = 150, FTCurrPack = 2 WHERE FTPartID = 100"));
    Db().Execute(QStringLiteral("UPDATE T0101013 SET InvUM = 'BX', InvCurr = 2, InvAllocated = 1, InvMaxTotal = 2.5, "
                                "InvAvgPrice = 120 WHERE InvPartID = 100"));
    LogIn();
    auto d = Dialog(100);
    d->show();
    TDefMaterielSMForm* shown = nullptr;
    const auto pick = [&shown](const char* unit, const std::function<void()>& open) {
        QTimer::singleShot(0, [&shown, unit] {
            TSelPartUnitForm* p = shown->UnitPicker();
            if (!p->isVisible())
                return;
            p->grab().save(QDir::current().filePath(QStringLiteral("SelPartUnitForm-rows.png")));
            if (p->cdsData->Locate(QStringLiteral("UMCode"), Variant(QLatin1String(unit))))
                p->Choose();
            else
                p->reject();
        });
        open();
    };
    shown = d.get();
    d->pcMain->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("tsPlant")));
    pick("PC", [&] { d->PickRowUnit(true); });
    pick("CT", [&] { d->PickRowPackUnit(true); });
    EXPECT_EQ(Cols(QStringLiteral("FTUM,FTCurr,FTAllocated,FTMaxTotal,FTAvgPrice,FTPackUM,FTCurrPack"),
                   QStringLiteral("T0101015 WHERE FTPartID = 100")),
              QStringLiteral("BX:2:1:5:150:BX:2"));   // nothing written yet
    const auto row = [](ClientDataSet& ds, const QString& columns) {
        QStringList out;
        for (const QString& c : columns.split(u','))
            out << QString::number(ds.FieldByName(c).AsFloat());
        return out.join(u':');
    };
    EXPECT_EQ(d->cdsPlant->FieldByName(QStringLiteral("FTUMName")).AsString(), QStringLiteral("个"));
    EXPECT_EQ(row(*d->cdsPlant, QStringLiteral("FTCurr,FTAllocated,FTMaxTotal,FTAvgPrice,FTCurrPack")),
              QStringLiteral("24:12:60:10:0.1"));
    d->pcMain->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("tsStock")));
    {
        // The row's own unit changes nothing.
        pick("BX", [&] { d->PickRowUnit(false); });
        EXPECT_EQ(row(*d->cdsStock, QStringLiteral("InvCurr")), QStringLiteral("2"));
    }
    pick("PC", [&] { d->PickRowUnit(false); });
    EXPECT_EQ(row(*d->cdsStock, QStringLiteral("InvCurr,InvAllocated,InvMaxTotal,InvAvgPrice")),
              QStringLiteral("24:12:30:10"));
    EXPECT_EQ(d->edInvUMName->DisplayText(), QStringLiteral("个"));
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("DefMaterielSMForm-unitpick.png")));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    d->hide();
    EXPECT_EQ(Cols(QStringLiteral("FTUM,FTCurr,FTAllocated,FTMaxTotal,FTAvgPrice,FTPackUM,FTCurrPack"),
                   QStringLiteral("T0101015 WHERE FTPartID = 100")),
              QStringLiteral("PC:24:12:60:10:CT:0.1"));
    EXPECT_EQ(Cols(QStringLiteral("InvUM,InvCurr,InvAllocated,InvMaxTotal,InvAvgPrice"),
                   QStringLiteral("T0101013 WHERE InvPartID = 100")),
              QStringLiteral("PC:24:12:30:10"));
    EXPECT_EQ(Text(QStringLiteral("SELECT UseTag FROM T0100046 WHERE PartID = 100 AND UMCode = 'CT'")), QStringLiteral("Y"));

    // Counted on its own, the pack unit is no row unit; its editors pick nothing.
    auto e = Dialog(100);
    shown = e.get();
    Put(*e, "DynamicUM", Variant(true));
    e->cdsData->Post();
    {
        Messages m;
        pick("BX", [&] { e->PickRowUnit(true); });
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 选择计量单位不能与基本包装单位相同。")});
        EXPECT_EQ(e->cdsPlant->FieldByName(QStringLiteral("FTUM")).AsString(), QStringLiteral("PC"));
    }
    pick("BX", [&] { e->PickRowPackUnit(true); });   // no picker shown
    QApplication::processEvents();
    EXPECT_FALSE(e->UnitPicker()->isVisible());
    EXPECT_EQ(e->cdsPlant->FieldByName(QStringLiteral("FTPackUM")).AsString(), QStringLiteral("CT"));

    // A receipt booked while the dialog is open: a converting save fails whole.
    auto f = Dialog(100);
    shown = f.get();
    Db().Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 30 WHERE InvPartID = 100"));
    f->pcMain->setCurrentWidget(f->findChild<QWidget*>(QStringLiteral("tsStock")));
    pick("BX", [&] { f->PickRowUnit(false); });
    EXPECT_EQ(row(*f->cdsStock, QStringLiteral("InvCurr")), QStringLiteral("2"));
    {
        Messages m;
        EXPECT_FALSE(f->btnOkClick());
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 数据已被使用，或其他用户已修改数据。")});
    }
    EXPECT_EQ(Cols(QStringLiteral("InvUM,InvCurr"), QStringLiteral("T0101013 WHERE InvPartID = 100")), QStringLiteral("PC:30"));

    // A new item: the picker lists the box row the dialog has not saved yet.
    auto n = NewItem(QStringLiteral("A0100"));
    shown = n.get();
    Put(*n, "PartFTCode", Variant(QStringLiteral("F1")));
    Put(*n, "PartWHCode", Variant(QStringLiteral("W1")));
    n->cdsData->Post();
    n->pcMain->setCurrentWidget(n->findChild<QWidget*>(QStringLiteral("tsPlant")));
    ASSERT_EQ(n->cdsPlant->RecordCount(), 1);
    pick("BX", [&] { n->PickRowUnit(true); });
    EXPECT_EQ(n->cdsPlant->FieldByName(QStringLiteral("FTUM")).AsString(), QStringLiteral("BX"));
    EXPECT_EQ(n->cdsPlant->FieldByName(QStringLiteral("FTUMName")).AsString(), QStringLiteral("箱"));
}

// The site and warehouse pickers of the rows: a row in use keeps its site
// and its warehouse (no picker shown); a site or warehouse another row has
// warns and changes nothing; a site's default warehouse follows the picker
// and, for the item's default site, the item's default warehouse too; the
// save stores the rows.
TEST_P(ItemSave, SiteAndWarehousePickers)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F2', '分厂')"));
    Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES "
                                "(6, 'F2', 'W2', '分厂库'), (7, 'F1', 'W3', '成品库')"));
    LogIn();
    auto d = Dialog(100);
    d->show();
    int shownPickers = 0;
    // Answers the next picker shown: the row of `code` in `column`.
    const auto answer = [&shownPickers](TSelListForm* picker, const char* column, const char* code,
                                        const std::function<void()>& open) {
        QTimer::singleShot(0, [&shownPickers, picker, column, code] {
            if (!picker->isVisible())
                return;
            ++shownPickers;
            if (picker->cdsData->Locate(QLatin1String(column), Variant(QLatin1String(code))))
                picker->Choose();
            else
                picker->reject();
        });
        open();
        QApplication::processEvents();
    };
    const auto site = [&](const char* code) {
        answer(d->SitePicker(), "FTCode", code, [&] { d->edFTFTCodeButtonClick(); });
    };
    const auto warehouse = [&](const char* code, bool ofSite) {
        answer(d->WarehousePicker(), "WHCode", code,
               [&] { ofSite ? d->edFTWHCodeButtonClick() : d->edInvWHCodeButtonClick(); });
    };
    d->pcMain->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("tsPlant")));
    site("F2");   // F1 has stock: in use
    EXPECT_EQ(shownPickers, 0);
    EXPECT_EQ(d->cdsPlant->FieldByName(QStringLiteral("FTFTCode")).AsString(), QStringLiteral("F1"));
    d->cdsPlant->Append();
    {
        Messages m;
        site("F1");
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 选择存货场所已经存在！")});
    }
    site("F2");
    EXPECT_EQ(d->cdsPlant->State(), platform::dsBrowse);
    EXPECT_EQ(d->cdsPlant->FieldByName(QStringLiteral("FTName")).AsString(), QStringLiteral("分厂"));
    warehouse("W2", true);
    EXPECT_EQ(d->cdsPlant->FieldByName(QStringLiteral("FTWHCode")).AsString(), QStringLiteral("W2"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("PartWHCode")).AsString(), QStringLiteral("W1"));
    ASSERT_TRUE(d->cdsPlant->Locate(QStringLiteral("FTFTCode"), Variant(QStringLiteral("F1"))));
    warehouse("W3", true);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("PartWHCode")).AsString(), QStringLiteral("W3"));

    d->pcMain->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("tsStock")));
    ASSERT_TRUE(d->cdsStock->Locate(QStringLiteral("InvWHCode"), Variant(QStringLiteral("W1"))));
    shownPickers = 0;
    warehouse("W3", false);   // W1 has stock
    EXPECT_EQ(shownPickers, 0);
    // The default warehouse row W3 the tab ensured is the site's default: kept.
    ASSERT_TRUE(d->cdsStock->Locate(QStringLiteral("InvWHCode"), Variant(QStringLiteral("W3"))));
    warehouse("W1", false);
    EXPECT_EQ(shownPickers, 0);
    d->cdsStock->Append();
    {
        Messages m;
        warehouse("W1", false);
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 选择存货仓库已经存在！")});
    }
    d->cdsStock->Cancel();
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("DefMaterielSMForm-sitepick.png")));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    d->hide();
    EXPECT_EQ(Text(QStringLiteral("SELECT PartWHCode FROM T0101010 WHERE PartID = 100")), QStringLiteral("W3"));
    EXPECT_EQ(Text(QStringLiteral("SELECT FTWHCode FROM T0101015 WHERE FTPartID = 100 AND FTFTCode = 'F2'")),
              QStringLiteral("W2"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101013 WHERE InvPartID = 100 AND InvFTCode = 'F1'")), 2);
}

// The site buttons of the warehouse tab: the next site's rows (a site
// without rows gets its default warehouse row), back to the first, no
// move past the ends; the save keeps the new row.
TEST_P(ItemSave, SiteButtonsOfTheWarehouseTab)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F2', '分厂')"));
    Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (6, 'F2', 'W2', '分厂库')"));
    Db().Execute(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTWHCode, FromCase, FTUM, FTPackUM, FTAcctCase) "
                                "VALUES (100, 'F2', 'W2', 'P', 'PC', 'BX', 'W')"));
    LogIn();
    auto d = Dialog(100);
    d->show();
    d->pcMain->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("tsStock")));
    ASSERT_EQ(d->FCurrentSiteCode, QStringLiteral("F1"));
    const auto shows = [&d] {
        return d->FCurrentSiteCode + u' ' + d->lbInvFTName->text() + u' ' +
               d->cdsStock->FieldByName(QStringLiteral("InvWHCode")).AsString();
    };
    d->MoveSite(1);
    EXPECT_EQ(shows(), QStringLiteral("F2 分厂 W2"));
    EXPECT_EQ(d->cdsStock->State(), platform::dsInsert);
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("DefMaterielSMForm-nextsite.png")));
    d->MoveSite(1);
    EXPECT_EQ(shows(), QStringLiteral("F2 分厂 W2"));
    EXPECT_EQ(d->cdsStock->State(), platform::dsBrowse);   // posted by the move
    d->MoveSite(-1);
    EXPECT_EQ(shows(), QStringLiteral("F1 总厂 W1"));
    EXPECT_EQ(d->cdsStock->RecordCount(), 1);
    d->MoveSite(-1);
    EXPECT_EQ(shows(), QStringLiteral("F1 总厂 W1"));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    d->hide();
    EXPECT_EQ(Text(QStringLiteral("SELECT InvWHCode FROM T0101013 WHERE InvPartID = 100 AND InvFTCode = 'F2'")),
              QStringLiteral("W2"));
}

// The conversion of one figure and of the average price (exact decimals).
TEST(ItemRowConversion, FiguresAndPrice)
{
    using platform::Decimal;
    using ItemRecordRules::UnitRatio;
    const auto dec = [](const char* t) { return *Decimal::FromString(QString::fromLatin1(t)); };
    struct Case {
        const char* q;
        UnitRatio from, to;
        int digits;
        const char* want;
    };
    for (const Case& c : {Case{"2", {1, 12}, {1, 1}, 2, "24"}, Case{"10", {1, 1}, {1, 240}, 4, "0.0417"},
                          Case{"10", {1, 1}, {1, 240}, 0, "0"}, Case{"7", {3, 2}, {1, 1}, 6, "4.666667"},
                          Case{"-1.5", {1, 1}, {1, 12}, 3, "-0.125"}})
        EXPECT_EQ(ItemRecordRules::ConvertFigure(dec(c.q), c.from, c.to, c.digits), dec(c.want)) << c.q << " " << c.want;
    // Value over quantity; else the old price scaled; nothing without either.
    EXPECT_EQ(*ItemRecordRules::ConvertAvgPrice(dec("24"), dec("100"), dec("150"), {1, 12}, {1, 1}, 2), dec("4.17"));
    EXPECT_EQ(*ItemRecordRules::ConvertAvgPrice(dec("24"), std::nullopt, dec("125"), {1, 12}, {1, 1}, 2), dec("10.42"));
    EXPECT_EQ(*ItemRecordRules::ConvertAvgPrice(dec("0"), dec("100"), dec("1"), {1, 1}, {1, 12}, 2), dec("12"));
    EXPECT_FALSE(ItemRecordRules::ConvertAvgPrice(dec("0"), std::nullopt, std::nullopt, {1, 1}, {1, 12}, 2));
}

// ---- attachments and the design picture

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray StoredFile(tallytest::PluginFixture& env, const QString& name)
{
    QFile f(QDir(env.server.core->Settings().AccessoriesDir).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three files added at once are numbered after the rows there; replacing
// the file of a row added in this session keeps "A"; the save stores the
// rows with the item (uploader, state "Y", AccesCount) and the files under
// their stored names (a file without a suffix under the bare id). Then a
// replaced stored file reads "已修改"/"M", an approved row can be neither
// replaced nor deleted, and deleting the first row renumbers the others.
TEST_P(ItemSave, AttachmentsTravelWithTheSave)
{
    LogIn();
    QTemporaryDir files;
    const QString a = WriteFile(files, QStringLiteral("图纸.pdf"), "pdf-a");
    const QString b = WriteFile(files, QStringLiteral("说明.v2.txt"), "text-b");
    const QString c = WriteFile(files, QStringLiteral("README"), "plain-c");
    const QString a2 = WriteFile(files, QStringLiteral("图纸2.pdf"), "pdf-a2");
    auto d = Dialog(100);
    TAccessoriesPage& page = *d->tsAccessories;
    EXPECT_TRUE(page.lbNoAccessories->isVisibleTo(&page));
    page.AddFiles({a, b, c});
    ClientDataSet& rows = *d->cdsAccessories;
    EXPECT_EQ(catalogtest::Values(rows, QStringLiteral("IndexNo")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(catalogtest::Values(rows, QStringLiteral("Caption")),
              (QStringList{QStringLiteral("图纸"), QStringLiteral("说明.v2"), QStringLiteral("README")}));
    EXPECT_EQ(catalogtest::Values(rows, QStringLiteral("FileSuffix")), (QStringList{"pdf", "txt", ""}));
    rows.First();
    page.ReplaceFile(a2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BeStatus")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SelFile")).AsString(), QStringLiteral("已指定"));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT AccesCount FROM T0101010 WHERE PartID = 100")), 3);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1110 AND EntryID = 100 AND "
                                    "BeStatus = 'Y' AND Maker IS NOT NULL AND MakeDate IS NOT NULL")),
              3);
    const QString first = Text(QStringLiteral("SELECT AccessoriesID FROM T0000060 WHERE EntryID = 100 AND IndexNo = 1"));
    const QString bare = Text(QStringLiteral("SELECT AccessoriesID FROM T0000060 WHERE EntryID = 100 AND IndexNo = 3"));
    EXPECT_EQ(StoredFile(*env, first + QStringLiteral(".pdf")), QByteArray("pdf-a2"));
    EXPECT_EQ(StoredFile(*env, bare), QByteArray("plain-c"));
    EXPECT_EQ(page.UploadCount(), 3);

    // The next show: stored rows, one replaced, one approved, one deleted.
    d = Dialog(100);
    TAccessoriesPage& again = *d->tsAccessories;
    ClientDataSet& stored = *d->cdsAccessories;
    EXPECT_EQ(catalogtest::Values(stored, QStringLiteral("SelFile")),
              (QStringList{QStringLiteral("已指定"), QStringLiteral("已指定"), QStringLiteral("已指定")}));
    stored.SetRecNo(2);
    again.ReplaceFile(a);
    EXPECT_EQ(stored.FieldByName(QStringLiteral("BeStatus")).AsString(), QStringLiteral("M"));
    EXPECT_EQ(stored.FieldByName(QStringLiteral("SelFile")).AsString(), QStringLiteral("已修改"));
    stored.SetRecNo(3);
    {
        Messages m;
        again.ApproveAttachment();
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("question 是否审核附件“README”？")});
    }
    EXPECT_FALSE(again.btnDelete->isEnabled());
    EXPECT_EQ(again.btnApprove->text(), QStringLiteral("反审核"));
    {
        Messages m;
        again.ReplaceFile(a);
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning 附件已审核，不可以修改附件内容。")});
        again.DeleteAttachment();
        EXPECT_EQ(stored.RecordCount(), 3);
    }
    stored.First();
    {
        Messages m;
        again.DeleteAttachment();
    }
    EXPECT_EQ(catalogtest::Values(stored, QStringLiteral("IndexNo")), (QStringList{"1", "2"}));
    EXPECT_EQ(catalogtest::Values(stored, QStringLiteral("Caption")),
              (QStringList{QStringLiteral("图纸"), QStringLiteral("README")}));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT AccesCount FROM T0101010 WHERE PartID = 100")), 2);
    EXPECT_EQ(Text(QStringLiteral("SELECT Caption FROM T0000060 WHERE EntryID = 100 AND IndexNo = 2")),
              QStringLiteral("README"));
    EXPECT_FALSE(Text(QStringLiteral("SELECT RatifierID FROM T0000060 WHERE EntryID = 100 AND IndexNo = 2")).isEmpty());
    // The deleted row's file stays on the server.
    EXPECT_EQ(StoredFile(*env, first + QStringLiteral(".pdf")), QByteArray("pdf-a2"));
    const QString second = Text(QStringLiteral("SELECT AccessoriesID FROM T0000060 WHERE EntryID = 100 AND IndexNo = 1"));
    EXPECT_EQ(StoredFile(*env, second + QStringLiteral(".pdf")), QByteArray("pdf-a"));
    // Opening a stored row fetches its file.
    QString opened;
    TDefAccessoriesForm::OpenFile = [&opened](const QString& path) {
        opened = path;
        return true;
    };
    d = Dialog(100);
    d->cdsAccessories->Last();
    EXPECT_TRUE(d->tsAccessories->OpenAttachment());
    TDefAccessoriesForm::OpenFile = nullptr;
    QFile copy(opened);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << opened.toStdString();
    EXPECT_EQ(copy.readAll(), QByteArray("plain-c"));
}

// What each rights level of the dialog may do on the page.
TEST_P(ItemSave, AttachmentButtonsByLevel)
{
    LogIn();
    Db().Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, FileSuffix, "
                                "BeStatus) VALUES ('{A1}', 1110, 100, 1, '图', 'png', 'Y')"));
    struct Case {
        int level;
        bool open, add, approve, remove, editing;
    };
    for (const Case& c : {Case{1, true, true, true, true, true}, Case{2, true, true, false, true, true},
                          Case{3, true, false, false, false, false}, Case{0, false, false, false, false, false}}) {
        std::unique_ptr<TDefMaterielSMForm> d(TQXCustomForm::Create<TDefMaterielSMForm>());
        d->DataFolder = folder.path();
        d->FPartID = 100;
        d->FRightLevel = c.level;
        d->OpenRecord();
        TAccessoriesPage& page = *d->tsAccessories;
        EXPECT_EQ(page.btnOpen->isEnabled(), c.open) << c.level;
        EXPECT_EQ(page.btnDownload->isEnabled(), c.open) << c.level;
        EXPECT_EQ(page.btnAdd->isEnabled(), c.add) << c.level;
        EXPECT_EQ(page.btnApprove->isEnabled(), c.approve) << c.level;
        EXPECT_EQ(page.btnDelete->isEnabled(), c.remove) << c.level;
        EXPECT_FALSE(page.lbNoAccessories->isVisibleTo(&page));
        EXPECT_FALSE(page.btnNext->isEnabled());
        const int before = d->cdsAccessories->RecordCount();
        page.AddFiles({QStringLiteral("/tmp/x.txt")});
        EXPECT_EQ(d->cdsAccessories->RecordCount(), before + (c.add ? 1 : 0)) << c.level;
    }
}

// A failure inside the save after the upload rolls the rows back (the
// file stays on the server); the retry stores the row and sends nothing twice.
TEST_P(ItemSave, AttachmentRollbackAndRetry)
{
    LogIn();
    QTemporaryDir files;
    const QString path = WriteFile(files, QStringLiteral("规格.txt"), "spec");
    auto d = NewItem(QStringLiteral("N9"));
    d->tsAccessories->AddFiles({path});
    Put(*d, "SalUM", Variant(QStringLiteral("PC")));
    Put(*d, "SalPackUM", Variant(QStringLiteral("CT")));   // no row for the carton: fails in the transaction
    {
        Messages m;
        EXPECT_FALSE(d->btnOkClick());
    }
    const QString id = d->cdsAccessories->FieldByName(QStringLiteral("AccessoriesID")).AsString();
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1110")), 0);
    EXPECT_EQ(StoredFile(*env, id + QStringLiteral(".txt")), QByteArray("spec"));
    EXPECT_EQ(d->cdsAccessories->FieldByName(QStringLiteral("BeStatus")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(d->tsAccessories->UploadCount(), 1);
    Put(*d, "SalPackUM", Variant(QStringLiteral("BX")));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(d->tsAccessories->UploadCount(), 1);
    const int saved = Number(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'N9'"));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0000060 WHERE ObjType = 1110 AND EntryID = %1 AND "
                                    "BeStatus = 'Y'").arg(saved)),
              1);
    EXPECT_EQ(Number(QStringLiteral("SELECT AccesCount FROM T0101010 WHERE PartID = %1").arg(saved)), 1);
}

// The design tab opens the picture row on its first visit (a new row for
// an item without one); a loaded picture is stored with the item, a file
// that is no picture is refused; an item whose design tab was not visited
// writes no picture row.
TEST_P(ItemSave, DesignPicture)
{
    LogIn();
    QTemporaryDir files;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = QDir(files.path()).filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(png));
    const QString junk = WriteFile(files, QStringLiteral("junk.png"), "not a picture");
    {
        auto d = Dialog(100);
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101018")), 0);
    }
    auto d = Dialog(100);
    const int design = d->pcMain->indexOf(d->findChild<QWidget*>(QStringLiteral("tsDesign")));
    d->pcMain->setCurrentIndex(design);
    ASSERT_TRUE(d->cdsImage->Active());
    EXPECT_EQ(d->cdsImage->RecordCount(), 1);
    EXPECT_EQ(d->cdsImage->FieldByName(QStringLiteral("ItNo")).AsInteger(), 1);
    {
        Messages m;
        EXPECT_FALSE(d->LoadImageFile(junk));
        EXPECT_EQ(m.seen, QStringList{QStringLiteral("warning “") + junk + QStringLiteral("”不是可以显示的图像文件。")});
    }
    EXPECT_TRUE(d->LoadImageFile(png));
    EXPECT_FALSE(d->imgDrwg->pixmap().isNull());
    d->ckRealSize->setChecked(true);
    d->cdsImage->Edit();
    d->cdsImage->FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("正视图"));
    d->cdsImage->Post();
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(Text(QStringLiteral("SELECT Remark FROM T0101018 WHERE PartID = 100 AND ItNo = 1")), QStringLiteral("正视图"));
    const QByteArray stored = Db().Value(QStringLiteral("SELECT DrwgImage FROM T0101018 WHERE PartID = 100")).ToBytes();
    QImage back;
    ASSERT_TRUE(back.loadFromData(stored));
    EXPECT_EQ(back.size(), QSize(40, 30));
    // Shown again on the next visit; cleared and saved, the row keeps no picture.
    d = Dialog(100);
    d->pcMain->setCurrentIndex(design);
    EXPECT_FALSE(d->imgDrwg->pixmap().isNull());
    EXPECT_TRUE(d->LoadImageFile(QString()));
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_TRUE(Db().Value(QStringLiteral("SELECT DrwgImage FROM T0101018 WHERE PartID = 100")).IsNull());
}

// The grids' navigators: the default site row (in use too) and the default
// warehouse row cannot be deleted, and their code editors look read only;
// a row added by the navigator's insert can, and deleting asks nothing.
TEST_P(ItemSave, NavigatorLocksAndDeletes)
{
    Db().Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F2', '分厂')"));
    Db().Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (6, 'F1', 'W2', '成品库')"));
    LogIn();
    auto d = Dialog(100);
    const int sites = d->pcMain->indexOf(d->findChild<QWidget*>(QStringLiteral("tsPlant")));
    const int stock = d->pcMain->indexOf(d->findChild<QWidget*>(QStringLiteral("tsStock")));
    d->pcMain->setCurrentIndex(sites);
    const auto deletable = [](QToolButton* const (&bar)[6]) { return bar[5]->isEnabled(); };
    EXPECT_FALSE(deletable(d->nvFT));
    EXPECT_EQ(d->edFTFTCode->StyleController(), d->GetReadStyle());
    d->nvFT[4]->click();
    ASSERT_EQ(d->cdsPlant->State(), platform::dsInsert);
    EXPECT_TRUE(deletable(d->nvFT));
    d->cdsPlant->FieldByName(QStringLiteral("FTFTCode")).SetAsString(QStringLiteral("F2"));
    d->cdsPlant->FieldByName(QStringLiteral("FTWHCode")).SetAsString(QStringLiteral("W9"));
    d->cdsPlant->Post();
    EXPECT_EQ(d->cdsPlant->RecordCount(), 2);
    ASSERT_EQ(d->cdsPlant->FieldByName(QStringLiteral("FTFTCode")).AsString(), QStringLiteral("F2"));
    EXPECT_TRUE(deletable(d->nvFT));
    EXPECT_EQ(d->edFTFTCode->StyleController(), d->GetWriteStyle());
    {
        Messages m;
        d->nvFT[5]->click();
        EXPECT_TRUE(m.seen.isEmpty()) << m.seen.join(u'\n').toStdString();
    }
    EXPECT_EQ(d->cdsPlant->RecordCount(), 1);
    EXPECT_FALSE(deletable(d->nvFT));
    // Warehouses of F1: W1 is the default; a second row can go.
    d->pcMain->setCurrentIndex(stock);
    ASSERT_EQ(d->pcMain->currentIndex(), stock);
    EXPECT_FALSE(deletable(d->nvStock));
    EXPECT_EQ(d->edInvWHCode->StyleController(), d->GetReadStyle());
    d->nvStock[4]->click();
    d->cdsStock->FieldByName(QStringLiteral("InvWHCode")).SetAsString(QStringLiteral("W2"));
    d->cdsStock->Post();
    EXPECT_EQ(d->cdsStock->RecordCount(), 2);
    EXPECT_TRUE(deletable(d->nvStock));
    EXPECT_TRUE(d->nvStock[1]->isEnabled() || d->nvStock[2]->isEnabled());
    d->nvStock[5]->click();
    EXPECT_EQ(d->cdsStock->RecordCount(), 1);
    Messages m;
    ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101015 WHERE FTPartID = 100")), 1);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0101013 WHERE InvPartID = 100")), 1);
}

// A new item counted in pieces (a box of 12, 250 克 to the piece) whose
// base unit becomes 千克, a unit not among its rows: the standard
// conversions of the initial data derive 1 千克 = 4 pieces (the weight
// row becomes the new base's: an item keeps one row of a dimension), the
// save stores every row against 千克, each ratio as computed apart.
TEST_P(ItemSave, BaseChangedToAStandardUnitOutsideTheRows)
{
    LogIn();
    auto d = NewItem(QStringLiteral("N8"));
    d->cdsAlt->Append();
    d->cdsAlt->FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("克"));
    d->cdsAlt->FieldByName(QStringLiteral("UMName")).SetAsString(QStringLiteral("克"));
    d->cdsAlt->FieldByName(QStringLiteral("UMCase")).SetAsString(QStringLiteral("Z"));
    d->cdsAlt->FieldByName(QStringLiteral("Mole")).SetAsInteger(250);
    d->cdsAlt->FieldByName(QStringLiteral("Denom")).SetAsInteger(1);
    d->cdsAlt->Post();
    Put(*d, "UMCase", Variant(QStringLiteral("Z")));
    Put(*d, "UMCode", Variant(QStringLiteral("千克")));
    d->edUMCodeChanged();
    {
        Messages m;
        ASSERT_TRUE(d->btnOkClick()) << m.seen.join(u'\n').toStdString();
    }
    const int part = Number(QStringLiteral("SELECT PartID FROM T0101010 WHERE PartCode = 'N8'"));
    // Base units in one unit, as numerator : denominator.
    const struct {
        const char* unit;
        qint64 num, den;
    } expected[] = {{"千克", 1, 1}, {"PC", 1, 4}, {"BX", 3, 1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.unit);
        const QString where = QStringLiteral("T0100046 WHERE PartID = %1 AND UMCode = '%2'").arg(part).arg(QString::fromUtf8(e.unit));
        ASSERT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM ") + where), 1);
        const qint64 mole = Number(QStringLiteral("SELECT Mole FROM ") + where);
        const qint64 denom = Number(QStringLiteral("SELECT Denom FROM ") + where);
        EXPECT_EQ(denom * e.den, mole * e.num) << mole << ":" << denom;
        EXPECT_EQ(Text(QStringLiteral("SELECT BaseUM FROM ") + where), QStringLiteral("千克"));
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM T0100046 WHERE PartID = %1").arg(part)), 3);
}

CATALOG_BACKENDS(ItemSave);

} // namespace
