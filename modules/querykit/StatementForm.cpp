/*
 * Produces a statement of account for one partner and a date range, with the side's names, texts
 * and fields taken from a Kind. A partner comes from typed text, the picker or a parameter packet:
 * the first two end in TakePartner, which loads at once, while the packet's values are stored for
 * a later load. LoadData runs two batches and reads the result through the base class;
 * AfterLoadData writes the running balance into the rows. cdsPublic serves both the packet and the
 * look-up, so each use replaces the other's rows. No load runs before PrepareModule has made the
 * date frame.
 */
#include "modules/querykit/StatementForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "ledger/BookBatch.h"
#include "framework/BookSnapshot.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using querykit::Utf8;

// The balance pair must name the fields AfterLoadData fills: partner.balance equals
// Kind::balanceField and partner.balanceFC is that name plus "FC", as in CustBalance and
// CustBalanceFC. With other names the grid would not show the computed balances.
std::vector<platform::ui::ColumnSpec> TStatementForm::Columns(const PartnerColumns& partner)
{
    return {{"RowID", "RowID", 60, false},
            {partner.code, partner.codeCaption, 64, false},
            {partner.name, partner.nameCaption, 137, false},
            {"ObjType", "ObjType", 40, false},
            {"DocNum", "单据编号", 66},
            {"DocDate", "单据日期", 80},
            {"ItExplanation", "摘要", 120},
            {"DocDebit", "借方", 90, false},
            {"DocDebitFC", "借方本币", 90},
            {"DocCredit", "贷方", 90, false},
            {"DocCreditFC", "贷方本币", 90},
            {"DocBalance", "单据未结", 90, false},
            {"DocBalanceFC", "单据未结本币", 90},
            {partner.balance, "结余", 90, false},
            {partner.balanceFC, "结余本币", 90},
            {"Remark", "备注", 86},
            {"FormatStr", "FormatStr", 60, false}};
}

// The form keeps a reference to kind and reads it during look-ups and loads, so the Kind must
// outlive the form.
TStatementForm::TStatementForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    TopCount = 0;
    RedObjTypes = kind.redTypes;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnShowRef = AddBrowseToolbar(layout, QStringLiteral("联查单据"), [this] { ShowDocument(); });
    btnShowRef->setObjectName(QStringLiteral("btnShowRef"));
    auto* tools = qobject_cast<QBoxLayout*>(btnShowRef->parentWidget()->layout());
    spDocPZ = ListFormBars::AddCommandButton(this, btnShowRef->parentWidget(), tools, QStringLiteral("查阅凭证"),
                                             QStringLiteral("spDocPZ"), QStringLiteral("联查凭证"),
                                             [this] { ShowVoucher(); });
    // Moves the voucher button from where the helper put it to directly behind btnShowRef. The
    // index is read after the removal, so it already allows for the gap.
    tools->removeWidget(spDocPZ);
    tools->insertWidget(tools->indexOf(btnShowRef) + 1, spDocPZ);

    plNote = new QWidget(this);
    plNote->setObjectName(QStringLiteral("plNote"));
    auto* note = new QHBoxLayout(plNote);
    note->setContentsMargins(4, 2, 4, 2);
    auto* find = new QLabel(Utf8(kind.partnerLabel), plNote);
    find->setObjectName(QStringLiteral("Label3"));
    edItemCode = new platform::ui::ButtonEdit(plNote);
    edItemCode->setObjectName(QStringLiteral("edItemCode"));
    edItemCode->setFixedWidth(207);
    edItemCode->SetEditValue(Variant(Utf8(kind.partnerHint)));
    find->setBuddy(edItemCode);
    note->addWidget(find);
    note->addWidget(edItemCode);
    note->addStretch(1);
    auto* group = new QWidget(plNote);
    group->setObjectName(QStringLiteral("plGroup"));
    group->setFixedWidth(191);
    note->addWidget(group);
    layout->addWidget(plNote);

    const ListGrid list = AddListGrid(layout, Utf8(kind.provider), kind.columns);
    cdsData = list.data;
    grdData = list.view;
    grdData->SetShowFooter(true);
    // Only the debit and credit columns get a footer sum. The balances are running totals, and
    // adding them up would count earlier rows again. A column the side does not have is skipped.
    for (const char* name : {"DocDebit", "DocDebitFC", "DocCredit", "DocCreditFC"})
        if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(QLatin1String(name)))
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
        return b;
    };
    ckRed = box("ckRed", QStringLiteral("红字单据用红色显示"), true);
    ckLine->addStretch(1);
    ckDlv = box("ckDlv", Utf8(kind.dlvText), true);
    ckDocState = box("ckDocState", QStringLiteral("包含未审核单据"), false);
    ckLine->addSpacing(20);
    layout->addWidget(ck);
    // These two boxes change the batch's placeholders, so a click must load again. clicked is not
    // emitted by setChecked, so setting a box in code starts no load. ckRed goes to AttachRedRows
    // instead and needs no new data.
    for (QCheckBox* b : {ckDlv, ckDocState})
        connect(b, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
    AttachRedRows(grdData, cdsData, ckRed);

    // Row changes during a load are passed over; DataScrolled handles only those outside it.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Loading())
            DataScrolled();
    };
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ShowDocument(); });
    connect(edItemCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { PickPartner(); });
    // Connected after the hint was put into the box, so the hint itself is never looked up as a
    // partner. A refused text shows its reason and returns the focus to the box.
    connect(edItemCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        QString error;
        if (!PartnerEntered(edItemCode->EditText(), error)) {
            QXUtils::ShowWarningInfo(error);
            edItemCode->setFocus();
        }
    });
}

// The picker is created with this form as its parent. Deleting it here also takes it off the
// form's child list, so the QWidget destructor does not delete it a second time.
TStatementForm::~TStatementForm()
{
    delete Picker;
}

void TStatementForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(Utf8(m_kind.caption));
    SetSubTitle(QStringLiteral("查询"));
    // Made once, however often the form is prepared. Dates from a packet that came before the
    // frame existed wait in m_paramBegin and m_paramEnd and are applied here; a packet that comes
    // later sets them directly in SetModuleParams.
    if (!DateFrame) {
        DateFrame = TDateifFrame::ForQuery(plNote, GetWriteStyle(), [this](bool reload) { LoadData(reload); });
        if (m_paramBegin.isValid() && m_paramEnd.isValid())
            DateFrame->SetDates(m_paramBegin, m_paramEnd);
        plNote->layout()->addWidget(DateFrame);
        DateFrame->show();
    }
}

void TStatementForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    const QString packet = value.IsEmpty() ? QString() : value.ToString();
    if (!packet.isEmpty()) {
        cdsPublic->Close();
        cdsPublic->SetData(packet.toUtf8());
        cdsPublic->First();
        const platform::Field* id = cdsPublic->FindField(QLatin1String(m_kind.keyField));
        const platform::Field* partner = cdsPublic->FindField(QLatin1String(m_kind.nameField));
        const platform::Field* begin = cdsPublic->FindField(QStringLiteral("BeginDate"));
        const platform::Field* end = cdsPublic->FindField(QStringLiteral("EndDate"));
        // A packet without a partner id leaves the current PartnerID in place.
        if (id && !id->IsNull())
            PartnerID = id->AsInteger();
        if (partner)
            ShowPartnerText(partner->AsString());
        // A missing or null date becomes an invalid QDate. The frame takes the dates only as a
        // pair, so a packet with just one of them changes neither.
        m_paramBegin = begin && !begin->IsNull() ? begin->Value().ToDateTime().Date() : QDate();
        m_paramEnd = end && !end->IsNull() ? end->Value().ToDateTime().Date() : QDate();
        if (DateFrame && m_paramBegin.isValid() && m_paramEnd.isValid())
            DateFrame->SetDates(m_paramBegin, m_paramEnd);
    }
    TQueryBrowseForm::SetModuleParams(kind, name, value);
}

// Signals are blocked because EditValueChanged runs PartnerEntered: without the block, showing a
// found partner's name would start another look-up, and with it another load.
void TStatementForm::ShowPartnerText(const QString& text)
{
    const QSignalBlocker block(edItemCode);
    edItemCode->SetEditValue(Variant(text));
}

// The draft condition ends in AND, so the template must place it in front of a further condition.
// With ckDocState checked the text is empty and drafts stay in. A checked ckDlv sends "1",
// otherwise "0".
QList<QPair<QString, QString>> TStatementForm::BatchParams() const
{
    const QDate begin = DateFrame ? DateFrame->BeginDate() : QDate();
    const QDate end = DateFrame ? DateFrame->EndDate() : QDate();
    return {{QLatin1String(m_kind.partnerParam), QString::number(PartnerID)},
            {QStringLiteral("@@BeginDate"), begin.toString(Qt::ISODate)},
            {QStringLiteral("@@EndDate"), end.toString(Qt::ISODate)},
            {QStringLiteral("@@IncludeCG"), ckDlv->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("@@DocState"), ckDocState->isChecked() ? QString() : QStringLiteral("H.DocStatus <> 'CG' AND")}};
}

// Filled in two steps: the side's names and {Rights} here, kept for the form's life, and the @@
// placeholders at each load. Nothing that changes between loads may go into this step, since the
// kept text would go on showing the first value.
const QString& TStatementForm::DataTemplate() const
{
    if (m_dataTemplate.isEmpty()) {
        BookBatch::Params names = m_kind.dataNames;
        names.append({QStringLiteral("{Rights}"), QString::number(m_kind.objType)});
        m_dataTemplate = BookBatch::Fill(BookBatch::Template(QLatin1String(m_kind.dataTemplate)), names);
    }
    return m_dataTemplate;
}

void TStatementForm::LoadData(bool reload)
{
    // Leaves the list as it is until both dates are valid, so BatchParams never hands an empty
    // date to the batch.
    if (!DateFrame || !DateFrame->BeginDate().isValid() || !DateFrame->EndDate().isValid())
        return;
    FixedWhereText.clear();
    // The opening row first within its date (RowOrder 0), then by approval.
    SortText = QStringLiteral("DocDate,RowOrder,ApproveDate");
    DefaultOrder.clear();
    QXDllExport::WaitScope wait;
    Timer().Stop();
    grdData->BeginUpdate();
    cdsData->DisableControls();
    // Undoes DisableControls and BeginUpdate on every way out, including the early return below
    // and an exception from a batch; otherwise the grid would stay frozen.
    struct End {
        TStatementForm& f;
        ~End()
        {
            f.cdsData->EnableControls();
            f.grdData->EndUpdate();
        }
    } end_{*this};
    // Without a right on the form's type the statement stays empty: the
    // server would refuse the batch (it declares the type) and the list.
    if (AccessLevel() <= 0) {
        cdsData->Close();
        UpdateState();
        return;
    }
    // The batches and the read of their table in one consistent view: a
    // document saved meanwhile is wholly in the statement or wholly out.
    bookbase::ReadSnapshot snapshot;
    BookBatch::BatchRunner& batches = Batches();
    batches.ClearMemo();
    try {
        // An error in the clear batch is ignored and does not stop the load, whereas one in the
        // statement batch ends it.
        batches.Run(BookBatch::Template(QLatin1String(m_kind.clearTemplate)), {}, BookBatch::BatchRunner::Check::Ignore);
        batches.Run(DataTemplate(), BatchParams());
    } catch (...) {
        // Closing the list keeps the previous partner's rows from standing under the new partner's
        // name after a failure. The error then goes on to the caller.
        cdsData->Close();
        throw;
    }
    TQueryBrowseForm::LoadData(reload);
    snapshot.Commit();
    SetLoadingState(false);
    ShowInRowFormat(cdsData, {QStringLiteral("DocDebitFC"), QStringLiteral("DocCreditFC"), QStringLiteral("DocBalanceFC"),
                              QLatin1String(m_kind.balanceField) + QStringLiteral("FC")});
    UpdateState();
}

void TStatementForm::AfterLoadData()
{
    TQueryBrowseForm::AfterLoadData();
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The running balance in exact decimals, in the list's order (date,
    // then approval date: the opening row first on the begin date), each
    // sum stored as the field stores its values.
    platform::Field& balance = cdsData->FieldByName(QLatin1String(m_kind.balanceField));
    platform::Field& balanceFC = cdsData->FieldByName(QLatin1String(m_kind.balanceField) + QStringLiteral("FC"));
    balance.SetReadOnly(false);
    balanceFC.SetReadOnly(false);
    // Field positions are looked up once, before the pass over the rows, which then reads each
    // value by row and index.
    const int debit = cdsData->FieldByName(QStringLiteral("DocDebit")).Index();
    const int debitFC = cdsData->FieldByName(QStringLiteral("DocDebitFC")).Index();
    const int credit = cdsData->FieldByName(QStringLiteral("DocCredit")).Index();
    const int creditFC = cdsData->FieldByName(QStringLiteral("DocCreditFC")).Index();
    Decimal run;
    Decimal runFC;
    // Turns debit minus credit into the side's sign. A debit of 100 followed by a credit of 30
    // gives balances 100 and 70; with creditBalance they are -100 and -70.
    const auto signed_ = [this](const Decimal& owed) { return m_kind.creditBalance ? -owed : owed; };
    const bool readOnly = cdsData->ReadOnly();
    const bool logged = cdsData->LogChanges();
    cdsData->SetReadOnly(false);
    cdsData->SetLogChanges(false);   // the balances are the list's own, never sent back
    // Each row's balance builds on the rows before it, so the result holds only for the sort order
    // set in LoadData. Another order would need a new pass.
    cdsData->SetFieldsInRows({&balance, &balanceFC}, [&](int row, QList<Variant>& values) {
        run += signed_(Decimal::FromVariant(cdsData->ValueAt(row, debit)) -
                       Decimal::FromVariant(cdsData->ValueAt(row, credit)));
        runFC += signed_(Decimal::FromVariant(cdsData->ValueAt(row, debitFC)) -
                         Decimal::FromVariant(cdsData->ValueAt(row, creditFC)));
        values[0] = run.ToVariant();
        values[1] = runFC.ToVariant();
        return true;
    });
    cdsData->SetLogChanges(logged);
    cdsData->SetReadOnly(readOnly);
    cdsData->First();
}

bool TStatementForm::PartnerEntered(const QString& typed, QString& errorText)
{
    const QString text = typed.trimmed();
    // An emptied box sets the id to -1 but loads nothing, so the rows on screen stay until the
    // next load.
    if (text.isEmpty()) {
        PartnerID = -1;
        ShowPartnerText(QString());
        return true;
    }
    const QString quoted = QString(text).replace(u'\'', QStringLiteral("''"));
    const QString code = QLatin1String(m_kind.codeField);
    const QString name = QLatin1String(m_kind.nameField);
    // The three-argument arg replaces all places in one pass, so a typed "%1" remains plain text.
    // For the text 10 the code must match '10%' and the name '%10%'.
    const QString condition = QStringLiteral("%1 LIKE '%2%' OR %3 LIKE '%%2%'").arg(code, quoted, name);
    cdsPublic->Close();
    cdsPublic->SetProviderName(QLatin1String(m_kind.lookupProvider));
    // Two rows are enough to tell a single match from several, so a short text that fits many
    // partners does not fetch them all.
    cdsPublic->SetCommandText(QStringLiteral("TOP 2 WHERE %1 ORDER BY %2 DESC, %3")
                                  .arg(condition, QLatin1String(m_kind.dateField), code));
    cdsPublic->Open();
    const int found = cdsPublic->RecordCount();
    if (found == 0) {
        cdsPublic->Close();
        errorText = Utf8(m_kind.notFound);
        return false;
    }
    if (found == 1) {
        TakePartner(cdsPublic->FieldByName(QLatin1String(m_kind.keyField)).AsInteger(),
                    cdsPublic->FieldByName(name).AsString());
        return true;
    }
    // Several matches: the picker is made on first use, kept for later ones, and opened with the
    // typed text and the same condition.
    if (!Picker)
        Picker = m_kind.createPicker(this);
    if (auto* partner = qobject_cast<TSelPartnerForm*>(Picker); partner && partner->ckOpen)
        partner->ckOpen->setChecked(false);
    Picker->edValue->setText(text);
    Picker->WhereText = condition;
    if (Picker->exec() == QDialog::Accepted && Picker->cdsData->Active() && !Picker->cdsData->IsEmpty()) {
        TakePartner(Picker->cdsData->FieldByName(QLatin1String(m_kind.keyField)).AsInteger(),
                    Picker->cdsData->FieldByName(name).AsString());
    } else {
        ShowPartnerText(QString());
    }
    return true;
}

// The id is set before the load because BatchParams reads PartnerID.
void TStatementForm::TakePartner(int id, const QString& name)
{
    PartnerID = id;
    ShowPartnerText(name);
    ListFormBars::Run(this, [this] { LoadData(true); });
}

// Cancelling, or accepting an empty list, leaves the partner, the text and the rows unchanged.
void TStatementForm::PickPartner()
{
    if (!Picker)
        Picker = m_kind.createPicker(this);
    if (Picker->exec() == QDialog::Accepted && Picker->cdsData->Active() && !Picker->cdsData->IsEmpty())
        TakePartner(Picker->cdsData->FieldByName(QLatin1String(m_kind.keyField)).AsInteger(),
                    Picker->cdsData->FieldByName(QLatin1String(m_kind.nameField)).AsString());
}

void TStatementForm::UpdateState()
{
    TQueryBrowseForm::UpdateState();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // A field counts only when a row is current and its value is above zero; a missing field, a
    // null or 0 turns the button off. A row with DocEntry 12 and JrnlID 0 thus opens its document
    // but no voucher.
    const auto positive = [this, rows](const char* field) {
        const platform::Field* f = rows ? cdsData->FindField(QLatin1String(field)) : nullptr;
        return f && !f->IsNull() && f->AsInteger() > 0;
    };
    btnShowRef->setEnabled(positive("DocEntry"));
    spDocPZ->setEnabled(positive("JrnlID"));
    UpdateMoveButtons(cdsData);
}

// A double click in the grid also comes here, so the button's state is tested to keep rows without
// a document from opening anything.
void TStatementForm::ShowDocument()
{
    if (btnShowRef->isEnabled())
        ListFormBars::Run(this, [this] { OpenDocumentOf(cdsData); });
}

void TStatementForm::ShowVoucher()
{
    if (spDocPZ->isEnabled())
        ListFormBars::Run(this, [this] { OpenVoucherOf(cdsData); });
}
