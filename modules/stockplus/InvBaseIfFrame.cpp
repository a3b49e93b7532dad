/*
 * Builds the list of grouping items from which the user picks levels, on top of the shared
 * condition frame. The constructor hands the base a fixed description and hides four of its
 * widgets. Init lets the base set up its conditions, then replaces the rows of cdsType with its
 * own list as chosen by the With… switches, so the switches have to be set before Init runs.
 */
#include "modules/stockplus/InvBaseIfFrame.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QLabel>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The department and the document type; the stock and date items are
// added by the switches. One source ("I") stands behind the hidden box.
const IfFrameKind InvKind{
    "InvBaseIfFrame",
    {{"I", ""}},
    {{"DeptCode", "部门", "DeptName"}, {"ObjType", "单据类别", nullptr}},
    2,
    nullptr,
    100,
    220,
    120,
};

} // namespace

TInvBaseIfFrame::TInvBaseIfFrame(QWidget* parent) : TQueryIfFrame(InvKind, parent)
{
    // The casts give the braced list one element type, since labels and editors are different
    // classes.
    for (QWidget* w : {static_cast<QWidget*>(lbFor), static_cast<QWidget*>(edFor), static_cast<QWidget*>(lbCur),
                       static_cast<QWidget*>(edCur)})
        w->hide();
}

void TInvBaseIfFrame::Init()
{
    InitConditions();
    // The items in the frame's order.
    const QString caption = ItemCaption();
    QList<QPair<QString, QString>> items{{QString(), QStringLiteral(" - ")}, {QStringLiteral("DeptCode"), QStringLiteral("部门")}};
    if (WithStockItems) {
        items << QPair{QStringLiteral("WHCode"), QStringLiteral("仓库")} << QPair{QStringLiteral("MCCode"), QStringLiteral("分类")}
              << QPair{QStringLiteral("PartCode"), caption};
        // The properties the item-options packet names (PartCustom), one per
        // PartPropCount.
        const ClientDataSet* info = QXDllExport::SysInitInfoData;
        const platform::Field* custom = info && info->Active() ? info->FindField(QStringLiteral("PartCustom")) : nullptr;
        // WithItemProps counts only together with WithStockItems; a missing, inactive or blank
        // PartCustom adds no property rows.
        if (WithItemProps && custom && !custom->AsString().trimmed().isEmpty()) {
            // Copies the property rows out of the present content of cdsType, so it has to run
            // before EmptyDataSet below.
            for (cdsType->First(); !cdsType->Eof(); cdsType->Next()) {
                const QString code = cdsType->FieldByName(QStringLiteral("TypeCode")).AsString();
                if (code.startsWith(QStringLiteral("DefProp")))
                    items << QPair{code, cdsType->FieldByName(QStringLiteral("TypeDesc")).AsString()};
            }
        }
    }
    items << QPair{QStringLiteral("ObjType"), QStringLiteral("单据类别")};
    if (WithDateItems)
        items << QPair{QStringLiteral("DocYear"), QStringLiteral("年")} << QPair{QStringLiteral("DocMonth"), QStringLiteral("月")}
              << QPair{QStringLiteral("DocQuarter"), QStringLiteral("季度")};
    cdsType->EmptyDataSet();
    // Numbers run from 1 in list order: with only WithDateItems on, " - " is 1, DeptCode 2,
    // ObjType 3 and DocQuarter 6.
    int id = 0;
    for (const auto& [code, desc] : items)
        cdsType->AppendRecord({Variant(++id), Variant(code), Variant(desc)});
    // Folds the new rows into the base data, so they do not stand as pending inserts.
    cdsType->MergeChangeLog();
    cdsType->First();
    cdsTypes->First();
}
