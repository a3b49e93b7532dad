// TDefMaterielSMForm: the item's site rows (cdsPlant, QX_DMMaterieForFactory)
// and warehouse rows (cdsStock, QX_DMMaterieForInv): new-row values, the
// checks before a row is posted, the stock-count cycle, and the default
// site and warehouse rows the save ensures.

#include "modules/itemcatalog/DefMaterielSMForm.h"

#include "framework/common/pickers/SelFTForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/pickers/SelWHForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/itemcatalog/CatalogListForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <tuple>
#include <utility>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using ItemRecordRules::FieldText;

namespace {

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
            if (FieldText(alt, "UMCode") == code && !FieldText(alt, "UMName").isEmpty()) {
                const QString name = FieldText(alt, "UMName");
                alt.First();
                return name;
            }
        alt.First();
    }
    ClientDataSet* units = TCatalogListForm::ShellList(QStringLiteral("UM"));
    if (units && units->Active() && units->Locate(QStringLiteral("UMCode"), Variant(code)))
        return FieldText(*units, "UMName");
    return code;
}

} // namespace

void TDefMaterielSMForm::BuildStockTabs(QWidget* sites, QWidget* warehouses)
{
    using Column = TCatalogListForm::Column;
    const auto grid = [this](QWidget* page, const char* name, platform::ClientDataSet* ds, const char* key,
                             const QList<Column>& columns) {
        auto* g = new platform::ui::Grid(page);
        g->setObjectName(QLatin1String(name));
        TCatalogListForm::ShowColumns(g->CreateView(), ds, QLatin1String(key), columns);
        page->layout()->addWidget(g);
        // The grid's navigator.
        const bool site = ds == cdsPlant;
        auto* bar = new QHBoxLayout;
        bar->setSpacing(2);
        static const struct {
            const char* name;
            const char* hint;
            Qt::ArrowType arrow;
            const char* text;
        } steps[6] = {{"First", "第一条", Qt::NoArrow, "|<"}, {"Prior", "上一条", Qt::LeftArrow, ""},
                      {"Next", "下一条", Qt::RightArrow, ""}, {"Last", "最后一条", Qt::NoArrow, ">|"},
                      {"Insert", "插入", Qt::NoArrow, "+"}, {"Delete", "删除", Qt::NoArrow, "-"}};
        for (int i = 0; i < 6; ++i) {
            auto* b = new QToolButton(page);
            b->setObjectName((site ? QStringLiteral("nvFT") : QStringLiteral("nvStock")) + QLatin1String(steps[i].name));
            b->setToolTip(QString::fromUtf8(steps[i].hint));
            if (steps[i].arrow != Qt::NoArrow)
                b->setArrowType(steps[i].arrow);
            else
                b->setText(QLatin1String(steps[i].text));
            b->setAutoRaise(true);
            connect(b, &QToolButton::clicked, this, [this, site, i] {
                try {
                    NavigatorStep(site, i);
                } catch (...) {
                    platform::ui::ReportCurrentException(this);
                }
            });
            (site ? nvFT : nvStock)[i] = b;
            bar->addWidget(b);
        }
        bar->addStretch(1);
        qobject_cast<QBoxLayout*>(page->layout())->addLayout(bar);
        return g;
    };
    // The unit and pack-unit editors of a tab: no typing, the button picks.
    const auto unitPanel = [this](QWidget* page, platform::ClientDataSet* ds, const char* unitName, const char* unitField,
                                  const QString& unitCaption, const char* packName, const char* packField, bool site) {
        auto* row = new QHBoxLayout;
        const auto editor = [&](const char* name, const char* field, const QString& caption, bool pack) {
            auto* e = new platform::ui::MaskEdit(page);
            e->setObjectName(QLatin1String(name));
            e->SetDataBinding(ds, QLatin1String(field));
            e->SetTextReadOnly(true);
            e->AddButton(platform::ui::EditButtonKind::Ellipsis);
            connect(e, &platform::ui::CustomEdit::ButtonClick, this, [this, site, pack] {
                try {
                    PickUnit(site, pack);
                } catch (...) {
                    platform::ui::ReportCurrentException(this);
                }
            });
            row->addWidget(new QLabel(caption, page));
            row->addWidget(e, 1);
            return e;
        };
        // The code editors: the site and its default warehouse, or the
        // warehouse of the row.
        const auto codeEditor = [&](const char* name, const char* field, const QString& caption,
                                    void (TDefMaterielSMForm::*click)()) -> platform::ui::MaskEdit* {
            auto* e = new platform::ui::MaskEdit(page);
            e->setObjectName(QLatin1String(name));
            e->SetDataBinding(ds, QLatin1String(field));
            e->SetTextReadOnly(true);
            e->AddButton(platform::ui::EditButtonKind::Ellipsis);
            connect(e, &platform::ui::CustomEdit::ButtonClick, this, [this, click] {
                try {
                    (this->*click)();
                } catch (...) {
                    platform::ui::ReportCurrentException(this);
                }
            });
            row->addWidget(new QLabel(caption, page));
            row->addWidget(e, 1);
            return e;
        };
        if (site) {
            edFTFTCode = codeEditor("edFTFTCode", "FTFTCode", QStringLiteral("场所"), &TDefMaterielSMForm::edFTFTCodeButtonClick);
            codeEditor("edFTWHCode", "WHName", QStringLiteral("默认存放仓库"), &TDefMaterielSMForm::edFTWHCodeButtonClick);
        } else {
            edInvWHCode = codeEditor("edInvWHCode", "InvWHCode", QStringLiteral("仓库"), &TDefMaterielSMForm::edInvWHCodeButtonClick);
        }
        auto* unit = editor(unitName, unitField, unitCaption, false);
        auto* pack = editor(packName, packField, QStringLiteral("辅助单位"), true);
        qobject_cast<QBoxLayout*>(page->layout())->addLayout(row);
        return std::pair{unit, pack};
    };
    new QVBoxLayout(sites);
    std::tie(edFTUMName, edFTPackUMName) = unitPanel(sites, cdsPlant, "edFTUMName", "FTUMName",
                                                     QStringLiteral("场所计量单位"), "edFTPackUMName", "FTPackUMName", true);
    grid(sites, "gdbFT", cdsPlant, "FTFTCode",
         {{"FTFTCode", "场所代码", 70},   {"WHName", "默认仓库", 90},  {"FTCurrPack", "现货辅助量", 80},
          {"FTCurr", "现货量", 70},       {"FTAvgValue", "现值", 70},  {"FTAvgPrice", "平均价", 70},
          {"FTAllocated", "已承诺", 70},  {"FTInOrder", "订购中", 70}, {"FTUsable", "可用", 70},
          {"FTSafeStock", "安全库存", 70}, {"FTLastDate", "最近发生", 110}});
    auto* column = new QVBoxLayout(warehouses);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("仓库所属场所"), warehouses));
    lbInvFTName = new QLabel(warehouses);
    lbInvFTName->setObjectName(QStringLiteral("lbInvFTName"));
    header->addWidget(lbInvFTName, 1);
    for (const auto& [name, hint, step] : {std::tuple{"sbPriorPlant", "显示上一场所", -1},
                                           std::tuple{"sbNextPlant", "显示下一场所", 1}}) {
        auto* b = new QToolButton(warehouses);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setArrowType(step < 0 ? Qt::LeftArrow : Qt::RightArrow);
        connect(b, &QToolButton::clicked, this, [this, step = step] {
            try {
                MoveSite(step);
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        });
        header->addWidget(b);
    }
    column->addLayout(header);
    std::tie(edInvUMName, edInvPackUMName) = unitPanel(warehouses, cdsStock, "edInvUMName", "UMName",
                                                       QStringLiteral("仓库计量单位"), "edInvPackUMName", "PackUMName", false);
    grid(warehouses, "gdbStock", cdsStock, "InvWHCode",
         {{"InvWHCode", "仓库代码", 70},      {"InvLocation", "货位", 70},      {"InvCurrPack", "现货辅助量", 80},
          {"InvCurr", "现货量", 70},          {"InvAllocated", "已分配", 70},   {"InvInOrder", "在单量", 70},
          {"InvUsable", "可用量", 70},        {"InvPeriodUM", "盘点周期单位", 90}, {"InvPeriod", "周期数", 60},
          {"InvCntDate", "最近盘点日期", 100}, {"InvNextCntDate", "下一盘点日期", 100}});
    connect(pcMain, &QTabWidget::currentChanged, this, [this, warehouses, sites](int index) {
        // A row check or a refusal showing its tab changes nothing more.
        const auto editing = [](const ClientDataSet& ds) {
            return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
        };
        if (FUpdating || !cdsData->Active() || editing(*cdsPlant) || editing(*cdsStock)) {
            m_shownTab = index;
            return;
        }
        try {
            if (!TabChangeAllowed(index))
                return;
            m_shownTab = index;
            if (pcMain->widget(index) == sites) {
                EnsureDefaultSiteRow();
            } else if (pcMain->widget(index) == warehouses) {
                FCurrentSiteCode = FieldText(*cdsPlant, "FTFTCode");
                lbInvFTName->setText(FieldText(*cdsPlant, "FTName"));
                ShowSiteWarehouses(FCurrentSiteCode);
                EnsureDefaultWarehouseRow();
            } else if (pcMain->widget(index) == tsCustom) {
                FillPlanUnit();
            } else if (pcMain->widget(index)->objectName() == u"tsDesign") {
                OpenImage();
                SizeImage();
            }
            UpdateRowLocks();
        } catch (...) {
            m_shownTab = pcMain->currentIndex();
            platform::ui::ReportCurrentException(this);
        }
    });
}

bool TDefMaterielSMForm::TabChangeAllowed(int index)
{
    constexpr int General = 0;
    QWidget* target = pcMain->widget(index);
    const auto refuse = [this](int tab, QWidget* editor, const QString& message) {
        // The tab shown runs its own entering steps (the site tab ensures
        // the default site row).
        pcMain->setCurrentIndex(tab);
        m_shownTab = tab;
        if (editor)
            editor->setFocus();
        QXUtils::ShowWarningInfo(message);
        return false;
    };
    for (ClientDataSet* ds : {cdsData, cdsPlant, cdsStock})
        if (ds->Active() && (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert))
            ds->Post();
    if (index == General || Browsing())
        return true;
    if (FieldText(*cdsData, "UMCode").isEmpty())
        return refuse(General, edUMCode, QStringLiteral("请首先输入基本计量单位。"));
    cdsAlt->SetFiltered(false);
    if (cdsAlt->IsEmpty() || FieldText(*cdsAlt, "BaseUM") != FieldText(*cdsData, "UMCode")) {
        RebaseUnitRows();
        LoadTradeUnitList();
    }
    if (FieldText(*cdsData, "PartFTCode").isEmpty())
        return refuse(General, edPartFTCode, QStringLiteral("请首先选择默认存储场所。"));
    if (FieldText(*cdsData, "PartWHCode").isEmpty())
        return refuse(General, edPartWHCode, QStringLiteral("请首先选择默认存储仓库。"));
    bool filled = false;
    for (const auto& [unit, from] : {std::pair{"PurUM", "UMCode"}, std::pair{"SalUM", "UMCode"},
                                     std::pair{"PlanUM", "UMCode"}, std::pair{"PurPackUM", "CuxUM"},
                                     std::pair{"SalPackUM", "CuxUM"}})
        if (FieldText(*cdsData, unit).isEmpty() && !FieldText(*cdsData, from).isEmpty()) {
            if (!filled)
                EnsureEdit();
            filled = true;
            cdsData->FieldByName(QLatin1String(unit)).SetAsString(FieldText(*cdsData, from));
        }
    if (filled)
        cdsData->Post();
    if (target == pcMain->findChild<QWidget*>(QStringLiteral("tsStock")) && cdsPlant->IsEmpty()) {
        FCurrentSiteCode.clear();
        lbInvFTName->clear();
        return refuse(pcMain->indexOf(pcMain->findChild<QWidget*>(QStringLiteral("tsPlant"))), nullptr,
                      QStringLiteral("请首先输入场所") + QXFrame::PartNameCaption + QStringLiteral("数据！"));
    }
    return true;
}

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
    for (ClientDataSet* ds : {cdsPlant, cdsStock}) {
        const auto locks = [this](ClientDataSet&) {
            if (!FUpdating)
                UpdateRowLocks();
        };
        ds->AfterScroll = locks;
        ds->AfterPost = locks;
        ds->AfterDelete = locks;
    }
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
        if (FieldText(*cdsData, "PlanUM").isEmpty())
            FillPlanUnit();
        Put(ds, "FTUM", cdsData->FieldByName(QStringLiteral("UMCode")).Value());
        Put(ds, "FTUMName", Variant(UnitName(*cdsAlt, FieldText(*cdsData, "UMCode"))));
        Put(ds, "FTPackUM", cdsData->FieldByName(QStringLiteral("CuxUM")).Value());
        Put(ds, "FTPackUMName", Variant(UnitName(*cdsAlt, FieldText(*cdsData, "CuxUM"))));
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
        Put(ds, "PackUMName", Variant(UnitName(*cdsAlt, FieldText(*cdsData, "CuxUM"))));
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
        if (FieldText(ds, "FTFTCode").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("所属场所。"));
        if (FieldText(ds, "FTUM").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("计量单位。"));
        if (FieldText(ds, "FTPackUM").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("包装单位。"));
        if (FieldText(ds, "FromCase").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("供应方式。"));
        if (FieldText(ds, "FromCase") == u"D" && FieldText(ds, "FromFTCode").isEmpty())
            fail(QStringLiteral("需要选择源调拨场所。"));
        const Field* backout = ds.FindField(QStringLiteral("FTBackout"));
        const bool backflush = backout && !backout->IsNull() && backout->AsBoolean();
        if (backflush && FieldText(ds, "FTBackoutWH").isEmpty())
            fail(QStringLiteral("需要选择倒冲仓库。"));
        if (FieldText(ds, "FTAcctCase").isEmpty())
            fail(QStringLiteral("必须选择") + word + QStringLiteral("所在场所的总账方式。"));
        if (FieldText(ds, "FromCase") != u"D")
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
        if (FieldText(ds, "InvWHCode").isEmpty())
            fail(QStringLiteral("需要选择") + word + QStringLiteral("所属仓库!"));
        if (FieldText(ds, "InvUM").isEmpty())
            fail(QStringLiteral("需要选择仓库") + word + QStringLiteral("计量单位!"));
        if (FieldText(ds, "PackUMName").isEmpty())
            fail(QStringLiteral("需要选择仓库") + word + QStringLiteral("包装单位!"));
        const QString unit = FieldText(ds, "InvPeriodUM");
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
    const QString site = FieldText(*cdsData, "PartFTCode");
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
        if (FieldText(*cdsData, "OrdPol") == u"R") {
            Put(*cdsPlant, "FTROP", Variant(1));
            Put(*cdsPlant, "FTOrdFix", Variant(1));
        } else if (FieldText(*cdsData, "LotPol") == u"FOQ") {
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
    if (cdsPlant->IsEmpty() || FieldText(*cdsPlant, "FTWHCode").isEmpty())
        return;
    const bool updating = FUpdating;
    FUpdating = true;
    const QString site = FieldText(*cdsPlant, "FTFTCode");
    const QString warehouse = FieldText(*cdsPlant, "FTWHCode");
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

TSelPartUnitForm* TDefMaterielSMForm::UnitPicker()
{
    if (!m_unitPicker)
        m_unitPicker = TQXCustomForm::Create<TSelPartUnitForm>(this);
    return m_unitPicker;
}

void TDefMaterielSMForm::PickUnit(bool site, bool pack)
{
    if (pack)
        PickRowPackUnit(site);
    else
        PickRowUnit(site);
}

namespace {

bool Editing(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

// The picked unit of the item's unit picker, after a modal OK.
bool ShowUnitPicker(TSelPartUnitForm& picker, ClientDataSet& alt, int partID)
{
    if (Editing(alt))
        alt.Post();
    alt.SetFiltered(false);
    picker.SetPart(partID);
    picker.SetUnits(&alt);
    return picker.exec() == QDialog::Accepted && picker.UnitPicked && !picker.KeyValue.IsEmpty();
}

} // namespace

void TDefMaterielSMForm::PickRowUnit(bool site)
{
    ClientDataSet& row = site ? *cdsPlant : *cdsStock;
    if (Browsing() || !row.Active() || (row.IsEmpty() && !Editing(row)))
        return;
    TSelPartUnitForm* picker = UnitPicker();
    if (!ShowUnitPicker(*picker, *cdsAlt, cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()))
        return;
    const QString unit = picker->KeyValue.ToString();
    const Field* dynamic = cdsData->FindField(QStringLiteral("DynamicUM"));
    if (unit == FieldText(*cdsData, "CuxUM") && dynamic && !dynamic->IsNull() && dynamic->AsBoolean()) {
        QXUtils::ShowWarningInfo(QStringLiteral("选择计量单位不能与基本包装单位相同。"));
        return;
    }
    PutRowUnit(row, site, false, *picker);
}

void TDefMaterielSMForm::PickRowPackUnit(bool site)
{
    ClientDataSet& row = site ? *cdsPlant : *cdsStock;
    const Field* dynamic = cdsData->FindField(QStringLiteral("DynamicUM"));
    if (Browsing() || (dynamic && !dynamic->IsNull() && dynamic->AsBoolean()) || !row.Active() ||
        (row.IsEmpty() && !Editing(row)))
        return;
    TSelPartUnitForm* picker = UnitPicker();
    if (!ShowUnitPicker(*picker, *cdsAlt, cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()))
        return;
    PutRowUnit(row, site, true, *picker);
}

void TDefMaterielSMForm::PutRowUnit(ClientDataSet& row, bool site, bool pack, TSelPartUnitForm& picker)
{
    const QString unit = picker.KeyValue.ToString();
    const char* unitField = pack ? (site ? "FTPackUM" : "InvPackUM") : (site ? "FTUM" : "InvUM");
    const QString old = FieldText(row, unitField);
    if (unit == old)
        return;
    std::int64_t oldMole = 1;
    std::int64_t oldDenom = 1;
    if (!picker.RatioOf(old, oldMole, oldDenom))
        oldMole = oldDenom = 1;
    if (!Editing(row))
        row.Edit();
    Put(row, unitField, Variant(unit));
    Put(row, pack ? (site ? "FTPackUMName" : "PackUMName") : (site ? "FTUMName" : "UMName"), Variant(picker.UMName));
    if (!old.isEmpty()) {
        ConvertRowFigures(row, site, pack, oldMole, oldDenom, std::int64_t(picker.Mole), std::int64_t(picker.Denom));
        MarkUnitUsed(unit);
    }
    row.Post();
}

void TDefMaterielSMForm::ConvertRowFigures(ClientDataSet& row, bool site, bool pack, std::int64_t oldMole,
                                           std::int64_t oldDenom, std::int64_t newMole, std::int64_t newDenom)
{
    using platform::Decimal;
    const ItemRecordRules::UnitRatio from{oldMole, oldDenom};
    const ItemRecordRules::UnitRatio to{newMole, newDenom};
    if (from.mole <= 0 || from.denom <= 0 || to.mole <= 0 || to.denom <= 0)
        throw platform::Error(QStringLiteral("换算率超出范围！"));
    const int quantities = QXDllExport::SysDecimal.Quantities;
    const auto optional = [&row](const char* name) -> std::optional<Decimal> {
        const Field* f = row.FindField(QLatin1String(name));
        if (!f || f->IsNull())
            return std::nullopt;
        return Decimal::FromVariant(f->Value());
    };
    for (const QString& name : pack ? ItemRecordRules::PackFigures(site) : ItemRecordRules::UnitFigures(site)) {
        Field* f = row.FindField(name);
        if (!f || f->IsNull())
            continue;
        f->SetValue(ItemRecordRules::ConvertFigure(Decimal::FromVariant(f->Value()), from, to, quantities).ToVariant());
    }
    if (pack)
        return;
    const char* priceField = site ? "FTAvgPrice" : "InvAvgPrice";
    const std::optional<Decimal> quantity = optional(site ? "FTCurr" : "InvCurr");
    const std::optional<Decimal> price =
        ItemRecordRules::ConvertAvgPrice(quantity.value_or(Decimal()), optional(site ? "FTAvgValue" : "InvAvgValue"),
                                         optional(priceField), from, to, QXDllExport::SysValues.CurDigit);
    if (price)
        Put(row, priceField, price->ToVariant());
}

TSelFTForm* TDefMaterielSMForm::SitePicker()
{
    if (!m_sitePicker)
        m_sitePicker = TQXCustomForm::Create<TSelFTForm>(this);
    return m_sitePicker;
}

TSelWHForm* TDefMaterielSMForm::WarehousePicker()
{
    if (!m_warehousePicker)
        m_warehousePicker = TQXCustomForm::Create<TSelWHForm>(this);
    return m_warehousePicker;
}

bool TDefMaterielSMForm::RowInUse(const ClientDataSet& row, bool site)
{
    static const std::vector<const char*> ft{"FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty", "FTUsable", "FTRemain"};
    static const std::vector<const char*> inv{"InvCurr",    "InvAllocated", "InvInOrder",
                                              "InvPlanQty", "InvUsable",    "InvRemain"};
    for (const char* name : site ? ft : inv) {
        const Field* f = row.FindField(QLatin1String(name));
        if (f && !f->IsNull() && f->AsFloat() != 0)
            return true;
    }
    const Field* made = row.FindField(QLatin1String(site ? "FTInitDate" : "StockOpeningDate"));
    const Field* moved = row.FindField(QLatin1String(site ? "FTLastDate" : "InvLastDate"));
    if (!made || !moved || (made->IsNull() && moved->IsNull()))
        return false;
    return made->IsNull() != moved->IsNull() || made->AsDateTime() != moved->AsDateTime();
}

namespace {

// Whether a row other than the current one has code in column (and, when
// scopeColumn is given, the current row's value there).
bool OtherRowHas(ClientDataSet& ds, const char* column, const QString& code, const char* scopeColumn = nullptr)
{
    if (code == FieldText(ds, column))
        return false;
    const int index = ds.FieldByName(QLatin1String(column)).Index();
    const int scope = scopeColumn ? ds.FieldByName(QLatin1String(scopeColumn)).Index() : -1;
    const QString scopeValue = scopeColumn ? FieldText(ds, scopeColumn) : QString();
    for (int row = 0; row < ds.RecordCount(); ++row)
        if (ds.ValueAt(row, index).ToString() == code && (scope < 0 || ds.ValueAt(row, scope).ToString() == scopeValue))
            return true;
    return false;
}

} // namespace

bool TDefMaterielSMForm::SiteCodeTaken(const QString& siteCode)
{
    FCheckingRows = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{FCheckingRows};
    return OtherRowHas(*cdsPlant, "FTFTCode", siteCode);
}

bool TDefMaterielSMForm::WarehouseCodeTaken(const QString& warehouseCode)
{
    FCheckingRows = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{FCheckingRows};
    return OtherRowHas(*cdsStock, "InvWHCode", warehouseCode, "InvFTCode");
}

void TDefMaterielSMForm::edFTFTCodeButtonClick()
{
    if (Browsing() || !cdsPlant->Active())
        return;
    bool appended = false;
    if (cdsPlant->IsEmpty() && !Editing(*cdsPlant)) {
        cdsPlant->Append();
        appended = true;
    } else if (cdsPlant->State() != platform::dsInsert && RowInUse(*cdsPlant, true)) {
        return;
    }
    TSelFTForm* picker = SitePicker();
    picker->FixedWhereText.clear();
    if (picker->exec() != QDialog::Accepted || picker->FTCode.isEmpty()) {
        if (appended)
            cdsPlant->Cancel();
        return;
    }
    if (SiteCodeTaken(picker->FTCode)) {
        QXUtils::ShowWarningInfo(QStringLiteral("选择") + QXFrame::PartNameCaption + QStringLiteral("场所已经存在！"));
        return;
    }
    if (!Editing(*cdsPlant))
        cdsPlant->Edit();
    Put(*cdsPlant, "FTFTCode", Variant(picker->FTCode));
    Put(*cdsPlant, "FTName", Variant(picker->FTName));
    cdsPlant->Post();
}

void TDefMaterielSMForm::edFTWHCodeButtonClick()
{
    if (Browsing() || !cdsPlant->Active() || (cdsPlant->IsEmpty() && !Editing(*cdsPlant)))
        return;
    const QString site = FieldText(*cdsPlant, "FTFTCode");
    TSelWHForm* picker = WarehousePicker();
    picker->FixedWhereText = QStringLiteral("FTCode = '") + Quoted(site) + u'\'';
    if (picker->exec() != QDialog::Accepted || picker->WHCode.isEmpty())
        return;
    if (!Editing(*cdsPlant))
        cdsPlant->Edit();
    Put(*cdsPlant, "FTWHCode", Variant(picker->WHCode));
    Put(*cdsPlant, "WHName", Variant(picker->WHName));
    if (site == FieldText(*cdsData, "PartFTCode")) {
        EnsureEdit();
        cdsData->FieldByName(QStringLiteral("PartWHCode")).SetAsString(picker->WHCode);
        cdsData->Post();
    }
    cdsPlant->Post();
}

void TDefMaterielSMForm::edInvWHCodeButtonClick()
{
    if (Browsing() || !cdsStock->Active() || cdsPlant->IsEmpty())
        return;
    const bool empty = cdsStock->IsEmpty() && !Editing(*cdsStock);
    if (!empty && cdsStock->State() != platform::dsInsert &&
        (RowInUse(*cdsStock, false) || (FieldText(*cdsStock, "InvWHCode") == FieldText(*cdsPlant, "FTWHCode") &&
                                        FieldText(*cdsStock, "InvFTCode") == FieldText(*cdsPlant, "FTFTCode"))))
        return;
    TSelWHForm* picker = WarehousePicker();
    picker->FixedWhereText = QStringLiteral("FTCode = '") + Quoted(FieldText(*cdsPlant, "FTFTCode")) + u'\'';
    if (picker->exec() != QDialog::Accepted || picker->WHCode.isEmpty())
        return;
    if (!empty && WarehouseCodeTaken(picker->WHCode)) {
        QXUtils::ShowWarningInfo(QStringLiteral("选择") + QXFrame::PartNameCaption + QStringLiteral("仓库已经存在！"));
        return;
    }
    if (empty)
        cdsStock->Append();
    else if (!Editing(*cdsStock))
        cdsStock->Edit();
    Put(*cdsStock, "InvWHCode", Variant(picker->WHCode));
    Put(*cdsStock, "WHName", Variant(picker->WHName));
    cdsStock->Post();
}

void TDefMaterielSMForm::MoveSite(int step)
{
    if (!cdsPlant->Active() || cdsPlant->IsEmpty())
        return;
    if (Editing(*cdsStock))
        cdsStock->Post();
    if (step < 0)
        cdsPlant->Prior();
    else
        cdsPlant->Next();
    FCurrentSiteCode = FieldText(*cdsPlant, "FTFTCode");
    lbInvFTName->setText(FieldText(*cdsPlant, "FTName"));
    const bool updating = FUpdating;
    FUpdating = true;
    ShowSiteWarehouses(FCurrentSiteCode);
    FUpdating = updating;
    if (cdsStock->IsEmpty() && !Editing(*cdsStock))
        cdsStock->Append();
}

bool TDefMaterielSMForm::SiteRowLocked()
{
    if (!cdsPlant->Active() || cdsPlant->IsEmpty())
        return true;
    if (cdsPlant->State() == platform::dsInsert)
        return false;
    return RowInUse(*cdsPlant, true) || FieldText(*cdsPlant, "FTFTCode") == FieldText(*cdsData, "PartFTCode");
}

bool TDefMaterielSMForm::WarehouseRowLocked()
{
    if (!cdsStock->Active())
        return true;
    if (cdsStock->State() == platform::dsInsert)
        return false;
    if (cdsStock->IsEmpty())
        return true;
    const QString wh = FieldText(*cdsStock, "InvWHCode");
    const QString ft = FieldText(*cdsStock, "InvFTCode");
    return RowInUse(*cdsStock, false) ||
           (wh == FieldText(*cdsData, "PartWHCode") && ft == FieldText(*cdsData, "PartFTCode")) ||
           (wh == FieldText(*cdsPlant, "FTWHCode") && ft == FieldText(*cdsPlant, "FTFTCode"));
}

void TDefMaterielSMForm::UpdateRowLocks()
{
    if (!cdsData->Active())
        return;
    const bool view = Browsing();
    const auto bar = [view](QToolButton* const (&buttons)[6], const ClientDataSet& ds, bool locked) {
        const bool rows = ds.Active() && !ds.IsEmpty();
        const int at = rows ? ds.RecNo() : 0;
        buttons[0]->setEnabled(rows && at > 1);
        buttons[1]->setEnabled(rows && at > 1);
        buttons[2]->setEnabled(rows && at < ds.RecordCount());
        buttons[3]->setEnabled(rows && at < ds.RecordCount());
        buttons[4]->setEnabled(!view && ds.Active());
        buttons[5]->setEnabled(!view && rows && !locked);
    };
    const bool siteLocked = SiteRowLocked();
    bar(nvFT, *cdsPlant, siteLocked);
    const bool whLocked = WarehouseRowLocked();
    bar(nvStock, *cdsStock, whLocked);
    edFTFTCode->SetStyleController(!cdsPlant->IsEmpty() && siteLocked ? GetReadStyle() : GetWriteStyle());
    edInvWHCode->SetStyleController(whLocked ? GetReadStyle() : GetWriteStyle());
}

void TDefMaterielSMForm::NavigatorStep(bool site, int step)
{
    ClientDataSet& ds = site ? *cdsPlant : *cdsStock;
    if (!ds.Active())
        return;
    switch (step) {
    case 0: ds.First(); break;
    case 1: ds.Prior(); break;
    case 2: ds.Next(); break;
    case 3: ds.Last(); break;
    case 4:
        if (Browsing() || (!site && cdsPlant->IsEmpty()))
            return;
        if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
            ds.Post();
        ds.Append();
        break;
    case 5:
        if (Browsing() || ds.IsEmpty() || (site ? SiteRowLocked() : WarehouseRowLocked()))
            return;
        if (ds.State() == platform::dsInsert) {
            ds.Cancel();
        } else {
            if (ds.State() == platform::dsEdit)
                ds.Cancel();
            ds.Delete();
        }
        break;
    default: return;
    }
    UpdateRowLocks();
}
