// Entry of one check-item value: take rules, drop-down lists, pick dialogs,
// typed look-ups and the list behind the value (see GLItemEntry.h).

#include "modules/glqueryframes/GLItemEntry.h"

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/glqueryframes/SelCheckItemClassForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QDialog>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace GLItemEntry {

// Fills the item fields of a condition record from a drop-down list, a pick dialog or typed text.
// Static tables hold most of what differs between item types, so the methods find the type's row
// and follow a common path. An ItemEntry works on three data sets handed to it: m_where takes the
// value, m_item keeps the rows around it for stepping, and m_public holds look-up results. On a
// change of type ResetForType comes first, then TakeDropDown, Pick or LookUp; Step and StepButtons
// rely on an m_item that Pick or the caller has filled.
const QString kAllItems = QStringLiteral("全部");

namespace {

// The fields a list row gives the record, by item type (nullptr: left empty).
struct TakeRule {
    // Compared whole for the rows of kTake. The two prefix rules are chosen by TakeOf directly,
    // which does not read their type.
    const char* type;
    // nullptr where the type is known by its code alone, as for OG; ItemID is then cleared.
    const char* id;
    const char* code;
    const char* levelCode;
    const char* desc;
};

// Matched by equality, so the order of the rows is free. A part with PartID 15 and PartCode A1
// gives ItemID 15, ItemCode A1, an empty ItemLevelCode and PartDesc as ItemDesc.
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
// DacvLevel serves as the ID here, so it lands in ItemID, while the code comes from DacvClassCode.
const TakeRule kTakeClass{"LEVEL:", "DacvLevel", "DacvClassCode", "DacvLevelCode", "DacvFullName"};

// The number after DEF: or LEVEL: varies, so these are matched by prefix: DEF:7 and DEF:12 share
// one rule. A type without a rule gives nullptr, and TakeRow then leaves the record alone.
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

// In order: type, editor number, bound field of the record, key and shown field of the list,
// columns to display, source. The editor number indexes both the lists here and the frame's
// editors, so it must be unique and below kDropDownCount. A source beginning with CDS_ is copied
// from the shell; another name is a server provider.
const DropDown kDropDowns[kDropDownCount] = {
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

bool Accepted(QDialog& dialog, ClientDataSet* result)
{
    // The tests run after exec, so they see the rows the dialog ended with. True means there is a
    // current row to read.
    return dialog.exec() == QDialog::Accepted && result && result->Active() && !result->IsEmpty();
}

// A pick dialog kept in slot, made on first use without owner.
template <class Form, class Slot>
Form* Kept(QPointer<Slot>& slot)
{
    // A QPointer turns null when its dialog is destroyed elsewhere, so a lost dialog is made
    // afresh.
    if (!slot)
        slot = TQXCustomForm::Create<Form>();
    // The cast holds only while a slot is used with a single Form; two dialog classes must not
    // share one.
    return static_cast<Form*>(slot.data());
}

} // namespace

// nullptr tells the caller that the type has no drop-down, and the frame then shows the text
// editor.
const DropDown* DropDownOf(const QString& itemType)
{
    for (const DropDown& d : kDropDowns)
        if (itemType == QLatin1String(d.type))
            return &d;
    return nullptr;
}

// A missing ListData, a closed shell list and a platform::Error all end as false, upon which
// OpenDropDownList builds an empty list with its own columns.
bool CopyShellList(ClientDataSet& list, const QString& name)
{
    if (!QXDllExport::ListData)
        return false;
    try {
        ClientDataSet& shell = QXDllExport::ListData->DataSetByName(name);
        if (!shell.Active())
            return false;
        // The data is passed on as a snapshot, so the row 全部 added later does not turn up in the
        // shell's list.
        list.SetData(shell.Data());
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

ClientDataSet& OpenDropDownList(ClientDataSet& list, const DropDown& d, bool allFirst)
{
    // An open list already has its row 全部, and going on would add a second one. allFirst therefore
    // counts only on the call that opens the list.
    if (list.Active())
        return list;
    const QString source = QLatin1String(d.source);
    if (source.startsWith(QLatin1String("CDS_"))) {
        if (!CopyShellList(list, source)) {
            // Even without shell data the key and shown fields must exist, because the row 全部 and
            // the binding use them. For PJ the list gets Project, ProjCode and ProjTitle.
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
    // Insert places the row before the current one, hence First. An empty list has no current row
    // and takes Append even with allFirst.
    if (allFirst && !list.IsEmpty()) {
        list.First();
        list.Insert();
    } else {
        list.Append();
    }
    // Only the shown field is set. The key stays null, and TakeDropDown finds the row by that.
    list.FieldByName(QLatin1String(d.shown)).SetAsString(kAllItems);
    list.Post();
    // Makes the added row part of the base data, so that it does not count as a pending change.
    list.MergeChangeLog();
    list.First();
    return list;
}

// Only adds field definitions; creating the data set is left to the caller, as the fields have to
// exist before it.
void AddItemFields(ClientDataSet& record)
{
    using platform::FieldType;
    struct Column {
        const char* name;
        FieldType type;
        int size;
    };
    // ItemID, ItemLevels, DetailID and DetailLevels are the integer columns. A text key such as a
    // project's does not fit ItemID and has the column Project.
    static const Column columns[] = {
        {"ItemType", FieldType::String, 32},          {"ItemAcctType", FieldType::String, 64},
        {"ItemTypeDesc", FieldType::String, 32},      {"ItemTypeField", FieldType::String, 32},
        {"ItemID", FieldType::Integer, 0},            {"ItemCode", FieldType::String, 32},
        {"ItemLevels", FieldType::Integer, 0},        {"ItemLevelCode", FieldType::String, 256},
        {"ItemDesc", FieldType::String, 128},         {"ItemFTCode", FieldType::String, 8},
        {"Project", FieldType::String, 64},           {"DetailType", FieldType::String, 32},
        {"DetailAcctType", FieldType::String, 64},    {"DetailTypeDesc", FieldType::String, 64},
        {"DetailTypeField", FieldType::String, 32},   {"DetailID", FieldType::Integer, 0},
        {"DetailCode", FieldType::String, 256},       {"DetailLevels", FieldType::Integer, 0},
        {"DetailLevelCode", FieldType::String, 256},  {"DetailDesc", FieldType::String, 256},
        {"DetailFTCode", FieldType::String, 32},      {"DetailProject", FieldType::String, 128},
    };
    for (const Column& c : columns)
        record.AddField(QLatin1String(c.name), c.type, c.size);
}

void BindDropDown(platform::ui::LookupComboBox& editor, ClientDataSet& list, const DropDown& d, ClientDataSet& where)
{
    // An editor that already has this list was bound by an earlier call, so showing the same type
    // again changes nothing.
    if (editor.ListDataSet() == &list)
        return;
    editor.SetListDataSet(&list);
    editor.SetKeyFieldNames(QLatin1String(d.key));
    QStringList fields;
    // Columns the list does not have are dropped: ProjCode;SpaceMark;ProjTitle becomes
    // ProjCode;ProjTitle when the list was built without shell data.
    for (const QString& f : QString::fromLatin1(d.listFields).split(u';'))
        if (list.FindField(f))
            fields << f;
    editor.SetListFieldNames(fields.join(u';'));
    editor.SetResultFieldName(QLatin1String(d.shown));
    // The key of the chosen row goes to this field of the record, where TakeDropDown reads it.
    editor.SetDataBinding(&where, QLatin1String(d.boundField));
}

// Cuts off the prefix found: LEVEL:12 gives 12 and SYS:SA gives SA, while S has none and comes
// back unchanged.
QString AcctTypeOf(const QString& itemType)
{
    for (const char* prefix : {"LEVEL:", "DEF:", "SYS:"})
        if (itemType.startsWith(QLatin1String(prefix)))
            return itemType.mid(int(qstrlen(prefix)));
    return itemType;
}

// DEF:7 gives 7. SYS:SA or a bare DEF: holds no number and gives -1, which LookUp checks for DEF:
// and LEVEL: types before it queries.
int CheckClassOf(const QString& itemType)
{
    bool ok = false;
    const int n = AcctTypeOf(itemType).toInt(&ok);
    return ok ? n : -1;
}

// Has to name the same types as the rules with a level code in TakeRule, since the frame shows its
// level editors by this answer.
bool IsLevelType(const QString& type)
{
    return type.startsWith(QLatin1String("LEVEL:")) || type == QLatin1String("SYS:SQ") ||
           type == QLatin1String("SYS:CQ") || type == QLatin1String("SYS:PM") || type == QLatin1String("SYS:PC");
}

// ------------------------------------------------------------------ ItemEntry

ItemEntry::ItemEntry(const EntryRules& rules, ClientDataSet& where, ClientDataSet& item, ClientDataSet& scratch)
    : m_rules(rules), m_where(where), m_item(item), m_public(scratch)
{
    // The position equals the editor number in kDropDowns: cdsProject stands at 3, as PJ does. A
    // change of order has to be made in both places.
    const char* names[kDropDownCount] = {"cdsOGCode", "cdsSOCode", "cdsPOCode", "cdsProject", "cdsSuppGroup",
                                         "cdsCustGroup", "cdsDC", "cdsSA", "cdsIndustry", "cdsMCa"};
    for (int i = 0; i < kDropDownCount; ++i)
        m_dropDownLists[i] = std::make_unique<ClientDataSet>(QLatin1String(names[i]));
}

void ItemEntry::ExposeLists(ClientDataSet** const (&targets)[kDropDownCount])
{
    // Hands out bare pointers while the lists stay owned by this object, so the receivers must not
    // delete them or use them after it is gone.
    for (int i = 0; i < kDropDownCount; ++i)
        *targets[i] = m_dropDownLists[i].get();
}

ClientDataSet& ItemEntry::OpenList(const DropDown& d, bool allFirst)
{
    return OpenDropDownList(*m_dropDownLists[d.editor], d, allFirst);
}

ItemEntry::~ItemEntry()
{
    // The pick dialogs are made without an owner, so they have to be deleted here.
    FreeSelectors();
}

void ItemEntry::Edit()
{
    // Fields can be written in edit or insert state; a record already in one of them stays as it
    // is.
    if (m_where.State() != platform::dsEdit && m_where.State() != platform::dsInsert)
        m_where.Edit();
}

void ItemEntry::ResetForType(const QString& type)
{
    Edit();
    // Project is cleared here too, so that a project's key does not remain in the record once the
    // type is no longer PJ.
    for (const char* f : {"ItemID", "ItemCode", "ItemLevelCode", "ItemFTCode", "ItemLevels", "Project"})
        m_where.FieldByName(QLatin1String(f)).Clear();
    m_where.FieldByName(QStringLiteral("ItemDesc")).SetAsString(kAllItems);
    // Drops the sibling filter a tree pick may have set; it names fields of that tree, which the
    // next list need not have.
    m_item.SetFiltered(false);
    m_item.SetFilter(QString());
    m_where.FieldByName(QStringLiteral("ItemAcctType")).SetAsString(AcctTypeOf(type));
    m_item.Close();
}

// Removes the value but keeps the type and the item list. ItemDesc ends up null, not 全部.
void ItemEntry::ClearItem()
{
    Edit();
    for (const char* f : {"ItemID", "ItemCode", "ItemLevelCode", "ItemFTCode", "ItemLevels", "ItemDesc"})
        m_where.FieldByName(QLatin1String(f)).Clear();
}

// Copies from the current row, so the caller has to place the cursor on the chosen one first. With
// an unknown type the record is not even put into edit state.
void ItemEntry::TakeRow(ClientDataSet& row, const QString& itemType)
{
    const TakeRule* s = TakeOf(itemType);
    if (!s)
        return;
    Edit();
    // The target is cleared when the rule names no field, when the row lacks it or when it is
    // null. Otherwise part of the former item would remain beside the new one.
    const auto take = [this, &row](const char* to, const char* from) {
        Field& target = m_where.FieldByName(QLatin1String(to));
        const Field* source = from ? row.FindField(QLatin1String(from)) : nullptr;
        if (source && !source->IsNull())
            target.SetValue(source->Value());
        else
            target.Clear();
    };
    const bool warehouse = itemType == QLatin1String("W");
    // Under rules without warehouseId a warehouse is known by its code alone, and ItemID is
    // emptied.
    take("ItemID", warehouse && !m_rules.warehouseId ? nullptr : s->id);
    take("ItemCode", s->code);
    take("ItemLevelCode", s->levelCode);
    take("ItemDesc", s->desc);
    if (warehouse)
        take("ItemFTCode", "FTCode");
    if (itemType == QLatin1String("PJ"))
        take("Project", "Project");
}

bool ItemEntry::Step(int step)
{
    if (!m_item.Active() || m_item.IsEmpty())
        return false;
    // RecNo counts from 1: in a list of 5 a step of 1 from row 3 goes to 4, while from row 5 it
    // would give 6 and is refused.
    const int to = m_item.RecNo() + step;
    if (to < 1 || to > m_item.RecordCount())
        return false;
    // Moves the cursor only; the record changes when the caller takes the row.
    m_item.MoveBy(step);
    return true;
}

void ItemEntry::StepButtons(bool& prior, bool& next) const
{
    const Field& id = m_where.FieldByName(QStringLiteral("ItemID"));
    // An ID of 0 counts as none, like null. A type without an ID still has an item when its
    // ItemCode is filled.
    const bool none = (id.IsNull() || id.AsInteger() == 0) &&
                      m_where.FieldByName(QStringLiteral("ItemCode")).AsString().isEmpty();
    const bool list = !none && m_item.Active() && m_item.RecordCount() >= 2;
    // In a list of 3, row 1 allows only next, row 2 both and row 3 only prior.
    prior = list && m_item.RecNo() > 1;
    next = list && m_item.RecNo() < m_item.RecordCount();
}

// Completes a choice the bound editor has begun: the key is already in boundField, and this adds
// the text and, for SYS:SA and PJ, the code.
void ItemEntry::TakeDropDown(const DropDown& d, const QString& shownText)
{
    Edit();
    const Variant key = m_where.FieldByName(QLatin1String(d.boundField)).Value();
    // The item list follows the choice, so that Step goes on from the chosen row.
    if (m_item.Active()) {
        if (key.IsNull() || key.ToString().isEmpty()) {
            // The row "全部": its key is empty.
            for (m_item.First(); !m_item.Eof(); m_item.Next())
                if (m_item.FieldByName(QLatin1String(d.key)).IsNull())
                    break;
        } else {
            m_item.Locate(QLatin1String(d.key), key);
        }
    }
    const bool all = key.IsNull() || key.ToString().isEmpty();
    // The row "全部" shows its text whatever the editor draws for an empty key.
    m_where.FieldByName(QStringLiteral("ItemDesc")).SetAsString(all && shownText.isEmpty() ? kAllItems : shownText);
    // ItemDesc is already written, so the text is kept even without a list. Eof here means that
    // the search for an empty key ran past the last row and there is no row to read.
    if (!m_item.Active() || m_item.Eof())
        return;
    const QString type = QLatin1String(d.type);
    // The editor puts only SAID into ItemID, so the code has to come from the list row.
    if (type == QLatin1String("SYS:SA"))
        m_where.FieldByName(QStringLiteral("ItemCode")).SetValue(m_item.FieldByName(QStringLiteral("SACode")).Value());
    if (type == QLatin1String("PJ")) {
        // A project's key is text: it stays in Project, never in the integer ItemID.
        m_where.FieldByName(QStringLiteral("ItemCode")).SetValue(m_item.FieldByName(QStringLiteral("ProjCode")).Value());
        m_where.FieldByName(QStringLiteral("ItemID")).Clear();
    }
}

// ------------------------------------------------------------------ pick dialogs

TSelAccountingCheckItemForm* ItemEntry::CheckItemPicker()
{
    // The same dialog is used for the different check classes, so a caller sets the class before
    // showing it.
    return Kept<TSelAccountingCheckItemForm>(m_checkItemPicker);
}

TSelCheckItemClassForm* ItemEntry::CheckClassPicker()
{
    return Kept<TSelCheckItemClassForm>(m_checkClassPicker);
}

TDefDistrictForm* ItemEntry::DistrictPicker()
{
    return Kept<TDefDistrictForm>(m_districtPicker);
}

TDefMCaseForm* ItemEntry::MaterialClassPicker()
{
    return Kept<TDefMCaseForm>(m_mcasePicker);
}

// A dialog is made on the first request and reused afterwards. Trees, drop-downs and LEVEL: types
// have no flat list here and give nullptr.
TSelListForm* ItemEntry::ListPicker(const QString& itemType)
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

void ItemEntry::FreeSelectors()
{
    // Deleting a dialog resets its QPointer, and deleting null does nothing. The method can thus
    // run twice, and a later request makes a new dialog.
    delete m_checkClassPicker.data();
    delete m_mcasePicker.data();
    delete m_districtPicker.data();
    delete m_supplierPicker.data();
    delete m_customerPicker.data();
    delete m_deptPicker.data();
    delete m_empPicker.data();
    delete m_whPicker.data();
    delete m_partPicker.data();
    delete m_checkItemPicker.data();
}

// True only after a row has been taken; a cancelled dialog or an empty result leaves the record
// and m_item as they were. Drop-down types match no tree, get nullptr from ListPicker and end as
// false.
bool ItemEntry::Pick(const QString& type, const QString& classTitle)
{
    // The three trees: cdsItem holds the chosen node's siblings.
    const auto takeTree = [this, &type](ClientDataSet& result, const QString& parentField, const QString& levelsField,
                                        const QString& locateField) {
        const Variant located = result.FieldByName(locateField).Value();
        const QString parent = result.FieldByName(parentField).AsString();
        m_item.Close();
        m_item.SetData(result.Data());
        // Siblings share their parent's level code, so a node under 0102 is filtered by that code
        // in parentField. A top node has no parent, and level 1 selects its siblings instead.
        m_item.SetFilter(parent.isEmpty() ? levelsField + QStringLiteral(" = 1")
                                          : parentField + QStringLiteral(" = ") + ShellText::Quoted(parent));
        m_item.SetFiltered(true);
        // Runs after the filter is on, so the cursor ends on the chosen node among its siblings
        // and Step counts from there.
        m_item.Locate(locateField, located);
        // Taken from the dialog's own rows, whose cursor is still on the chosen node.
        TakeRow(result, type);
    };

    if (type == QLatin1String("SYS:SQ") || type == QLatin1String("SYS:CQ")) {
        TDefDistrictForm* tree = DistrictPicker();
        // The dialog is kept between calls, so its settings are written anew each time.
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
        // Both class types share one dialog, so the group is switched on each call: 10 for SYS:PM
        // and 20 for SYS:PC, the same pair LookUp uses.
        tree->GroupID = main ? 10 : 20;
        tree->Title = main ? QStringLiteral("存货主分类") : QStringLiteral("存货次分类");
        tree->LeafOnly = false;
        if (tree->plModuleToolbar)
            tree->plModuleToolbar->hide();
        if (!Accepted(*tree, tree->cdsData))
            return false;
        // Located by MCID, the field that becomes ItemID. The district rules have no ID, which is
        // why that tree is located by LevelCode.
        takeTree(*tree->cdsData, QStringLiteral("PLevelCode"), QStringLiteral("Levels"), QStringLiteral("MCID"));
        return true;
    }
    if (type.startsWith(QLatin1String("LEVEL:"))) {
        TSelCheckItemClassForm* tree = CheckClassPicker();
        tree->CheckClassID = CheckClassOf(type);
        tree->LeafOnly = false;
        // An empty title leaves the one the dialog already has.
        if (!classTitle.isEmpty())
            tree->Title = classTitle;
        // The same conditions as in Accepted, with the result of ShowModal in place of exec.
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
    // Noted before the rows are copied, since m_item has a cursor of its own; putting it on the
    // same row lets Step go on from the chosen item.
    const int at = picker->cdsData->RecNo();
    TakeRow(*picker->cdsData, type);
    m_item.Close();
    // The list is copied without a sibling filter, so stepping runs through the dialog's rows. A
    // filter left by a tree was switched off by ResetForType when the type changed.
    m_item.SetData(picker->cdsData->Data());
    if (at >= 1 && at <= m_item.RecordCount())
        m_item.SetRecNo(at);
    return true;
}

// ------------------------------------------------------------------ typed texts

const LookupRule* ItemEntry::LookupOf(const QString& type) const
{
    // DEF:7 is looked up as DEF:, since one rule serves the check classes; the number comes back
    // into play in LookUp.
    const QString key = type.startsWith(QLatin1String("DEF:")) ? QStringLiteral("DEF:") : type;
    for (const LookupRule& s : m_rules.lookups)
        if (key == QLatin1String(s.type))
            return &s;
    return nullptr;
}

bool ItemEntry::OpenFirst(const char* provider, const QString& command)
{
    // Closed first, so that the new provider and command take effect on opening. The result stays
    // open on its first row, ready for TakeRow.
    m_public.Close();
    m_public.SetProviderName(QLatin1String(provider));
    m_public.SetCommandText(command);
    m_public.Open();
    return !m_public.IsEmpty();
}

// Refused comes with errorText, and Taken means the record is written. Several leaves the record
// untouched and passes back the test for a pick list; testOut may be null. NoLookup leaves it to
// the caller what to do with the text.
ItemEntry::Found ItemEntry::LookUp(const QString& type, const QString& text, QString& errorText, QString* testOut)
{
    using Match = TSelListForm::Match;
    const bool defined = type.startsWith(QLatin1String("DEF:"));
    const bool level = type.startsWith(QLatin1String("LEVEL:"));
    const int checkClass = CheckClassOf(type);
    if (const LookupRule* s = LookupOf(type)) {
        // A rule without a message, as for P, gets one built at run time around the caption for
        // parts.
        const QString message = s->message ? QString::fromUtf8(s->message)
                                           : QStringLiteral("未找到指定") + QXFrame::PartNameCaption +
                                                 QStringLiteral("编码记录！");
        // Without a class number the search could not be limited to one class, so it is refused
        // before a query is sent.
        if (defined && checkClass < 0) {
            errorText = message;
            return Found::Refused;
        }
        QList<TSelListForm::SearchField> fields{{QLatin1String(s->code), s->codeMatch},
                                                {QLatin1String(s->name), s->nameMatch}};
        // For P this adds EANCode, SearchKey and SWWData, which have to equal the text in full.
        if (s->equalFields)
            for (const QString& f : QString::fromLatin1(s->equalFields).split(u';'))
                fields.append({f, Match::Equals});
        QString test = TSelListForm::BuildSearchCondition(fields, text);
        // For DEF:7 this gives ACheckID = 7 AND (test). The brackets apply the class to the whole
        // test, however its parts are joined. arg runs before the test is appended, so a %1 in the
        // typed text is not replaced.
        if (defined)
            test = QStringLiteral("ACheckID = %1 AND (").arg(checkClass) + test + u')';
        // With memberRows 2 the command begins with TOP 2. A value below 1 is raised to 1; then at
        // most one row comes back, the first in the rule's order, and Several cannot occur.
        if (!OpenFirst(s->provider, QStringLiteral("TOP %1 WHERE ").arg(std::max(1, m_rules.memberRows)) + test +
                                        QStringLiteral(" ORDER BY ") + QLatin1String(s->order))) {
            errorText = message;
            return Found::Refused;
        }
        if (m_public.RecordCount() > 1) {
            if (testOut)
                *testOut = test;
            return Found::Several;
        }
        TakeRow(m_public, type);
        return Found::Taken;
    }
    if (type == QLatin1String("SYS:SQ") || type == QLatin1String("SYS:CQ")) {
        // Only one row is asked for, so this branch does not give Several; the order by LevelCode
        // decides which of the matching regions is taken.
        if (!OpenFirst("QX_DMLevel", QStringLiteral("TOP 1 WHERE GroupID = 10 AND TypeID <> 13 AND (") +
                                         TSelListForm::BuildSearchCondition({{QStringLiteral("FullName"), Match::Contains}},
                                                                            text) +
                                         QStringLiteral(") ORDER BY LevelCode"))) {
            errorText = QStringLiteral("输入城市与区域无效。");
            return Found::Refused;
        }
        // TakeRow is not used here, because its rule would fill ItemCode from the field Code.
        Edit();
        // Typed: the region's level code stands for its code.
        const Variant levelCode = m_public.FieldByName(QStringLiteral("LevelCode")).Value();
        m_where.FieldByName(QStringLiteral("ItemCode")).SetValue(levelCode);
        m_where.FieldByName(QStringLiteral("ItemLevelCode")).SetValue(levelCode);
        m_where.FieldByName(QStringLiteral("ItemDesc")).SetValue(m_public.FieldByName(QStringLiteral("FullName")).Value());
        return Found::Taken;
    }
    if (type == QLatin1String("SYS:PM") || type == QLatin1String("SYS:PC")) {
        const int group = type == QLatin1String("SYS:PM") ? 10 : 20;
        // Code and short name must equal the text, while the full name need only contain it. Of
        // several matches the one with the lowest LevelCode is taken.
        if (!OpenFirst("QX_BMListMaterielClass",
                       QStringLiteral("TOP 1 WHERE GroupID = %1 AND (").arg(group) +
                           TSelListForm::BuildSearchCondition({{QStringLiteral("MCCode"), Match::Equals},
                                                               {QStringLiteral("MCName"), Match::Equals},
                                                               {QStringLiteral("FullName"), Match::Contains}},
                                                              text) +
                           QStringLiteral(") ORDER BY LevelCode"))) {
            errorText = QStringLiteral("输入存货分类无效。");
            return Found::Refused;
        }
        TakeRow(m_public, type);
        return Found::Taken;
    }
    if (level) {
        // A missing class number ends the condition before OpenFirst runs, so no query is sent;
        // both cases give the same message.
        if (checkClass < 0 ||
            !OpenFirst("QX_FINBaseACheckLevels",
                       QStringLiteral("TOP 1 WHERE ACheckID = %1 AND (").arg(checkClass) +
                           TSelListForm::BuildSearchCondition({{QStringLiteral("DacvClassCode"), Match::Equals},
                                                               {QStringLiteral("DacvFullName"), Match::Contains}},
                                                              text) +
                           QStringLiteral(") ORDER BY DacvLevelCode"))) {
            errorText = QStringLiteral("未找到指定辅助核算项分类记录！");
            return Found::Refused;
        }
        TakeRow(m_public, type);
        return Found::Taken;
    }
    // Drop-down types end here. Closing drops the rows of an earlier look-up, so that they are not
    // taken for a result of this text.
    m_public.Close();
    return Found::NoLookup;
}

} // namespace GLItemEntry
