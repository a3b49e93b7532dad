/*
 * Lists stock rows with the percentage that each contributes to the total stock value. After a
 * load, DataLoaded lets the base finish, has FillShares read FTAvgValue from the loaded rows, and
 * adds the footer last. Shares does the arithmetic on plain decimals, and its results go into
 * ValueRate in the same row order. The total covers only the loaded rows, so a filter that drops
 * rows changes the percentages of those that remain.
 */
#include "modules/stockplus/AbcBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::ui::SummaryKind;

namespace {

using Q = stockplus::FooterFormat;

// Unit figures (FTAvgPrice, PlanCost) are averaged because their sum would mean nothing. The
// ValueRate sum comes to 100 whenever the total value is not zero.
const stockplus::FooterItem Footer[] = {
    {"FTUsable", SummaryKind::Sum, Q::Quantity},   {"FTCurr", SummaryKind::Sum, Q::Quantity},
    {"FTAllocated", SummaryKind::Sum, Q::Quantity}, {"FTInOrder", SummaryKind::Sum, Q::Quantity},
    {"FTPlanQty", SummaryKind::Sum, Q::Quantity},  {"FTUseless", SummaryKind::Sum, Q::Quantity},
    {"FTAvgPrice", SummaryKind::Average, Q::Amount}, {"FTAvgValue", SummaryKind::Sum, Q::Amount},
    {"PlanTotal", SummaryKind::Sum, Q::Amount},    {"PlanCost", SummaryKind::Average, Q::Amount},
    {"ValueRate", SummaryKind::Sum, Q::Percent},
};

const stockplus::ListColumn Columns[] = {
    {"PartCode", "存货代码", 90, true}, {"PartDesc", "存货名称", 140, true}, {"MCCode", "类别代码", 70, true},
    {"MCName", "类别名称", 90, true},   {"FTCode", "地点", 50},              {"FTName", "地点名称", 80, true},
    {"UMCode", "单位", 40},             {"FTCurr", "现存量", 80},            {"FTUsable", "可用量", 80},
    {"FTAllocated", "已分配量", 80},    {"FTInOrder", "已订购量", 80},       {"FTPlanQty", "计划量", 80},
    {"FTUseless", "不可用量", 80},      {"FTAvgPrice", "平均单价", 80},      {"FTAvgValue", "库存金额", 90},
    {"PlanCost", "计划成本", 80},       {"PlanTotal", "计划金额", 90},       {"ValueRate", "价值比重", 70},
};

} // namespace

// Data-object number "1": the key of its columns and layouts.
TAbcBForm::TAbcBForm()
    : TStockDefBrowseForm(QStringLiteral("AbcBForm"), QStringLiteral("库存价值比重分析"), FormObjType,
                          QStringLiteral("1"), Columns, QStringLiteral("FTCode"))
{
    connect(btnShow, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ShowDetail(); }); });
    // A double click obeys the button's state. isVisibleTo(this) asks whether the button is hidden
    // within the form, whether or not the form itself is on screen.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnShow->isVisibleTo(this) && btnShow->isEnabled())
            ListFormBars::Run(this, [this] { ShowDetail(); });
    });
}

TAbcBForm::~TAbcBForm() = default;

// Returns one percentage per value, in the same order. Values 1, 1, 1 give 33.3333, 33.3333 and
// 33.3334: the last takes what is left of 100, so rounding never shows in the sum.
std::vector<std::optional<Decimal>> TAbcBForm::Shares(const std::vector<Decimal>& values)
{
    Decimal total;
    for (const Decimal& v : values)
        total += v;
    std::vector<std::optional<Decimal>> shares(values.size());
    // A zero total, as from 5 and -5, would mean dividing by zero; the shares then stay empty,
    // which differs from a share of 0.
    if (total.IsZero())
        return shares;
    const Decimal hundred = Decimal::FromInteger(100);
    Decimal running;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i + 1 == values.size()) {
            shares[i] = hundred - running;
        } else {
            // Multiplying before dividing applies the four decimals to the percentage: 1 of 3
            // gives 33.3333, where rounding the fraction first would give 33.33.
            shares[i] = Decimal::Divide(values[i] * hundred, total, 4);
            running += *shares[i];
        }
    }
    return shares;
}

void TAbcBForm::PrepareModule(bool& canShow)
{
    SetObjType(FormObjType);
    TStockDefBrowseForm::PrepareModule(canShow);
    TopCount = 0;
    TQueryBrowseForm::ShowTop(edTop, 0);
}

void TAbcBForm::LoadDefinition()
{
    TDefCustomBrowseBForm::LoadDefinition();
    // Must follow the load of the definition, which decides whether there is a SourceProvider.
    QXPanel2->setVisible(!SourceProvider.isEmpty());
}

void TAbcBForm::DataLoaded()
{
    TStockDefBrowseForm::DataLoaded();
    FillShares();
    AddFooter(Footer);
}

void TAbcBForm::FillShares()
{
    platform::Field* rate = cdsData->Active() ? cdsData->FindField(QStringLiteral("ValueRate")) : nullptr;
    const platform::Field* value = cdsData->Active() ? cdsData->FindField(QStringLiteral("FTAvgValue")) : nullptr;
    if (!rate || !value || cdsData->IsEmpty())
        return;
    rate->SetReadOnly(false);
    const int valueIndex = value->Index();
    const int count = cdsData->RecordCount();
    std::vector<Decimal> values;
    values.reserve(size_t(count));
    for (int row = 0; row < count; ++row)
        values.push_back(Decimal::FromVariant(cdsData->ValueAt(row, valueIndex)));
    const std::vector<std::optional<Decimal>> shares = Shares(values);
    // The shares are the form's, not changes for the server: written in one
    // pass without the change log (the cursor stays on its row).
    const bool logging = cdsData->LogChanges();
    cdsData->SetLogChanges(false);
    // The destructor puts the earlier logging setting back on any way out, including an exception
    // from the write.
    struct Restore {
        ClientDataSet* ds;
        bool on;
        ~Restore() { ds->SetLogChanges(on); }
    } restore{cdsData, logging};
    // Relies on row numbers here matching those ValueAt used above; v[0] is ValueRate, the one
    // field passed in.
    cdsData->SetFieldsInRows({rate}, [&shares](int row, QList<platform::Variant>& v) {
        const std::optional<Decimal>& share = shares[size_t(row)];
        v[0] = share ? share->ToVariant() : platform::Variant::Null();
        return true;
    });
    // Runs while logging is still off, since restore acts only when the function ends.
    cdsData->MergeChangeLog();
}
