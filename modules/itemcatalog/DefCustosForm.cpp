/*
 * Sets up the shared list and record forms for keepers through two spec constants and adds the
 * part that depends on the site. The warehouse box lists the warehouses of the record's FTCode:
 * opening the record or changing that field leads to OpenWarehouses. CustosID, FTCode and WHCode
 * together identify a record, and Keeper, RowKey and SameEmployeeCondition use them in the same
 * order.
 */
#include "modules/itemcatalog/DefCustosForm.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

using platform::ClientDataSet;
using platform::Variant;

namespace {

QString Quoted(const QString& text)
{
    return u'\'' + platform::sql::DoubledQuotes(text) + u'\'';
}

const TPostSpec Keeper{"DefCustosDForm", "定义", 1031, "QX_DMCustos", "CustosID", "CustosID;FTCode;WHCode", "CuRemark", "",
                       "", "在指定仓库内已经存在此保管员！", true, false, "保存后连续添加库管员"};

// Codes match from their start, names and remarks anywhere. With 01, the employee code 0105 is
// found and 1001 is not, while a warehouse name containing 01 is found.
QString FindKeeper(const QString& t)
{
    return QStringLiteral("EmpName Like '%") + t + QStringLiteral("%' OR EmpCode Like '") + t +
           QStringLiteral("%' OR WHName Like '%") + t + QStringLiteral("%' OR WHCode Like '") + t +
           QStringLiteral("%' OR FTCode Like '") + t + QStringLiteral("%' OR Remark Like '%") + t + QStringLiteral("%'");
}

const TOrgListSpec KeeperList{
    "DefCustosForm", "库管员清单", "库管员", "查找库管员 - ", 1031, "QX_DMCustos", "RowID", "FTCode, WHCode, EmpCode",
    &FindKeeper,
    {{"EmpCode", "职员号", 80, true}, {"EmpName", "职员名称", 100, true}, {"FTCode", "场所", 100, true},
     {"WHName", "仓库", 120, true}, {"EmpTitle", "职务", 80, true}, {"BeginDate", "进入日期", 90, false},
     {"CuRemark", "备注", 150, true}, {"BsEmail", "电子邮箱", 120, false}},
    {}, "库管员", ""};

} // namespace

TDefCustosDForm::TDefCustosDForm(QWidget* parent) : TPostRecordForm(Keeper, parent)
{
    cdsWH = CreateClientDataSet(QStringLiteral("cdsWH"));
    cdsWH->SetProviderName(QStringLiteral("QX_BMListWH"));
    cdsWH->SetRemoteServer(QXDllExport::ShellConnection);
    edFTCode = Add<platform::ui::LookupComboBox>(0, 0, "场所", "edFTCode", "FTCode", 0);
    edFTCode->SetKeyFieldNames(QStringLiteral("FTCode"));
    edFTCode->SetListFieldNames(QStringLiteral("FTName"));
    edFTCode->SetShowListHeader(false);
    edWHCode = Add<platform::ui::LookupComboBox>(0, 1, "仓库", "edWHCode", "WHCode", 0);
    edWHCode->SetListDataSet(cdsWH);
    edWHCode->SetKeyFieldNames(QStringLiteral("WHCode"));
    edWHCode->SetListFieldNames(QStringLiteral("WHName"));
    edWHCode->SetShowListHeader(false);
    // The handler already set is kept and run first, then the session's site is filled in. That
    // write fires FTCode's OnChange, so a new record gets its warehouse list through SiteChanged
    // as well.
    const auto inserted = cdsData->AfterInsert;
    cdsData->AfterInsert = [inserted](ClientDataSet& ds) {
        inserted(ds);
        ds.FieldByName(QStringLiteral("FTCode")).SetAsString(QXDllExport::SysValues.FTCode);
    };
    // OnChange hangs on the field, so it is attached whenever the data set opens. The direct call
    // fills the list for the FTCode the record arrives with, which raises no change.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        if (platform::Field* site = ds.FindField(QStringLiteral("FTCode")))
            site->OnChange = [this](platform::Field&) { SiteChanged(); };
        OpenWarehouses();
    };
}

void TDefCustosDForm::InitDialog()
{
    TPostRecordForm::InitDialog();
    edFTCode->SetListDataSet(ShellList(QStringLiteral("Plant")));
}

void TDefCustosDForm::OpenWarehouses()
{
    // Closed first, so that the new condition takes effect with the Open below.
    cdsWH->Close();
    cdsWH->SetCommandText(QStringLiteral("WHERE FTCode = ") + Quoted(Text(*cdsData, QStringLiteral("FTCode"))));
    cdsWH->Open();
}

void TDefCustosDForm::SiteChanged()
{
    if (!cdsData->Active())
        return;
    OpenWarehouses();
    // While loading, only the list follows the site and the stored WHCode stays. Otherwise the old
    // warehouse belongs to the former site, so the first one of the new site takes its place.
    // EditRow comes before the field is written.
    if (!Loading && !cdsWH->IsEmpty()) {
        EditRow();
        cdsWH->First();
        cdsData->FieldByName(QStringLiteral("WHCode")).SetValue(cdsWH->FieldByName(QStringLiteral("WHCode")).Value());
    }
}

QList<platform::ui::CustomEdit*> TDefCustosDForm::Required() const
{
    return {edFTCode, edWHCode, edEmpCode, edEmpTitle, edEmpName, edBeginDate};
}

QString TDefCustosDForm::SameEmployeeCondition() const
{
    // The two texts go in by one arg call, which replaces %2 and %3 in a single pass; a site code
    // that itself contains %3 is therefore left alone.
    return QStringLiteral("WHERE CustosID = %1 AND FTCode = %2 AND WHCode = %3")
        .arg(Int(*cdsData, QStringLiteral("CustosID")))
        .arg(Quoted(Text(*cdsData, QStringLiteral("FTCode"))), Quoted(Text(*cdsData, QStringLiteral("WHCode"))));
}

QWidget* TDefCustosDForm::SameEmployeeFocus() const
{
    return edWHCode;
}

TDefCustosForm::TDefCustosForm() : TOrgListForm(KeeperList) {}

void TDefCustosForm::PrepareColumns(platform::ui::GridView* view)
{
    Lookup(view, "FTCode", TOrgRecordForm::ShellList(QStringLiteral("Plant")), QStringLiteral("FTCode"),
           QStringLiteral("FTName"));
}

TOrgRecordForm* TDefCustosForm::MakeDialog()
{
    return TQXCustomForm::Create<TDefCustosDForm>(this);
}

Variant TDefCustosForm::RowKey() const
{
    return Variant(platform::VariantArray{Variant(cdsData->FieldByName(QStringLiteral("CustosID")).AsInteger()),
                                          Variant(cdsData->FieldByName(QStringLiteral("FTCode")).AsString()),
                                          Variant(cdsData->FieldByName(QStringLiteral("WHCode")).AsString())});
}

void TDefCustosForm::AttachmentKey(int& entry, QString&) const
{
    // Taken from EmpID, not CustosID, so rows with the same EmpID give the same entry. The second
    // argument stays as the caller set it.
    entry = cdsData->FieldByName(QStringLiteral("EmpID")).AsInteger();
}
