// TInitBalanceForm: the opening partner balances' header form.

#include "documents/finance/InitBalanceForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/InitBalanceDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;

// Wires a grid of header editors to the data module's one-row header dataset and hands each typed
// text or changed value to a rule of that module. The member's constructor makes the module and
// then runs BuildFrame, which creates the editors and hooks the header's AfterOpen, so the field
// handlers are attached when the dataset opens. From then on a typed text goes through a setter
// hook and other changes through a change hook; both share one flag that stops a rule's own writes
// from starting another rule. UpdateState and ShowRateEditor then bring visibility and write
// access in line with the row, and CheckRequiredFields judges whether it is complete.
// PrepareModule and UpdateState touch the editors, so BuildFrame has to come first.
TInitBalanceForm::TInitBalanceForm(const InitBalanceFormSide& side, QWidget* parent) : TBaseEntryForm(parent), m_side(side)
{
    setObjectName(QLatin1String(side.objectName));
    resize(900, 360);
    SetTitle(QString::fromUtf16(side.title));
}

TInitBalanceForm::~TInitBalanceForm()
{
    // The picker is made on first use with this form as its parent. Deleting it here takes it off
    // the parent's child list, so Qt does not delete it a second time, and a picker never opened
    // is null, which delete accepts.
    delete m_accountPicker;
}

// The cast is unchecked and the pointer is dereferenced at once: the member must have set a
// TInitBalanceDM as its module before any call. UpdateState tests DataModule() for that reason.
TInitBalanceDM& TInitBalanceForm::BalanceModule() const
{
    return *static_cast<TInitBalanceDM*>(DataModule());
}

// Answers null both when the shared list module is absent and when it has no source of that name,
// so a missing list costs the editor its choices but does not stop the form from being built.
ClientDataSet* TInitBalanceForm::ListOf(const char* name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(QLatin1String(name)).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// `key` is the list field matched with the bound value and `shown` the one the user reads, such as
// CurrCode and CurrName. With a null list the editor keeps its data binding and merely offers no
// choices.
void TInitBalanceForm::BindList(platform::ui::LookupComboBox* edit, ClientDataSet* list, const char* key, const char* shown)
{
    if (!list)
        return;
    edit->SetListDataSet(list);
    edit->SetKeyFieldNames(QLatin1String(key));
    edit->SetListFieldNames(QLatin1String(shown));
    edit->SetResultFieldName(QLatin1String(shown));
}

// Each cell takes three grid columns: label, editor and the optional extra widget. The fifth call,
// for example, finds m_row 1 and m_col 1 and so fills columns 3, 4 and 5 of the second row. The
// position advances with each call, so the order of the calls is the layout. The label is returned
// for callers that must hide it together with its editor.
QLabel* TInitBalanceForm::Place(const QString& caption, QWidget* editor, QWidget* extra)
{
    auto* label = new QLabel(caption, this);
    m_grid->addWidget(label, m_row, m_col * 3);
    m_grid->addWidget(editor, m_row, m_col * 3 + 1);
    if (extra)
        m_grid->addWidget(extra, m_row, m_col * 3 + 2);
    if (++m_col == 3) {
        m_col = 0;
        ++m_row;
    }
    return label;
}

// The binding keeps the address of the module's cdsEntry, so the module must exist before the
// editor is made; the same holds for Lookup.
platform::ui::TextEdit* TInitBalanceForm::Text(const char* name, const char* field)
{
    auto* ed = new platform::ui::TextEdit(this);
    ed->setObjectName(QLatin1String(name));
    ed->SetDataBinding(&BalanceModule().cdsEntry, QLatin1String(field));
    return ed;
}

platform::ui::LookupComboBox* TInitBalanceForm::Lookup(const char* name, const char* field)
{
    auto* ed = new platform::ui::LookupComboBox(this);
    ed->setObjectName(QLatin1String(name));
    ed->SetDataBinding(&BalanceModule().cdsEntry, QLatin1String(field));
    return ed;
}

// Text made only of spaces counts as blank, so a required field cannot be satisfied by a space.
bool TInitBalanceForm::Blank(const char* field) const
{
    return EntryData::TextOf(BalanceModule().cdsEntry, field).trimmed().isEmpty();
}

// Builds everything in reading order, since Place gives out the cells one after another; moving a
// Place call moves every later editor. The signals are connected last, when all the widgets they
// use exist.
void TInitBalanceForm::BuildFrame()
{
    TInitBalanceDM& dm = BalanceModule();
    const InitBalanceSide& side = dm.Side();
    ClientDataSet* e = &dm.cdsEntry;
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    const auto button = [this](QHBoxLayout* row, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    sbListForPartner = button(tools, m_side.listName, QString::fromUtf16(m_side.listCaption));
    btnImportRow = button(tools, "btnImportRow", QStringLiteral("批量导入"));
    tools->addStretch(1);
    layout->addLayout(tools);

    m_grid = new QGridLayout;
    // The system's currency decimals are a starting value. The rate replaces them at once with six
    // places, and ShowRateEditor later gives the balance the decimals of the document's own
    // currency.
    const auto amount = [&](const char* name, const char* field) {
        auto* ed = new platform::ui::CurrencyEdit(this);
        ed->setObjectName(QLatin1String(name));
        ed->SetDataBinding(e, QLatin1String(field));
        ed->SetDecimalPlaces(QXDllExport::SysValues.CurDigit);
        return ed;
    };

    edPartnerCode = new platform::ui::ButtonEdit(this);
    edPartnerCode->setObjectName(QLatin1String(m_side.partnerEditor));
    edPartnerCode->SetDataBinding(e, QLatin1String(side.partnerCode));
    btPartnerDoc = new QPushButton(QStringLiteral("..."), this);
    btPartnerDoc->setObjectName(QLatin1String(m_side.partnerButton));
    Place(QString::fromUtf16(m_side.partnerCaption), edPartnerCode, btPartnerDoc);
    edSourceName = Text("edSourceName", side.partnerName);
    edSourceName->SetReadOnly(true);
    edSourceName->setProperty("Tag", -1);
    Place(QString::fromUtf16(m_side.nameCaption), edSourceName);
    // The check box sits beside the numbering class as its extra widget and not inside it:
    // UpdateState hides edNumCa for a hand-numbered document, and the box must stay reachable to
    // undo the choice.
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), this);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    edNumCa = Lookup("edNumCa", "NumCa");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    Place(QStringLiteral("编号类别"), edNumCa, cbHandWrtten);

    edLinkMan = Lookup("edLinkMan", "LinkManID");
    BindList(edLinkMan, &dm.cdsLinkMan, "LinkManID", "ShowName");
    btnLinkMan = new QPushButton(QStringLiteral("..."), this);
    btnLinkMan->setObjectName(QStringLiteral("btnLinkMan"));
    Place(QStringLiteral("联系人"), edLinkMan, btnLinkMan);
    edLinkPhone = Text("edLinkPhone", "LinkPhone");
    Place(QStringLiteral("联系电话"), edLinkPhone);
    edDocNum = Text("edDocNum", "DocNum");
    Place(QStringLiteral("凭证编号"), edDocNum);

    edPayTermText = Text("edPayTermText", "PayTermText");
    edPayTermText->SetReadOnly(true);
    btnPayTerm = new QPushButton(QStringLiteral("..."), this);
    btnPayTerm->setObjectName(QStringLiteral("btnPayTerm"));
    Place(QStringLiteral("付款条款"), edPayTermText, btnPayTerm);
    edProject = Lookup("edProject", "Project");
    BindList(edProject, ListOf("Project"), "Project", "ProjectName");
    Place(QStringLiteral("所属项目"), edProject);
    edDocDate = new platform::ui::DateEdit(this);
    edDocDate->setObjectName(QStringLiteral("edDocDate"));
    edDocDate->SetDataBinding(e, QStringLiteral("DocDate"));
    Place(QStringLiteral("开票日期"), edDocDate);

    edDocCur = Lookup("edDocCur", "DocCur");
    BindList(edDocCur, ListOf("DocCur"), "CurrCode", "CurrName");
    Place(QStringLiteral("货币"), edDocCur);
    edDocRate = amount("edDocRate", "DocRate");
    edDocRate->SetDecimalPlaces(6);
    // The label is kept because a document in the system currency hides the rate, and the caption
    // has to disappear with the editor.
    lbDocRate = Place(QStringLiteral("汇率"), edDocRate);
    edDocBalanceFC = amount("edDocBalanceFC", "DocBalanceFC");
    Place(QStringLiteral("结欠"), edDocBalanceFC, new QLabel(QString::fromUtf16(m_side.balanceHint), this));

    // A pure virtual call. It works because BuildFrame runs from the member's constructor, where
    // the member's override is already in place; from this class's own constructor there would be
    // no override to run. The member's Place calls continue from the cell after the balance, and
    // the account follows wherever they end.
    BuildOrganisation();

    edAcctCode = new platform::ui::ButtonEdit(this);
    edAcctCode->setObjectName(QStringLiteral("edAcctCode"));
    edAcctCode->SetDataBinding(e, QStringLiteral("AcctCode"));
    Place(QString::fromUtf16(m_side.accountCaption), edAcctCode);
    edAcctName = Text("edAcctName", "AcctName");
    edAcctName->SetReadOnly(true);
    Place(QStringLiteral("帐户名称"), edAcctName);
    edPONum = Text("edPONum", "PONum");
    Place(QString::fromUtf16(m_side.referenceCaption), edPONum);

    edJrnlMemo = Text("edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new QPushButton(QStringLiteral("凭证"), this);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    Place(QStringLiteral("日记账备注"), edJrnlMemo, btnJrnlMemo);
    edRemark = Text("edRemark", "Remark");
    Place(QStringLiteral("备注"), edRemark);
    cbPrinted = new platform::ui::CheckBox(QStringLiteral("已打印"), this);
    cbPrinted->setObjectName(QStringLiteral("cbPrinted"));
    cbPrinted->SetDataBinding(e, QStringLiteral("Printed"));
    cbPrinted->SetReadOnly(true);
    Place(QStringLiteral("打印"), cbPrinted);
    layout->addLayout(m_grid);
    layout->addStretch(1);
    SetFirstControl(edPartnerCode);

    connect(edPartnerCode, &platform::ui::CustomEdit::ButtonClick, this, [this] {
        // The editor's button is checked here as well, because the picker writes the partner into
        // the header and a read-only document must not be changed that way.
        if (!edPartnerCode->EffectiveReadOnly())
            BalanceModule().PickPartner(QString(), QString());
    });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this] { PickAccount(); });
    connect(btPartnerDoc, &QPushButton::clicked, this, [this] { BalanceModule().ShowPartnerInfo(); });
    connect(btnLinkMan, &QPushButton::clicked, this, [this] { BalanceModule().ShowContactInfo(); });
    connect(btnJrnlMemo, &QPushButton::clicked, this, [this] { BalanceModule().ShowJournalVoucher(); });
    connect(btnPayTerm, &QPushButton::clicked, this, [this] { BalanceModule().ShowPayTermDialog(); });
    connect(sbListForPartner, &QPushButton::clicked, this, [this] { ListForPartner(); });
    connect(btnImportRow, &QPushButton::clicked, this, [this] { BalanceModule().ImportBalances(); });
    // The handlers belong to field objects found in the open dataset, so they are attached after
    // an open and not here. The assignment takes the place of whatever AfterOpen handler the
    // header had before.
    dm.cdsEntry.AfterOpen = [this](ClientDataSet& header) { BindHeaderFields(header); };
}

// For values that may change by any route, such as a choice from a list: the rule runs when the
// field already holds the new value. A header without the field is left unbound, without an error.
// While a document loads the rules stay silent, otherwise opening a stored document would
// recompute its stored values. The rule is copied into the handler because it outlives this call.
void TInitBalanceForm::OnChanged(ClientDataSet& e, const char* name, std::function<void(const Field&)> rule)
{
    if (Field* f = e.FindField(QLatin1String(name))) {
        f->OnChange = [this, rule](Field& field) {
            if (m_handling || BalanceModule().Loading)
                return;
            // The rollback restores the flag even when the rule throws; a flag left set would
            // silence every later handler of the form.
            const QScopedValueRollback<bool> guard(m_handling, true);
            rule(field);
        };
    }
}

// Two kinds of binding are used. Partner, account, amounts and rate are hooked at the text, so a
// bad entry can be refused before it is stored; the others are hooked after the change and have
// nothing to refuse.
void TInitBalanceForm::BindHeaderFields(ClientDataSet& e)
{
    TInitBalanceDM& dm = BalanceModule();
    using Typed = std::function<void(Variant&, QString&, bool&)>;
    // A typed value goes to the module's rule, which writes the fields.
    const auto typed = [&](const char* name, Typed rule) {
        if (Field* f = e.FindField(QLatin1String(name))) {
            // With this hook in place the typed text no longer reaches the field by itself: the
            // rule has to write it, along with the fields that depend on it. A rule that returns
            // without writing leaves the old value.
            f->OnSetText = [this, rule](Field& field, const QString& text) {
                // Inside another handler, or when the document cannot be edited, the text is
                // stored plainly and no rule runs.
                if (m_handling || !BalanceModule().CanEdit()) {
                    field.SetAsString(text);
                    return;
                }
                const QScopedValueRollback<bool> guard(m_handling, true);
                Variant value(text);
                QString errorText;
                bool error = false;
                rule(value, errorText, error);
                // A refusal becomes an exception, so the commit of the typed text fails with the
                // rule's message and this hook writes nothing to the field. The guard is released
                // on the way out.
                if (error)
                    throw platform::Error(errorText);
            };
        }
    };
    typed(dm.Side().partnerCode, [&dm](Variant& v, QString& t, bool& err) { dm.PartnerCodeEntered(v, t, err); });
    typed("AcctCode", [&dm](Variant& v, QString& t, bool& err) { dm.AccountEntered(v, t, err); });
    typed("DocTotalFC", [&dm](Variant& v, QString& t, bool& err) { dm.TotalChanged(v, t, err); });
    typed("DocBalanceFC", [&dm](Variant& v, QString&, bool&) { dm.BalanceChanged(v); });
    typed("DocRate", [&dm](Variant& v, QString&, bool&) { dm.RateChanged(v); });
    // A cleared currency has no rate or decimals to fetch, so the amounts stay as they are until
    // another one is chosen.
    OnChanged(e, "DocCur", [this, &dm](const Field& f) {
        if (f.IsNull() || f.AsString().isEmpty())
            return;
        // CurrencyChanged reads the currency's row from what OpenCurrency fetched, so the two must
        // stay in this order. The rate editor is refreshed last because its visibility and the
        // balance's decimals depend on the new currency.
        dm.OpenCurrency(f.AsString());
        dm.CurrencyChanged(f.AsString());
        ShowRateEditor();
    });
    // A cleared contact still runs its rule, with -1 for no contact, and a cleared payment term
    // below passes 0. A cleared numbering class or date is ignored instead.
    OnChanged(e, "LinkManID", [&dm](const Field& f) { dm.ContactChanged(f.IsNull() ? -1 : f.AsInteger()); });
    OnChanged(e, "NumCa", [&dm](const Field& f) {
        if (!f.IsNull())
            dm.NumCaChanged(f.AsInteger());
    });
    OnChanged(e, "DocDate", [&dm](const Field& f) {
        if (!f.IsNull())
            dm.DocDateChanged(f.Value().ToDateTime());
    });
    OnChanged(e, "PayTerm", [&dm](const Field& f) { dm.ApplyPayTerm(f.IsNull() ? 0 : f.AsInteger()); });
    BindOrganisation(e);
}

void TInitBalanceForm::PrepareModule(bool& canShow)
{
    // The object type is set first, so the base class prepares the module with the side's number
    // already in place.
    SetObjType(BalanceModule().Side().objType);
    TBaseEntryForm::PrepareModule(canShow);
    btnImportRow->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
}

// A currency counts as foreign when it is filled and differs from the system currency: with a
// system currency of CNY, a USD document shows the rate, while a CNY document or an empty header
// hides it.
void TInitBalanceForm::ShowRateEditor()
{
    const ClientDataSet& e = BalanceModule().cdsEntry;
    const QString cur = e.Active() && HasRow(e) ? EntryData::TextOf(e, "DocCur") : QString();
    const bool foreign = !cur.isEmpty() && cur != QXDllExport::SysValues.SysCur;
    edDocRate->setVisible(foreign);
    lbDocRate->setVisible(foreign);
    // The partner editor's effective state stands for whether the document can be edited, so the
    // rate follows it and needs no edit-mode test of its own.
    edDocRate->SetReadOnly(!(foreign && !edPartnerCode->EffectiveReadOnly()));
    if (HasRow(e)) {
        // A row whose DeciDigit is null leaves the balance with the decimals it had before.
        const Field* digits = e.FindField(QStringLiteral("DeciDigit"));
        if (digits && !digits->IsNull())
            edDocBalanceFC->SetDecimalPlaces(digits->AsInteger());
    }
}

void TInitBalanceForm::UpdateState()
{
    // The base class sets the general state first; the settings below refine it and would be
    // overwritten in the reverse order.
    TBaseEntryForm::UpdateState();
    if (!DataModule())
        return;
    const ClientDataSet& e = BalanceModule().cdsEntry;
    // The value is tested for empty before it is read as a boolean, so a header without a value
    // counts as automatically numbered.
    const bool hand = HasRow(e) && EntryData::ValueOf(e, "HandWrtten").IsEmpty() == false &&
                      e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    edNumCa->setVisible(!hand);
    // The number can be typed only when both conditions hold: the document is hand-numbered and
    // the edit mode is 3. In other modes even a hand-given number is locked.
    edDocNum->SetReadOnly(!(hand && EditMode() == 3));
    btnJrnlMemo->setVisible(HasRow(e) && EntryData::IntOf(e, "JrnlID") > 0);
    ShowRateEditor();
}

// The tests are all evaluated while the list is built, and the loop then reports the first that
// failed. The order of the entries is therefore the order in which a user is led through the gaps.
bool TInitBalanceForm::CheckRequiredFields()
{
    const ClientDataSet& e = BalanceModule().cdsEntry;
    // The checks hold bare pointers to their messages, so these two byte arrays must live until
    // the loop has ended; a temporary in the braces would leave the pointer dangling. The member's
    // messages must outlive OrganisationFields in the same way, as string literals do.
    const QByteArray partnerMissing = QString::fromUtf16(m_side.partnerMissing).toUtf8();
    const QByteArray accountMissing = QString::fromUtf16(m_side.accountMissing).toUtf8();
    std::vector<RequiredField> checks{
        {Blank("DocCur"), edDocCur, "没有选择币种！"},
        {Blank(BalanceModule().Side().partnerCode), edPartnerCode, partnerMissing.constData()},
        {Blank("DocType"), edPartnerCode, "没有选择凭证类型！"},
    };
    for (const RequiredField& f : OrganisationFields())
        checks.push_back(f);
    // Only a balance of zero counts as missing. An advance of -500 passes, since negative balances
    // are valid here.
    checks.insert(checks.end(), {
                                    {Blank("DocNum"), edDocNum, "没有输入凭证编号！"},
                                    {Blank("DocDate"), edDocDate, "没有输入凭证日期！"},
                                    {PartLineRules::Value(e, "DocBalanceFC").IsZero(), edDocBalanceFC, "没有输入结欠余额！"},
                                    {Blank("AcctCode"), edAcctCode, accountMissing.constData()},
                                });
    for (const RequiredField& check : checks) {
        if (check.missing) {
            // A hidden editor cannot usefully take the focus, so then the message alone names the
            // gap. The document type has no editor in this form and points to the partner instead.
            if (check.focus && check.focus->isVisible())
                check.focus->setFocus();
            QXUtils::ShowInformation(QString::fromUtf8(check.message));
            return false;
        }
    }
    return true;
}

// Works from the code in the header and not from a partner id. Without a code there is nothing to
// search for, so the user is sent to the partner editor and no search runs.
void TInitBalanceForm::ListForPartner()
{
    TInitBalanceDM& dm = BalanceModule();
    const char* codeField = dm.Side().partnerCode;
    const QString code = HasRow(dm.cdsEntry) ? EntryData::TextOf(dm.cdsEntry, codeField) : QString();
    if (code.isEmpty()) {
        edPartnerCode->setFocus();
        QXUtils::ShowInformation(QString::fromUtf16(m_side.listMissing));
        return;
    }
    // A pending edit of the header is posted first, so the search does not start from a
    // half-entered row. The code is then quoted, as it stands in the condition as text: CustCode =
    // followed by the quoted code.
    EntryData::PostIf(dm.cdsEntry);
    dm.FindWhere(QLatin1String(codeField) + QStringLiteral(" = ") + EntryData::Quoted(code));
}

// Writes the chosen account directly, without AccountEntered: the picker's condition already
// limits the rows to leaf accounts with the side's check item, the same rule a typed code must
// meet.
void TInitBalanceForm::PickAccount()
{
    if (edAcctCode->EffectiveReadOnly() || !BalanceModule().CanEdit())
        return;
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
    // The picker is reused between calls, so its condition is set again before each showing.
    m_accountPicker->FixedWhereText = QStringLiteral("IsNode = 1 AND ") + BalanceModule().AccountCondition();
    // A cancelled dialog, or one accepted without a row, leaves the header untouched and does not
    // put it into edit state.
    if (m_accountPicker->exec() != QDialog::Accepted || !m_accountPicker->cdsData || !HasRow(*m_accountPicker->cdsData))
        return;
    ClientDataSet& e = BalanceModule().cdsEntry;
    const ClientDataSet& a = *m_accountPicker->cdsData;
    // The flag keeps the form's own handlers quiet during the three writes. Id, code and name come
    // from one picker row and must change together, or the header would show one account and store
    // another.
    const QScopedValueRollback<bool> guard(m_handling, true);
    EntryData::EnsureEdit(e);
    e.FieldByName(QStringLiteral("DocAcctID")).SetValue(a.FieldByName(QStringLiteral("AcctID")).Value());
    e.FieldByName(QStringLiteral("AcctCode")).SetValue(a.FieldByName(QStringLiteral("AcctCode")).Value());
    e.FieldByName(QStringLiteral("AcctName")).SetValue(a.FieldByName(QStringLiteral("AcctName")).Value());
}
