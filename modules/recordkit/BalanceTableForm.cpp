/*
 * Shows one balance row per party and opens the party's record or statement from the focused row.
 * The search box, the date frame and the check boxes hold the conditions; a change in the search
 * or a box ends in LoadData, which has MainBatch fill a temporary table, QuietRowsDelete thin it
 * out and the base class load the list. PartyCondition is the search's real state, while the edit
 * box may show a name instead. The date frame exists only after PrepareModule, so the batch and
 * the statement packet can't be built earlier.
 */
#include "modules/recordkit/BalanceTableForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/BookSnapshot.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "ledger/BookBatch.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/recordkit/BalanceBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using querykit::Utf8;

namespace {

// Reads the current row's integer and gives 0 for a closed or empty set, a missing field or NULL.
// Callers take a value above 0 as "the row has a party", so they need no checks of their own.
int IntOf(const ClientDataSet& ds, const QString& field)
{
    const platform::Field* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

namespace recordkit {

// The form keeps a reference to the Kind, not a copy, so the Kind must outlive the form. Nothing
// is loaded here, and DateFrame stays null.
TBalanceTableForm::TBalanceTableForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    TopCount = 0;
    DefaultOrder = QStringLiteral("ORDER BY %1").arg(Utf8(kind.party->codeField));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnDZD = AddBrowseToolbar(layout, Utf8(kind.statementHint), [this] { ShowStatement(); });
    btnDZD->setObjectName(QStringLiteral("btnDZD"));
    btnDZD->setText(QStringLiteral("查阅对账单"));
    auto* tools = qobject_cast<QBoxLayout*>(btnDZD->parentWidget()->layout());
    btnShowParty = ListFormBars::AddCommandButton(this, btnDZD->parentWidget(), tools, Utf8(kind.recordCaption),
                                                  Utf8(kind.recordButton), Utf8(kind.recordHint), [this] { ShowRecord(); });
    // Moves the record button to stand directly before the statement button. The index is taken
    // after the removal, so it is that of the layout without the moved button.
    tools->removeWidget(btnShowParty);
    tools->insertWidget(tools->indexOf(btnDZD), btnShowParty);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    auto* find = new QLabel(Utf8(kind.searchLabel), plNote);
    find->setObjectName(QStringLiteral("Label3"));
    edItemCode = new platform::ui::ButtonEdit(plNote);
    edItemCode->setObjectName(QStringLiteral("edItemCode"));
    edItemCode->setFixedWidth(207);
    // The prompt shows until the user types (it is never a value).
    if (auto* line = edItemCode->findChild<QLineEdit*>())
        line->setPlaceholderText(Utf8(kind.searchPrompt));
    find->setBuddy(edItemCode);
    note->addWidget(find);
    note->addWidget(edItemCode);
    note->addStretch(1);
    layout->addWidget(plNote);

    // Each pair's "本币" caption stands over its local-currency column (the
    // plain one); the FC column holds the document-currency amounts.
    const QString balance = Utf8(kind.balanceField);
    const std::vector<platform::ui::ColumnSpec> columns{
        {"RowID", "RowID", 60, false},
        {kind.party->codeField, kind.codeCaption, 80},
        {kind.party->nameField, kind.party->nameCaption, 160},
        {"InitBalance", "期初本币", 100},
        {"InitBalanceFC", "期初", 100},
        {"DocInit", "期初未销本币", 100},
        {"DocInitFC", "期初未销", 100},
        {"DocDebit", "借方本币", 100},
        {"DocDebitFC", "借方", 100},
        {"DocCredit", "贷方本币", 100},
        {"DocCreditFC", "贷方", 100},
        {kind.balanceField, "结余本币", 100},
        {nullptr, "结余", 100},
        {"DocBalance", "单据未销本币", 100},
        {"DocBalanceFC", "单据未销", 100},
        {"FormatStr", "FormatStr", 60, false}};
    std::vector<platform::ui::ColumnSpec> named;
    // The column specs hold bare char pointers. This array backs the one with a null field
    // ("SuppBalance" gives "SuppBalanceFC") and has to live until the last use of the named specs
    // below.
    const QByteArray balanceFC = (balance + QStringLiteral("FC")).toUtf8();
    for (platform::ui::ColumnSpec c : columns) {
        if (!c.field)
            c.field = balanceFC.constData();
        named.push_back(c);
    }
    const ListGrid list = AddListGrid(layout, Utf8(kind.provider), named);
    cdsData = list.data;
    grdData = list.view;
    grdData->SetKeyFieldNames(Utf8(kind.party->keyField));
    grdData->SetNoDataText(QStringLiteral("没有数据"));
    grdData->SetShowFooter(true);
    // Every amount column: six decimals at most, two at least.
    for (const platform::ui::ColumnSpec& c : named)
        if (c.visible && QByteArray(c.field) != kind.party->codeField && QByteArray(c.field) != kind.party->nameField)
            if (platform::ui::GridColumn* column = grdData->ColumnByFieldName(QString::fromUtf8(c.field)))
                column->SetDisplayFormat(QStringLiteral(",0.00####;-,0.00####"));
    // The footer sums the opening, debit, credit and closing columns; the open amounts, DocInit
    // and DocBalance with their FC twins, get no total.
    for (const QString& name : {QStringLiteral("DocDebit"), QStringLiteral("DocDebitFC"), QStringLiteral("DocCredit"),
                                QStringLiteral("DocCreditFC"), QStringLiteral("InitBalance"), QStringLiteral("InitBalanceFC"),
                                balance, balance + QStringLiteral("FC")})
        if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(name))
            c->SetSummary(platform::ui::SummaryKind::Sum);
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);

    auto* ck = new QWidget(this);
    ck->setObjectName(QStringLiteral("plCK"));
    auto* ckLine = new QHBoxLayout(ck);
    ckLine->setContentsMargins(4, 2, 4, 2);
    const auto box = [&](const char* name, const QString& text, bool checked) {
        auto* b = new QCheckBox(text, ck);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        ckLine->addWidget(b);
        // Qt emits clicked for a user's click but not for setChecked, so code can set a box
        // without starting a load.
        connect(b, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
        return b;
    };
    ckFS = box("ckFS", Utf8(kind.fsCaption), true);
    ckNULL = box("ckNULL", Utf8(kind.nullCaption), false);
    ckLine->addStretch(1);
    ckDlv = box("ckDlv", Utf8(kind.dlvCaption), true);
    ckDocState = box("ckDocState", QStringLiteral("包含未审核单据"), false);
    ckLine->addSpacing(20);
    layout->addWidget(ck);

    // Row moves that happen during a load are ignored; only a later scroll reaches DataScrolled.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ShowStatement(); });
    connect(edItemCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { ListFormBars::Run(this, [this] { PickParty(); }); });
    // A changed search text starts the party lookup. Code that writes to the box itself must go
    // through ShowPartyText, which keeps this signal quiet.
    connect(edItemCode, &platform::ui::CustomEdit::EditValueChanged, this,
            [this] { ListFormBars::Run(this, [this] { PartyEntered(edItemCode->EditText()); }); });
}

// Picker is null if no search ever needed it, and deleting null does nothing. Deleting a QObject
// also takes it off its parent's list, so it isn't deleted a second time there.
TBalanceTableForm::~TBalanceTableForm()
{
    delete Picker;
}

void TBalanceTableForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(Utf8(m_kind.caption));
    SetSubTitle(QStringLiteral("查询"));
    // The date frame is built once; a repeated call keeps the existing frame and its dates. Until
    // it exists LoadData returns at once, so the frame's own callback is the first that can load
    // the list.
    if (!DateFrame) {
        DateFrame = TDateifFrame::ForQuery(plNote, GetWriteStyle(), [this](bool reload) { LoadData(reload); });
        plNote->layout()->addWidget(DateFrame);
        DateFrame->show();
    }
}

// Collects the conditions as they stand in the controls. ckNULL and ckFS are absent here because
// they act on the finished sums, in QuietRowsDelete. DateFrame must exist.
QString TBalanceTableForm::MainBatch() const
{
    recordkit::BalanceBatchSpec spec;
    spec.party = m_kind.party;
    spec.objType = m_kind.objType;
    spec.table = Utf8(m_kind.table);
    spec.sourceProvider = Utf8(m_kind.sourceProvider);
    spec.balanceField = Utf8(m_kind.balanceField);
    spec.creditBalance = m_kind.creditBalance;
    spec.begin = DateFrame->BeginDate();
    spec.end = DateFrame->EndDate();
    spec.partyText = PartyCondition;
    spec.includeDeliveries = ckDlv->isChecked();
    spec.includeDrafts = ckDocState->isChecked();
    return recordkit::BalanceBatch(spec);
}

// Works on the table that MainBatch has filled. The batch stores a zero as NULL, hence ISNULL
// around each amount.
QString TBalanceTableForm::QuietRowsDelete() const
{
    const QString table = Utf8(m_kind.table);
    const QString closing = Utf8(m_kind.balanceField) + QStringLiteral("FC");
    // ckNULL is tested first because its delete includes all that ckFS would remove. A party with
    // debit 50, credit 50 and closing 0 goes under ckNULL but stays under ckFS, which drops only
    // rows without movement as well.
    if (ckNULL->isChecked())
        return QStringLiteral("DELETE FROM %1 WHERE ISNULL(%2,0)=0").arg(table, closing);
    if (ckFS->isChecked())
        return QStringLiteral("DELETE FROM %1 WHERE ISNULL(%2,0)=0 AND ISNULL(%3,0)=0 AND ISNULL(%4,0)=0")
            .arg(table, closing, Utf8(m_kind.fsDebit), Utf8(m_kind.fsCredit));
    return {};
}

// Reloads the list from the current conditions. The steps depend on their order: the range is
// checked before anything is touched, the table is filled, then thinned, then read by the base
// class.
void TBalanceTableForm::LoadData(bool reload)
{
    if (!DateFrame)
        return;
    // Checks the range (an empty or reversed one is refused with its message).
    DateFrame->GetDateRange(QStringLiteral("DocDate"));
    QXDllExport::WaitScope wait;
    Timer().Stop();
    FixedWhereText.clear();
    SortText.clear();
    // Declared before the other guard and so destroyed after it: UpdateState runs once the
    // controls are enabled again. It also runs on the early return and after an exception, so the
    // buttons match the list in each case.
    struct Restart {
        TBalanceTableForm& f;
        ~Restart() { f.UpdateState(); }
    } restart{*this};
    // Without access the list is closed, not left with its former rows; the guard above then
    // disables both party buttons.
    if (AccessLevel() <= 0) {
        cdsData->Close();
        return;
    }
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // Undoes the two calls above in reverse order on each way out, exceptions included.
    struct End {
        TBalanceTableForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    try {
        // The snapshot spans both batches and the read of the list, so all of them see the same
        // books. It lives inside the try block: on a failure it is destroyed uncommitted before
        // the handler closes the list.
        bookbase::ReadSnapshot snapshot;
        BookBatch::BatchRunner& batches = Batches();
        batches.ClearMemo();
        // Every batch's error is read back and raised (the load stops there).
        batches.Run(MainBatch());
        // Has to run between the fill and the base class's load; later, the quiet rows would
        // already be in the list.
        batches.Run(QuietRowsDelete());
        TQueryBrowseForm::LoadData(reload);
        snapshot.Commit();
    } catch (...) {
        // A failed load shows nothing of the conditions before.
        cdsData->Close();
        throw;
    }
    SetLoadingState(false);
    const QString balance = Utf8(m_kind.balanceField);
    ShowInRowFormat(cdsData, {QStringLiteral("DocDebitFC"), QStringLiteral("DocCreditFC"), balance + QStringLiteral("FC"),
                              QStringLiteral("DocBalanceFC")});
}

void TBalanceTableForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    // A closed or empty list gives 0 here, which disables both buttons.
    const bool party = IntOf(*cdsData, Utf8(m_kind.party->keyField)) > 0;
    btnShowParty->setEnabled(party);
    btnDZD->setEnabled(party);
    UpdateMoveButtons(cdsData);
}

void TBalanceTableForm::ShowPartyText(const QString& text)
{
    // EditValueChanged is connected to PartyEntered. Without the blocker, showing a party's name
    // would start a new search for that name and overwrite the code just taken.
    const QSignalBlocker block(edItemCode);
    edItemCode->SetEditValue(Variant(text));
}

// The code becomes the condition and the name is what the user sees, so the box's text must not be
// read back as the condition.
void TBalanceTableForm::TakeParty(const QString& code, const QString& name)
{
    PartyCondition = code;
    ShowPartyText(name);
}

// Turns typed text into a condition and reloads in every outcome. Exactly one match takes that
// party, no match filters by the text itself, and several matches open the picker.
void TBalanceTableForm::PartyEntered(const QString& typed)
{
    const QString text = typed.trimmed();
    // Text of blanks only counts as empty: it removes the condition, and the list covers every
    // party again.
    if (text.isEmpty()) {
        PartyCondition.clear();
        ShowPartyText(QString());
        LoadData(true);
        return;
    }
    const QString quoted = BookBatch::SqlText(text);
    const QString codeField = Utf8(m_kind.party->codeField);
    const QString nameField = Utf8(m_kind.party->nameField);
    // The same test as in BalanceBatch, a code prefix or any part of the name, so the lookup and
    // the batch agree on what a text matches.
    const QString condition = QStringLiteral("%1 Like '%2%' OR %3 Like '%%2%'").arg(codeField, quoted, nameField);
    cdsPublic->Close();
    cdsPublic->SetProviderName(Utf8(m_kind.lookupProvider));
    // Two rows are enough to tell none, one and several apart; a count of 2 means "two or more",
    // not the real number of matches.
    cdsPublic->SetCommandText(
        QStringLiteral("TOP 2 WHERE %1 ORDER BY %2 DESC, %3").arg(condition, Utf8(m_kind.lookupDate), codeField));
    cdsPublic->Open();
    const int found = cdsPublic->RecordCount();
    if (found == 1) {
        TakeParty(cdsPublic->FieldByName(codeField).AsString(), cdsPublic->FieldByName(nameField).AsString());
    } else if (found == 0) {
        // A text that names no party still filters: by code prefix and by name.
        PartyCondition = text;
    } else {
        // The picker is created on first need and kept for later searches; PickParty shares it.
        if (!Picker)
            Picker = m_kind.party->createPicker(this);
        if (auto* partner = qobject_cast<TSelPartnerForm*>(Picker); partner && partner->ckOpen)
            partner->ckOpen->setChecked(false);
        // The picker opens on the typed text and the same condition, so it offers the matches that
        // made the search ambiguous.
        Picker->edValue->setText(text);
        Picker->WhereText = condition;
        // Accepting needs a current row to read from. On cancel the typed text stays as the
        // filter, as if it had named no party.
        if (Picker->exec() == QDialog::Accepted && Picker->cdsData->Active() && !Picker->cdsData->IsEmpty())
            TakeParty(Picker->cdsData->FieldByName(codeField).AsString(), Picker->cdsData->FieldByName(nameField).AsString());
        else
            PartyCondition = text;
    }
    cdsPublic->Close();
    LoadData(true);
}

// Unlike PartyEntered, a cancelled picker changes nothing here: the condition stays and there is
// no reload.
void TBalanceTableForm::PickParty()
{
    if (!Picker)
        Picker = m_kind.party->createPicker(this);
    if (Picker->exec() == QDialog::Accepted && Picker->cdsData->Active() && !Picker->cdsData->IsEmpty()) {
        TakeParty(Picker->cdsData->FieldByName(Utf8(m_kind.party->codeField)).AsString(),
                  Picker->cdsData->FieldByName(Utf8(m_kind.party->nameField)).AsString());
        LoadData(true);
    }
}

// Builds a set of one row with the focused party and the date range. The dates come from the
// frame, not from the list. It checks no row itself; ShowStatement does that first.
QString TBalanceTableForm::StatementPacket() const
{
    const recordkit::PartySide& p = *m_kind.party;
    ClientDataSet packet;
    packet.AddField(Utf8(p.keyField), platform::FieldType::Integer);
    packet.AddField(Utf8(p.codeField), platform::FieldType::String, 64);
    // The name's size differs by twin, so it comes from the Kind, while the code has the same size
    // in both.
    packet.AddField(Utf8(p.nameField), platform::FieldType::String, m_kind.statementNameSize);
    packet.AddField(QStringLiteral("BeginDate"), platform::FieldType::Date);
    packet.AddField(QStringLiteral("EndDate"), platform::FieldType::Date);
    packet.CreateDataSet();
    packet.Append();
    for (const char* field : {p.keyField, p.codeField, p.nameField})
        packet.FieldByName(Utf8(field)).SetValue(cdsData->FieldByName(Utf8(field)).Value());
    packet.FieldByName(QStringLiteral("BeginDate")).SetValue(Variant(platform::DateTime::FromDate(DateFrame->BeginDate())));
    packet.FieldByName(QStringLiteral("EndDate")).SetValue(Variant(platform::DateTime::FromDate(DateFrame->EndDate())));
    packet.Post();
    packet.MergeChangeLog();
    return packet.XMLData();
}

// A double-click arrives here too, past the disabled button, so the party is checked again.
void TBalanceTableForm::ShowStatement()
{
    if (IntOf(*cdsData, Utf8(m_kind.party->keyField)) <= 0)
        return;
    QXDllExport::WaitScope wait;
    QXDllExport::LockShellUpdate();
    // Created right after the lock, so the shell is unlocked even if building the packet or
    // opening the module throws.
    struct Unlock {
        ~Unlock() { QXDllExport::UnlockShellUpdate(true); }
    } unlock;
    QXDllExport::OpenModule(Utf8(m_kind.statementModule), Handle(), QStringLiteral("O"), QString(), Variant(StatementPacket()));
}

void TBalanceTableForm::ShowRecord()
{
    // The id is read at the time of the click, and a row without a party opens nothing.
    const int id = IntOf(*cdsData, Utf8(m_kind.party->keyField));
    if (id > 0)
        m_kind.party->showRecord(this, id);
}

} // namespace recordkit
