/*
 * Builds the receipt's entry form on the production bill form and hands the work on its lines to
 * the data module. The constructor adds two toolbar commands and hooks the typed cells whenever
 * the line dataset opens. The two column queries settle which cells are locked and which carry a
 * button, and LineButtonClicked turns a button into a module call. Both toolbar commands end in
 * UpdateState, so the form follows the lines just copied.
 */
#include "modules/productionintake/ProductIntoMForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QHBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

TProductIntoMForm::TProductIntoMForm(QWidget* parent)
    : TProdBillMForm(ProductIntoKinds::Receipt(), parent,
                     {{"CustCode", u"客户代码", 80},  {"CustName", u"客户名称", 120},   {"OrdRef", u"销售订单", 90},
                      {"VendeeNum", u"目录编号", 80}, {"WaitPackQty", u"待入辅助数", 70}, {"WaitQty", u"待入数量", 70}})
{
    sbOrderInto = AddToolButton("sbOrderInto", QStringLiteral("订单入库"));
    sbPlanInto = AddToolButton("sbPlanInto", QStringLiteral("计划入库"));
    connect(sbOrderInto, &TQXSpeedButton::OnClick, this, [this] { DM().PickOrderLines(); UpdateState(); });
    connect(sbPlanInto, &TQXSpeedButton::OnClick, this, [this] { DM().PickPlanLines(); UpdateState(); });
    // The typed cells of the line's customer and source reference.
    ClientDataSet& lines = DM().cdsItem;
    // AfterOpen holds a single handler, so the earlier one is kept and run first; plain assignment
    // would drop it.
    auto previous = lines.AfterOpen;
    lines.AfterOpen = [this, previous](ClientDataSet& ds) {
        if (previous)
            previous(ds);
        HookItemLineCells(ds, {{"CustCode", [this](Variant& v, QString& t, bool& e) { DM().CustomerCodeEntered(v, t, e); }},
                               {"BaseRef", [this](Variant& v, QString& t, bool& e) { DM().BaseRefEntered(v, t, e); }}});
    };
    // A dataset already open will not fire the event for this handler, so it is run once by hand,
    // the earlier handler included.
    if (lines.Active())
        lines.AfterOpen(lines);
}

void TProductIntoMForm::UpdateState()
{
    TProdBillMForm::UpdateState();
    if (!HasModule())
        return;
    const bool draft = DM().StateCode() == 1;
    sbOrderInto->setEnabled(draft);
    sbPlanInto->setEnabled(draft);
}

bool TProductIntoMForm::ReadOnlyColumn(const QString& field) const
{
    // Answered before the base is asked, so the source reference stays editable whatever the base
    // says.
    if (field == QLatin1String("BaseRef"))
        return false;
    return TProdBillMForm::ReadOnlyColumn(field) || field == QLatin1String("CustName") || field == QLatin1String("OrdRef") ||
           field == QLatin1String("WaitQty") || field == QLatin1String("WaitPackQty");
}

bool TProductIntoMForm::ButtonColumn(const QString& field) const
{
    return TProdBillMForm::ButtonColumn(field) || field == QLatin1String("CustCode") || field == QLatin1String("BaseRef") ||
           field == QLatin1String("VendeeNum");
}

void TProductIntoMForm::LineButtonClicked(const QString& field)
{
    TProductIntoDM& dm = DM();
    const ClientDataSet& line = dm.cdsItem;
    if (field == QLatin1String("CustCode")) {
        QString code;
        dm.PickLineCustomer(QString(), QString(), code, true);
    } else if (field == QLatin1String("VendeeNum")) {
        dm.PickCustomerPart(line.FieldByName(QStringLiteral("CustomerID")).AsInteger(),
                            line.FieldByName(QStringLiteral("PartID")).AsInteger());
    } else if (field == QLatin1String("BaseRef")) {
        // The line's own source type picks the picker: 8101 goes to the order lines, while 7101 or
        // 0, a line with no source yet, goes to the plan lines.
        const int baseType = line.FieldByName(QStringLiteral("BaseType")).AsInteger();
        if (baseType != 0 && baseType != 7101)
            dm.PickOrderLineForLine(QString());
        else
            dm.PickPlanLineForLine(QString());
    } else {
        TProdBillMForm::LineButtonClicked(field);
    }
}
