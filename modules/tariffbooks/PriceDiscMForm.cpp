// TPriceDiscMForm: the discount's header, target switch, price-list choice
// and header check.

#include "modules/tariffbooks/PriceDiscMForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "modules/tariffbooks/PriceDiscDM.h"
#include "modules/tariffbooks/PriceListFindForm.h"
#include "modules/tariffbooks/TariffBreakForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

// Builds a small in-memory look-up table of a one-character code and its text, for lookups such as
// edDiscObj and edComb to bind. A code longer than one character, or a text longer than 36, would
// not fit the field sizes declared here.
ClientDataSet* CodeList(TQXCustomForm& form, const QString& name, const char* code, const char* text,
                        std::initializer_list<std::pair<const char*, const char16_t*>> rows)
{
    ClientDataSet* list = form.CreateClientDataSet(name);
    list->GetFieldDefs().Add(QLatin1String(code), FieldType::WideString, 1);
    list->GetFieldDefs().Add(QLatin1String(text), FieldType::WideString, 36);
    // CreateDataSet builds the table from the field definitions, so both must have been added by
    // now.
    list->CreateDataSet();
    for (const auto& [c, t] : rows)
        list->AppendRecord({Variant(QString::fromLatin1(c)), Variant(QString::fromUtf16(t))});
    // Folds the appended rows into the base data, so the fixed codes do not stand as pending
    // inserts.
    list->MergeChangeLog();
    return list;
}

} // namespace

TPriceDiscMForm::TPriceDiscMForm(QWidget* parent) : TTariffEntryForm(parent)
{
    setObjectName(QStringLiteral("PriceDiscMForm"));
    SetTitle(QStringLiteral("价目表折扣"));
    // The module has to exist before the next line, because DM() dereferences whatever
    // DataModule() returns.
    CreateDataModule<TPriceDiscDM>();
    TPriceDiscDM& dm = DM();
    cdsDiscObj = CodeList(*this, QStringLiteral("cdsDiscObj"), "DiscObj", "DiscObjName",
                          {{"C", u"客户"}, {"G", u"客户组"}, {"A", u"全部客户"}});
    cdsComb = CodeList(*this, QStringLiteral("cdsComb"), "Comb", "CombName",
                       {{"L", u"最低折扣"}, {"H", u"最高折扣"}, {"A", u"平均折扣"}, {"T", u"折扣总计"}});

    TQXSpeedButton* forCust = ToolButton("sbListForCust", QStringLiteral("客户..."), 64);
    TQXSpeedButton* forGroup = ToolButton("sbListForCustGroup", QStringLiteral("客户组..."), 64);
    TQXSpeedButton* forClass = ToolButton("sbListForMC", QStringLiteral("产品组..."), 64);
    sbSubDisc = ToolButton("sbSubDisc", QStringLiteral("数量折扣..."), 90);
    Toolbar()->addStretch(1);
    // The button answers only while the header's target is "C"; with another target the click
    // passes without a message. The group button below does the same for "G", while the class
    // button works with any target.
    connect(forCust, &TQXSpeedButton::OnClick, this, [this] {
        if (EntryData::TextOf(DM().cdsEntry, "DiscObj") == QLatin1String("C"))
            Run([this] { ListForScope("CustCode", edCustCode, QStringLiteral("需要选择客户！")); });
    });
    connect(forGroup, &TQXSpeedButton::OnClick, this, [this] {
        if (EntryData::TextOf(DM().cdsEntry, "DiscObj") == QLatin1String("G"))
            Run([this] { ListForScope("CustGroupID", edCustGroup, QStringLiteral("需要选择客户组！"), true); });
    });
    connect(forClass, &TQXSpeedButton::OnClick, this,
            [this] { Run([this] { ListForScope("MCName", edMCName, QStringLiteral("需要选择产品分类！")); }); });
    connect(sbSubDisc, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ShowBreaks(); }); });

    edDiscName = HeaderText("edDiscName", "DiscDesc", 1);
    edPLName = HeaderText("edPLName", "PLName", 0);
    sbPLName = HeaderButton("sbPLName", QStringLiteral("..."), 24);
    connect(sbPLName, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ChoosePriceList(); }); });
    edPLDesc = HeaderText("edPLDesc", "PLDesc", -1);
    edDiscObj = HeaderLookup("edDiscObj", "DiscObj", 0);
    BindList(edDiscObj, cdsDiscObj, "DiscObj", "DiscObjName");
    // Each change of the target goes through TargetChanged, which swaps the editors and then tells
    // the data module.
    connect(edDiscObj, &platform::ui::LookupComboBox::EditValueChanged, this, [this] { Run([this] { TargetChanged(); }); });
    edCustCode = HeaderText("edCustCode", "CustCode", 0);
    edCustName = HeaderText("edCustName", "CustName", -1);
    sbCustCode = HeaderButton("sbCustCode", QStringLiteral("..."), 24);
    connect(sbCustCode, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ChooseCustomer(); }); });
    edCustGroup = HeaderLookup("edCustGroup", "CustGroupID", 0);
    BindList(edCustGroup, &dm.cdsCustGroup, "CustGroupID", "CustGroupName");
    edDiscRat = HeaderText("edDiscRat", "DiscRat", 1);
    edComb = HeaderLookup("edComb", "Comb", 1);
    BindList(edComb, cdsComb, "Comb", "CombName");
    edStartDate = HeaderText("edStartDate", "StartDate", 1);
    edExpireDate = HeaderText("edExpireDate", "ExpireDate", 1);
    edMCName = HeaderText("edMCName", "MCName", -1);
    sbMCName = HeaderButton("sbMCName", QStringLiteral("..."), 24);
    connect(sbMCName, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ChooseClass(); }); });
    cbExpireTag = MakeExpireTag();
    edRemark = HeaderText("edRemark", "Remark", 1);
    // The customer code, its button and the group lookup share one header cell. TargetChanged and
    // UpdateState show either the code or the group there, so both editors must stay in this
    // layout.
    QHBoxLayout* target = WithButton(edCustCode, sbCustCode);
    target->addWidget(edCustGroup, 1);
    // An entry carries either an editor or a layout. Where an editor shares its cell with a
    // button, as the price list does with sbPLName, nullptr holds the editor's place and
    // WithButton supplies the layout.
    PlaceHeader({{0, 0, "折扣名称", edDiscName},
                 {0, 2, "折扣百分比", edDiscRat},
                 {0, 4, "生效日期", edStartDate},
                 {1, 0, "价目表", nullptr, WithButton(edPLName, sbPLName)},
                 {1, 2, "折扣关系", edComb},
                 {1, 4, "失效日期", edExpireDate},
                 {2, 0, "价目表名称", edPLDesc},
                 {2, 2, "产品分类", nullptr, WithButton(edMCName, sbMCName)},
                 {2, 4, "", cbExpireTag},
                 {3, 0, "折扣对象 - 客户/组", edDiscObj},
                 {3, 2, "客户", nullptr, target},
                 {3, 4, "备注", edRemark},
                 {4, 2, "", edCustName}});

    BuildTariffLines("DiscItem", {"SalPrice", u"销售定价", 90, true, true}, u"折扣 %", u"折扣价格");
    HookHeaderFields();
    SetFirstControl(edDiscName);
}

// Takes back the handlers that HookHeaderFields put on the header. AfterOpen captures this form,
// so it must not stay on the dataset once the form is gone. HasModule comes first because DM()
// needs a module, and a field that FindField does not find is passed over.
TPriceDiscMForm::~TPriceDiscMForm()
{
    if (HasModule()) {
        for (const char* name : {"PLName", "CustCode"})
            if (platform::Field* f = DM().cdsEntry.FindField(QLatin1String(name)))
                f->OnSetText = nullptr;
        DM().cdsEntry.AfterOpen = nullptr;
    }
}

// The cast is unchecked and rests on the constructor having created a TPriceDiscDM. Call it only
// while the form has its module.
TPriceDiscDM& TPriceDiscMForm::DM() const
{
    return static_cast<TPriceDiscDM&>(*DataModule());
}

TTariffBreakForm* TPriceDiscMForm::MakeBreakEditor()
{
    return TQXCustomForm::Create<TPriceDiscSubMForm>(this);
}

// Routes text typed into PLName and CustCode through the data module. The handlers are attached in
// AfterOpen, so each opening of the header looks the fields up afresh and hooks them again.
void TPriceDiscMForm::HookHeaderFields()
{
    ClientDataSet& header = DM().cdsEntry;
    header.AfterOpen = [this](ClientDataSet& ds) {
        TPriceDiscDM& dm = DM();
        // Adapts a module step, which reports through an error flag and a text, to the field's
        // OnSetText. Blank input reaches the step as Null and other input is trimmed, so " A10 "
        // arrives as "A10". The step is captured by value because the handler outlives this call.
        const auto typed = [](const std::function<void(Variant&, QString&, bool&)>& step) {
            return [step](platform::Field&, const QString& text) {
                Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
                QString errorText;
                bool error = false;
                step(value, errorText, error);
                // A refusal by the step becomes an exception carrying the step's own text, so the
                // entry is reported to whoever set the field.
                if (error)
                    throw platform::Error(errorText);
            };
        };
        // dm is itself a reference, so capturing it by reference reaches the module and stays
        // valid after AfterOpen has returned.
        if (platform::Field* f = ds.FindField(QStringLiteral("PLName")))
            f->OnSetText = typed([&dm](Variant& v, QString& t, bool& e) { dm.PriceListNameEntered(v, t, e); });
        if (platform::Field* f = ds.FindField(QStringLiteral("CustCode")))
            f->OnSetText = typed([&dm](Variant& v, QString& t, bool& e) { dm.CustomerCodeEntered(v, t, e); });
    };
    // A header that is already open will not fire AfterOpen for this hook, so the handler is run
    // once by hand.
    if (header.Active())
        header.AfterOpen(header);
}

void TPriceDiscMForm::ChoosePriceList()
{
    // Outside mode 3, or when the module allows no edit, the call ends silently. The lock test
    // that follows is different: it tells the user why the list cannot be changed.
    if (EditMode() != 3 || !DM().CanEditNow())
        return;
    if (DM().ListLocked()) {
        QXUtils::ShowInformation(DM().ListLockedText());
        return;
    }
    // The finder is made at the first use and kept for later ones. Its fixed condition is set only
    // then, which works because OfferedListsCondition is called on the class and takes nothing
    // from the current header.
    if (!m_listFinder) {
        m_listFinder = TQXCustomForm::Create<TPriceListFindForm>(this);
        m_listFinder->SetFixedWhere(TPriceDiscDM::OfferedListsCondition());
    }
    // Accepting the finder without a key counts as a cancel, so the header keeps its present list.
    if (m_listFinder->exec() != QDialog::Accepted || m_listFinder->KeyValue.IsEmpty())
        return;
    DM().PickPriceList(m_listFinder->KeyValue.ToInt());
}

void TPriceDiscMForm::ChooseCustomer()
{
    // UpdateState already disables the button in these cases, but the method is public, so the
    // rule is held here as well.
    if (EditMode() != 3 || EntryData::TextOf(DM().cdsEntry, "DiscObj") != QLatin1String("C"))
        return;
    if (!m_customerPicker)
        m_customerPicker = TQXCustomForm::Create<TSelCustomerForm>(this);
    if (m_customerPicker->exec() == QDialog::Accepted && !m_customerPicker->KeyValue.IsEmpty())
        DM().PickCustomer(m_customerPicker->KeyValue.ToInt());
}

// Shows cdsTree as a modal tree and gives the chosen row to the module. With the classes closed or
// empty it returns before any window appears.
void TPriceDiscMForm::ChooseClass()
{
    if (EditMode() != 3)
        return;
    ClientDataSet& classes = DM().cdsTree;
    if (!classes.Active() || classes.IsEmpty())
        return;
    // The classes as a tree: key LevelCode, parent PLevelCode, text
    // MCCodeName; a double-click or OK takes the current one.
    QDialog popup(this);
    popup.setWindowTitle(QStringLiteral("产品分类"));
    auto* layout = new QVBoxLayout(&popup);
    auto* tvTree = new QTreeWidget(&popup);
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->setHeaderHidden(true);
    tvTree->setFont(font());
    // The tree is built in two passes. Items are created and indexed first and linked afterwards,
    // because a child row may come before its parent in the dataset.
    QHash<QString, QTreeWidgetItem*> byLevel;
    QList<std::pair<QTreeWidgetItem*, QString>> pending;
    for (classes.First(); !classes.Eof(); classes.Next()) {
        auto* item = new QTreeWidgetItem(QStringList{EntryData::TextOf(classes, "MCCodeName")});
        // The record number travels with the item, so sorting the tree does not disturb the way
        // back to the dataset row.
        item->setData(0, Qt::UserRole, classes.RecNo());
        // If two rows share a LevelCode, the later one replaces the earlier in the index and
        // receives the children; both still appear in the tree.
        byLevel.insert(EntryData::TextOf(classes, "LevelCode"), item);
        pending.append({item, EntryData::TextOf(classes, "PLevelCode")});
    }
    for (const auto& [item, parent] : pending) {
        // With rows "0101" (parent "01") and then "01", the second pass finds "01" and hangs
        // "0101" below it. A row whose parent is not found, or which names itself as parent, goes
        // to the top level instead of being lost.
        if (QTreeWidgetItem* up = byLevel.value(parent); up && up != item)
            up->addChild(item);
        else
            tvTree->addTopLevelItem(item);
    }
    tvTree->sortItems(0, Qt::AscendingOrder);
    layout->addWidget(tvTree);
    connect(tvTree, &QTreeWidget::itemDoubleClicked, &popup, &QDialog::accept);
    if (popup.exec() != QDialog::Accepted || !tvTree->currentItem())
        return;
    // The loop above left the cursor past the last row, so it is put on the chosen record before
    // PickClass reads the dataset.
    classes.SetRecNo(tvTree->currentItem()->data(0, Qt::UserRole).toInt());
    DM().PickClass(classes);
    if (tvItem)
        tvItem->setFocus();
}

// Runs when the user changes the target. It does the same switching as UpdateState, and in
// addition moves the focus and passes the new code to the module.
void TPriceDiscMForm::TargetChanged()
{
    const QString code = EntryData::TextOf(DM().cdsEntry, "DiscObj");
    const bool customer = code == QLatin1String("C");
    const bool group = code == QLatin1String("G");
    QXFrame::SetTag(edCustCode, customer ? 0 : -1);
    QXFrame::SetTag(edCustGroup, group ? 0 : -1);
    edCustCode->setVisible(!group);
    edCustGroup->setVisible(group);
    // The mode itself does not change. The call comes after the tags so that it runs with their
    // new values.
    SetEditMode(EditMode());
    // isVisible is false while the form is not yet shown, so a target set during loading does not
    // pull the focus.
    if (customer && edCustCode->isVisible())
        edCustCode->setFocus();
    if (group && edCustGroup->isVisible())
        edCustGroup->setFocus();
    // The module is told last, when the editors already match the new target.
    DM().DiscountObjectChanged(code);
}

void TPriceDiscMForm::UpdateState()
{
    // A call that arrives while an update is running returns here. QScopedValueRollback below
    // restores the flag on each way out, the early return and exceptions included.
    if (m_stateUpdating)
        return;
    TTariffEntryForm::UpdateState();
    const QScopedValueRollback<bool> updating(m_stateUpdating, true);
    // The editor pointers are null until the constructor has made them, so a call that comes too
    // early stops here.
    if (!edDiscObj)
        return;
    const QString code = EntryData::TextOf(DM().cdsEntry, "DiscObj");
    QXFrame::SetTag(edCustCode, code == QLatin1String("C") ? 0 : -1);
    QXFrame::SetTag(edCustGroup, code == QLatin1String("G") ? 0 : -1);
    // For "A", or with no target yet, the customer editor stays in view with tag -1; only "G"
    // replaces it with the group.
    edCustCode->setVisible(code != QLatin1String("G"));
    edCustGroup->setVisible(code == QLatin1String("G"));
    SetEditMode(EditMode());
    // The buttons are set after SetEditMode, so these values are the last word on them.
    sbPLName->setEnabled(EditMode() == 3);
    sbCustCode->setEnabled(EditMode() == 3 && code == QLatin1String("C"));
    sbCustCode->setVisible(code != QLatin1String("G"));
    sbMCName->setEnabled(EditMode() == 3);
}

// Checks the plain required fields first and the customer or group afterwards, as those depend on
// the target. The first failure stops the check. Target "A" needs neither.
bool TPriceDiscMForm::ValidateInput()
{
    if (!CheckRequired({{"DiscDesc", edDiscName, "需要输入折扣名称。"},
                        {"PLName", edPLName, "需要输入价目表。"},
                        {"DiscRat", edDiscRat, "需要输入折扣百分比。"},
                        {"Comb", edComb, "需要选择折扣关系。"},
                        {"StartDate", edStartDate, "需要输入生效日期。"},
                        {"DiscObj", edDiscObj, "需要选择折扣对象。"}}))
        return false;
    const ClientDataSet& e = DM().cdsEntry;
    const QString code = EntryData::TextOf(e, "DiscObj");
    // The test looks at the name, not the code: a typed code for which the header holds no
    // CustName is refused just like an empty one.
    if (code == QLatin1String("C") && EntryData::TextOf(e, "CustName").trimmed().isEmpty()) {
        if (edCustCode->isVisible())
            edCustCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择具体客户代码。"));
        return false;
    }
    if (code == QLatin1String("G") && EntryData::TextOf(e, "CustGroupID").isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择具体客户组。"));
        return false;
    }
    return true;
}

// These are the same six fields, in the same order, as the CheckRequired list in ValidateInput.
// The two lists are separate, so a new required field has to be added to both.
std::vector<std::pair<const char*, QWidget*>> TPriceDiscMForm::GridEntryFields() const
{
    return {{"DiscDesc", edDiscName}, {"PLName", edPLName}, {"DiscRat", edDiscRat}, {"Comb", edComb}, {"StartDate", edStartDate}, {"DiscObj", edDiscObj}};
}
