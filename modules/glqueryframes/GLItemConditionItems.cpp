// The auxiliary-item frame: entry of the item condition — the item-type
// change, the drop-down lists, the item button with its pick dialogs, the
// typed item text with its look-ups, the previous/next item and the level
// editors. Every typed text enters a look-up as a quoted literal with its
// quotes doubled (TSelListForm::BuildSearchCondition, ShellText::Quoted).

#include "modules/glqueryframes/GLItemConditionFrame.h"
#include "modules/glqueryframes/GLItemLevels.h"

#include "client/QXListData_DM.h"
#include "client/ShellText.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/DefDistrictForm.h"
#include "framework/common/DefMCaseForm.h"
#include "framework/common/SelAccountingCheckItemForm.h"
#include "framework/common/SelCustomerForm.h"
#include "framework/common/SelDeptForm.h"
#include "framework/common/SelEmployeeForm.h"
#include "framework/common/SelPartForm.h"
#include "framework/common/SelSupplierForm.h"
#include "framework/common/SelWHForm.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/SelCheckItemClassForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const QString kAll = QStringLiteral("全部");

// The fields a list row gives the record, by item type (nullptr: left empty).
struct TakeRule {
    const char* type;
    const char* id;
    const char* code;
    const char* levelCode;
    const char* desc;
};

const TakeRule kTake[] = {
    {"S", "SupplierID", "SuppCode", nullptr, "SuppName"},
    {"C", "CustomerID", "CustCode", nullptr, "CustName"},
    {"D", "DeptID", "DeptCode", nullptr, "DeptName"},
    {"E", "EmpID", "EmpCode", nullptr, "EmpName"},
    {"W", "WHID", "WHCode", nullptr, "WHName"},
    {"P", "PartID", "PartCode", nullptr, "PartDesc"},
    {"OG", nullptr, "OGCode", nullptr, "OGName"},
    {"SO", nullptr, "SOCode", nullptr, "SOName"},
    {"PO", nullptr, "POCode", nullptr, "POName"},
    {"PJ", nullptr, "ProjCode", nullptr, "ProjTitle"},
    {"SYS:SG", "SuppGroupID", nullptr, nullptr, "SuppGroupName"},
    {"SYS:SQ", nullptr, "Code", "LevelCode", "FullName"},
    {"SYS:CQ", nullptr, "Code", "LevelCode", "FullName"},
    {"SYS:CG", "CustGroupID", nullptr, nullptr, "CustGroupName"},
    {"SYS:DC", nullptr, "DCCode", nullptr, "DCName"},
    {"SYS:SA", "SAID", "SACode", nullptr, "SAName"},
    {"SYS:CI", nullptr, "InduCode", nullptr, "InduDesc"},
    {"SYS:PG", "MCa", nullptr, nullptr, "MCaDesc"},
    {"SYS:PM", "MCID", "MCCode", "LevelCode", "FullName"},
    {"SYS:PC", "MCID", "MCCode", "LevelCode", "FullName"},
};
const TakeRule kTakeDefined{"DEF:", "DacvID", "DacvCode", nullptr, "DacvName"};
const TakeRule kTakeClass{"LEVEL:", "DacvLevel", "DacvClassCode", "DacvLevelCode", "DacvFullName"};

const TakeRule* TakeOf(const QString& type)
{
    if (type.startsWith(QLatin1String("DEF:")))
        return &kTakeDefined;
    if (type.startsWith(QLatin1String("LEVEL:")))
        return &kTakeClass;
    for (const TakeRule& s : kTake)
        if (type == QLatin1String(s.type))
            return &s;
    return nullptr;
}

// The typed look-ups of the id-keyed members: provider, code and name
// columns, order, message when nothing matches.
struct LookupRule {
    const char* type;
    const char* provider;
    const char* code;
    const char* name;
    const char* order;
    const char* message;   // nullptr: the item term's message
};

const LookupRule kLookups[] = {
    {"S", "QX_BMListSupplier", "SuppCode", "SuppName", "LastPurDate DESC, SuppCode", "输入供应商代码错误。"},
    {"C", "QX_BMListCustomer", "CustCode", "CustName", "LastSalDate DESC, CustCode", "输入客户代码错误。"},
    {"D", "QX_BMListDept", "DeptCode", "DeptName", "DeptCode", "未找到指定部门编号记录！"},
    {"E", "QX_BMListEmp", "EmpCode", "EmpName", "EmpCode", "未找到指定职员编号记录！"},
    {"W", "QX_BMListWH", "WHCode", "WHName", "WHCode", "未找到指定仓库号记录！"},
    {"P", "QX_BMListMateriel", "PartCode", "PartDesc", "PartCode", nullptr},
    {"DEF:", "QX_FINBaseACheckItem", "DacvCode", "DacvName", "ACheckID, SortCode, DacvCode", "未找到指定核销项编码记录！"},
};

const LookupRule* LookupOf(const QString& type)
{
    const QString key = type.startsWith(QLatin1String("DEF:")) ? QStringLiteral("DEF:") : type;
    for (const LookupRule& s : kLookups)
        if (key == QLatin1String(s.type))
            return &s;
    return nullptr;
}

// The check-item id of "DEF:n" and "LEVEL:n"; -1 when it is no whole number.
int CheckClassOf(const QString& type)
{
    bool ok = false;
    const int n = glframes::ItemConditionFrame::AcctTypeOf(type).toInt(&ok);
    return ok ? n : -1;
}

bool IsLevelType(const QString& type)
{
    return type.startsWith(QLatin1String("LEVEL:")) || type == QLatin1String("SYS:SQ") ||
           type == QLatin1String("SYS:CQ") || type == QLatin1String("SYS:PM") || type == QLatin1String("SYS:PC");
}

bool Accepted(QDialog& dialog, ClientDataSet* result)
{
    return dialog.exec() == QDialog::Accepted && result && result->Active() && !result->IsEmpty();
}

} // namespace

// The drop-down types: editor, bound field, list key, shown column (which
// also carries the row "全部"), the drop-down's columns and the list's
// source (a shell list CDS_… or a provider).
struct glframes::ItemConditionFrame::DropDown {
    const char* type;
    int editor;   // index into m_dropDownEditors
    const char* boundField;
    const char* key;
    const char* shown;
    const char* listFields;
    const char* source;
};

const glframes::ItemConditionFrame::DropDown* glframes::ItemConditionFrame::DropDownOf(const QString& itemType) const
{
    static const DropDown table[] = {
        {"OG", 0, "ItemCode", "OGCode", "OGName", "OGName", "CDS_SalOG"},
        {"SO", 1, "ItemCode", "SOCode", "SOName", "SOName", "CDS_SalSO"},
        {"PO", 2, "ItemCode", "POCode", "POName", "POName", "CDS_POCode"},
        {"PJ", 3, "Project", "Project", "ProjCode", "ProjCode;SpaceMark;ProjTitle", "CDS_Project"},
        {"SYS:SG", 4, "ItemID", "SuppGroupID", "SuppGroupName", "SuppGroupName", "QX_BMListSuppGroup"},
        {"SYS:CG", 5, "ItemID", "CustGroupID", "CustGroupName", "CustGroupName", "QX_BMListCustGroup"},
        {"SYS:DC", 6, "ItemCode", "DCCode", "DCName", "DCName", "QX_DefSalDC"},
        {"SYS:SA", 7, "ItemID", "SAID", "SAName", "SAName", "QX_DefSalSA"},
        {"SYS:CI", 8, "ItemCode", "InduCode", "InduDesc", "InduDesc", "QX_BMListIndustry"},
        {"SYS:PG", 9, "ItemID", "MCa", "MCaDesc", "MCaDesc", "QX_BMListMCa"},
    };
    for (const DropDown& d : table)
        if (itemType == QLatin1String(d.type))
            return &d;
    return nullptr;
}

ClientDataSet& glframes::ItemConditionFrame::DropDownList(const DropDown& d)
{
    ClientDataSet* lists[] = {cdsOGCode, cdsSOCode, cdsPOCode, cdsProject, cdsSuppGroup,
                              cdsCustGroup, cdsDC, cdsSA, cdsIndustry, cdsMCa};
    ClientDataSet& list = *lists[d.editor];
    if (list.Active())
        return list;
    const QString source = QLatin1String(d.source);
    if (source.startsWith(QLatin1String("CDS_"))) {
        // A copy of the shell's list; a session without it gets an empty
        // list of the key and the shown column.
        bool copied = false;
        if (QXDllExport::ListData) {
            try {
                ClientDataSet& shell = QXDllExport::ListData->DataSetByName(source);
                if (shell.Active()) {
                    list.SetData(shell.Data());
                    copied = true;
                }
            } catch (const platform::Error&) {
            }
        }
        if (!copied) {
            list.ClearFields();
            list.AddField(QLatin1String(d.key), platform::FieldType::String, 64);
            list.AddField(QLatin1String(d.shown), platform::FieldType::String, 128);
            if (QLatin1String(d.type) == QLatin1String("PJ"))
                list.AddField(QStringLiteral("ProjTitle"), platform::FieldType::String, 128);
            list.CreateDataSet();
        }
    } else {
        list.SetRemoteServer(QXDllExport::AppServer);
        list.SetProviderName(source);
        list.SetCommandText(QString());
        list.Open();
    }
    // The row "全部" with an empty key belongs to the data.
    list.Append();
    list.FieldByName(QLatin1String(d.shown)).SetAsString(kAll);
    list.Post();
    list.MergeChangeLog();
    list.First();
    return list;
}

platform::ui::CustomEdit* glframes::ItemConditionFrame::VisibleItemEditor() const
{
    for (platform::ui::LookupComboBox* e : m_dropDownEditors)
        if (!e->isHidden())
            return e;
    return edItemCode->isHidden() ? nullptr : edItemCode;
}

// ------------------------------------------------------------------ item type

void glframes::ItemConditionFrame::ArrangeLevelEditors(bool shown)
{
    lbItemLevels->setVisible(shown);
    edItemLevels->setVisible(shown);
    sbItemLevels->setVisible(shown);
}

void glframes::ItemConditionFrame::ArrangeItemEditors(const QString& itemType)
{
    lbItemName->setText(CaptionOf(itemType));
    ArrangeLevelEditors(IsLevelType(itemType));
    const DropDown* d = DropDownOf(itemType);
    for (int i = 0; i < m_dropDownEditors.size(); ++i)
        m_dropDownEditors[i]->setVisible(d && d->editor == i);
    edItemCode->setVisible(!d);
    if (d) {
        platform::ui::LookupComboBox* editor = m_dropDownEditors[d->editor];
        ClientDataSet& list = DropDownList(*d);
        if (editor->ListDataSet() != &list) {
            editor->SetListDataSet(&list);
            editor->SetKeyFieldNames(QLatin1String(d->key));
            QStringList fields;
            for (const QString& f : QString::fromLatin1(d->listFields).split(u';'))
                if (list.FindField(f))
                    fields << f;
            editor->SetListFieldNames(fields.join(u';'));
            editor->SetResultFieldName(QLatin1String(d->shown));
            editor->SetDataBinding(cdsWhere, QLatin1String(d->boundField));
        }
    }
}

void glframes::ItemConditionFrame::edItemTypePropertiesChange()
{
    if (!cdsWhere->Active() || m_loading)
        return;
    m_busy = true;
    EditWhere();
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    for (const char* f : {"ItemID", "ItemCode", "ItemLevelCode", "ItemFTCode", "ItemLevels", "Project"})
        cdsWhere->FieldByName(QLatin1String(f)).Clear();
    cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(kAll);
    if (cdsWhere->FieldByName(QStringLiteral("DetailType")).AsString() != QLatin1String("A"))
        cdsWhere->FieldByName(QStringLiteral("DetailType")).SetAsString(type);
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", 0);
    cdsItem->SetFiltered(false);
    cdsItem->SetFilter(QString());
    cdsItem->Close();
    cdsWhere->FieldByName(QStringLiteral("ItemAcctType")).SetAsString(AcctTypeOf(type));
    ApplyAccountFilter();
    ArrangeItemEditors(type);
    // A drop-down type steps through a copy of its list.
    if (const DropDown* d = DropDownOf(type)) {
        ClientDataSet& list = DropDownList(*d);
        cdsItem->SetData(list.Data());
        cdsItem->First();
    }
    btnPriorItem->hide();
    btnNextNext->hide();
    ShowRecord();
    m_busy = false;
}

// ------------------------------------------------------------------ drop-downs and refresh

void glframes::ItemConditionFrame::DropDownValueChanged(platform::ui::LookupComboBox* editor)
{
    if (m_loading || m_busy || editor->isHidden())
        return;
    if (cdsWhere->FieldByName(QStringLiteral("ItemDesc")).AsString() != editor->DisplayText())
        btnRefreshClick();
}

void glframes::ItemConditionFrame::btnRefreshClick()
{
    const glframes::FlagScope busy(m_busy, true);
    PostAndEdit();
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    const DropDown* d = DropDownOf(type);
    if (d && !m_dropDownEditors[d->editor]->isHidden()) {
        platform::ui::LookupComboBox* editor = m_dropDownEditors[d->editor];
        const Variant key = cdsWhere->FieldByName(QLatin1String(d->boundField)).Value();
        if (cdsItem->Active()) {
            if (key.IsNull() || key.ToString().isEmpty()) {
                // The row "全部": its key is empty.
                for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next())
                    if (cdsItem->FieldByName(QLatin1String(d->key)).IsNull())
                        break;
            } else {
                cdsItem->Locate(QLatin1String(d->key), key);
            }
        }
        const QString shown = editor->ResultTextOf(key);
        cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(shown.isEmpty() ? editor->DisplayText() : shown);
        if (cdsItem->Active() && !cdsItem->Eof()) {
            if (type == QLatin1String("SYS:SA"))
                cdsWhere->FieldByName(QStringLiteral("ItemCode")).SetValue(cdsItem->FieldByName(QStringLiteral("SACode")).Value());
            if (type == QLatin1String("PJ")) {
                cdsWhere->FieldByName(QStringLiteral("ItemCode")).SetValue(cdsItem->FieldByName(QStringLiteral("ProjCode")).Value());
                cdsWhere->FieldByName(QStringLiteral("ItemID")).Clear();
            }
        }
    }
    SetPriorNextButtons();
    Refresh();
}

void glframes::ItemConditionFrame::SetPriorNextButtons()
{
    const Field& id = cdsWhere->FieldByName(QStringLiteral("ItemID"));
    const bool none = (id.IsNull() || id.AsInteger() == 0) &&
                      cdsWhere->FieldByName(QStringLiteral("ItemCode")).AsString().isEmpty();
    if (none) {
        btnPriorItem->hide();
        btnNextNext->hide();
        return;
    }
    const bool list = cdsItem->Active() && cdsItem->RecordCount() >= 2;
    btnPriorItem->setVisible(list && cdsItem->RecNo() > 1);
    btnNextNext->setVisible(list && cdsItem->RecNo() < cdsItem->RecordCount());
}

void glframes::ItemConditionFrame::edCurPropertiesEditValueChanged()
{
    if (m_loading || m_busy)
        return;
    if (cdsWhere->FieldByName(QStringLiteral("CurrName")).AsString() != edCur->DisplayText())
        btnRefreshClick();
}

// ------------------------------------------------------------------ taking rows

void glframes::ItemConditionFrame::TakeRow(ClientDataSet& row, const QString& itemType)
{
    const TakeRule* s = TakeOf(itemType);
    if (!s)
        return;
    EditWhere();
    const auto take = [this, &row](const char* to, const char* from) {
        Field& target = cdsWhere->FieldByName(QLatin1String(to));
        const Field* source = from ? row.FindField(QLatin1String(from)) : nullptr;
        if (source && !source->IsNull())
            target.SetValue(source->Value());
        else
            target.Clear();
    };
    take("ItemID", s->id);
    take("ItemCode", s->code);
    take("ItemLevelCode", s->levelCode);
    take("ItemDesc", s->desc);
    if (itemType == QLatin1String("W"))
        take("ItemFTCode", "FTCode");
    if (itemType == QLatin1String("PJ"))
        take("Project", "Project");
}

void glframes::ItemConditionFrame::TakeListItem()
{
    const glframes::FlagScope busy(m_busy, true);
    PostAndEdit();
    TakeRow(*cdsItem, cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString());
    PostAndEdit();
    ShowRecord();
}

void glframes::ItemConditionFrame::ClearItem()
{
    EditWhere();
    for (const char* f : {"ItemID", "ItemCode", "ItemLevelCode", "ItemFTCode", "ItemLevels", "ItemDesc"})
        cdsWhere->FieldByName(QLatin1String(f)).Clear();
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", 0);
}

// ------------------------------------------------------------------ pick dialogs

namespace {

// A pick dialog kept in slot, made on first use without owner.
template <class Form, class Slot>
Form* Kept(QPointer<Slot>& slot)
{
    if (!slot)
        slot = TQXCustomForm::Create<Form>();
    return static_cast<Form*>(slot.data());
}

} // namespace

TSelAccountingCheckItemForm* glframes::ItemConditionFrame::CheckItemPicker()
{
    return Kept<TSelAccountingCheckItemForm>(m_checkItemPicker);
}

TSelCheckItemClassForm* glframes::ItemConditionFrame::CheckClassPicker()
{
    return Kept<TSelCheckItemClassForm>(m_checkClassPicker);
}

TDefDistrictForm* glframes::ItemConditionFrame::DistrictPicker()
{
    return Kept<TDefDistrictForm>(m_districtPicker);
}

TDefMCaseForm* glframes::ItemConditionFrame::MaterialClassPicker()
{
    return Kept<TDefMCaseForm>(m_mcasePicker);
}

TSelListForm* glframes::ItemConditionFrame::ListPicker(const QString& itemType)
{
    if (itemType == QLatin1String("S"))
        return Kept<TSelSupplierForm>(m_supplierPicker);
    if (itemType == QLatin1String("C"))
        return Kept<TSelCustomerForm>(m_customerPicker);
    if (itemType == QLatin1String("D"))
        return Kept<TSelDeptForm>(m_deptPicker);
    if (itemType == QLatin1String("E"))
        return Kept<TSelEmployeeForm>(m_empPicker);
    if (itemType == QLatin1String("W"))
        return Kept<TSelWHForm>(m_whPicker);
    if (itemType == QLatin1String("P"))
        return Kept<TSelPartForm>(m_partPicker);
    if (itemType.startsWith(QLatin1String("DEF:")))
        return CheckItemPicker();
    return nullptr;
}

bool glframes::ItemConditionFrame::PickItem(const QString& type)
{
    // The three trees: cdsItem holds the chosen node's siblings.
    const auto takeTree = [this, &type](ClientDataSet& result, const QString& parentField, const QString& levelsField,
                                        const QString& locateField) {
        const Variant located = result.FieldByName(locateField).Value();
        const QString parent = result.FieldByName(parentField).AsString();
        cdsItem->Close();
        cdsItem->SetData(result.Data());
        cdsItem->SetFilter(parent.isEmpty() ? levelsField + QStringLiteral(" = 1")
                                            : parentField + QStringLiteral(" = ") + ShellText::Quoted(parent));
        cdsItem->SetFiltered(true);
        cdsItem->Locate(locateField, located);
        TakeRow(result, type);
    };

    if (type == QLatin1String("SYS:SQ") || type == QLatin1String("SYS:CQ")) {
        TDefDistrictForm* tree = DistrictPicker();
        tree->LeafOnly = false;
        if (tree->plModuleToolbar)
            tree->plModuleToolbar->hide();
        if (!Accepted(*tree, tree->cdsData))
            return false;
        takeTree(*tree->cdsData, QStringLiteral("PLevelCode"), QStringLiteral("Levels"), QStringLiteral("LevelCode"));
        return true;
    }
    if (type == QLatin1String("SYS:PM") || type == QLatin1String("SYS:PC")) {
        TDefMCaseForm* tree = MaterialClassPicker();
        const bool main = type == QLatin1String("SYS:PM");
        tree->GroupID = main ? 10 : 20;
        tree->Title = main ? QStringLiteral("存货主分类") : QStringLiteral("存货次分类");
        tree->LeafOnly = false;
        if (tree->plModuleToolbar)
            tree->plModuleToolbar->hide();
        if (!Accepted(*tree, tree->cdsData))
            return false;
        takeTree(*tree->cdsData, QStringLiteral("PLevelCode"), QStringLiteral("Levels"), QStringLiteral("MCID"));
        return true;
    }
    if (type.startsWith(QLatin1String("LEVEL:"))) {
        TSelCheckItemClassForm* tree = CheckClassPicker();
        tree->CheckClassID = CheckClassOf(type);
        tree->LeafOnly = false;
        tree->Title = lbItemName->text();
        if (tree->ShowModal() != mrOk || !tree->cdsData->Active() || tree->cdsData->IsEmpty())
            return false;
        takeTree(*tree->cdsData, QStringLiteral("PDacvLevelCode"), QStringLiteral("DacvLevels"),
                 QStringLiteral("DacvLevel"));
        return true;
    }
    TSelListForm* picker = ListPicker(type);
    if (!picker)
        return false;
    if (type.startsWith(QLatin1String("DEF:")))
        CheckItemPicker()->SetCheckClass(CheckClassOf(type));
    if (!Accepted(*picker, picker->cdsData))
        return false;
    const int at = picker->cdsData->RecNo();
    TakeRow(*picker->cdsData, type);
    cdsItem->Close();
    cdsItem->SetData(picker->cdsData->Data());
    if (at >= 1 && at <= cdsItem->RecordCount())
        cdsItem->SetRecNo(at);
    return true;
}

void glframes::ItemConditionFrame::edItemCodePropertiesButtonClick()
{
    const glframes::FlagScope busy(m_busy, false);
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    if (DropDownOf(type))
        return;
    if (PickItem(type)) {
        PostAndEdit();
        ShowRecord();
        Refresh();
    }
    SetPriorNextButtons();
}

// ------------------------------------------------------------------ typed item text

bool glframes::ItemConditionFrame::LookupMember(const QString& type, const QString& text, QString& errorText)
{
    const LookupRule* s = LookupOf(type);
    QList<TSelListForm::SearchField> fields{{QLatin1String(s->code), TSelListForm::Match::Begins},
                                            {QLatin1String(s->name), TSelListForm::Match::Contains}};
    if (type == QLatin1String("P"))
        for (const char* f : {"EANCode", "SearchKey", "SWWData"})
            fields.append({QLatin1String(f), TSelListForm::Match::Equals});
    QString test = TSelListForm::BuildSearchCondition(fields, text);
    const bool defined = type.startsWith(QLatin1String("DEF:"));
    if (defined)
        test = QStringLiteral("ACheckID = %1 AND (").arg(CheckClassOf(type)) + test + u')';
    cdsPublic->Close();
    cdsPublic->SetProviderName(QLatin1String(s->provider));
    cdsPublic->SetCommandText(QStringLiteral("TOP 2 WHERE ") + test + QStringLiteral(" ORDER BY ") +
                              QLatin1String(s->order));
    cdsPublic->Open();
    if (cdsPublic->IsEmpty()) {
        errorText = s->message ? QString::fromUtf8(s->message)
                               : QStringLiteral("未找到指定") + QXFrame::PartNameCaption + QStringLiteral("编码记录！");
        return false;
    }
    if (cdsPublic->RecordCount() == 1) {
        TakeRow(*cdsPublic, type);
        return true;
    }
    // Two or more: the type's pick list with the text and the same test.
    TSelListForm* picker = ListPicker(type);
    if (defined)
        CheckItemPicker()->SetCheckClass(CheckClassOf(type));
    if (auto* partner = qobject_cast<TSelPartnerForm*>(picker); partner && partner->ckOpen)
        partner->ckOpen->setChecked(false);
    picker->edValue->setText(text);
    picker->ExtraWhereText = test;
    if (Accepted(*picker, picker->cdsData))
        TakeRow(*picker->cdsData, type);
    return true;
}

bool glframes::ItemConditionFrame::LookupItem(const QString& type, const QString& text, QString& errorText)
{
    if (type.startsWith(QLatin1String("DEF:")) || type.startsWith(QLatin1String("LEVEL:"))) {
        if (CheckClassOf(type) < 0) {
            errorText = type.startsWith(QLatin1String("DEF:")) ? QStringLiteral("未找到指定核销项编码记录！")
                                                                 : QStringLiteral("未找到指定辅助核算项分类记录！");
            return false;
        }
    }
    if (LookupOf(type))
        return LookupMember(type, text, errorText);
    const auto openFirst = [this](const char* provider, const QString& command) {
        cdsPublic->Close();
        cdsPublic->SetProviderName(QLatin1String(provider));
        cdsPublic->SetCommandText(command);
        cdsPublic->Open();
        return !cdsPublic->IsEmpty();
    };
    using Match = TSelListForm::Match;
    if (type == QLatin1String("SYS:SQ") || type == QLatin1String("SYS:CQ")) {
        if (!openFirst("QX_DMLevel", QStringLiteral("TOP 1 WHERE GroupID = 10 AND TypeID <> 13 AND ") +
                                         TSelListForm::BuildSearchCondition({{QStringLiteral("FullName"), Match::Contains}}, text) +
                                         QStringLiteral(" ORDER BY LevelCode"))) {
            errorText = QStringLiteral("输入城市与区域无效。");
            return false;
        }
        EditWhere();
        // Typed: the district's level code stands for its code.
        const Variant level = cdsPublic->FieldByName(QStringLiteral("LevelCode")).Value();
        cdsWhere->FieldByName(QStringLiteral("ItemCode")).SetValue(level);
        cdsWhere->FieldByName(QStringLiteral("ItemLevelCode")).SetValue(level);
        cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetValue(cdsPublic->FieldByName(QStringLiteral("FullName")).Value());
        return true;
    }
    if (type == QLatin1String("SYS:PM") || type == QLatin1String("SYS:PC")) {
        const int group = type == QLatin1String("SYS:PM") ? 10 : 20;
        if (!openFirst("QX_BMListMaterielClass",
                       QStringLiteral("TOP 1 WHERE GroupID = %1 AND ").arg(group) +
                           TSelListForm::BuildSearchCondition({{QStringLiteral("MCCode"), Match::Equals},
                                                               {QStringLiteral("MCName"), Match::Equals},
                                                               {QStringLiteral("FullName"), Match::Contains}},
                                                              text) +
                           QStringLiteral(" ORDER BY LevelCode"))) {
            errorText = QStringLiteral("输入存货分类无效。");
            return false;
        }
        TakeRow(*cdsPublic, type);
        return true;
    }
    if (type.startsWith(QLatin1String("LEVEL:"))) {
        if (!openFirst("QX_FINBaseACheckLevels",
                       QStringLiteral("TOP 1 WHERE ACheckID = %1 AND ").arg(CheckClassOf(type)) +
                           TSelListForm::BuildSearchCondition({{QStringLiteral("DacvClassCode"), Match::Equals},
                                                               {QStringLiteral("DacvFullName"), Match::Contains}},
                                                              text) +
                           QStringLiteral(" ORDER BY DacvLevelCode"))) {
            errorText = QStringLiteral("未找到指定辅助核算项分类记录！");
            return false;
        }
        TakeRow(*cdsPublic, type);
        return true;
    }
    // The drop-down types and the project have no typed look-up.
    cdsPublic->Close();
    return true;
}

void glframes::ItemConditionFrame::edItemCodePropertiesValidate(Variant& value, QString& errorText, bool& error)
{
    const glframes::FlagScope busy(m_busy, false);
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearItem();
        cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(kAll);
        btnPriorItem->hide();
        btnNextNext->hide();
        ShowRecord();
        Refresh();
        return;
    }
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    try {
        if (!LookupItem(type, text, errorText)) {
            error = true;
            return;
        }
    } catch (const platform::Error& e) {
        errorText = e.Message();
        error = true;
        return;
    }
    PostAndEdit();
    if (cdsPublic->Active() && !cdsPublic->IsEmpty()) {
        ShowRecord();
        Refresh();
    }
}

// ------------------------------------------------------------------ previous and next

void glframes::ItemConditionFrame::StepItem(int step)
{
    if (!cdsItem->Active() || cdsItem->IsEmpty())
        return;
    const int to = cdsItem->RecNo() + step;
    if (to < 1 || to > cdsItem->RecordCount())
        return;
    cdsItem->MoveBy(step);
    TakeListItem();
    Refresh();
    SetPriorNextButtons();
}

void glframes::ItemConditionFrame::btnPriorItemClick()
{
    StepItem(-1);
}

void glframes::ItemConditionFrame::btnNextNextClick()
{
    StepItem(1);
}

// ------------------------------------------------------------------ levels

void glframes::ItemConditionFrame::SetLevels(QSpinBox* spin, platform::ui::MaskEdit* edit, const char* field, int value)
{
    EditWhere();
    TakeLevels(spin, edit, *cdsWhere, field, value);
}

void glframes::ItemConditionFrame::sbItemLevelsPropertiesEditValueChanged()
{
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", sbItemLevels->value());
}

void glframes::ItemConditionFrame::edItemLevelsPropertiesValidate(Variant& value, QString&, bool&)
{
    SetLevels(sbItemLevels, edItemLevels, "ItemLevels", TypedLevels(value));
}

void glframes::ItemConditionFrame::sbItemLevelsMouseMove()
{
    ShowLevels(sbItemLevels, *cdsWhere, "ItemLevels");
}

void glframes::ItemConditionFrame::sbDetailLevelsPropertiesEditValueChanged()
{
    SetLevels(sbDetailLevels, edDetailLevels, "DetailLevels", sbDetailLevels->value());
}

void glframes::ItemConditionFrame::edDetailLevelsPropertiesValidate(Variant& value, QString&, bool&)
{
    SetLevels(sbDetailLevels, edDetailLevels, "DetailLevels", TypedLevels(value));
}

void glframes::ItemConditionFrame::sbDetailLevelsMouseMove()
{
    ShowLevels(sbDetailLevels, *cdsWhere, "DetailLevels");
}
