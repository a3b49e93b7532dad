/*
 * Works out which key columns and bands an item book shows for a given item type and detail type,
 * and applies that to the grid. ColumnInputsOf reads the condition record, PlanColumns turns the
 * inputs into a plan without touching the grid, ItemGridOf looks up the grid's parts, and
 * ApplyColumns changes just what differs from the plan. The choice rests on ViewOf, which sorts
 * each pair of types into one of three views. ResetDetailFields stands apart: it clears the chosen
 * detail object in the record.
 */
#include "modules/bookbase/GLItemDetailObject.h"

#include "modules/bookbase/BookGrid.h"
#include "modules/glqueryframes/GLItemEntry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <algorithm>

namespace bookbase {

namespace {

const QString kAccount = QStringLiteral("A");

// A missing field reads as an empty string, so records without it can still be classified.
QString Text(const platform::ClientDataSet& where, const char* name)
{
    const platform::Field* f = where.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

} // namespace

// The account test comes first, so an item type "A" with detail type "A" gives Account and not
// Same. Two empty types count as Same.
DetailView ViewOf(const QString& itemType, const QString& detailType)
{
    if (detailType == kAccount)
        return DetailView::Account;
    if (detailType == itemType)
        return DetailView::Same;
    return DetailView::Statistic;
}

DetailView ViewOf(const platform::ClientDataSet& where)
{
    return ViewOf(Text(where, "ItemType"), Text(where, "DetailType"));
}

bool IsStatisticView(const QString& itemType, const QString& detailType)
{
    return ViewOf(itemType, detailType) == DetailView::Statistic;
}

bool IsStatisticView(const platform::ClientDataSet& where)
{
    return ViewOf(where) == DetailView::Statistic;
}

bool IsTreeDetailType(const QString& type)
{
    return GLItemEntry::IsLevelType(type);
}

QString DetailAcctTypeOf(const QString& type)
{
    return GLItemEntry::AcctTypeOf(type);
}

// Types without the "SYS:" prefix, such as "SO", keep their code column, as do the three named
// exceptions.
bool HidesCode(const QString& type)
{
    return type.startsWith(QLatin1String("SYS:")) && type != QLatin1String("SYS:PM") &&
           type != QLatin1String("SYS:PC") && type != QLatin1String("SYS:CI");
}

// When both types are equal the answer is false, even for a type that has levels.
bool ShowsDetailLevels(const QString& itemType, const QString& detailType)
{
    return detailType != itemType && IsTreeDetailType(detailType);
}

// The record is left in edit state, and posting is up to the caller. DetailType must already hold
// the new type, because DetailAcctType is derived from it. Fields the record lacks are skipped.
void ResetDetailFields(platform::ClientDataSet& where)
{
    if (where.State() != platform::dsEdit && where.State() != platform::dsInsert)
        where.Edit();
    for (const char* name : {"DetailID", "DetailCode", "DetailLevelCode", "DetailFTCode", "DetailProject"})
        if (platform::Field* f = where.FindField(QLatin1String(name)))
            f->Clear();
    if (platform::Field* f = where.FindField(QStringLiteral("DetailDesc")))
        f->SetAsString(QStringLiteral("全部"));
    if (platform::Field* f = where.FindField(QStringLiteral("DetailAcctType")))
        f->SetAsString(DetailAcctTypeOf(Text(where, "DetailType")));
}

// With item text "部门", detail text "职员" and word "总账", the result is "职员部门总账" for Statistic,
// "部门总账" for Account and "部门科目总账" for Same. The last is returned after the switch, so every path
// yields a caption.
QString TableCaptionOf(DetailView view, const QString& itemText, const QString& detailText, const QString& word)
{
    switch (view) {
    case DetailView::Statistic:
        return detailText + itemText + word;
    case DetailView::Account:
        return itemText + word;
    case DetailView::Same:
        break;
    }
    return itemText + QStringLiteral("科目") + word;
}

ColumnPlan PlanColumns(const ColumnInputs& in)
{
    const DetailView view = ViewOf(in.itemType, in.detailType);
    ColumnPlan p;
    p.statCaption = in.itemTypeText;
    p.itemCaption = view == DetailView::Account ? in.itemTypeText : in.detailTypeText;

    p.statName = view == DetailView::Statistic;
    p.statBand = p.statName;
    p.statCode = p.statName && !HidesCode(in.itemType);

    // With details shown, Statistic has the Stat and Item groups, while the other two views have
    // Account and Item. Hiding details leaves one group each: Stat for Statistic, Item for
    // Account, Account for Same. The grid therefore keeps a key group in every case.
    if (!in.hideDetail) {
        p.itemName = true;
        p.acctName = view != DetailView::Statistic;
    } else {
        p.itemName = view == DetailView::Account;
        p.acctName = view == DetailView::Same;
    }
    p.acctCode = p.acctName;
    p.acctBand = p.acctName;
    p.itemBand = p.itemName;
    // The type whose values fill the Item columns.
    const QString& itemColumnsType = view == DetailView::Account ? in.itemType : in.detailType;
    // In the Account view the Item columns hold the item itself, otherwise the detail object, so
    // the code is hidden according to the type that fills them.
    p.itemCode = p.itemName && !HidesCode(itemColumnsType);

    p.foreign = in.foreign;
    p.itemBandBeforeAccount = view == DetailView::Account;
    return p;
}

ColumnInputs ColumnInputsOf(const platform::ClientDataSet& where, const QString& itemTypeText,
                            const QString& detailTypeText, bool hideDetail, const QString& systemCurrency)
{
    ColumnInputs in;
    in.itemType = Text(where, "ItemType");
    in.detailType = Text(where, "DetailType");
    in.itemTypeText = itemTypeText;
    in.detailTypeText = detailTypeText;
    in.hideDetail = hideDetail;
    const QString curr = Text(where, "CurrCode");
    // With system currency "CNY", a record holding "USD" is foreign; "CNY", "ALLCUR" and an empty
    // code are not.
    in.foreign = !curr.isEmpty() && curr != QLatin1String("ALLCUR") && curr != systemCurrency;
    return in;
}

// Columns and bands the book did not make come back as nullptr and are stored that way;
// ApplyColumns skips them.
ItemGrid ItemGridOf(const bookbase::BookGrid& grid, const ItemGridBands& bands, const QString& acctNameField,
                    const QStringList& foreignFields, const QStringList& baseFields)
{
    ItemGrid g;
    g.view = grid.View();
    g.statBand = grid.Band(bands.stat);
    g.acctBand = grid.Band(bands.acct);
    g.itemBand = grid.Band(bands.item);
    g.statCode = grid.Column(QStringLiteral("StatCode"));
    g.statName = grid.Column(QStringLiteral("StatName"));
    g.acctCode = grid.Column(QStringLiteral("AcctCode"));
    g.acctName = grid.Column(acctNameField);
    g.itemCode = grid.Column(QStringLiteral("ItemCode"));
    g.itemName = grid.Column(QStringLiteral("ItemName"));
    for (const QString& f : foreignFields)
        g.foreignColumns.append(grid.Column(f));
    for (const QString& f : baseFields)
        g.baseColumns.append(grid.Column(f));
    return g;
}

// Returns true if anything was changed. A second call with the same plan and an untouched grid
// finds nothing to do.
bool ApplyColumns(const ItemGrid& grid, const ColumnPlan& plan)
{
    bool changed = false;
    // Opens the view's update lock at the first real difference and not again, so an unchanged
    // grid is not redrawn. Each setter below must call it before making its change.
    auto begin = [&] {
        if (!changed && grid.view)
            grid.view->BeginUpdate();
        changed = true;
    };
    auto column = [&](platform::ui::GridColumn* c, bool shown) {
        if (c && c->Visible() != shown) {
            begin();
            c->SetVisible(shown);
        }
    };
    auto band = [&](platform::ui::GridBand* b, bool shown) {
        if (b && b->Visible() != shown) {
            begin();
            b->SetVisible(shown);
        }
    };
    auto caption = [&](platform::ui::GridBand* b, const QString& text) {
        if (b && b->Caption() != text) {
            begin();
            b->SetCaption(text);
        }
    };

    column(grid.statName, plan.statName);
    column(grid.statCode, plan.statCode);
    band(grid.statBand, plan.statBand);
    caption(grid.statBand, plan.statCaption);
    caption(grid.itemBand, plan.itemCaption);
    column(grid.itemName, plan.itemName);
    column(grid.itemCode, plan.itemCode);
    column(grid.acctName, plan.acctName);
    column(grid.acctCode, plan.acctCode);
    band(grid.itemBand, plan.itemBand);
    band(grid.acctBand, plan.acctBand);
    // Foreign and base columns exclude each other: one set is shown exactly when the other is
    // hidden.
    for (platform::ui::GridColumn* c : grid.foreignColumns)
        column(c, plan.foreign);
    for (platform::ui::GridColumn* c : grid.baseColumns)
        column(c, !plan.foreign);

    // The key bands keep the places they take together, in the plan's order.
    QList<platform::ui::GridBand*> order;
    // Absent bands are left out, so the places shared out below match the bands that exist.
    for (platform::ui::GridBand* b :
         {grid.statBand, plan.itemBandBeforeAccount ? grid.itemBand : grid.acctBand,
          plan.itemBandBeforeAccount ? grid.acctBand : grid.itemBand})
        if (b)
            order.append(b);
    if (!order.isEmpty()) {
        QList<int> places;
        for (platform::ui::GridBand* b : order)
            places.append(b->Index());
        // The bands swap places among themselves and leave other bands' slots alone. If Stat,
        // Account and Item sit at 4, 1 and 2, the sorted places 1, 2 and 4 go to them in that
        // order. The places are collected before any move, while Index() is read afresh on each
        // turn because a move may shift the other bands.
        std::sort(places.begin(), places.end());
        for (int i = 0; i < order.size(); ++i)
            if (order[i]->Index() != places[i]) {
                begin();
                order[i]->SetIndex(places[i]);
            }
    }

    // Pairs with the single BeginUpdate in begin, and is skipped when that was not called.
    if (changed && grid.view)
        grid.view->EndUpdate();
    return changed;
}

} // namespace bookbase
