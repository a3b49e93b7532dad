/*
 * Shows the item sources of suppliers or of customers as a read-only grid, with one form class
 * serving both and a SourceSide supplying the names that differ. The constructor builds the
 * widgets and the closed dataset; PrepareModule then reads the access level, sets the buttons and
 * formats and runs the first load. Searching, filtering and changing the row limit share WhereText
 * and TopCount, and each ends in LoadData. Adding and editing go to a modal entry dialog that gets
 * this list's dataset, while deleting, toggling validity and counting accessories change the
 * focused row here and send it through Save.
 */
#include "modules/originsbook/SourceListForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/originsbook/SourceEntryForm.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;
using namespace originsbook;

namespace originsbook {

// Save passes every caught failure through here. The "已被使用" wording counts only when a row was
// being deleted: the same words after a validity toggle come back unchanged. With DesignModule
// set, the raw message is returned in all cases.
QString SaveFailureText(const QString& message, bool deleted)
{
    // An apply conflict (the row changed or gone since it was read) and a
    // delete that a reference refuses are told in the fixed text; every
    // other failure (rights, a refused value, the connection) in its own.
    const bool conflict = message.contains(QStringLiteral("changed by another user"));
    const bool referenced = deleted && message.contains(QStringLiteral("已被使用"));
    if (QXDllExport::SysValues.DesignModule || !(conflict || referenced))
        return message;
    return QStringLiteral("删除记录已经被使用。");
}

// A caption that is empty or holds only blanks falls back to "存货", so the title built in
// PrepareModule never lacks its item word.
QString ItemWord()
{
    const QString text = QXFrame::PartNameCaption.trimmed();
    return text.isEmpty() ? QStringLiteral("存货") : text;
}

} // namespace originsbook

namespace {

// The constructor looks up FixLead, VarLead and Price by field name and uses the columns at once,
// so these rows must stay in the table.
const ColumnSpec SupplierColumns[] = {
    {"SourceID", "SourceID", 60, false},      {"SuppCode", "供应商号", 80},         {"PartCode", "存货编码", 90},
    {"PartDesc", "存货描述", 150},            {"UMName", "计量单位", 60},           {"Qty", "报价数量", 80},
    {"Price", "供应商报价", 100},             {"AskDate", "最近收货日期", 90},      {"BusiTotal", "总收货金额", 100},
    {"FreeTxt", "自由文本", 120},             {"FixLead", "固定提前期", 70},        {"VarLead", "变动提前期", 70},
    {"Source", "有效", 40},                   {"SuppName", "供应商名称", 150},      {"ValidFrom", "有效日期", 90, false},
    {"ValidTo", "失效日期", 90, false},       {"CurrStock", "当前存量", 80, false}, {"MCName", "分类", 90},
    {"PartNum", "供应商料号", 100},           {"SuppPDesc", "供应商存货描述", 150}};

// Some fields mean something else than on the supplier side: Qty is the total shipped here but the
// quoted quantity there, and Price is the latest selling price instead of the supplier's quote.
// PrepareModule formats Qty, CurrStock, Price and BusiTotal by name, so they must stay.
const ColumnSpec CustomerColumns[] = {
    {"SourceID", "SourceID", 60, false}, {"CustCode", "客户号", 80},     {"PartCode", "存货编码", 90},
    {"PartDesc", "存货描述", 150},       {"DefProp0", "属性 0", 70},     {"DefProp1", "属性 1", 70},
    {"DefProp2", "属性 2", 70},          {"DefProp3", "属性 3", 70},     {"DefProp4", "属性 4", 70},
    {"DefProp5", "属性 5", 70},          {"DefProp6", "属性 6", 70},     {"DefProp7", "属性 7", 70},
    {"DefProp8", "属性 8", 70},          {"DefProp9", "属性 9", 70},     {"UMName", "计量单位", 60},
    {"CurrStock", "当前存量", 80},       {"Qty", "总发货量", 80},        {"BusiTotal", "总发货额", 100},
    {"Price", "最近售价", 90},           {"AskDate", "最近发货", 90},    {"FixLead", "固定提前期", 70},
    {"VarLead", "变动提前期", 70},       {"FreeTxt", "自由文本", 120},   {"MCName", "分类", 90},
    {"Source", "有效", 40},              {"CustName", "客户名称", 150},  {"PartNum", "客户料号", 100},
    {"CustPDesc", "客户存货描述", 150}};

// The sides are told apart by objType alone, so the two must keep different values.
bool Customer(const SourceSide& side) { return side.objType == CustomerSide().objType; }

} // namespace

// No rows are read here. The dataset only learns its provider and connection, and the first load
// waits for PrepareModule, which knows the access level and the session's formats.
TSourceListForm::TSourceListForm(const SourceSide& side) : m_side(side)
{
    const QString party = QString::fromUtf8(side.partyWord);
    setWindowTitle(party + QStringLiteral("存货"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    const QString items = party + QStringLiteral("存货");
    // The customer list also names its delete and filter buttons.
    const auto customerHint = [&side](const QString& hint) { return Customer(side) ? hint : QString(); };
    // The object names are keys: PrepareModule finds these buttons by them to set their enabled
    // state, so a renamed button must be renamed there too.
    const struct {
        const char* text;
        const char* name;
        QString hint;
        void (TSourceListForm::*action)();
    } commands[] = {{"添加", "sbNew", QStringLiteral("添加") + items, &TSourceListForm::AddRows},
                    {"修改", "sbEdit", QStringLiteral("修改") + items, &TSourceListForm::EditRow},
                    {"删除", "sbDelete", customerHint(QStringLiteral("删除") + items), &TSourceListForm::DeleteRow},
                    {"失效", "sbLapse", QStringLiteral("修改") + items + QStringLiteral("失效"),
                     &TSourceListForm::ToggleValid}};
    for (const auto& c : commands) {
        // The member pointer is copied because the click handler outlives the constructor, while c
        // refers to an element of a local array.
        const auto action = c.action;
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name), c.hint,
                                       [this, action] { (this->*action)(); });
    }
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { if (HasRows()) First(); }, [this] { if (HasRows()) Prior(); },
        [this] { if (HasRows()) Next(); }, [this] { if (HasRows()) Last(); });
    // The filters by the focused row (hidden: the shell's menu runs them).
    const struct {
        const char* text;
        const char* name;
        QString hint;
        // This name is used twice by FilterBy, as the field read from the focused row and as the
        // column in the condition, so it must be an integer field known to both the dataset and
        // the server's query.
        const char* field;
    } filters[] = {{"存货组", "btnGroupBy", customerHint(QStringLiteral("显示当前存货组的全部") + items), "MCa"},
                   {"分类", "QXSpeedButton15", customerHint(QStringLiteral("显示当前存货分类的全部") + items), "MCID"},
                   {side.partyWord, "QXSpeedButton1",
                    customerHint(QStringLiteral("显示") + party + QStringLiteral("的全部存货")), side.partyID},
                   {"同存货", "sbForList", customerHint(QStringLiteral("显示当前存货的全部") + items), "PartID"}};
    for (const auto& f : filters) {
        const QString field = QLatin1String(f.field);
        QToolButton* b = ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(f.text),
                                                        QLatin1String(f.name), f.hint, [this, field] { FilterBy(field); });
        b->setVisible(false);
    }
    tools->addStretch(1);
    layout->addWidget(toolbar);

    const ListFormBars::SearchRow search = ListFormBars::AddSearchRow(this, layout, QStringLiteral("查找 - "));
    edValue = search.value;
    edTop = search.top;

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(side.provider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("SourceID"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    if (Customer(side))
        platform::ui::AddColumns(*view, QStringLiteral("col"), CustomerColumns);
    else
        platform::ui::AddColumns(*view, QStringLiteral("col"), SupplierColumns);
    for (const char* lead : {"FixLead", "VarLead"})
        view->ColumnByFieldName(QLatin1String(lead))->SetDisplayFormat(QStringLiteral(",0 天"));
    // Only supplier prices get this fixed RMB format; the customer list takes its price format
    // from the session in PrepareModule.
    if (!Customer(side))
        view->ColumnByFieldName(QStringLiteral("Price"))->SetDisplayFormat(QStringLiteral(",0.00#### RMB;-,0.00#### RMB"));
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (HasRows())
            ListFormBars::Run(this, [this] { EditRow(); });
    });
    // editingFinished comes on Enter and can also come when the box loses focus, so Search has to
    // cope with being called without a new text.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        edValue->setFocus();
        ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); });
    });
}

TSourceListForm::~TSourceListForm() = default;

// The side is fixed for the life of the form; apart from it and the object name, everything is
// inherited.
TSuppSourceBForm::TSuppSourceBForm() : TSourceListForm(SupplierSide())
{
    setObjectName(QStringLiteral("SuppSourceBForm"));
}

TCustSourceBForm::TCustSourceBForm() : TSourceListForm(CustomerSide())
{
    setObjectName(QStringLiteral("CustSourceBForm"));
}

// Searches nested children too and gives null for an unknown name. Callers use the result
// unchecked, so they may pass only names the constructor has set.
QToolButton* TSourceListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Active is tested first so that a dataset not yet opened counts as having no rows.
bool TSourceListForm::HasRows() const
{
    return cdsData->Active() && !cdsData->IsEmpty();
}

// Levels 1 and 2 may write, level 3 may only read, and any other level disables both groups of
// buttons. At level 3, for example, the filters and arrows work while add, edit, delete and lapse
// are off; a double click still opens the dialog, in browse mode.
void TSourceListForm::PrepareModule(bool& canShow)
{
    SetObjType(m_side.objType);
    m_level = AccessLevel();
    const bool reads = m_level >= 1 && m_level <= 3;
    const bool writes = m_level == 1 || m_level == 2;
    for (const char* name : {"btnGroupBy", "QXSpeedButton15", "QXSpeedButton1", "sbForList"})
        Button(name)->setEnabled(reads);
    for (const char* name : {"sbFrist", "sbPrior", "sbNext", "sbLast"})
        if (QWidget* arrow = findChild<QWidget*>(QLatin1String(name)))
            arrow->setEnabled(reads);
    for (const char* name : {"sbNew", "sbEdit", "sbDelete", "sbLapse"})
        Button(name)->setEnabled(writes);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QString::fromUtf8(m_side.partyWord) + ItemWord());
    SetSubTitle(QStringLiteral("清单"));
    if (Customer(m_side)) {
        // The customer list shows quantities and amounts as the session does.
        platform::ui::GridView* view = GridView();
        for (const char* qty : {"Qty", "CurrStock"})
            view->ColumnByFieldName(QLatin1String(qty))->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);
        for (const char* amount : {"Price", "BusiTotal"})
            view->ColumnByFieldName(QLatin1String(amount))->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    }
    TopCount = QXFrame::CFindTopCount;
    // Setting the value from code does not emit editingFinished, so ApplyTop is not triggered. The
    // single load comes last, once the row limit and the order text are in place.
    edTop->setValue(TopCount);
    // The party's code leads, so one party's rows stay together; with a partyCode of SuppCode the
    // order is "SuppCode, PartCode, PartNum, PartIndex".
    FixedOrderText = QStringLiteral("%1, PartCode, PartNum, PartIndex").arg(QLatin1String(m_side.partyCode));
    LoadData(true);
}

// Typing "A1" finds item codes beginning with A1, party codes, category codes and category names
// equal to A1, and item descriptions or party names containing A1. The condition replaces one left
// by FilterBy rather than narrowing it.
void TSourceListForm::Search(const QString& text)
{
    if (text.isEmpty()) {
        // Nothing was filtered, so leaving the empty box costs no reload. If a search or filter is
        // in force, an empty text removes it and loads again.
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
    } else {
        const QString party = QLatin1String(m_side.partyCode);
        // All values go in through one arg call, which substitutes in a single pass. With chained
        // calls, a typed "%2" would itself be taken for a placeholder.
        WhereText = QStringLiteral("PartCode Like %1 OR %2 = %3 OR MCCode = %3 OR MCName = %3 OR PartDesc Like %4 "
                                   "OR %5 Like %4")
                        .arg(Literal(QString(), text, QStringLiteral("%")), party, Literal(QString(), text, QString()),
                             Literal(QStringLiteral("%"), text, QStringLiteral("%")), QLatin1String(m_side.partyName));
    }
    LoadData(true);
    if (Customer(m_side))
        edValue->setFocus();
}

void TSourceListForm::ApplyTop(int count)
{
    // A negative limit becomes 0, so -5 gives a TopCount of 0, and the box is then corrected to
    // show the limit in use.
    TopCount = count < 0 ? 0 : count;
    if (edTop->value() != TopCount)
        edTop->setValue(TopCount);
    LoadData(true);
}

void TSourceListForm::FilterBy(const QString& field)
{
    if (!HasRows())
        return;
    const platform::Field& f = cdsData->FieldByName(field);
    // A focused row with MCID 12 gives "MCID = 12", and a null field is written as 0. The new
    // condition replaces any search or earlier filter, and it must be built before LoadData
    // replaces the rows it is read from.
    WhereText = field + QStringLiteral(" = ") + QString::number(f.IsNull() ? 0 : f.AsInteger());
    LoadData(true);
}

TSourceEntryForm& TSourceListForm::Dialog()
{
    // The dialog is made on first use and then reused, so it keeps its state between showings. The
    // cast gives both branches a common base type, without which the conditional would not
    // compile.
    if (!m_dialog)
        m_dialog = Customer(m_side) ? static_cast<TSourceEntryForm*>(TQXCustomForm::Create<TCustSourceEForm>(this))
                                    : TQXCustomForm::Create<TSuppSourceEForm>(this);
    return *m_dialog;
}

void TSourceListForm::OpenDialog(bool newRow)
{
    TSourceEntryForm& dialog = Dialog();
    // emInsert stands for "may write" here, even when an existing row is opened; which row is
    // meant is told by SourceID.
    dialog.SetEditMode(m_level == 1 || m_level == 2 ? TQXCustomForm::emInsert : TQXCustomForm::emBrowse);
    dialog.ListData = cdsData;
    // An empty list also leads to a new entry. All four values are reset because the reused dialog
    // still holds those of its last showing.
    if (newRow || !HasRows()) {
        dialog.SourceID = -1;
        dialog.PartyID = 0;
        dialog.PartyCode.clear();
        dialog.PartyName.clear();
    } else {
        const auto text = [this](const char* field) { return cdsData->FieldByName(QLatin1String(field)).AsString(); };
        dialog.SourceID = cdsData->FieldByName(QStringLiteral("SourceID")).AsInteger();
        dialog.PartyID = cdsData->FieldByName(QLatin1String(m_side.partyID)).AsInteger();
        dialog.PartyCode = text(m_side.partyCode);
        dialog.PartyName = text(m_side.partyName);
    }
    // exec returns only when the dialog is closed. The dialog was given this list's own dataset,
    // so whether the list is empty can be judged only afterwards.
    dialog.exec();
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TSourceListForm::AddRows()
{
    if (m_level == 1 || m_level == 2)
        OpenDialog(true);
}

// There is no level check because OpenDialog shows the row in browse mode to those who may not
// write.
void TSourceListForm::EditRow()
{
    if (HasRows())
        OpenDialog(false);
}

// Sends the pending changes in one transaction; Commit is reached only if the id and the apply
// both succeed. A failure is rethrown with the text from SaveFailureText, and the pending changes
// are left as they are, so undoing them is up to the caller.
void TSourceListForm::Save()
{
    const bool deleted = m_deleting;
    QXDllExport::WaitScope wait;
    try {
        QXDllExport::ServerTransaction transaction;
        // After a delete the list may be empty, hence the HasRows test before reading the row. A
        // SourceID of -1 marks a row without a real id; it gets one of the side's entity class
        // before the updates are sent.
        if (HasRows() && cdsData->FieldByName(QStringLiteral("SourceID")).AsInteger() == -1) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("SourceID"))
                .SetAsInteger(QXDllExport::GetNewEntityID(QLatin1String(m_side.entityTag), true));
            cdsData->Post();
        }
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
    } catch (const std::exception& e) {
        throw platform::Error(SaveFailureText(platform::MessageOf(e), deleted));
    }
}

void TSourceListForm::DeleteRow()
{
    if (!HasRows() || !(m_level == 1 || m_level == 2))
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择记录行？")) != 1)
        return;
    cdsData->Delete();
    // Tells Save that a failure belongs to a delete. It is cleared on both paths, since a leftover
    // flag would make a later failed toggle read like a refused delete.
    m_deleting = true;
    try {
        Save();
    } catch (...) {
        m_deleting = false;
        // The row is already gone from the local dataset, so a refused delete has to be undone
        // here to bring it back into the list.
        cdsData->CancelUpdates();
        throw;
    }
    m_deleting = false;
}

void TSourceListForm::ToggleValid()
{
    if (!HasRows() || !(m_level == 1 || m_level == 2))
        return;
    platform::Field& valid = cdsData->FieldByName(QStringLiteral("Source"));
    // Null counts as not valid, so the first toggle of such a row makes it valid; after that it
    // switches between true and false.
    const bool was = !valid.IsNull() && valid.AsBoolean();
    cdsData->Edit();
    valid.SetAsBoolean(!was);
    cdsData->Post();
    try {
        Save();
    } catch (...) {
        // Drops the posted change so that the grid does not show a validity the server has not
        // stored.
        cdsData->CancelUpdates();
        throw;
    }
}

// The count returned by ShowAccessories is written to the focused row and saved at once, so the
// list shows it without a reload.
void TSourceListForm::Accessories()
{
    if (!HasRows())
        return;
    const int count = ShowAccessories(m_side.objType, cdsData->FieldByName(QStringLiteral("SourceID")).AsInteger(),
                                      QString(), 0);
    cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("AccesCount")).SetAsInteger(count);
    cdsData->Post();
    Save();
}

void TSourceListForm::UpdateShellActions()
{
    // The base class goes first so that the state set below for "BillAccessories" is the one that
    // remains. Without a shell there is nothing more to set.
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), HasRows(), true);
}
