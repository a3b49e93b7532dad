/*
 * Lists and edits buyers and purchase departments, with most behaviour inherited from the shared
 * list and record forms. Constant specs give those base classes their providers, fields, rights
 * and captions, and each list form creates its matching dialog through MakeDialog. The overrides
 * here cover what the specs don't express: row keys, attachment keys, the department selector and
 * its default. Buyer dialog and buyer list both read departments from the shell's POCode list, so
 * they offer and show the same names.
 */
#include "modules/buymasters/DefBuyerForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

const TPostSpec Buyer{"DefBuyerMForm", "采购员", 1312, "QX_DMBuyer", "BuyerID", "BuyerID;POCode", "BuyerRemark", "POCode",
                      "QX_DMPO", "在指定采购部门内已经存在此采购员！", false, true, "保存后连续添加采购员"};

QString FindBuyer(const QString& t)
{
    // Names and remarks match anywhere, the three codes only from their start: "12" finds EmpCode
    // "1205" but not "3120". The OR chain has no outer brackets, so joining it to another
    // condition with AND needs them added.
    return QStringLiteral("EmpName Like '%") + t + QStringLiteral("%' OR EmpCode Like '") + t +
           QStringLiteral("%' OR POCode Like '") + t + QStringLiteral("%' OR FTCode Like '") + t +
           QStringLiteral("%' OR Remark Like '%") + t + QStringLiteral("%'");
}

const TOrgListSpec BuyerList{
    "DefBuyerForm", "采购员清单", "采购员", "查找采购员(&B) - ", 1312, "QX_DMBuyer", "RowID", "FTCode, DeptCode, EmpCode",
    &FindBuyer,
    {{"POCode", "采购部门", 120, true}, {"EmpCode", "职员号", 80, true}, {"EmpName", "职员名称", 100, true},
     {"EmpTitle", "职务", 80, true}, {"BeginDate", "进入日期", 90, true}, {"Prin", "负责人", 80, false},
     {"BuyerRemark", "备注", 150, true}, {"BsEmail", "电子邮箱", 120, false}},
    {{"sbPO", "采购部门", "定义采购部门", "BDPO", 1311}}, "采购员", ""};

const TOfficeSpec PurchaseOrganisation{"DefPOrganizationMForm", "采购部门", 1311, "QX_DMPO", "POCode", "PODeptID",
                                       "POName", "PORemark", "指定采购部门已经存在！", "保存后连续添加采购部门"};

QString FindOrganisation(const QString& t)
{
    return QStringLiteral("POName Like '%") + t + QStringLiteral("%' OR DeptCode Like '") + t + QStringLiteral("%'");
}

const TOrgListSpec OrganisationList{"DefPOrganizationForm", "采购部门清单", "采购部门", "查找采购部门(&B)- ", 1311, "QX_DMPO",
                                    "POCode", "DeptCode", &FindOrganisation,
                                    {{"DeptCode", "代码", 80, true}, {"DeptName", "组织名称", 160, true},
                                     {"PORemark", "备注", 200, true}},
                                    {{"sbBuyer", "采购员维护", "定义采购员", "BDBY", 1312}}, "", "POCode"};

} // namespace

TDefBuyerMForm::TDefBuyerMForm(QWidget* parent) : TPostRecordForm(Buyer, parent)
{
    edPOCode = Add<platform::ui::LookupComboBox>(0, 0, "采购部门", "edPOCode", "POCode", 0);
    edPOCode->SetKeyFieldNames(QStringLiteral("POCode"));
    edPOCode->SetListFieldNames(QStringLiteral("POName"));
    edPOCode->SetShowListHeader(false);
    const auto inserted = cdsData->AfterInsert;
    // The handler set by the base constructor is captured and run first, so the department written
    // below is not overwritten by it.
    cdsData->AfterInsert = [this, inserted](ClientDataSet& ds) {
        inserted(ds);
        // Focus moves only once the dialog is on screen; an insert made before that just fills the
        // row.
        if (isVisible())
            edPOCode->setFocus();
        // A new buyer starts in the department on the shell list's current row. If that list is
        // absent, closed or empty, POCode keeps what the inherited handler left.
        ClientDataSet* offices = ShellList(QStringLiteral("POCode"));
        if (offices && offices->Active() && !offices->IsEmpty())
            ds.FieldByName(QStringLiteral("POCode")).SetValue(offices->FieldByName(QStringLiteral("POCode")).Value());
    };
}

void TDefBuyerMForm::InitDialog()
{
    TPostRecordForm::InitDialog();
    edPOCode->SetListDataSet(ShellList(QStringLiteral("POCode")));
}

QList<platform::ui::CustomEdit*> TDefBuyerMForm::Required() const
{
    // The department goes ahead of the inherited editors, so it comes first in the list.
    return QList<platform::ui::CustomEdit*>{edPOCode} + TPostRecordForm::Required();
}

QWidget* TDefBuyerMForm::SameEmployeeFocus() const
{
    return edPOCode;
}

TDefBuyerForm::TDefBuyerForm() : TOrgListForm(BuyerList) {}

void TDefBuyerForm::PrepareColumns(platform::ui::GridView* view)
{
    // The row keeps its POCode; only the displayed text comes from POName.
    Lookup(view, "POCode", TOrgRecordForm::ShellList(QStringLiteral("POCode")), QStringLiteral("POCode"),
           QStringLiteral("POName"));
}

TOrgRecordForm* TDefBuyerForm::MakeDialog()
{
    return TQXCustomForm::Create<TDefBuyerMForm>(this);
}

Variant TDefBuyerForm::RowKey() const
{
    // The values follow the order of "BuyerID;POCode" in the Buyer spec: buyer 7 in department
    // "15" gives [7, "15"]. BuyerID alone would not tell apart one buyer's rows in two
    // departments.
    return Variant(platform::VariantArray{Variant(cdsData->FieldByName(QStringLiteral("BuyerID")).AsInteger()),
                                          Variant(cdsData->FieldByName(QStringLiteral("POCode")).AsString())});
}

void TDefBuyerForm::AttachmentKey(int& entry, QString&) const
{
    // Attachments hang on the employee, not on the buyer row, so rows with the same EmpID share
    // one entry. The text key stays untouched.
    entry = cdsData->FieldByName(QStringLiteral("EmpID")).AsInteger();
}

TDefPOrganizationMForm::TDefPOrganizationMForm(QWidget* parent) : TOfficeRecordForm(PurchaseOrganisation, parent) {}

TDefPOrganizationForm::TDefPOrganizationForm() : TOrgListForm(OrganisationList) {}

TOrgRecordForm* TDefPOrganizationForm::MakeDialog()
{
    return TQXCustomForm::Create<TDefPOrganizationMForm>(this);
}

Variant TDefPOrganizationForm::RowKey() const
{
    // POCode is text here but the key is a number: "15" becomes 15, while empty or non-numeric
    // text becomes 0.
    return Variant(cdsData->FieldByName(QStringLiteral("POCode")).AsString().toInt());
}

void TDefPOrganizationForm::AttachmentKey(int& entry, QString&) const
{
    entry = cdsData->FieldByName(QStringLiteral("PODeptID")).AsInteger();
}
