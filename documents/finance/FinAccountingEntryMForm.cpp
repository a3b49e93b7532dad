/*
 * Edits one account of the chart, or adds a new one, in a dialog bound to the single row of
 * cdsData. Showing the dialog runs LoadAccount, which reads the chart into MData, copies it into
 * the parent and position lists and opens the account's own row; if there is none it appends one,
 * and the insert event fills in defaults. Changes of type, level or parent narrow both lists
 * through field handlers, which m_loading silences during a load. SaveAccount posts and checks the
 * input, passes it on with the values noted at load, then closes the dialog or starts the next
 * account.
 */
#include "documents/finance/FinAccountingEntryMForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/finance/AccountLevelCodes.h"
#include "documents/finance/AccountSave.h"
#include "documents/finance/CheckItemFormat.h"
#include "documents/finance/FinAccountingACItemMForm.h"
#include "documents/finance/FinDialogParts.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using findialog::Int;
using findialog::Text;
using findialog::Set;
using findialog::Button;

// The condition selects accounts of all types, because the parent and position lists are copies of
// this result and narrow it only through their own filters.
const QString ChartCommand = QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode, AcctID");

// The chart's columns and its code rule (full names compared as text).
const LevelNodeColumns& Columns()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const LevelNodeColumns columns = LevelNodeColumns::Accounts();
    return columns;
}

const LevelCodeRule& ChartCodes()
{
    static const LevelCodeRule rule = LevelCodeRule::Chart(0);
    return rule;
}

// The Qt parent owns the new widget, so the raw pointers kept by the form need no delete.
template <class T>
T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// With a null data set the box stays unbound and its value lives in the box alone; ckEnter is made
// this way because it steers the dialog and is no part of the account.
platform::ui::CheckBox* Check(QWidget* parent, const QString& caption, const char* name, ClientDataSet* ds,
                              const char* field)
{
    auto* box = new platform::ui::CheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    if (ds)
        box->SetDataBinding(ds, QLatin1String(field));
    return box;
}

// The key column is what goes into the bound field, and the shown column is what the user sees:
// edDC stores "D" and displays "借". Data binding is left to the caller, since edPosition has none.
platform::ui::LookupComboBox* Lookup(QWidget* parent, const char* name, ClientDataSet* list, const char* key,
                                     const char* shown)
{
    auto* box = Named<platform::ui::LookupComboBox>(parent, name);
    box->SetListDataSet(list);
    box->SetKeyFieldNames(QLatin1String(key));
    box->SetListFieldNames(QLatin1String(shown));
    box->SetShowListHeader(false);
    return box;
}

} // namespace

// Builds data sets, editors and connections but opens nothing on the server; that waits for
// LoadAccount. The data sets come first because the editors bind to them.
TFinAccountingEntryMForm::TFinAccountingEntryMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinAccountingEntryMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMAccounting"));
    MData = CreateClientDataSet(QStringLiteral("MData"));
    MData->SetProviderName(QStringLiteral("QX_DMAccounting"));
    cdsPAccount = CreateClientDataSet(QStringLiteral("cdsPAccount"));
    cdsPosition = CreateClientDataSet(QStringLiteral("cdsPosition"));
    cdsLevels = CreateClientDataSet(QStringLiteral("cdsLevels"));
    cdsDC = CreateClientDataSet(QStringLiteral("cdsDC"));
    cdsAcctType = CreateClientDataSet(QStringLiteral("cdsAcctType"));
    cdsAcctType->SetProviderName(QStringLiteral("QX_DMAccttype"));
    cdsControlType = CreateClientDataSet(QStringLiteral("cdsControlType"));
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    cdsCur->SetProviderName(QStringLiteral("QX_DMCurrency"));
    cdsCostRules = CreateClientDataSet(QStringLiteral("cdsCostRules"));
    cdsCostRules->SetProviderName(QStringLiteral("QX_FINCostRules"));
    cdsUM = CreateClientDataSet(QStringLiteral("cdsUM"));

    LevelNodeEdit::CreateLevelList(*cdsLevels, Columns());

    // The default direction list; a caller's packet replaces it.
    cdsDC->AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    cdsDC->AddField(QStringLiteral("DCDesc"), platform::FieldType::WideString, 8);
    cdsDC->CreateDataSet();
    cdsDC->AppendRecord({Variant(QStringLiteral("D")), Variant(QStringLiteral("借"))});
    cdsDC->AppendRecord({Variant(QStringLiteral("C")), Variant(QStringLiteral("贷"))});

    // Offers a row as parent only while there is an account to compare it with. The decision uses
    // the account's current values and the root code of its chosen type, so it goes stale when
    // AcctType or Levels change, until FilterParentList runs.
    cdsPAccount->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = false;
        if (!cdsData->Active() || cdsData->IsEmpty())
            return;
        accept = LevelNodeEdit::MayBeParent(ds, *cdsData, Columns(), finance::ClassRoot(Int(*cdsData, "AcctType")));
    };
    // Reads edPAccount, which is created further down, so this filter must stay off until the
    // constructor is done. An empty parent text tells IsPlace that no parent is chosen at the
    // moment.
    cdsPosition->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = LevelNodeEdit::IsPlace(ds, *cdsData, Columns(), !edPAccount->DisplayText().isEmpty());
    };

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 会计科目：修改"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    layout->addWidget(lbTitle);

    auto* fields = new QGridLayout;
    edAcctCode = Named<platform::ui::TextEdit>(this, "edAcctCode");
    edAcctCode->SetDataBinding(cdsData, QStringLiteral("AcctCode"));
    edAcctName = Named<platform::ui::TextEdit>(this, "edAcctName");
    edAcctName->SetDataBinding(cdsData, QStringLiteral("AcctName"));
    edHelpCode = Named<platform::ui::TextEdit>(this, "edHelpCode");
    edHelpCode->SetDataBinding(cdsData, QStringLiteral("HelpCode"));
    edCurrCode = Lookup(this, "edCurrCode", cdsCur, "CurrCode", "CurrCode");
    edCurrCode->SetDataBinding(cdsData, QStringLiteral("CurrCode"));
    edDC = Lookup(this, "edDC", cdsDC, "DC", "DCDesc");
    edDC->SetDataBinding(cdsData, QStringLiteral("DC"));
    edAcctType = Lookup(this, "edAcctType", cdsAcctType, "AcctType", "AcctTypeDesc");
    edAcctType->SetDataBinding(cdsData, QStringLiteral("AcctType"));
    edLevels = Lookup(this, "edLevels", cdsLevels, "Levels", "LevelsDesc");
    edLevels->SetDataBinding(cdsData, QStringLiteral("Levels"));
    edPAccount = Lookup(this, "edPAccount", cdsPAccount, "LevelCode", "AcctCodeAndName");
    edPAccount->SetDataBinding(cdsData, QStringLiteral("PLevelCode"));
    edPAccount->SetDropDownRows(14);
    // Has no data binding: the position is not a field of the account. FillPositionList sets it
    // and ChosenPosition reads it at save time.
    edPosition = Lookup(this, "edPosition", cdsPosition, "LevelCode", "PositionDesc");
    edPosition->SetDropDownRows(14);
    edUMCode = Lookup(this, "edUMCode", cdsUM, "UMCode", "UMCode");
    edUMCode->SetDataBinding(cdsData, QStringLiteral("UMCode"));

    const std::pair<const char16_t*, QWidget*> left[] = {
        {u"科目代码", edAcctCode}, {u"科目名称", edAcctName}, {u"助记码", edHelpCode},
        {u"核算货币", edCurrCode}, {u"科目余额方向", edDC}};
    const std::pair<const char16_t*, QWidget*> right[] = {
        {u"科目主分类", edAcctType}, {u"级次", edLevels}, {u"所属上级科目", edPAccount},
        {u"位置", edPosition}, {u"计量单位", edUMCode}};
    // The bound 5 has to match the length of both arrays; a row added to one side needs a partner
    // on the other and a new bound here.
    for (int row = 0; row < 5; ++row) {
        auto* l = new QLabel(QString::fromUtf16(left[row].first), this);
        l->setBuddy(left[row].second);
        fields->addWidget(l, row, 0);
        fields->addWidget(left[row].second, row, 1);
        auto* r = new QLabel(QString::fromUtf16(right[row].first), this);
        r->setBuddy(right[row].second);
        fields->addWidget(r, row, 2);
        fields->addWidget(right[row].second, row, 3);
    }
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 2);
    layout->addLayout(fields);

    auto* flags = new QGroupBox(QStringLiteral("科目属性"), this);
    auto* flagGrid = new QGridLayout(flags);
    ckInFull = Check(flags, QStringLiteral("科目名称包含在下级科目全称"), "ckInFull", cdsData, "InFull");
    ckFrozen = Check(flags, QStringLiteral("封存"), "ckFrozen", cdsData, "Frozen");
    ckIsCash = Check(flags, QStringLiteral("现金科目"), "ckIsCash", cdsData, "IsCash");
    ckIsBank = Check(flags, QStringLiteral("银行科目"), "ckIsBank", cdsData, "IsBank");
    ckIsEquivalent = Check(flags, QStringLiteral("现金等价物"), "ckIsEquivalent", cdsData, "IsEquivalent");
    ckAdjustRate = Check(flags, QStringLiteral("期末调汇"), "ckAdjustRate", cdsData, "AdjustRate");
    ckQtyEnter = Check(flags, QStringLiteral("数量金额辅助核算"), "ckQtyEnter", cdsData, "QtyEnter");
    ckComeAndGoCheck = Check(flags, QStringLiteral("往来业务核算"), "ckComeAndGoCheck", cdsData, "ComeAndGoCheck");
    flagGrid->addWidget(ckInFull, 0, 0, 1, 2);
    flagGrid->addWidget(ckFrozen, 0, 2);
    flagGrid->addWidget(ckIsCash, 1, 0);
    flagGrid->addWidget(ckIsBank, 1, 1);
    flagGrid->addWidget(ckIsEquivalent, 1, 2);
    flagGrid->addWidget(ckAdjustRate, 2, 0);
    flagGrid->addWidget(ckQtyEnter, 2, 1);
    flagGrid->addWidget(ckComeAndGoCheck, 2, 2);
    layout->addWidget(flags);

    auto* items = new QGroupBox(this);
    auto* itemLayout = new QVBoxLayout(items);
    auto* itemBar = new QHBoxLayout;
    lbItemDesc = new QLabel(QStringLiteral("辅助核算项目"), items);
    lbItemDesc->setObjectName(QStringLiteral("lbItemDesc"));
    itemBar->addWidget(lbItemDesc);
    itemBar->addStretch(1);
    btnSelItem = Button(items, QStringLiteral("指定辅助核算项目"), "btnSelItem");
    btnACItem = Button(items, QStringLiteral("..."), "btnACItem");
    btnACItem->hide();
    itemBar->addWidget(btnSelItem);
    itemBar->addWidget(btnACItem);
    itemLayout->addLayout(itemBar);
    edACItemDesc = Named<platform::ui::Memo>(items, "edACItemDesc");
    edACItemDesc->SetDataBinding(cdsData, QStringLiteral("ACItemDesc"));
    edACItemDesc->SetReadOnly(true);
    edACItemDesc->setFixedHeight(48);
    itemLayout->addWidget(edACItemDesc);
    layout->addWidget(items);

    auto* bottom = new QHBoxLayout;
    ckEnter = Check(this, QStringLiteral("保存后连续添加新科目"), "ckEnter", nullptr, nullptr);
    ckEnter->SetEditValue(Variant(false));
    bottom->addWidget(ckEnter);
    bottom->addStretch(1);
    btnSave = Button(this, QStringLiteral("保存(&S)"), "btnSave");
    btnClose = Button(this, QStringLiteral("关闭(&C)"), "btnClose");
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // edUMCode is left out on purpose of this list, as UpdateState switches its style together
    // with its read-only state.
    for (platform::ui::CustomEdit* editor : std::initializer_list<platform::ui::CustomEdit*>{
             edAcctCode, edAcctName, edHelpCode, edCurrCode, edDC, edAcctType, edLevels, edPAccount, edPosition})
        editor->SetStyleController(GetWriteStyle());
    edACItemDesc->SetStyleController(GetReadStyle());

    connect(btnSave, &QPushButton::clicked, this, [this] { SaveAccount(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSelItem, &QPushButton::clicked, this, [this] { SelectCheckItems(); });
    connect(btnACItem, &QPushButton::clicked, this, [this] { SelectCheckItems(); });
    // Ticking and unticking both drop the unit, so a unit from an earlier choice doesn't stay in
    // the record. During a load the stored unit must survive, hence the m_loading test.
    connect(ckQtyEnter, &platform::ui::CheckBox::EditValueChanged, this, [this] {
        if (m_loading)
            return;
        cdsData->Edit();
        cdsData->FieldByName(QStringLiteral("UMCode")).Clear();
        UpdateState();
    });
    // Append in LoadAccount triggers this, so a new row has its defaults before the code after
    // Append reads it.
    cdsData->AfterInsert = [this](ClientDataSet&) { NewAccountDefaults(); };
    resize(640, 420);
}

TFinAccountingEntryMForm::~TFinAccountingEntryMForm() = default;

void TFinAccountingEntryMForm::SetTitle(const QString& text)
{
    lbTitle->setText(text);
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Loading again then would throw away what the user has typed, so only a show from the
// program loads. A failed load is reported and the dialog still appears.
void TFinAccountingEntryMForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        try {
            LoadAccount();
        } catch (const platform::Error& e) {
            QXUtils::ShowWarningInfo(e.Message());
        }
    }
    TChildDialogForm::showEvent(event);
}

// Runs once per form, so adding several accounts in a row does not fetch the lists again. A list
// that is already active, such as one supplied by the caller, is kept as it is.
void TFinAccountingEntryMForm::OpenLookupLists()
{
    if (m_listsOpened)
        return;
    m_listsOpened = true;
    for (ClientDataSet* list : {cdsAcctType, cdsCostRules}) {
        if (!list->Active())
            list->Open();
    }
    // The rows are copied through a local data set because the list needs one entry more than the
    // server delivers: "ALLCUR" is appended after the last currency.
    if (!cdsCur->Active()) {
        // The account set's currencies and "多货币" (any currency).
        ClientDataSet currencies;
        currencies.SetRemoteServer(QXDllExport::AppServer);
        currencies.SetProviderName(QStringLiteral("QX_DMCurrency"));
        currencies.Open();
        cdsCur->AddField(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
        cdsCur->AddField(QStringLiteral("CurrName"), platform::FieldType::WideString, 16);
        cdsCur->CreateDataSet();
        for (currencies.First(); !currencies.Eof(); currencies.Next())
            cdsCur->AppendRecord({Variant(Text(currencies, "CurrCode")), Variant(Text(currencies, "CurrCode"))});
        cdsCur->AppendRecord({Variant(QStringLiteral("ALLCUR")), Variant(QStringLiteral("多货币"))});
    }
    // The shell's unit list, when it offers one.
    if (!cdsUM->Active() && QXDllExport::ListData) {
        try {
            ClientDataSet* units = QXDllExport::ListData->DataSourceByName(QStringLiteral("UM")).DataSet();
            if (units && units->Active())
                cdsUM->SetData(units->Data());
        } catch (const platform::Error&) {
            // No unit list in this session: quantity accounting cannot name a unit.
        }
    }
}

// The handlers sit on the field objects, so LoadAccount calls this after each opening of cdsData.
void TFinAccountingEntryMForm::AttachFieldHandlers()
{
    // Builds the handler for AcctType and Levels. The new value may filter the chosen parent out
    // of its list and leave the parent text empty; PLevelCode itself has not changed then, so its
    // own handler does not run and the positions must be refilled here.
    const auto refilter = [this](bool withState) {
        return [this, withState](platform::Field&) {
            if (m_loading || !cdsData->Active())
                return;
            if (withState)
                UpdateState();
            FilterParentList();
            if (edPAccount->DisplayText().isEmpty())
                FillPositionList();
        };
    };
    cdsData->FieldByName(QStringLiteral("AcctType")).OnChange = refilter(true);
    cdsData->FieldByName(QStringLiteral("Levels")).OnChange = refilter(false);
    cdsData->FieldByName(QStringLiteral("PLevelCode")).OnChange = [this](platform::Field&) {
        if (!m_loading)
            FillPositionList();
    };
}

// Also serves as the restart after a save with ckEnter ticked, so it resets filters and closes
// data sets before reading. Errors pass on to the caller, which shows them.
void TFinAccountingEntryMForm::LoadAccount()
{
    QXDllExport::WaitScope wait;
    m_loading = true;
    try {
        OpenLookupLists();
        MData->Close();
        MData->SetFiltered(false);
        MData->SetCommandText(ChartCommand);
        MData->Open();

        // The filter is off while rows are copied and added, because cdsData does not yet hold the
        // account the filter compares with.
        cdsPAccount->SetFiltered(false);
        cdsPAccount->SetData(MData->Data());
        // Gives each type from 1 to 10 an artificial root, so that a top-level account has a
        // parent to select. Type 3, for instance, gets AcctID -3, level 0 and the code
        // ClassRoot(3), shown as "没有". That text also lets a top-level account pass the check for
        // an empty parent in SaveAccount.
        for (int type = 1; type <= 10; ++type) {
            cdsPAccount->Append();
            Set(*cdsPAccount, "AcctID", Variant(-type));
            Set(*cdsPAccount, "Levels", Variant(0));
            Set(*cdsPAccount, "AcctType", Variant(type));
            Set(*cdsPAccount, "LevelCode", Variant(finance::ClassRoot(type)));
            Set(*cdsPAccount, "AcctCodeAndName", Variant(QStringLiteral("没有")));
            cdsPAccount->Post();
        }
        cdsPAccount->SetIndexFieldNames(QStringLiteral("AcctType;LevelCode"));

        cdsPosition->SetFiltered(false);
        // Taken from MData again and not from cdsPAccount, which by now contains the artificial
        // roots; those are no positions.
        cdsPosition->SetData(MData->Data());
        cdsPosition->Append();
        Set(*cdsPosition, "AcctID", Variant(0));
        // Type 0 sorts ahead of the account types, which start at 1, so with the index below "第一个"
        // heads the list.
        Set(*cdsPosition, "AcctType", Variant(0));
        Set(*cdsPosition, "LevelCode", Variant(LevelNodeEdit::FirstPlaceCode));
        Set(*cdsPosition, "AcctName", Variant(QStringLiteral("第一个")));
        Set(*cdsPosition, "PositionDesc", Variant(QStringLiteral("第一个")));
        cdsPosition->Post();
        cdsPosition->SetIndexFieldNames(QStringLiteral("AcctType;LevelCode"));

        cdsData->Close();
        // For a new account AcctID is -1, which matches no row and leads to the Append below.
        cdsData->SetCommandText(QStringLiteral("WHERE AcctID = ") + QString::number(AcctID));
        cdsData->Open();
        AttachFieldHandlers();
        // Must come before Append: it notes the account as the server returned it, and the
        // defaults of a new row would otherwise be taken for stored values.
        m_loaded = LevelNodeLoaded::Read(*cdsData, Columns(), ChartCodes());
        if (cdsData->IsEmpty())
            cdsData->Append();
        const QString format = Text(*cdsData, "ACItemFormat");
        // Marks the slots the format names at load. The picker gets these marks unchanged at each
        // call, so an item chosen during this session does not add a lock.
        for (int slot = 1; slot <= 4; ++slot)
            m_slotLocks[slot - 1] = finance::FormatNamesSlot(format, slot);
        if (AcctID >= 1)
            m_loaded.FindParent(*cdsPAccount, Columns());
    } catch (...) {
        // Without this reset a failed load would leave the field handlers and list refreshes
        // switched off for good.
        m_loading = false;
        throw;
    }
    m_loading = false;
    edAcctCode->setFocus();
    // These calls wait until m_loading is false, since both list methods return at once while it
    // is set. Parents are filtered before positions, because the position filter looks at the
    // displayed parent.
    FilterParentList();
    UpdateState();
    FillPositionList();
}

// Runs inside Append while m_loading is set, so the field assignments do not refresh the lists;
// LoadAccount does that at its end. MData must be open already, as the place of the new account is
// looked up in it.
void TFinAccountingEntryMForm::NewAccountDefaults()
{
    ClientDataSet& d = *cdsData;
    Set(d, "AcctID", Variant(-1));
    Set(d, "CurrCode", Variant(QXDllExport::SysValues.SysCur));
    Set(d, "DC", Variant(QStringLiteral("D")));
    for (const char* flag : {"AdjustRate", "ACurrAcct", "QtyEnter", "IsCash", "IsBank", "Journal", "IsEquivalent",
                             "IsCashFlow", "Budget", "Frozen", "Fixed", "DeleteTag", "IsControl", "ComeAndGoCheck",
                             "IsCostRules"})
        Set(d, flag, Variant(false));
    Set(d, "IsNode", Variant(true));
    Set(d, "InFull", Variant(true));
    d.FieldByName(QStringLiteral("ACItemDesc")).Clear();
    Set(d, "ACItemID", Variant(0));

    // Places the new account relative to an existing one and moves the cursor of MData there. As a
    // parent, an account at level 1 gives a new one at level 2 below it; as a sibling it gives
    // level 1 with the same parent. Direction and currency are taken from it too, replacing the
    // general defaults above. An empty or unknown code returns false and changes nothing.
    const auto take = [&](const QString& levelCode, bool asParent) {
        if (levelCode.isEmpty() || !MData->Locate(QStringLiteral("LevelCode"), Variant(levelCode)))
            return false;
        Set(d, "AcctType", Variant(Int(*MData, "AcctType")));
        Set(d, "Levels", Variant(Int(*MData, "Levels") + (asParent ? 1 : 0)));
        const QString parent = asParent ? levelCode : Text(*MData, "PLevelCode");
        Set(d, "PLevelCode", Variant(parent));
        if (!asParent)
            DefaultPLevelCode = parent;
        Set(d, "DC", Variant(Text(*MData, "DC")));
        Set(d, "CurrCode", Variant(Text(*MData, "CurrCode")));
        return true;
    };
    // Tries the parent first, then the sibling, and finally a top-level account of the default
    // type, or of type 1 when none is set. A class root as DefaultPLevelCode is looked up in
    // MData, where the artificial roots were not added.
    if (!take(DefaultPLevelCode, true) && !take(DefaultLevelCode, false)) {
        const int type = DefaultAcctType > 0 ? DefaultAcctType : 1;
        Set(d, "AcctType", Variant(type));
        Set(d, "Levels", Variant(1));
        Set(d, "PLevelCode", Variant(finance::ClassRoot(type)));
        if (!DefaultDC.isEmpty())
            Set(d, "DC", Variant(DefaultDC));
        if (!DefaultCurrCode.isEmpty())
            Set(d, "CurrCode", Variant(DefaultCurrCode));
    }
    UpdateState();
}

void TFinAccountingEntryMForm::FilterParentList()
{
    if (m_loading || !cdsData->Active() || Int(*cdsData, "Levels") <= 0)
        return;
    // Switching the filter off and on makes the rows be judged again by the account's present type
    // and level.
    cdsPAccount->SetFiltered(false);
    cdsPAccount->SetFiltered(true);
}

// Called once the parent list is up to date. The parent code from the load goes along, so Refilter
// can tell it from a parent chosen since.
void TFinAccountingEntryMForm::FillPositionList()
{
    if (m_loading || !cdsPosition->Active() || !cdsPAccount->Active() || !cdsData->Active())
        return;
    const std::optional<QString> place =
        LevelNodeEdit::Refilter(*cdsPosition, *cdsData, Columns(), m_loaded.parentCode);
    // With no suitable place the editor becomes null, and the required check in SaveAccount asks
    // the user to choose one.
    edPosition->SetEditValue(place ? Variant(*place) : Variant::Null());
}

int TFinAccountingEntryMForm::ChosenPosition() const
{
    const QString chosen = edPosition->EditValue().IsNull() ? QString() : edPosition->EditValue().ToString();
    return LevelNodeEdit::PlaceNumber(*cdsPosition, Columns(), chosen);
}

// Makes the unit editable only with quantity accounting, and the ComeAndGoCheck box only when the
// item format has a required item. It changes no data; clearing values that no longer fit is done
// where the choice changes.
void TFinAccountingEntryMForm::UpdateState()
{
    TChildDialogForm::UpdateState();
    if (!cdsData || !cdsData->Active())
        return;
    const bool qty = cdsData->FieldByName(QStringLiteral("QtyEnter")).AsBoolean();
    edUMCode->SetReadOnly(!qty);
    edUMCode->SetStyleController(qty ? GetWriteStyle() : GetReadStyle());
    const bool required = finance::FormatHasRequiredItem(Text(*cdsData, "ACItemFormat"));
    ckComeAndGoCheck->setEnabled(required);
}

void TFinAccountingEntryMForm::Warn(QWidget* editor, const QString& text)
{
    if (editor)
        editor->setFocus();
    QXUtils::ShowWarningInfo(text);
}

// Returns true once the account is stored, even if loading the next one fails afterwards. On false
// the dialog stays open with the input in place.
bool TFinAccountingEntryMForm::SaveAccount()
{
    // Text still sitting in an editor is not in cdsData yet, so it is posted before anything is
    // checked. edPosition is missing here because it is bound to no field.
    for (platform::ui::CustomEdit* editor : std::initializer_list<platform::ui::CustomEdit*>{
             edAcctCode, edAcctName, edHelpCode, edCurrCode, edDC, edAcctType, edLevels, edPAccount, edUMCode}) {
        if (editor->IsModified() && !editor->PostEditValue())
            return false;
    }
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();

    // Checked in this order, and only the first gap is reported. Blanks count as empty, and the
    // test looks at the displayed text, so a key that its lookup list cannot show is refused as
    // well.
    const std::pair<platform::ui::CustomEdit*, const char16_t*> required[] = {
        {edAcctCode, u"必须输入科目代码。"},
        {edAcctName, u"必须输入科目名称。"},
        {edCurrCode, u"必须选择核算货币。"},
        {edDC, u"必须选择余额方向。"},
        {edAcctType, u"必须选择科目主分类。"},
        {edLevels, u"必须选择科目所在主分类的级次。"},
        {edPAccount, u"必须选择科目所在主分类的父项科目。"},
        {edPosition, u"必须选择科目所在父项科目中的位置。"},
    };
    for (const auto& [editor, message] : required) {
        if (editor->DisplayText().trimmed().isEmpty()) {
            Warn(editor, QString::fromUtf16(message));
            return false;
        }
    }
    if (cdsData->FieldByName(QStringLiteral("QtyEnter")).AsBoolean() && edUMCode->DisplayText().trimmed().isEmpty()) {
        Warn(edUMCode, QStringLiteral("必须选择数量核算计量单位。"));
        return false;
    }

    // Carries the state noted at load, while cdsData holds the edited values; moving an account
    // thus shows as loadedPLevelCode differing from pLevelCode.
    finance::AccountSaveContext context;
    context.loadedLevelCode = m_loaded.levelCode;
    context.loadedPLevelCode = m_loaded.parentCode;
    context.loadedAcctCode = m_loaded.code;
    context.loadedPrefix = m_loaded.childrenPrefix;
    context.loadedLevels = m_loaded.levels;
    context.loadedParentID = m_loaded.parentID;
    context.pLevelCode = Text(*cdsData, "PLevelCode");
    context.afterEntry = ChosenPosition() - 2;
    context.parentText = edPAccount->DisplayText();

    int saved = 0;
    {
        QXDllExport::WaitScope wait;
        try {
            // A refusal says which editor is concerned, code or parent, and the focus goes there.
            // The other errors belong to no single field and leave the focus alone.
            saved = finance::SaveAccount(*cdsData, *MData, context);
        } catch (const finance::AccountSaveRefused& refused) {
            Warn(refused.Where() == finance::AccountSaveRefused::Focus::Code ? static_cast<QWidget*>(edAcctCode)
                                                                            : static_cast<QWidget*>(edPAccount),
                 refused.Message());
            return false;
        } catch (const finance::AccountSaveFailed& failed) {
            Warn(nullptr, failed.Message());
            return false;
        } catch (const platform::Error& e) {
            Warn(nullptr, e.Message());
            return false;
        }
    }
    // From here on the account is stored. With ckEnter ticked the user later leaves by closing,
    // which rejects the dialog, so Saved and LastAcctID hold the outcome, not the dialog result.
    LastAcctID = saved;
    DefaultLevelCode = m_loaded.levelCode;
    // Feeds NewAccountDefaults for the next account: after saving one under parent P, P is tried
    // first as the parent, so the next account starts beside the one just saved, with the same
    // level.
    DefaultPLevelCode = Text(*cdsData, "PLevelCode");
    DefaultAcctType = Int(*cdsData, "AcctType");
    DefaultDC = Text(*cdsData, "DC");
    DefaultCurrCode = Text(*cdsData, "CurrCode");
    Saved = true;
    if (ckEnter->EditValue().ToBool()) {
        // An id of -1 makes LoadAccount begin a new account and read the chart again, now with the
        // saved one in it.
        AcctID = -1;
        try {
            LoadAccount();
        } catch (const platform::Error& e) {
            QXUtils::ShowWarningInfo(e.Message());
        }
        return true;
    }
    done(mrOk);
    return true;
}

// The picker is created at the first use and kept, so its locks and format are set anew at each
// call. Cancelling leaves the record untouched; after OK the changes are only in cdsData until the
// user saves.
void TFinAccountingEntryMForm::SelectCheckItems()
{
    if (!m_picker)
        m_picker.reset(TQXCustomForm::Create<TFinAccountingACItemMForm>(this));
    for (int slot = 0; slot < 4; ++slot)
        m_picker->SlotLocks[slot] = m_slotLocks[slot];
    m_picker->LoadFormat(Text(*cdsData, "ACItemFormat"));
    if (m_picker->exec() != mrOk)
        return;
    const finance::FormatText chosen = m_picker->ReadFormat();
    cdsData->Edit();
    const QString stored = finance::StoredFormat(chosen.format);
    // A null text stands for no format and is stored as a null field, so isNull is tested here and
    // not isEmpty.
    if (stored.isNull())
        cdsData->FieldByName(QStringLiteral("ACItemFormat")).Clear();
    else
        Set(*cdsData, "ACItemFormat", Variant(stored));
    if (chosen.description.isEmpty())
        cdsData->FieldByName(QStringLiteral("ACItemDesc")).Clear();
    else
        Set(*cdsData, "ACItemDesc", Variant(chosen.description));
    const bool required = finance::FormatHasRequiredItem(stored);
    ckComeAndGoCheck->setEnabled(required);
    // The box was just disabled and the user could not untick it any more, so a flag that has lost
    // its required item is cleared here.
    if (!required && cdsData->FieldByName(QStringLiteral("ComeAndGoCheck")).AsBoolean())
        Set(*cdsData, "ComeAndGoCheck", Variant(false));
}
