// TDefMaterielSMForm: the item's site rows (cdsPlant, QX_DMMaterieForFactory)
// and warehouse rows (cdsStock, QX_DMMaterieForInv): new-row values, the
// checks before a row is posted, the stock-count cycle, and the default
// site and warehouse rows the save ensures.

#include "modules/itemcatalog/DefMaterielSMForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/CatalogListForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QTabWidget>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

void Put(ClientDataSet& ds, const char* field, const Variant& value)
{
    if (Field* f = ds.FindField(QLatin1String(field)))
        f->SetValue(value);
}

QString Quoted(const QString& text)
{
    return TCatalogListForm::Body(text);
}

// The shown name of a unit: the item's conversion row, else the unit list.
QString UnitName(ClientDataSet& alt, const QString& code)
{
    if (code.isEmpty())
        return {};
    if (alt.Active()) {
        for (alt.First(); !alt.Eof(); alt.Next())
            if (Text(alt, "UMCode") == code && !Text(alt, "UMName").isEmpty()) {
                const QString name = Text(alt, "UMName");
                alt.First();
                return name;
            }
        alt.First();
    }
    ClientDataSet* units = TCatalogListForm::ShellList(QStringLiteral("UM"));
    if (units && units->Active() && units->Locate(QStringLiteral("UMCode"), Variant(code)))
        return Text(*units, "UMName");
    return code;
}

} // namespace

void TDefMaterielSMForm::OpenStockRows()
{
    const int part = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    FCurrentSiteCode.clear();
    cdsStock->SetFiltered(false);
    cdsPlant->Close();
    cdsPlant->SetCommandText(QStringLiteral("WHERE FTPartID = %1 ORDER BY FTFTCode").arg(part));
    cdsPlant->Open();
    cdsStock->Close();
    cdsStock->SetCommandText(QStringLiteral("WHERE InvPartID = %1 ORDER BY InvWHCode").arg(part));
    cdsStock->Open();
    const QString word = QXFrame::PartNameCaption;
    cdsPlant->AfterInsert = [this](ClientDataSet& ds) {
        const Variant now(QXDllExport::GetSysDateTime());
        Put(ds, "FTPartID", cdsData->FieldByName(QStringLiteral("PartID")).Value());
        Put(ds, "FTAcctCase", Variant(QStringLiteral("W")));
        if (ds.RecordCount() == 0) {
            Put(ds, "FTFTCode", cdsData->FieldByName(QStringLiteral("PartFTCode")).Value());
            Put(ds, "FTName", Variant(edPartFTCode->DisplayText()));
            Put(ds, "FTWHCode", cdsData->FieldByName(QStringLiteral("PartWHCode")).Value());
            Put(ds, "WHName", Variant(edPartWHCode->DisplayText()));
        }
        const Field* make = cdsData->FindField(QStringLiteral("IsMake"));
        Put(ds, "FromCase", Variant(make && !make->IsNull() && make->AsBoolean() ? QStringLiteral("M") : QStringLiteral("P")));
        if (Text(*cdsData, "PlanUM").isEmpty())
            FillPlanUnit();
        Put(ds, "FTUM", cdsData->FieldByName(QStringLiteral("UMCode")).Value());
        Put(ds, "FTUMName", Variant(UnitName(*cdsAlt, Text(*cdsData, "UMCode"))));
        Put(ds, "FTPackUM", cdsData->FieldByName(QStringLiteral("CuxUM")).Value());
        Put(ds, "FTPackUMName", Variant(UnitName(*cdsAlt, Text(*cdsData, "CuxUM"))));
        for (const char* zero : {"FTCurr", "FTCurrPack", "FTConsign", "FTConsignPack", "FTAssignee", "FTAssigneePack",
                                 "FTAllocated", "FTInOrder", "FTPlanQty", "FTRemain", "FTUsable", "FTFreeze",
                                 "FTUseless", "FTChecking", "FTSafeStock", "FTMaxTotal", "FTMinTotal", "FTScrapPct",
                                 "FTVelocity", "FTSafeTime", "FTVarLead", "FTVarBatch", "FTMaxBatch"})
            Put(ds, zero, Variant(0));
        Put(ds, "FTBackout", Variant(false));
        Put(ds, "FTYieldPct", Variant(100));
        Put(ds, "FTFixLead", Variant(7));
        Put(ds, "FTOrdPer", Variant(QStringLiteral("M")));
        for (const char* one : {"FTROP", "FTOrdEco", "FTOrdFix"})
            Put(ds, one, Variant(1));
        Put(ds, "FTLastDate", now);
        Put(ds, "FTInitDate", now);
    };
    cdsStock->AfterInsert = [this](ClientDataSet& ds) {
        const Variant now(QXDllExport::GetSysDateTime());
        Put(ds, "InvPartID", cdsData->FieldByName(QStringLiteral("PartID")).Value());
        Put(ds, "InvFTCode", cdsPlant->FieldByName(QStringLiteral("FTFTCode")).Value());
        if (ds.RecordCount() == 0) {
            Put(ds, "InvWHCode", cdsPlant->FieldByName(QStringLiteral("FTWHCode")).Value());
            Put(ds, "WHName", cdsPlant->FieldByName(QStringLiteral("WHName")).Value());
        }
        Put(ds, "InvUM", cdsPlant->FieldByName(QStringLiteral("FTUM")).Value());
        Put(ds, "UMName", cdsPlant->FieldByName(QStringLiteral("FTUMName")).Value());
        Put(ds, "InvPackUM", cdsData->FieldByName(QStringLiteral("CuxUM")).Value());
        Put(ds, "PackUMName", Variant(UnitName(*cdsAlt, Text(*cdsData, "CuxUM"))));
        for (const char* zero :
             {"InvCurr", "InvCurrPack", "InvConsign", "InvConsignPack", "InvAssignee", "InvAssigneePack", "InvAllocated",
              "InvInOrder", "InvPlanQty", "InvRemain", "InvFreeze", "InvUseless", "InvChecking", "InvUsable",
              "InvSafeStock", "InvMaxTotal", "InvMinTotal"})
            Put(ds, zero, Variant(0));
        Put(ds, "InvLock", Variant(false));
        Put(ds, "InvWain", Variant(false));
        Put(ds, "InvLastDate", now);
        Put(ds, "StockOpeningDate", now);
    };
    cdsPlant->BeforePost = [this, word](ClientDataSet& ds) {
        if (FCheckingRows || !cdsAlt->Active())
            return;
        const auto fail = [this](const QString& text) {
            pcMain->setCurrentIndex(pcMain->indexOf(findChild<QWidget*>(QStringLiteral("tsPlant"))));
            throw platform::Error(text);
        };
        if (Text(ds, "FTFTCode").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("所属场所。"));
        if (Text(ds, "FTUM").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("计量单位。"));
        if (Text(ds, "FTPackUM").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("包装单位。"));
        if (Text(ds, "FromCase").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("供应方式。"));
        if (Text(ds, "FromCase") == u"D" && Text(ds, "FromFTCode").isEmpty())
            fail(QStringLiteral("需要选择源调拨场所。"));
        const Field* backout = ds.FindField(QStringLiteral("FTBackout"));
        const bool backflush = backout && !backout->IsNull() && backout->AsBoolean();
        if (backflush && Text(ds, "FTBackoutWH").isEmpty())
            fail(QStringLiteral("需要选择倒冲仓库。"));
        if (Text(ds, "FTAcctCase").isEmpty())
            fail(QStringLiteral("必须选择") + word + QStringLiteral("所在场所的总账方式。"));
        if (Text(ds, "FromCase") != u"D")
            Put(ds, "FromFTCode", Variant::Null());
        if (!backflush) {
            Put(ds, "FTBackoutWH", Variant::Null());
            Put(ds, "BackoutWHName", Variant::Null());
        }
    };
    cdsStock->BeforePost = [this, word](ClientDataSet& ds) {
        if (FCheckingRows || !cdsAlt->Active())
            return;
        const auto fail = [this](const QString& text) {
            pcMain->setCurrentIndex(pcMain->indexOf(findChild<QWidget*>(QStringLiteral("tsStock"))));
            throw platform::Error(text);
        };
        if (Text(ds, "InvWHCode").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("所属仓库!"));
        if (Text(ds, "InvUM").isEmpty())
            fail(QStringLiteral("需要选择仓库") + word + QStringLiteral("计量单位!"));
        if (Text(ds, "PackUMName").isEmpty())
            fail(QStringLiteral("需要选择仓库") + word + QStringLiteral("包装单位!"));
        const QString unit = Text(ds, "InvPeriodUM");
        const Field& period = ds.FieldByName(QStringLiteral("InvPeriod"));
        const Field& day = ds.FieldByName(QStringLiteral("InvPeriodDay"));
        const Field& last = ds.FieldByName(QStringLiteral("InvCntDate"));
        const ItemRecordRules::NextCount next = ItemRecordRules::NextCountDate(
            unit, period.IsNull() ? 0 : period.AsInteger(), day.IsNull() ? 0 : day.AsInteger(),
            last.IsNull() ? std::nullopt : std::optional<platform::DateTime>(last.AsDateTime()));
        if (next.clear)
            for (const char* f : {"InvPeriod", "InvPeriodDay", "InvNextCntDate"})
                Put(ds, f, Variant::Null());
        else if (unit == u"D")
            Put(ds, "InvPeriodDay", Variant::Null());
        if (next.date)
            Put(ds, "InvNextCntDate", Variant(*next.date));
    };
}

void TDefMaterielSMForm::EnsureDefaultSiteRow()
{
    const QString site = Text(*cdsData, "PartFTCode");
    if (site.isEmpty())
        return;
    const bool updating = FUpdating;
    FUpdating = true;
    if (!cdsPlant->Locate(QStringLiteral("FTFTCode"), Variant(site))) {
        cdsPlant->Append();
        Put(*cdsPlant, "FTFTCode", Variant(site));
        Put(*cdsPlant, "FTName", Variant(edPartFTCode->DisplayText()));
        Put(*cdsPlant, "FTWHCode", cdsData->FieldByName(QStringLiteral("PartWHCode")).Value());
        Put(*cdsPlant, "WHName", Variant(edPartWHCode->DisplayText()));
        if (Text(*cdsData, "OrdPol") == u"R") {
            Put(*cdsPlant, "FTROP", Variant(1));
            Put(*cdsPlant, "FTOrdFix", Variant(1));
        } else if (Text(*cdsData, "LotPol") == u"FOQ") {
            Put(*cdsPlant, "FTOrdFix", Variant(1));
        }
        cdsPlant->Post();
    }
    FUpdating = updating;
}

void TDefMaterielSMForm::ShowSiteWarehouses(const QString& siteCode)
{
    cdsStock->SetFilter(QStringLiteral("InvFTCode = '") + Quoted(siteCode) + u'\'');
    cdsStock->SetFiltered(true);
}

void TDefMaterielSMForm::EnsureDefaultWarehouseRow()
{
    if (cdsPlant->State() == platform::dsEdit || cdsPlant->State() == platform::dsInsert)
        cdsPlant->Post();
    if (cdsPlant->IsEmpty() || Text(*cdsPlant, "FTWHCode").isEmpty())
        return;
    const bool updating = FUpdating;
    FUpdating = true;
    const QString site = Text(*cdsPlant, "FTFTCode");
    const QString warehouse = Text(*cdsPlant, "FTWHCode");
    ShowSiteWarehouses(site);
    if (!cdsStock->Locate(QStringLiteral("InvWHCode"), Variant(warehouse))) {
        cdsStock->Append();
        Put(*cdsStock, "InvFTCode", Variant(site));
        Put(*cdsStock, "InvWHCode", Variant(warehouse));
        Put(*cdsStock, "WHName", cdsPlant->FieldByName(QStringLiteral("WHName")).Value());
        cdsStock->Post();
    }
    FUpdating = updating;
}
