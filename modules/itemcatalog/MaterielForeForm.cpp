/*
 * Shows an item's stock at one site together with its dated receipts and issues, and works out the
 * expected stock after each line. LoadData rebuilds the condition from the site, the end date and
 * the check boxes before it hands over to the base class; AfterLoadData runs Project over the
 * loaded rows and sets how status and date are shown. Project depends on the row order that
 * PrepareModule sets. The current row's DocEntry and SKind decide whether ShowDocument opens
 * something.
 */
#include "modules/itemcatalog/MaterielForeForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int ForeType = 1130;
const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");

// Sums of doubles leave small remainders, such as 0.1 + 0.2 not being exactly 0.3; rounding at
// each step keeps them out of the running stock and lets the tests against 0 work.
double Round6(double v)
{
    return std::round(v * 1e6) / 1e6;
}

} // namespace

// Rows without a document (DocEntry empty or 0) are the stock rows and pass whatever their date or
// quantity; document rows need a quantity other than 0 and a date within the limit. The flags work
// in opposite directions: unconfirmed set lets more rows in, while suggestions or requisitions set
// leaves the "CD" or "PQ" rows out.
QString TMaterielForeForm::ForecastCondition(const QString& site, const platform::DateTime& endDate, bool unconfirmed,
                                             bool suggestions, bool requisitions)
{
    // Lines due any time on the end day count: before the next day.
    QString text = QStringLiteral("FTCode='") + Body(site) +
                   QStringLiteral("' AND StockMag = 1 AND (ISNULL(DocEntry,0) = 0 OR (ForeQty <> 0 AND ForeDate < '") +
                   endDate.Date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'))");
    if (!unconfirmed)
        text += QStringLiteral(" AND ItStatus <> '0'");
    if (suggestions)
        text += QStringLiteral(" AND SKind <> 'CD'");
    if (requisitions)
        text += QStringLiteral(" AND SKind <> 'PQ'");
    return text;
}

// Two kinds, "WO" and "WI", share one object type. An unknown kind gives 0, which ShowDocument
// turns into an empty module code.
int TMaterielForeForm::KindObjType(const QString& kind)
{
    if (kind == u"PO")
        return 3301;
    if (kind == u"PQ")
        return 3308;
    if (kind == u"WO" || kind == u"WI")
        return 6201;
    if (kind == u"SO")
        return 8101;
    return 0;
}

QString TMaterielForeForm::TextCondition(const QString& text) const
{
    const QString v = Body(text);
    return QStringLiteral("PartCode Like '") + v + QStringLiteral("%' OR ItDesc Like '%") + v +
           QStringLiteral("%' OR MCCode = '") + v + QStringLiteral("' OR MCName = '") + v + u'\'';
}

TMaterielForeForm::TMaterielForeForm()
    : TCatalogListForm(QStringLiteral("MaterielForeForm"), QStringLiteral("预测库存量查询"),
                       QStringLiteral("QX_BMListForestock"), QStringLiteral("RowID"))
{
    AddButton("仓库存量", "sbForDlvList", "", [this] { ShowItemStock(QStringLiteral("FTCode")); });
    AddButton("查阅单据", "btnShow", "", [this] { ShowDocument(); });
    BuildHeader(QStringLiteral("查找存货(&B) - "), true, QStringLiteral("MCName"));
    BuildSiteBox();
    platform::ui::GridView* view = BuildGrid({{"FTCode", "场所号", 60, false},
                                              {"MCName", "存货分类", 100},
                                              {"SKind", "业务类别", 60},
                                              {"ItStatus", "状态", 60},
                                              {"PartCode", "存货编码", 100},
                                              {"PartDesc", "描述", 160},
                                              {"FTUMName", "计量单位", 60},
                                              {"ForeDate", "预测日期", 90},
                                              {"ForeQty", "数量", 80},
                                              {"FTCurr", "预测库存", 90},
                                              {"FreeTxt", "自由文本", 120},
                                              {"SourceCode", "来源代码", 80},
                                              {"SourceName", "来源名称", 120}});
    view->ColumnByFieldName(QStringLiteral("FTCurr"))->SetDisplayFormat(QuantityFormat);
    view->ColumnByFieldName(QStringLiteral("ForeQty"))->SetDisplayFormat(QuantityFormat);
    for (const char* field : {"ForeDate", "FTCurr"})
        QXFrame::SetTag(view->ColumnByFieldName(QLatin1String(field)), -1);
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowDocument(); }); });

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("plBottom"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(4, 2, 20, 2);
    // A data set with a single row that backs the date editor; LoadData reads the end date from it
    // and not from the editor.
    cdsEnd = CreateClientDataSet(QStringLiteral("cdsEnd"));
    cdsEnd->AddField(QStringLiteral("EndDate"), platform::FieldType::DateTime);
    row->addWidget(new QLabel(QStringLiteral("截止日期"), bottom));
    edEndDate = new platform::ui::DateEdit(bottom);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    edEndDate->SetShowTime(false);
    edEndDate->setFixedWidth(110);
    row->addWidget(edEndDate);
    QToolButton* refresh = ListFormBars::AddToolButton(bottom, row, QStringLiteral("刷新"), QStringLiteral("btnRefresh"));
    refresh->setToolTip(QStringLiteral("刷新数据"));
    connect(refresh, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    row->addStretch(1);
    ckEnter = new QCheckBox(QStringLiteral("包含未审核单据"), bottom);
    ckEnter->setObjectName(QStringLiteral("ckEnter"));
    ckDem = new QCheckBox(QStringLiteral("不预测建议量"), bottom);
    ckDem->setObjectName(QStringLiteral("ckDem"));
    // Checked but hidden, so as built the loads leave out the "CD" rows and the user has no box to
    // change that.
    ckDem->setChecked(true);
    ckDem->setVisible(false);
    ckReq = new QCheckBox(QStringLiteral("不预测请购量"), bottom);
    ckReq->setObjectName(QStringLiteral("ckReq"));
    ckReq->setChecked(true);
    for (QCheckBox* box : {ckEnter, ckDem, ckReq}) {
        row->addWidget(box);
        row->addSpacing(20);
        // The clicked signal comes from the user's action and not from setChecked, so setting a
        // box in code starts no load.
        connect(box, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    }
    // The form's own layout must be a QBoxLayout, as the cast does not check it. Being added last,
    // the bar goes to the end of that layout.
    static_cast<QBoxLayout*>(layout())->addWidget(bottom);
}

void TMaterielForeForm::PrepareModule(bool& canShow)
{
    // Filled only the first time, with the system date, so preparing the module again keeps the
    // end date the user has chosen.
    if (!cdsEnd->Active()) {
        cdsEnd->CreateDataSet();
        cdsEnd->Append();
        cdsEnd->FieldByName(QStringLiteral("EndDate")).SetAsDateTime(QXDllExport::GetSysDate());
        cdsEnd->Post();
    }
    edEndDate->SetDataBinding(cdsEnd, QStringLiteral("EndDate"));
    SetObjType(ForeType);
    TakeLevel();
    TChildBrowseForm::PrepareModule(canShow);
    OpenClasses();
    SetTitle(QStringLiteral("库存量预期展望"));
    SetSubTitle(QStringLiteral("分析"));
    TakeSessionSite();
    edTop->setValue(TopCount);
    // Project needs this order: the rows of an item must stand together with their dates
    // ascending, or the running stock would restart midway or add up in the wrong sequence.
    OrderText = QStringLiteral("FTCode, PartCode, ForeDate");
    // Skips the load when the data set is already open.
    if (!cdsData->Active())
        LoadData(true);
}

void TMaterielForeForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
    UpdateState();
}

void TMaterielForeForm::LoadData(bool reload)
{
    // A date just typed may still be in an open edit; posting it first makes it part of the row
    // that is read below.
    if (cdsEnd->State() == platform::dsEdit || cdsEnd->State() == platform::dsInsert)
        cdsEnd->Post();
    const platform::Field& end = cdsEnd->FieldByName(QStringLiteral("EndDate"));
    // An emptied end date counts as the system date. The condition must be set before the base
    // class loads, because it is the only place where the site and the boxes take effect.
    FixedWhereText = ForecastCondition(SiteCode, end.IsNull() ? QXDllExport::GetSysDate() : end.AsDateTime(),
                                       ckEnter->isChecked(), ckDem->isChecked(), ckReq->isChecked());
    TChildBrowseForm::LoadData(reload);
    UpdateState();
}

void TMaterielForeForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (cdsData->Active()) {
        Project();
        if (platform::Field* f = cdsData->FindField(QStringLiteral("ItStatus")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                const QString v = field.AsString();
                text = v.isEmpty() ? QString() : v == u"0" ? QStringLiteral("未确认") : QStringLiteral("已确认");
            };
        // A stock row has no due date.
        if (platform::Field* f = cdsData->FindField(QStringLiteral("ForeDate")))
            f->OnGetText = [this](platform::Field& field, QString& text, bool) {
                const platform::Field* doc = cdsData->FindField(QStringLiteral("DocEntry"));
                text = doc && doc->AsInteger() == 0 ? QString() : field.AsDateTime().Date().toString(QStringLiteral("yyyy-MM-dd"));
            };
    }
    if (cdsData->Active() && cdsData->IsEmpty())
        PlaceNoDataHint();
}

// Turns FTCurr into the expected stock after each row. The field is both source and result: it is
// read on the first row of an item and overwritten on every row. UMCode is not changed along with
// the quantities, so a second run over the same rows would convert them again; run it once per
// load.
void TMaterielForeForm::Project()
{
    ClientDataSet& ds = *cdsData;
    // The loop below writes to four fields, which a read-only flag from the query would refuse.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetReadOnly(false);
    platform::Field& curr = ds.FieldByName(QStringLiteral("FTCurr"));
    platform::Field& qty = ds.FieldByName(QStringLiteral("ForeQty"));
    platform::Field& in = ds.FieldByName(QStringLiteral("InQty"));
    platform::Field& out = ds.FieldByName(QStringLiteral("OutQty"));
    platform::Field& part = ds.FieldByName(QStringLiteral("PartID"));
    platform::Field& unit = ds.FieldByName(QStringLiteral("UMCode"));
    platform::Field& stockUnit = ds.FieldByName(QStringLiteral("FTUM"));
    ds.DisableControls();
    // The destructor switches the controls back on even when a conversion or a post throws.
    struct Enable {
        ClientDataSet& ds;
        ~Enable() { ds.EnableControls(); }
    } enable{ds};
    int previous = -1;
    double running = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int item = part.AsInteger();
        double inQty = Round6(in.AsFloat());
        double outQty = Round6(out.AsFloat());
        const bool converts = unit.AsString() != stockUnit.AsString();
        if (converts) {
            const double converted =
                Round6(QXDllExport::ConvertUnitQty(item, unit.AsString(), stockUnit.AsString(), qty.AsFloat()));
            (inQty != 0 ? inQty : outQty) = converted;
        }
        // An item whose first row has FTCurr 100 and no movement starts at 100; an issue of 30
        // then gives 70 and a receipt of 50 gives 120. When the item changes, the sum starts again
        // from that row's own FTCurr.
        running = Round6((item == previous ? running : Round6(curr.AsFloat())) + inQty - outQty);
        ds.Edit();
        // Only converted rows get new quantities, so that the shown figure is in the same unit as
        // the running stock.
        if (converts) {
            qty.SetAsFloat(inQty != 0 ? inQty : outQty);
            in.SetAsFloat(inQty);
            out.SetAsFloat(outQty);
        }
        curr.SetAsFloat(running);
        ds.Post();
        previous = item;
    }
    // Makes the computed figures part of the base data, so they do not remain as pending changes
    // of the user.
    ds.MergeChangeLog();
    ds.First();
}

void TMaterielForeForm::UpdateState()
{
    TCatalogListForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // Stock rows have no document number, so the button is off for them.
    if (QToolButton* show = Button("btnShow"))
        show->setEnabled(rows && cdsData->FieldByName(QStringLiteral("DocEntry")).AsInteger() > 0);
    if (QToolButton* stock = Button("sbForDlvList"))
        stock->setEnabled(rows && Level() >= 1 && Level() <= 3 &&
                          cdsData->FieldByName(QStringLiteral("PartID")).AsInteger() >= 1 &&
                          !cdsData->FieldByName(QStringLiteral("FTCode")).AsString().isEmpty());
}

// Tests the row again because a double-click gets here without regard to the button's state. Stock
// rows and "CD" rows open nothing; for the others the document number is passed on as the DocEntry
// key.
void TMaterielForeForm::ShowDocument()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int doc = cdsData->FieldByName(QStringLiteral("DocEntry")).AsInteger();
    if (doc == 0)
        return;
    const QString kind = cdsData->FieldByName(QStringLiteral("SKind")).AsString();
    if (kind == u"CD")
        return;
    const int type = KindObjType(kind);
    QXDllExport::OpenModule(type ? QXDllExport::ObjTypeToModuleCode(type) : QString(), Handle(), QStringLiteral("O"),
                            QStringLiteral("DocEntry"), Variant(doc));
}

void TMaterielForeForm::SiteChanged()
{
    // LoadData builds the site's condition itself, so nothing has to be set here first.
    LoadData(true);
}
