/*
 * Lists the stock items of one site with their figures and narrows the list by text, class or
 * warning stock. The constructor builds the buttons, the search header, the site box and the grid;
 * PrepareModule then applies formats and access level, takes the session's site and loads.
 * FixedWhereText carries the site's condition and WhereText the warning search, so one can be
 * replaced while the other stays.
 */
#include "modules/itemcatalog/MaterielFindForm.h"

#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QAbstractItemView>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int FindType = 1120;
const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");

} // namespace

// With a maximum of 100 and a minimum of 0, a usable quantity of 100 matches but one of 0 does
// not, because the <> 0 test switches the unset minimum off. The outermost operator is OR, so the
// text needs brackets around it wherever it is joined to another condition with AND.
QString TMaterielFindForm::WarningCondition()
{
    return QStringLiteral("(FTUsable >= FTMaxTotal AND FTMaxTotal <> 0 )  OR (FTUsable <= FTMinTotal AND FTMinTotal <> 0 )");
}

QString TMaterielFindForm::SiteCondition(const QString& site)
{
    return QStringLiteral("PartStatus = 'AC'  AND FTFTCode='") + Body(site) + QStringLiteral("' AND StockMag = 1");
}

// The text is prepared once by Body and used in all seven tests, so a row is found when one of
// them matches.
QString TMaterielFindForm::TextCondition(const QString& text) const
{
    const QString v = Body(text);
    return QStringLiteral("PartCode Like '") + v + QStringLiteral("%' OR PartDesc Like '%") + v +
           QStringLiteral("%' OR EANCode Like '") + v + QStringLiteral("%' OR SWWData Like '") + v +
           QStringLiteral("%' OR SearchKey Like '") + v + QStringLiteral("%' OR MCCode = '") + v +
           QStringLiteral("' OR MCName = '") + v + u'\'';
}

TMaterielFindForm::TMaterielFindForm()
    : TCatalogListForm(QStringLiteral("MaterielFindForm"), QStringLiteral("场所现存量查询"),
                       QStringLiteral("QX_BMListMaterielFind"), QStringLiteral("FTPartID"))
{
    AddButton("警戒库存", "sbAll", "", [this] { ShowWarningStock(); });
    AddButton("仓库存量", "sbForDlvList", "", [this] { ShowItemStock(QStringLiteral("FTFTCode")); });
    BuildHeader(QStringLiteral("查找存货(&B) - "), true);
    BuildSiteBox();
    platform::ui::GridView* view = BuildGrid({{"PartCode", "存货编码", 100},
                                              {"PartDesc", "描述", 160},
                                              {"FTUMName", "计量单位", 60},
                                              {"FTFTCode", "场所号", 60, false},
                                              {"FTUsable", "可用量", 80},
                                              {"FTCurr", "库存中", 80},
                                              {"FTAllocated", "已分配", 80},
                                              {"FTInOrder", "在单量", 80},
                                              {"FTPlanQty", "请购量", 80},
                                              {"FTUseless", "无效库存", 80},
                                              {"FTMaxTotal", "警戒库存", 80},
                                              {"FTMinTotal", "安全库存", 80},
                                              {"FTFixLead", "固定提前期", 70},
                                              {"FTVarLead", "变动提前期", 70},
                                              {"FTSafetyTime", "安全时间", 60, false},
                                              {"FTAvgPrice", "平均单价", 80},
                                              {"FTAvgValue", "库存金额", 90},
                                              {"MCName", "存货分类", 100},
                                              {"FromCaseName", "供应方式", 80},
                                              {"FTLastDate", "最近发生日", 90, false}});
    view->SetShowFooter(true);
    // The names in these loops must be among the columns given to BuildGrid above, since the
    // column found is used without a null test.
    for (const char* field : {"FTUsable", "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty", "FTUseless", "FTMaxTotal",
                              "FTMinTotal"})
        view->ColumnByFieldName(QLatin1String(field))->SetDisplayFormat(QuantityFormat);
    for (const char* field : {"FTUsable", "FTCurr", "FTInOrder", "FTPlanQty", "FTMaxTotal", "FTMinTotal", "FTAvgValue"})
        view->ColumnByFieldName(QLatin1String(field))->SetSummary(platform::ui::SummaryKind::Sum);
    // A sum of unit prices has no meaning, so this column is averaged while the stock value is
    // summed.
    view->ColumnByFieldName(QStringLiteral("FTAvgPrice"))->SetSummary(platform::ui::SummaryKind::Average);
    view->ColumnByFieldName(QStringLiteral("FTFixLead"))->SetDisplayFormat(QStringLiteral(",0 天"));
    view->ColumnByFieldName(QStringLiteral("FTVarLead"))->SetDisplayFormat(QStringLiteral(",0 天"));
    view->ColumnByFieldName(QStringLiteral("FTSafetyTime"))->SetDisplayFormat(QStringLiteral("0 天"));
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { ShowItemStock(QStringLiteral("FTFTCode")); });
}

void TMaterielFindForm::PrepareModule(bool& canShow)
{
    platform::ui::GridView* view = GridView();
    // The footer formats come from the session-wide settings, so they are read when the module is
    // prepared and not when the form is built.
    for (const char* field : {"FTUsable", "FTCurr", "FTInOrder", "FTPlanQty", "FTMaxTotal", "FTMinTotal"})
        view->ColumnByFieldName(QLatin1String(field))->SetSummaryFormat(QXDllExport::SysDecimal.QuantitiesFormat);
    for (const char* field : {"FTAvgPrice", "FTAvgValue"})
        view->ColumnByFieldName(QLatin1String(field))->SetSummaryFormat(QXDllExport::SysValues.CurFormat);
    SetObjType(FindType);
    TakeLevel();
    // Levels 1 to 3 enable both buttons; a level of 0 or 4 leaves them disabled.
    for (const char* name : {"sbAll", "sbForDlvList"})
        Button(name)->setEnabled(Level() >= 1 && Level() <= 3);
    TChildBrowseForm::PrepareModule(canShow);
    OpenClasses();
    SetTitle(QStringLiteral("场所货品现存量"));
    SetSubTitle(QStringLiteral("查询"));
    // The site has to be taken before SiteCondition is built from SiteCode below, or the first
    // load would not be limited to the session's site.
    TakeSessionSite();
    edTop->setValue(TopCount);
    FixedWhereText = SiteCondition(SiteCode);
    // Items with the latest movement come first; the item code orders those with the same date.
    FixedOrderText = QStringLiteral("FTLastDate DESC, PartCode");
    LoadData(true);
}

void TMaterielFindForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
    UpdateState();
}

void TMaterielFindForm::ShowWarningStock()
{
    // Replaces whatever search was set before. The site's condition stays in FixedWhereText, so
    // the warning list is still that of the chosen site.
    WhereText = WarningCondition();
    LoadData(true);
}

void TMaterielFindForm::SiteChanged()
{
    // The condition holds the site code as text, so it must be rebuilt before the load. WhereText
    // is left alone: a warning search made at the old site goes on at the new one.
    FixedWhereText = SiteCondition(SiteCode);
    LoadData(true);
}
