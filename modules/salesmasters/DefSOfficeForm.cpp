/*
 * Supplies the sales office list and record dialog with their settings and leaves the work to the
 * shared office and list classes. Two constant specs carry the tables, columns, texts and object
 * type 1804, and FindOffice builds the list's search condition. MakeDialog gives the list its
 * dialog, and RowKey turns the focused row into that dialog's key.
 */
#include "modules/salesmasters/DefSOfficeForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::Variant;

namespace {

const TOfficeSpec SalesOffice{"DefSOfficeMForm", "销售部门", 1804, "QX_DefSalSO", "SOCode", "SODeptID", "SOName",
                              "SORemark", "指定销售部门已经存在！", "保存后连续添加销售部门"};

QString FindOffice(const QString& t)
{
    return QStringLiteral("SOName Like '%") + t + QStringLiteral("%' OR FTCode = '") + t +
           QStringLiteral("' OR DeptCode Like '") + t + QStringLiteral("%'");
}

const TOrgListSpec OfficeList{"DefSOfficeForm", "销售部门清单", "销售部门", "查找销售部门(&B) - ", 1804, "QX_DefSalSO",
                              "SOCode", "FTCode, DeptCode", &FindOffice,
                              {{"DeptCode", "代码", 80, true}, {"DeptName", "办公室名称", 160, true},
                               {"SORemark", "备注", 200, true}},
                              {{"sbSP", "销售员维护", "定义销售业务员", "SDSP", 1820}}, "", "SalSO"};

} // namespace

TDefSOfficeMForm::TDefSOfficeMForm(QWidget* parent) : TOfficeRecordForm(SalesOffice, parent) {}

TDefSOfficeForm::TDefSOfficeForm() : TOrgListForm(OfficeList) {}

TOrgRecordForm* TDefSOfficeForm::MakeDialog()
{
    return TQXCustomForm::Create<TDefSOfficeMForm>(this);
}

Variant TDefSOfficeForm::RowKey() const
{
    // SOCode is the department id as text; the dialog's key is DeptID.
    return Variant(cdsData->FieldByName(QStringLiteral("SOCode")).AsString().toInt());
}

// Only the number is set, from DeptID; the text key is left as the caller passed it.
void TDefSOfficeForm::AttachmentKey(int& entry, QString&) const
{
    entry = cdsData->FieldByName(QStringLiteral("DeptID")).AsInteger();
}
