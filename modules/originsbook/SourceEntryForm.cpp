/*
 * Edits the item-source rows of one customer or supplier in a grid and saves them together. One
 * class serves both sides: a SourceSide supplies the providers, field names and wording, and two
 * small subclasses choose the side. Showing the dialog loads the party's rows through ShowRows; a
 * typed or picked party loads them again, and from then on the party is fixed. Typed and picked
 * items both end in FillFromItem, and a row that is posted passes CheckRow first. New rows carry
 * negative temporary ids until SaveRows numbers them and sends everything in one transaction.
 * PartyID, SourceID and m_loading are the shared state that decides what is locked, located or
 * ignored.
 */
#include "modules/originsbook/SourceEntryForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "client/QXListDataDM.h"
#include "framework/ListFormBars.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/originsbook/SourceListForm.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::ColumnSpec;
using namespace originsbook;

namespace {

// The side is told by its objType alone; whatever differs from the customer side's value is
// treated as the supplier.
bool IsCustomer(const SourceSide& side) { return side.objType == CustomerSide().objType; }

// The side's picker of a twin pair, made on first use.
template <class Customer, class Supplier, class Base>
Base& SidePicker(std::unique_ptr<Base>& picker, bool customer, QWidget* owner)
{
    // The side matters on the first call only. Later calls return the same dialog with the state
    // of its last showing, so callers must reset what they do not want carried over.
    if (!picker) {
        if (customer)
            picker.reset(TQXCustomForm::Create<Customer>(owner));
        else
            picker.reset(TQXCustomForm::Create<Supplier>(owner));
    }
    return *picker;
}

// A field the data set lacks reads as empty text, so callers can ask for columns that not every
// provider delivers.
QString Text(const ClientDataSet& ds, const QString& field)
{
    const Field* f = ds.FindField(field);
    return f ? f->AsString() : QString();
}

// A field of the account set's item custom-column definitions.
QString PartCustomText(const QString& field)
{
    // A missing, closed or empty packet and an unknown field all give empty text. Callers read
    // that as "nothing defined": no caption, or check class 0.
    const ClientDataSet* packet = QXDllExport::PartCustomData;
    const Field* f = packet && packet->Active() && !packet->IsEmpty() ? packet->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

// The item lists give one row per item and site it has a stock row at
// (at most one per site): this many rows in code order hold the first two
// items that match.
int RowsForTwoItems()
{
    // With 3 sites the result is 4: one item can fill at most 3 rows, so a fourth row must belong
    // to another item. Without a plant list it is 2.
    int sites = 0;
    try {
        const ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
        sites = plants.Active() ? plants.RecordCount() : 0;
    } catch (const platform::Error&) {
        // no plant list in the session
    }
    return std::max(2, sites + 1);
}

// A count of the session row (PartPropCount, PartFixcolCount); -1 when the
// session has none.
int SessionCount(const char* field)
{
    // -1 keeps "not known" apart from a real count of 0, which would hide all the property columns
    // in SetUpColumns.
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* f = init && init->Active() && !init->IsEmpty() ? init->FindField(QLatin1String(field)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

} // namespace

// Builds the controls, columns and handlers but loads nothing; the rows come with the first
// showEvent. The handlers that can throw are mostly run through ListFormBars::Run with this dialog
// as owner.
TSourceEntryForm::TSourceEntryForm(const SourceSide& side, QWidget* parent) : TChildDialogForm(parent), m_side(side)
{
    const QString party = QString::fromUtf8(side.partyWord);
    setWindowTitle(QStringLiteral("编辑"));
    resize(860, 480);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QLatin1Char(' ') + party + QStringLiteral("存货：维护"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);

    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(party, bar));
    edPartyCode = new platform::ui::ButtonEdit(bar);
    edPartyCode->setObjectName(IsCustomer(side) ? QStringLiteral("edCustCode") : QStringLiteral("edSuppCode"));
    line->addWidget(edPartyCode);
    edPartyName = new QLineEdit(bar);
    edPartyName->setObjectName(IsCustomer(side) ? QStringLiteral("edCustName") : QStringLiteral("edSuppName"));
    edPartyName->setReadOnly(true);
    line->addWidget(edPartyName, 1);
    sbNew = ListFormBars::AddCommandButton(this, bar, line, QStringLiteral("新建"), QStringLiteral("sbNew"), QString(),
                                           [this] { NewRow(); });
    sbDelete = ListFormBars::AddCommandButton(this, bar, line, QStringLiteral("删除"), QStringLiteral("sbDelete"),
                                              QString(), [this] { DeleteRow(); });
    // Batch entry exists for customers only, which is why ShowRows tests btnBatch before it
    // enables the button.
    if (IsCustomer(side)) {
        btnBatch = ListFormBars::AddCommandButton(this, bar, line, QStringLiteral("批录存货"), QStringLiteral("btn"),
                                                  QString(), [this] { BatchEntry(); });
    }
    // Makes one handler per arrow button. The numbers are MoveTo's cases: 0 first, 1 previous, 2
    // next, 3 last.
    const auto move = [this](int where) { return [this, where] { ListFormBars::Run(this, [this, where] { MoveTo(where); }); }; };
    ListFormBars::AddArrowButtons(bar, line, move(0), move(1), move(2), move(3));
    layout->addWidget(bar);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(side.provider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    // A shared look-up set for parties, items and property values. Its provider changes with each
    // use, so a user closes it and sets provider and command text anew, and must not expect its
    // rows to survive another look-up.
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    // Separate from cdsPublic because FillFromItem reads the item's details while the item itself
    // may still be the current row of cdsPublic; using that set again would close the row being
    // copied.
    cdsPartInfo = CreateClientDataSet(QStringLiteral("cdsPartInfo"));
    cdsPartInfo->SetProviderName(QStringLiteral("QX_BMListSourcePart"));
    cdsPartInfo->SetRemoteServer(QXDllExport::ShellConnection);
    m_view = grid->CreateView();
    m_view->setObjectName(QStringLiteral("tvData"));
    m_view->SetDataSet(cdsData);
    m_view->SetKeyFieldNames(QStringLiteral("SourceID"));
    const bool customer = IsCustomer(side);
    std::vector<ColumnSpec> columns = {{"SourceID", "SourceID", 60, false},
                                       {"PartCode", "存货编码", 100},
                                       {"PartNum", customer ? "客户货号" : "供方货号", 100},
                                       {side.partyDesc, customer ? "客户存货描述" : "供方存货描述", 160},
                                       {"Price", customer ? "最近售价" : "最近进价", 90},
                                       {"FeePrice", "加工费", 80},
                                       {"UMName", "计量单位", 60}};
    static const char* const props[] = {"DefProp0", "DefProp1", "DefProp2", "DefProp3", "DefProp4",
                                        "DefProp5", "DefProp6", "DefProp7", "DefProp8", "DefProp9"};
    static const char* const propCaptions[] = {"属性 0", "属性 1", "属性 2", "属性 3", "属性 4",
                                               "属性 5", "属性 6", "属性 7", "属性 8", "属性 9"};
    // All ten property columns are made here. SetUpColumns hides the ones the account set does not
    // use, once the session's count can be read.
    for (int i = 0; i < 10; ++i)
        columns.push_back({props[i], propCaptions[i], 70});
    columns.insert(columns.end(), {{"Source", "有效", 40},
                                   {"FreeTxt", "自由文本", 120},
                                   {"FixLead", "固定提前期", 70, false},
                                   {"VarLead", "变动提前期", 70, false},
                                   {"AskDate", "最近交易", 90, !customer},
                                   {"Qty", customer ? "总发货量" : "总订购量", 80, false},
                                   {"BusiTotal", "总交易金额", 100, false},
                                   {"MCName", "分类", 90}});
    if (customer) {
        columns.push_back({"PartDesc", "存货描述", 150, false});
        columns.push_back({"CurrStock", "客户存量", 80, false});
    }
    platform::ui::AddColumns(*m_view, QStringLiteral("col"), columns);
    for (const char* readOnly : {"UMName", "MCName"})
        m_view->ColumnByFieldName(QLatin1String(readOnly))->SetReadOnly(true);
    m_view->ColumnByFieldName(QStringLiteral("Source"))->SetEditorKind(platform::ui::EditorKind::CheckBox);
    for (const auto& [field, format] : {std::pair{"Price", ",0.00####"}, std::pair{"FeePrice", ",0.00####;-,0.00####"},
                                        std::pair{"FixLead", ",0 天"}, std::pair{"VarLead", ",0 天"}})
        m_view->ColumnByFieldName(QLatin1String(field))->SetDisplayFormat(QString::fromUtf8(format));
    // The item code and the property cells: typed (their fields' OnSetText)
    // or picked by the cell's button.
    platform::ui::GridColumn* partCode = m_view->ColumnByFieldName(QStringLiteral("PartCode"));
    partCode->SetEditorKind(platform::ui::EditorKind::Button);
    connect(partCode, &platform::ui::GridColumn::ButtonClick, this,
            [this](int) { ListFormBars::Run(this, [this] { PickItem(); }); });
    // The index is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    for (int i = 0; i < 10; ++i) {
        platform::ui::GridColumn* prop = m_view->ColumnByFieldName(QStringLiteral("DefProp%1").arg(i));
        prop->SetEditorKind(platform::ui::EditorKind::Button);
        connect(prop, &platform::ui::GridColumn::ButtonClick, this,
                [this, i](int) { ListFormBars::Run(this, [this, i] { PickProperty(i); }); });
    }
    m_view->installEventFilter(this);
    AttachGrid(grid);
    SetGridView(m_view);
    SetMainDataSet(cdsData);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("保存"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("关闭"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { SaveRows(); }); });
    // Closing drops the list's pending changes and ends with 2, which is neither QDialog::Rejected
    // (0) nor the 1 SaveRows ends with. A caller can therefore tell closing from saving.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (ListData)
            ListData->CancelUpdates();
        done(2);
    });
    // ShowRows writes the code into this editor as well. That starts no second search, because
    // PartyTyped returns once a party is set or when the text is empty.
    connect(edPartyCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        if (!edPartyCode->ReadOnly())
            ListFormBars::Run(this, [this] { PartyTyped(edPartyCode->EditText().trimmed()); });
    });
    connect(edPartyCode, &platform::ui::CustomEdit::ButtonClick, this,
            [this](int) { ListFormBars::Run(this, [this] { PickParty(); }); });

    // Every Post in this class passes through here, so an exception from CheckRow stops the row
    // from being posted, whether the user or the code asked for it.
    cdsData->BeforePost = [this](ClientDataSet&) { CheckRow(); };
    // Keeps SourceID on the current row. It must stay quiet during loading: opening the set moves
    // the cursor, and SourceID would be overwritten before ShowRows can locate the row it names.
    cdsData->AfterScroll = [this](ClientDataSet& ds) {
        if (m_loading)
            return;
        SourceID = ds.IsEmpty() ? -1 : ds.FieldByName(QStringLiteral("SourceID")).AsInteger();
        LockParty();
    };
}

// Both hooks capture this. They are taken off here so that a data set closed later, while the base
// part is torn down, cannot call into a dialog that is already gone.
TSourceEntryForm::~TSourceEntryForm()
{
    cdsData->BeforePost = nullptr;
    cdsData->AfterScroll = nullptr;
}

TSuppSourceEForm::TSuppSourceEForm(QWidget* parent) : TSourceEntryForm(SupplierSide(), parent)
{
    setObjectName(QStringLiteral("SuppSourceEForm"));
}

TCustSourceEForm::TCustSourceEForm(QWidget* parent) : TSourceEntryForm(CustomerSide(), parent)
{
    setObjectName(QStringLiteral("CustSourceEForm"));
}

void TSourceEntryForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would throw away rows not yet saved, so only a show made by the
    // program loads them.
    TChildDialogForm::showEvent(event);
    if (event->spontaneous())
        return;
    FitToWholeRows();
    ListFormBars::Run(this, [this] { ShowRows(); });
}

bool TSourceEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // The grid is entered only once a party is chosen.
    if (watched == m_view && event->type() == QEvent::FocusIn && PartyID == 0 && !m_loading) {
        QApplication::beep();
        edPartyCode->setFocus();
    }
    // The focus event is passed on and not eaten; the focus has simply been moved to the party
    // editor meanwhile.
    return TChildDialogForm::eventFilter(watched, event);
}

QString TSourceEntryForm::ColumnCaption(const QString& field) const
{
    const platform::ui::GridColumn* column = m_view->ColumnByFieldName(field);
    return column ? column->Caption() : field;
}

void TSourceEntryForm::SetUpColumns()
{
    // Once per dialog: the account set's captions of the item code and
    // description and of the properties, the properties in use, and the
    // item's fixed columns it shows (read only).
    m_columnsReady = true;
    // Runs after cdsData is open, because the fixed columns below are made only for fields the
    // opened set really has.
    m_view->ColumnByFieldName(QStringLiteral("PartCode"))->SetCaption(QXFrame::PartCodeCaption);
    if (platform::ui::GridColumn* desc = m_view->ColumnByFieldName(QStringLiteral("PartDesc")))
        desc->SetCaption(QXFrame::PartDescCaption);
    // With a count of 3, DefProp0 to DefProp2 are shown and DefProp3 to DefProp9 hidden. With -1
    // the columns stay as they were built.
    const int propCount = SessionCount("PartPropCount");
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("DefProp%1").arg(i);
        platform::ui::GridColumn* column = m_view->ColumnByFieldName(name);
        const QString caption = PartCustomText(name).trimmed();
        if (!caption.isEmpty())
            column->SetCaption(caption);
        if (propCount >= 0)
            column->SetVisible(i < propCount);
    }
    // An unknown count (-1) gives no turn of the loop, and 20 is the cap because FillFromItem
    // copies PartProp1 to PartProp20. The loop also ends at the first number without a field, so a
    // gap hides the ones after it.
    const int fixed = std::min(SessionCount("PartFixcolCount"), 20);
    for (int n = 1; n <= fixed && cdsData->FindField(QStringLiteral("PartProp%1").arg(n)); ++n) {
        const QString name = QStringLiteral("PartProp%1").arg(n);
        platform::ui::GridColumn* column = m_view->CreateColumn(name);
        column->setObjectName(QStringLiteral("col") + name);
        column->SetWidth(78);
        column->SetCaption(PartCustomText(name));
        column->SetReadOnly(true);
    }
}

// Sends text typed into a cell to the look-up methods in place of a plain assignment. It is
// repeated after each Open, as the handlers hang on the fields of the opened set. Code that calls
// SetValue goes past them.
void TSourceEntryForm::BindFields()
{
    if (Field* code = cdsData->FindField(QStringLiteral("PartCode")))
        code->OnSetText = [this](Field&, const QString& text) { ItemTyped(text.trimmed()); };
    for (int i = 0; i < 10; ++i)
        if (Field* prop = cdsData->FindField(QStringLiteral("DefProp%1").arg(i)))
            prop->OnSetText = [this, i](Field&, const QString& text) { PropertyTyped(i, text.trimmed()); };
}

void TSourceEntryForm::LockParty()
{
    // The party can be chosen only while none is set and no stored row is current. New rows have
    // negative ids, so for them it is the PartyID test that keeps the editor locked.
    const bool open = SourceID <= 0 && PartyID == 0 && !Browsing();
    edPartyCode->SetReadOnly(!open);
    edPartyCode->SetStyleController(open ? GetWriteStyle() : GetReadStyle());
}

// Loads the party's rows and then decides where the user starts: on the row SourceID names, in the
// party editor, or on a new row. It runs on showing and again after a party was chosen, when it
// replaces what the grid held.
void TSourceEntryForm::ShowRows()
{
    QXDllExport::WaitScope wait;
    const bool browse = Browsing();
    sbNew->setEnabled(!browse);
    sbDelete->setEnabled(!browse);
    if (btnBatch)
        btnBatch->setEnabled(!browse);
    m_view->SetEditing(!browse);
    // Holds AfterScroll back while the set is closed and opened, so SourceID keeps the row the
    // caller asked for.
    m_loading = true;
    edPartyCode->SetEditValue(Variant(PartyCode));
    edPartyName->setText(PartyName);
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE %1 = %2 ORDER BY PartCode, PartNum, PartIndex")
                                .arg(QLatin1String(m_side.partyID))
                                .arg(PartyID));
    cdsData->Open();
    if (!m_columnsReady)
        SetUpColumns();
    BindFields();
    // The reloaded set holds no temporary rows, so the counter may begin at -1 again, and no
    // deletion is pending any more.
    m_nextTemporary = -1;
    m_deletedRows = false;
    m_loading = false;
    // Example: SourceID -1 with PartyID 7 opens a new row for party 7; SourceID -1 with PartyID 0
    // puts the cursor into the party editor. m_loading is already false, so the scroll made by
    // Locate updates SourceID and the lock.
    if (SourceID >= 0)
        cdsData->Locate(QStringLiteral("SourceID"), Variant(SourceID));
    else if (PartyID == 0)
        edPartyCode->setFocus();
    else if (!browse)
        NewRow();
    LockParty();
}

void TSourceEntryForm::PartyTyped(const QString& code)
{
    // Once a party is set or a stored row is current, the text no longer changes it; otherwise
    // rows already entered would end up under another party.
    if (SourceID > 0 || PartyID != 0 || code.isEmpty())
        return;
    // Takes the first party whose code begins with the text. All three values go in with a single
    // arg call, so a %1 inside the typed text is not taken for a placeholder. No match is not an
    // error and leaves the typed text alone.
    cdsPublic->Close();
    cdsPublic->SetProviderName(QLatin1String(m_side.partyProvider));
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE %1 Like %2%3")
                                  .arg(QLatin1String(m_side.partyCode), Literal(QString(), code, QStringLiteral("%")),
                                       QLatin1String(m_side.partyOrder)));
    cdsPublic->Open();
    if (cdsPublic->IsEmpty())
        return;
    PartyID = cdsPublic->FieldByName(QLatin1String(m_side.partyID)).AsInteger();
    PartyCode = Text(*cdsPublic, QLatin1String(m_side.partyCode));
    PartyName = Text(*cdsPublic, QLatin1String(m_side.partyName));
    ShowRows();
}

TSelPartnerForm& TSourceEntryForm::PartyPicker()
{
    return SidePicker<TSelCustomerForm, TSelSupplierForm>(m_partyPicker, IsCustomer(m_side), this);
}

// Same outcome as PartyTyped, but from the picker's current row. The guards come first, so the
// picker does not even open once the party is fixed.
void TSourceEntryForm::PickParty()
{
    if (SourceID > 0 || PartyID != 0 || Browsing())
        return;
    TSelPartnerForm& picker = PartyPicker();
    if (picker.exec() != QDialog::Accepted || !picker.cdsData->Active() || picker.cdsData->IsEmpty())
        return;
    PartyID = picker.cdsData->FieldByName(QLatin1String(m_side.partyID)).AsInteger();
    PartyCode = Text(*picker.cdsData, QLatin1String(m_side.partyCode));
    PartyName = Text(*picker.cdsData, QLatin1String(m_side.partyName));
    ShowRows();
}

void TSourceEntryForm::MoveTo(int where)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    switch (where) {
    // Going to the first row checks the current one before the cursor moves; an incomplete row
    // throws and the cursor stays.
    case 0:
        CheckRow();
        cdsData->First();
        break;
    case 1:
        cdsData->Prior();
        break;
    case 2:
        cdsData->Next();
        break;
    default:
        cdsData->Last();
        break;
    }
}

// Needs a chosen party, because its id, code and name are written into the row. A pending row is
// posted first and so checked; if that fails, no row is appended and no temporary id is used up.
void TSourceEntryForm::NewRow()
{
    if (Browsing())
        return;
    if (PartyID == 0) {
        edPartyCode->setFocus();
        throw platform::Error(QStringLiteral("必须输入") + QString::fromUtf8(m_side.partyWord) + QStringLiteral("。"));
    }
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    // A decreasing counter: deleted new rows never give their key again.
    const int temporary = m_nextTemporary--;
    cdsData->Append();
    // Fields the side's provider does not deliver are skipped, so one list of defaults serves both
    // sides.
    const auto set = [this](const char* field, const Variant& value) {
        if (Field* f = cdsData->FindField(QLatin1String(field)))
            f->SetValue(value);
    };
    set("SourceID", Variant(temporary));
    for (const char* zero : {"PartIndex", "FixLead", "VarLead", "CurrStock", "BusiTotal"})
        set(zero, Variant(0));
    if (m_side.zeroesQtyPrice) {
        set("Qty", Variant(0));
        set("Price", Variant(0));
    }
    set("Source", Variant(true));
    set("PartStatus", Variant(true));
    // Only the date part of the system date is used, so the time of day does not get into
    // ValidFrom and AskDate.
    const Variant today(platform::DateTime::FromDate(QXDllExport::GetSysDate().Date()));
    set("ValidFrom", today);
    set("AskDate", today);
    set(m_side.partyID, Variant(PartyID));
    set(m_side.partyCode, Variant(PartyCode));
    set(m_side.partyName, Variant(PartyName));
}

void TSourceEntryForm::CheckRow()
{
    // While rows are being loaded or walked, a row that is not being edited is not judged. An
    // edited row is checked even then, so the posts in SaveRows are still covered.
    if (m_loading && cdsData->State() == platform::dsBrowse)
        return;
    const QString code = cdsData->FieldByName(QStringLiteral("PartCode")).AsString();
    const QString desc = cdsData->FieldByName(QLatin1String(m_side.partyDesc)).AsString();
    // A row needs both the item code and the party's own description of the item. The party is
    // tested after these two, so an incomplete row reports the item first.
    if (!code.isEmpty() && !desc.isEmpty()) {
        if (edPartyName->text().isEmpty()) {
            edPartyCode->setFocus();
            throw platform::Error(QStringLiteral("必须输入") + QString::fromUtf8(m_side.partyWord) + QStringLiteral("。"));
        }
        return;
    }
    m_view->setFocus();
    throw platform::Error(QStringLiteral("必须输入") + ItemWord() + QStringLiteral("。"));
}

// Copies an item into the current row, overwriting what came from an earlier item. The item may be
// a row of cdsPublic, so nothing in here may reuse that set. The row is left open; posting it is
// up to the caller or the user.
void TSourceEntryForm::FillFromItem(const ClientDataSet& item)
{
    if (cdsData->IsEmpty() && cdsData->State() == platform::dsBrowse)
        NewRow();   // the user dropped the new row: the item gets one again
    else if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    // Copies only if both sides have the field, since the item providers do not all deliver the
    // same columns. A missing source leaves the target as it was.
    const auto copy = [this, &item](const QString& to, const QString& from) {
        Field* target = cdsData->FindField(to);
        const Field* source = item.FindField(from);
        if (target && source)
            target->SetValue(source->Value());
    };
    copy(QStringLiteral("PartID"), QStringLiteral("PartID"));
    // Written straight to the field: the typed-code rule must not run again.
    if (Field* code = cdsData->FindField(QStringLiteral("PartCode")))
        code->SetValue(Variant(Text(item, QStringLiteral("PartCode"))));
    copy(QStringLiteral("PartDesc"), QStringLiteral("PartDesc"));
    // The party's item number and description start out as our own code and description, so the
    // row already satisfies CheckRow when the item has both; the user can then type the party's
    // wording over them.
    copy(QStringLiteral("PartNum"), QStringLiteral("PartCode"));
    copy(QLatin1String(m_side.partyDesc), QStringLiteral("PartDesc"));
    // Unit code and name are taken from the same pair: the side's unit if the item has one, else
    // the basic unit. Mixing the pairs would show a name that does not belong to the code.
    const QString unit = Text(item, QLatin1String(m_side.unitField));
    if (!unit.isEmpty()) {
        copy(QStringLiteral("UMCode"), QLatin1String(m_side.unitField));
        copy(QStringLiteral("UMName"), QLatin1String(m_side.unitNameField));
    } else {
        copy(QStringLiteral("UMCode"), QStringLiteral("UMCode"));
        copy(QStringLiteral("UMName"), QStringLiteral("UMName"));
    }
    if (m_side.copiesClass)
        copy(QStringLiteral("MCName"), QStringLiteral("MCName"));
    // The property checks, note and fixed columns: the item lists carry
    // none of them, so they are read by the item's id.
    const ClientDataSet* details = &item;
    // The presence of this one field decides whether the item row brings the details itself or
    // they are fetched in a second query.
    if (!item.FindField(QStringLiteral("PartDefCheck"))) {
        cdsPartInfo->Close();
        cdsPartInfo->SetCommandText(QStringLiteral("WHERE PartID = ") +
                                    QString::number(item.FieldByName(QStringLiteral("PartID")).AsInteger()));
        cdsPartInfo->Open();
        details = cdsPartInfo;
    }
    // Unlike copy above, this writes Null when the source has no value. Otherwise checks and fixed
    // columns of the item chosen before would remain in the row.
    const auto copyDetail = [this, details](const QString& name) {
        Field* target = cdsData->FindField(name);
        const Field* source = details->IsEmpty() ? nullptr : details->FindField(name);
        if (target)
            target->SetValue(source ? source->Value() : Variant::Null());
    };
    for (int n = 1; n <= 20; ++n)
        copyDetail(QStringLiteral("PartProp%1").arg(n));
    copyDetail(QStringLiteral("PartDefCheck"));
    copyDetail(QStringLiteral("PartDefInfo"));
}

void TSourceEntryForm::ItemTyped(const QString& text)
{
    if (text.isEmpty())
        throw platform::Error(QStringLiteral("必须输入") + ItemWord() + QStringLiteral("。"));
    // The text matches as the start of the code, as any part of the description, or as the whole
    // of one of the three other keys. For "AB" that takes in code AB01 and description "xxABxx",
    // but EANCode only if it is exactly AB.
    const QString condition =
        QStringLiteral("%1 AND (PartCode Like %2 OR PartDesc Like %3 OR EANCode = %4 OR SearchKey = %4 OR SWWData = %4)")
            .arg(QLatin1String(m_side.itemFlag), Literal(QString(), text, QStringLiteral("%")),
                 Literal(QStringLiteral("%"), text, QStringLiteral("%")), Literal(QString(), text, QString()));
    cdsPublic->Close();
    cdsPublic->SetProviderName(QLatin1String(m_side.itemProvider));
    // The row limit is filled in before the condition is joined on, so percent signs in the
    // condition are never read as placeholders. The order by code keeps an item's rows together,
    // which the limit counts on.
    cdsPublic->SetCommandText(QStringLiteral("TOP %1 WHERE ").arg(RowsForTwoItems()) + condition +
                              QStringLiteral(" ORDER BY PartCode"));
    cdsPublic->Open();
    if (cdsPublic->IsEmpty())
        throw platform::Error(QStringLiteral("未找到指定") + ItemWord() + QStringLiteral("编码记录！"));
    // One item (however many sites it has rows at) fills the row.
    const Field& part = cdsPublic->FieldByName(QStringLiteral("PartID"));
    cdsPublic->First();
    // The field object follows the cursor, so the first id is kept as a plain number before moving
    // on.
    const int first = part.AsInteger();
    bool another = false;
    // Ids 5, 5, 5 are one item at three sites and fill the row at once; 5, 5, 8 stop the walk at 8
    // and open the picker.
    for (cdsPublic->Next(); !cdsPublic->Eof() && !another; cdsPublic->Next())
        another = part.AsInteger() != first;
    if (!another) {
        cdsPublic->First();
        FillFromItem(*cdsPublic);
        return;
    }
    // Two or more: the item picker, limited to what the text matched.
    TSelTradePartForm& picker = ItemPicker();
    picker.ExtraWhereText = condition;   // beside the picker's own plant and status test
    picker.edValue->setText(text);
    picker.WhereText.clear();   // no search of an earlier showing
    picker.KeyValue = Variant::Null();
    Field& code = cdsData->FieldByName(QStringLiteral("PartCode"));
    if (picker.exec() != QDialog::Accepted || picker.KeyValue.IsEmpty()) {
        // When nothing was picked the code is cleared, so a text that stands for several items
        // does not stay in the row. Clearing needs an open row, hence the Edit.
        if (cdsData->State() == platform::dsBrowse)
            cdsData->Edit();
        code.Clear();
        return;
    }
    TakeItem(picker.KeyValue.ToInt());
}

// Opens the same picker as ItemTyped, but for all items of the side. Because the dialog is kept
// between calls, its filter, search text and key are all set anew.
void TSourceEntryForm::PickItem()
{
    if (Browsing() || PartyID == 0)
        return;
    TSelTradePartForm& picker = ItemPicker();
    // The side's items only, also when the session has no plant (the
    // picker's own flag comes with its plant test).
    picker.ExtraWhereText = QLatin1String(m_side.itemFlag);
    picker.edValue->clear();
    picker.WhereText.clear();
    picker.KeyValue = Variant::Null();
    if (picker.exec() == QDialog::Accepted && !picker.KeyValue.IsEmpty())
        TakeItem(picker.KeyValue.ToInt());
}

// Reads the chosen item again by its id, as the picker hands back only the key. With several rows
// for the item the first is used; with none the current row stays unchanged.
void TSourceEntryForm::TakeItem(int partID)
{
    cdsPublic->Close();
    cdsPublic->SetProviderName(QLatin1String(m_side.itemProvider));
    cdsPublic->SetCommandText(QStringLiteral("WHERE PartID = ") + QString::number(partID));
    cdsPublic->Open();
    if (!cdsPublic->IsEmpty())
        FillFromItem(*cdsPublic);
}

// TemplateView is set once, at creation; the view lives as long as this dialog.
TSelTradePartForm& TSourceEntryForm::ItemPicker()
{
    if (!m_itemPicker)
        SidePicker<TSelSalPartForm, TSelBuyPartForm>(m_itemPicker, IsCustomer(m_side), this).TemplateView = m_view;
    return *m_itemPicker;
}

// Looks the text up in up to three steps: the check items if the property has a check class, else
// the property values of this item or of all items (PartID 0), else the item's own rule on
// unlisted values. Either the code or the name may be typed; the name is what is stored.
void TSourceEntryForm::PropertyTyped(int index, const QString& text)
{
    Field& field = cdsData->FieldByName(QStringLiteral("DefProp%1").arg(index));
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    if (text.isEmpty()) {
        field.Clear();
        return;
    }
    const QString literal = Literal(QString(), text, QString());
    const QString invalid = QStringLiteral("输入") + ColumnCaption(field.FieldName()) + QStringLiteral("“") + text +
                            QStringLiteral("”无效。");
    cdsPublic->Close();
    // A property with a check class accepts nothing but a check item of that class: no match
    // throws, and the property values further down are not tried.
    if (const int checkClass = CheckClassOf(index); checkClass > 0) {
        cdsPublic->SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
        cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE ACheckID = %1 AND (DacvCode = %2 OR DacvName = %2) "
                                                 "ORDER BY ACheckID,SortCode,DacvCode")
                                      .arg(checkClass)
                                      .arg(literal));
        cdsPublic->Open();
        if (cdsPublic->IsEmpty())
            throw platform::Error(invalid);
        field.SetValue(Variant(Text(*cdsPublic, QStringLiteral("DacvName"))));
        return;
    }
    const Field& part = cdsData->FieldByName(QStringLiteral("PartID"));
    cdsPublic->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE PropType = 0 AND (PropCode = %1 OR PropValue = %1) AND PropID = "
                                             "%2 AND (PartID = 0 OR PartID = %3)")
                                  .arg(literal)
                                  .arg(index)
                                  .arg(part.IsNull() ? 0 : part.AsInteger()));
    cdsPublic->Open();
    if (!cdsPublic->IsEmpty()) {
        field.SetValue(Variant(Text(*cdsPublic, QStringLiteral("PropValue"))));
        return;
    }
    const QString checks = Text(*cdsData, QStringLiteral("PartDefCheck"));
    // The flag of property i stands at position i + 1 of the text. For DefProp2 and "0001",
    // position 3 is 1 and an unlisted value is refused; with "000" the text is too short, so the
    // value is kept and only a warning is shown.
    if (checks.size() > index + 1 && checks.at(index + 1) == u'1')
        throw platform::Error(invalid);
    field.SetValue(Variant(text));
    QXDllExport::ShellWarning(QStringLiteral("未查找到输入的存货属性值。"));
}

int TSourceEntryForm::CheckClassOf(int index)
{
    // toInt gives 0 for an empty or non-numeric text, so 0 or less means that the property has no
    // check class.
    return PartCustomText(QStringLiteral("CheckID%1").arg(index)).toInt();
}

// Uses the same split as PropertyTyped: without a check class the shared line rules pick a
// property value, with one the check-item picker does. That picker is made for this call alone,
// unlike the item and party pickers.
void TSourceEntryForm::PickProperty(int index)
{
    if (Browsing() || !cdsData->Active() || cdsData->IsEmpty())
        return;
    const int checkClass = CheckClassOf(index);
    if (checkClass <= 0) {
        TPartLineRules rules(cdsData, cdsPublic, QLatin1String(m_side.partyDesc));
        rules.PickPropValue(this, m_view, index);
        return;
    }
    std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>(this));
    picker->SetCheckClass(checkClass);
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    cdsData->FieldByName(QStringLiteral("DefProp%1").arg(index))
        .SetValue(Variant(Text(*picker->cdsData, QStringLiteral("DacvName"))));
}

void TSourceEntryForm::DeleteRow()
{
    if (Browsing() || !cdsData->Active())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择记录行？")) != 1)
        return;
    // A row still being inserted was never posted, so cancelling is enough to drop it.
    if (cdsData->State() == platform::dsInsert)
        cdsData->Cancel();
    else if (!cdsData->IsEmpty()) {
        // The id is read before Delete, because afterwards the cursor is on another row. Only
        // stored rows, with ids above 0, count as deleted; SaveRows passes the flag on when it
        // words a failure.
        m_deletedRows = m_deletedRows || cdsData->FieldByName(QStringLiteral("SourceID")).AsInteger() > 0;
        cdsData->Delete();
    }
    // The grid is not left empty: deleting the last row brings a new one for the same party.
    if (cdsData->IsEmpty())
        NewRow();
}

// Numbers the rows, gives new ones their real ids, sends all changes in one transaction and closes
// with 1. In browse mode it just closes. Any failure leaves the dialog open, since done is reached
// only at the end.
void TSourceEntryForm::SaveRows()
{
    if (Browsing()) {
        done(1);
        return;
    }
    if (edPartyCode->EditText().trimmed().isEmpty()) {
        edPartyCode->setFocus();
        throw platform::Error(QStringLiteral("必须输入") + QString::fromUtf8(m_side.partyWord) + QStringLiteral("编号。"));
    }
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    QXDllExport::WaitScope wait;
    // Remembered after the Post and before the walk, which moves the cursor over all rows.
    const int recNo = cdsData->RecNo();
    try {
        // Declared inside the try block, so it is destroyed before the catch block runs. Commit
        // comes last, after the server has taken all rows.
        QXDllExport::ServerTransaction transaction;
        m_loading = true;
        cdsData->DisableControls();
        // The rows in (PartCode, PartIndex) order, taken first: writing
        // PartIndex must not move a row while the walk goes on.
        struct Row {
            QString code;
            int index;
            int recNo;
        };
        std::vector<Row> rows;
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            CheckRow();
            rows.push_back({cdsData->FieldByName(QStringLiteral("PartCode")).AsString(),
                            cdsData->FieldByName(QStringLiteral("PartIndex")).AsInteger(), cdsData->RecNo()});
        }
        // Rows with equal code and index keep the order in which they were walked. New rows all
        // start with index 0, so this decides their order among themselves.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.code != b.code ? a.code < b.code : a.index < b.index;
        });
        int counter = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // PartIndex counts from 0 within each code: the codes A, A, B get 0, 1, 0. Gaps left
            // by deleted rows close up this way.
            counter = i == 0 || rows[i].code != rows[i - 1].code ? 0 : counter + 1;
            cdsData->SetRecNo(rows[i].recNo);
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("PartIndex")).SetAsInteger(counter);
            // Negative ids are the temporary ones from NewRow. Each is replaced by a real id
            // before the rows are sent; stored rows keep theirs.
            if (cdsData->FieldByName(QStringLiteral("SourceID")).AsInteger() < 0)
                cdsData->FieldByName(QStringLiteral("SourceID"))
                    .SetAsInteger(QXDllExport::GetNewEntityID(QLatin1String(m_side.entityTag), true));
            cdsData->Post();
        }
        // The range test covers an empty set, where there is no row to return to.
        if (recNo > 0 && recNo <= cdsData->RecordCount())
            cdsData->SetRecNo(recNo);
        cdsData->EnableControls();
        m_loading = false;
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
    } catch (const std::exception& e) {
        // Whatever was thrown leaves here as a platform::Error, with a text that also depends on
        // whether stored rows were deleted. Controls, m_loading and the party lock are put right
        // first, so that the user can go on in the open dialog.
        const bool deleted = m_deletedRows;
        cdsData->EnableControls();
        m_loading = false;
        LockParty();
        throw platform::Error(SaveFailureText(platform::MessageOf(e), deleted));
    }
    // Read again because AfterScroll was muted during the walk: the member could still hold a
    // temporary id that has just been replaced.
    SourceID = cdsData->IsEmpty() ? -1 : cdsData->FieldByName(QStringLiteral("SourceID")).AsInteger();
    // The calling list is opened anew to show the saved rows, then put on the current one. A
    // dialog opened without a list skips this.
    if (ListData) {
        ListData->Close();
        ListData->Open();
        if (SourceID > 0)
            ListData->Locate(QStringLiteral("SourceID"), Variant(SourceID));
    }
    done(1);
}

TSelCustPartGForm& TSourceEntryForm::GroupPicker()
{
    if (!m_groupPicker)
        m_groupPicker.reset(TQXCustomForm::Create<TSelCustPartGForm>(this));
    return *m_groupPicker;
}

// Adds one posted row for each item marked in the group picker. The new rows stay local, like
// typed ones, until SaveRows sends them.
void TSourceEntryForm::BatchEntry()
{
    if (Browsing() || PartyID == 0 || !cdsData->Active())
        return;
    // A pending row is posted (checked); the untouched new row the dialog
    // appends is dropped instead, so that the batch may follow it.
    const bool blank = cdsData->State() == platform::dsInsert &&
                       cdsData->FieldByName(QStringLiteral("PartCode")).AsString().isEmpty() &&
                       cdsData->FieldByName(QLatin1String(m_side.partyDesc)).AsString().isEmpty();
    if (blank)
        cdsData->Cancel();
    else if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    TSelCustPartGForm& picker = GroupPicker();
    // The picker takes its layout from this view, so the description column is given the width of
    // the party's description column before the view is handed over.
    if (platform::ui::GridColumn* desc = m_view->ColumnByFieldName(QStringLiteral("PartDesc")))
        desc->SetWidth(m_view->ColumnByFieldName(QLatin1String(m_side.partyDesc))->Width());
    picker.TemplateView = m_view;
    // The customer's linked items in the session table the picker reads;
    // the id enters as a number.
    QXDllExport::ExecuteBatch(QStringLiteral("IF object_id('tempdb..#TCustMarque') is not null DROP TABLE #TCustMarque"));
    // SELECT INTO creates the table and fails if it exists, hence the drop before it on every
    // call. A table with a # name is visible only to the connection that made it, so the picker
    // must read over the same one.
    QXDllExport::ExecuteBatch(QStringLiteral("SELECT CustomerID, PartID INTO #TCustMarque FROM T0360020 WHERE CustomerID = "
                                             "%1 GROUP BY CustomerID, PartID ")
                                  .arg(PartyID));
    if (picker.exec() != QDialog::Accepted)
        return;
    QXDllExport::WaitScope wait;
    const int recNo = cdsData->RecNo();
    for (const int partID : picker.MarkedPartIDs()) {
        cdsPublic->Close();
        cdsPublic->SetProviderName(QLatin1String(m_side.itemProvider));
        // The item flag is tested again here, so a marked item that does not belong to this side
        // gives no row and is skipped.
        cdsPublic->SetCommandText(QStringLiteral("TOP 2 WHERE %1 AND PartID = %2").arg(QLatin1String(m_side.itemFlag)).arg(partID));
        cdsPublic->Open();
        if (cdsPublic->IsEmpty())
            continue;
        NewRow();
        FillFromItem(*cdsPublic);
        ClientDataSet& props = *picker.cdsProp;
        // The picker's properties are numbered from 1 and the columns from 0, so ID 3 goes to
        // DefProp2; ids outside 1 to 10 and empty values are passed over. The same values go to
        // every marked item, so this set is walked from its first row each time.
        if (props.Active())
            for (props.First(); !props.Eof(); props.Next()) {
                const QString value = props.FieldByName(QStringLiteral("Value")).AsString();
                const int id = props.FieldByName(QStringLiteral("ID")).AsInteger();
                if (!value.isEmpty() && id >= 1 && id <= 10)
                    cdsData->FieldByName(QStringLiteral("DefProp%1").arg(id - 1)).SetValue(Variant(value));
            }
        // Posting runs CheckRow, so an item without a description stops the batch here with an
        // error; the rows posted before it remain. It also leaves no pending row for the next
        // NewRow.
        cdsData->Post();
    }
    // Returns to the row that was current before the batch, if there was one.
    if (recNo > 0 && recNo <= cdsData->RecordCount())
        cdsData->SetRecNo(recNo);
}
