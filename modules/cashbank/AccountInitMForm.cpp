/*
 * Edits the opening of one cashier account: a bank account, a cash account or the running ledger
 * of a cash account, chosen by AccountSide at construction. Showing the dialog runs ShowAccount,
 * which loads the row for EditID or appends one with defaults, and picks an edit mode. Editor
 * changes go through AccountChosen, CurrencyChosen and AmountEntered, which keep the dependent
 * fields in step while m_loading is false. Save checks the row, fixes its start period and writes
 * it in one server transaction. cdsPublic is a shared scratch dataset: each ReadPublic replaces
 * the row read before.
 */
#include "modules/cashbank/AccountInitMForm.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/core/ErrorText.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/BankFindForms.h"
#include "modules/cashbank/DialogParts.h"
#include "modules/cashbank/LineFields.h"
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
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
namespace ui = platform::ui;

namespace {

using cashbank::FieldAmount;
using cashbank::FieldText;
using cashbank::FieldInt;
using cashbank::Named;
using platform::sql::QuotedLiteral;
using platform::MessageOf;

TQXBitBtn* Button(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(QLatin1String(name));
    // In a dialog, Enter would otherwise press an auto-default button, so that finishing an amount
    // with Enter could save or close.
    button->setAutoDefault(false);
    return button;
}

// The bank keeps the account from the other side: an account with direction D has a statement with
// direction C. Anything other than D, an empty text included, gives D.
QString Opposite(const QString& dc)
{
    return dc == u"D" ? QStringLiteral("C") : QStringLiteral("D");
}

// Reads a period ID from the session's start-up data. 0 means not known; the period checks in Save
// then impose no lower limit on real, positive IDs.
int SessionPeriod(const char* field)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    if (!info || !info->Active() || info->IsEmpty())
        return 0;
    const platform::Field* f = info->FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

QString TAccountInitMForm::DuplicateText(const QString& account, const QString& currency)
{
    return QStringLiteral("已经存在 ") + account + QStringLiteral(" - ") + currency +
           QStringLiteral(" 出纳账户，初始化失败。");
}

QString TAccountInitMForm::CashDuplicateText(AccountSide side, const QString& account, const QString& currency)
{
    return QStringLiteral("已经存在“") + account + QStringLiteral(" - ") + currency +
           (side == AccountSide::CashWasteBook ? QStringLiteral("”现金收付流水账户，初始化失败。")
                                               : QStringLiteral("”账户，初始化失败。"));
}

TAccountInitMForm::TAccountInitMForm(AccountSide side, QWidget* parent) : TChildDialogForm(parent), m_side(side)
{
    setObjectName(IsBank() ? QStringLiteral("TreasuryInitMForm")
                           : IsWasteBook() ? QStringLiteral("TillWBInitMForm") : QStringLiteral("TillInitMForm"));
    setWindowTitle(QStringLiteral("初始化"));
    const auto remote = [this](const char* name, const QString& provider) {
        return cashbank::RemoteDataSet(*this, name, provider);
    };
    // The running ledger has its own provider with its own rows; bank and cash accounts share one
    // and are told apart by their fields.
    cdsData = remote("cdsData", IsWasteBook() ? QStringLiteral("QX_TillWBAccount") : QStringLiteral("QX_TillAccount"));
    cdsCur = remote("cdsCur", QStringLiteral("QX_DMCurrency"));
    // The providers of cdsRecord and cdsPublic are only starting values. ShowAccount and
    // ReadPublic set the provider they need before each read.
    cdsRecord = remote("cdsRecord", IsBank() ? QStringLiteral("QX_FINDocBankJournal") : QStringLiteral("QX_FINDocCashWasteBook"));
    cdsPublic = remote("cdsPublic", QStringLiteral("QX_TillAccount"));
    // Held in memory and filled by FillAccounts. AcctCodeName joins code and name, because the
    // lookup box shows a single column.
    cdsAccount = CreateClientDataSet(QStringLiteral("cdsAccount"));
    cdsAccount->AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
    cdsAccount->AddField(QStringLiteral("AcctCode"), platform::FieldType::WideString, 60);
    cdsAccount->AddField(QStringLiteral("AcctCodeName"), platform::FieldType::WideString, 200);
    cdsAccount->AddField(QStringLiteral("CurrCode"), platform::FieldType::WideString, 10);
    cdsAccount->AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    // The two directions with their captions, filled once at the end of the constructor and shared
    // by both direction boxes.
    cdsDC = CreateClientDataSet(QStringLiteral("cdsDC"));
    cdsDC->AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    cdsDC->AddField(QStringLiteral("DCDesc"), platform::FieldType::WideString, 8);

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(IsBank() ? QStringLiteral(" 出纳银行账户：初始化")
                                  : IsWasteBook() ? QStringLiteral(" 现金收付流水账：初始化")
                                                  : QStringLiteral(" 现金账户：初始化"),
                         this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    layout->addWidget(lbTitle);

    const auto lookup = [this](QWidget* host, const char* name, ClientDataSet* list, const char* key,
                               const char* shown, const char* field) {
        return cashbank::LookupBox(host, name, list, key, shown, cdsData, field);
    };
    // An amount editor bound to a field of cdsData. The tag is 1 for the openings that are
    // entered, -1 for the adjusted balances, which are computed, and 0 for year and period.
    const auto amount = [this](QWidget* host, const char* name, const char* field, int tag) {
        auto* edit = Named<ui::CurrencyEdit>(host, name);
        edit->SetDataBinding(cdsData, QLatin1String(field));
        edit->SetAlignment(Qt::AlignRight);
        edit->SetUseThousandSeparator(true);
        QXFrame::SetTag(edit, tag);
        return edit;
    };
    // Lays label and editor pairs out row by row. With 2 columns, entry 3 (counted from 0) goes to
    // row 3 / 2 = 1, its label to grid column (3 % 2) * 2 = 2 and its editor to column 3; the
    // stretch goes to the editor columns 1 and 3.
    const auto section = [&](const QString& caption, const std::vector<std::pair<const char16_t*, QWidget*>>& rows,
                             int columns) {
        auto* box = new QGroupBox(caption, this);
        auto* grid = new QGridLayout(box);
        int i = 0;
        for (const auto& [label, editor] : rows) {
            auto* l = new QLabel(QString::fromUtf16(label), box);
            l->setBuddy(editor);
            editor->setParent(box);
            grid->addWidget(l, i / columns, (i % columns) * 2);
            grid->addWidget(editor, i / columns, (i % columns) * 2 + 1);
            ++i;
        }
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c * 2 + 1, 1);
        layout->addWidget(box);
    };

    edAcctID = lookup(this, "edAcctID", cdsAccount, "AcctID", "AcctCodeName", "AcctID");
    edAcctID->SetDropDownRows(12);
    edCurrCode = lookup(this, "edCurrCode", cdsCur, "CurrCode", "CurrName", "CurrCode");
    if (IsWasteBook()) {
        // The opening belongs to its cash account: neither is ever chosen here.
        QXFrame::SetTag(edAcctID, -1);
        QXFrame::SetTag(edCurrCode, -1);
        edAcctID->setEnabled(false);
        edCurrCode->setEnabled(false);
    }
    edYear = amount(this, "edYear", "Year", 0);
    edPeriodNo = amount(this, "edPeriodNo", "PeriodNo", 0);
    for (ui::CurrencyEdit* e : {edYear, edPeriodNo}) {
        e->SetDecimalPlaces(0);
        e->SetUseThousandSeparator(false);
        e->SetDisplayFormat(QStringLiteral("0"));
    }
    edAcctDC = lookup(this, "edAcctDC", cdsDC, "DC", "DCDesc", "AcctDC");
    // The journal direction follows the chosen account and isn't entered; CurrencyChosen writes
    // it.
    QXFrame::SetTag(edAcctDC, -1);
    edItDC = lookup(this, "edItDC", cdsDC, "DC", "DCDesc", "BalanceDC");
    edBankName = Named<ui::ButtonEdit>(this, "edBankName");
    edBankName->SetDataBinding(cdsData, QStringLiteral("BankName"));
    // Bank name and account number can't be typed. They change through the editors' buttons, which
    // keep BankID and BankAcctID in step with the text.
    edBankName->SetTextReadOnly(true);
    edBankAccountCode = Named<ui::ButtonEdit>(this, "edBankAccountCode");
    edBankAccountCode->SetDataBinding(cdsData, QStringLiteral("BankAccountCode"));
    edBankAccountCode->SetTextReadOnly(true);
    edBankBalanceFC = amount(this, "edBankBalanceFC", "BankBalanceFC", 1);
    edBalanceFC = amount(this, "edBalanceFC", "BalanceFC", 1);
    edDebitFC = amount(this, "edDebitFC", "DebitFC", 1);
    edCreditFC = amount(this, "edCreditFC", "CreditFC", 1);
    edBalance = amount(this, "edBalance", "Balance", 1);
    edDebit = amount(this, "edDebit", "Debit", 1);
    edCredit = amount(this, "edCredit", "Credit", 1);
    edAdjustBankBalanceFC = amount(this, "edAdjustBankBalanceFC", "AdjustBankBalanceFC", -1);
    edAdjustBalanceFC = amount(this, "edAdjustBalanceFC", "AdjustBalanceFC", -1);
    if (IsBank()) {
        section(QStringLiteral("基础资料"),
                {{u"银行科目", edAcctID}, {u"币种", edCurrCode}, {u"启用年份", edYear}, {u"启用期间", edPeriodNo},
                 {u"日记账余额方向", edAcctDC}, {u"对账单余额方向", edItDC}},
                2);
        section(QStringLiteral("银行资料"), {{u"银行名称", edBankName}, {u"银行账号", edBankAccountCode}}, 2);
        section(QStringLiteral("期初金额"),
                {{u"对账单期初余额", edBankBalanceFC},
                 {u"调整后对账单余额", edAdjustBankBalanceFC},
                 {u"日记账期初余额", edBalanceFC},
                 {u"日记账期初余额(本币)", edBalance},
                 {u"日记账期初借方累计", edDebitFC},
                 {u"日记账期初借方累计(本币)", edDebit},
                 {u"日记账期初贷方累计", edCreditFC},
                 {u"日记账期初贷方累计(本币)", edCredit},
                 {u"调整后日记账余额", edAdjustBalanceFC}},
                2);
    } else {
        // A cash account has no bank, statement or adjusted balances.
        for (QWidget* w : std::initializer_list<QWidget*>{edAcctDC, edItDC, edBankName, edBankAccountCode,
                                                          edBankBalanceFC, edAdjustBankBalanceFC, edAdjustBalanceFC}) {
            // The editors are created on all three sides and only hidden here, so methods such as
            // ApplyEditorStates can use them without testing for null.
            QXFrame::SetTag(w, -1);
            w->hide();
        }
        section(QStringLiteral("基础资料"),
                {{u"现金科目", edAcctID}, {u"币种", edCurrCode}, {u"启用年份", edYear}, {u"启用期间", edPeriodNo}}, 2);
        section(QStringLiteral("期初金额"),
                {{u"期初余额", edBalanceFC},
                 {u"期初余额(本币)", edBalance},
                 {u"期初借方累计金额", edDebitFC},
                 {u"期初借方累计金额(本币)", edDebit},
                 {u"期初贷方累计金额", edCreditFC},
                 {u"期初贷方累计金额(本币)", edCredit}},
                2);
    }

    auto* bottom = new QHBoxLayout;
    ckEnter = new ui::CheckBox(IsBank() ? QStringLiteral("保存后连续输入出纳银行账户")
                                        : QStringLiteral("保存后连续输入出纳现金账户"),
                               this);
    ckEnter->setObjectName(QStringLiteral("ckEnter"));
    ckEnter->SetEditValue(Variant(false));
    QXFrame::SetTag(ckEnter, 1);
    bottom->addWidget(ckEnter);
    // A running-ledger opening belongs to one cash account, so there is no next one to enter; Save
    // skips that path for this side too.
    if (IsWasteBook())
        ckEnter->hide();
    bottom->addStretch(1);
    btnSave = Button(this, IsWasteBook() ? QStringLiteral("确认") : QStringLiteral("保存(&S)"), "btnSave");
    btnClose = Button(this, IsWasteBook() ? QStringLiteral("取消") : QStringLiteral("关闭(&C)"), "btnClose");
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // Wraps a step for use as a slot. Qt doesn't support exceptions that leave a slot, so they end
    // here as a message.
    const auto guarded = [this](void (TAccountInitMForm::*step)()) {
        return [this, step] {
            try {
                (this->*step)();
            } catch (const std::exception& e) {
                QXUtils::ShowErrorInfo(MessageOf(e));
            }
        };
    };
    connect(edAcctID, &ui::CustomEdit::EditValueChanged, this, guarded(&TAccountInitMForm::AccountChosen));
    connect(edCurrCode, &ui::CustomEdit::EditValueChanged, this, guarded(&TAccountInitMForm::CurrencyChosen));
    connect(edItDC, &ui::CustomEdit::EditValueChanged, this,
            guarded(&TAccountInitMForm::StatementDirectionChanged));
    for (const auto& [editor, field] : {std::pair{edBankBalanceFC, "BankBalanceFC"}, std::pair{edBalanceFC, "BalanceFC"},
                                        std::pair{edDebitFC, "DebitFC"}, std::pair{edCreditFC, "CreditFC"}}) {
        const QString name = QLatin1String(field);
        connect(editor, &ui::CustomEdit::EditValueChanged, this, [this, name] {
            try {
                AmountEntered(name);
            } catch (const std::exception& e) {
                QXUtils::ShowErrorInfo(MessageOf(e));
            }
        });
    }
    connect(edBankName, &ui::CustomEdit::ButtonClick, this, guarded(&TAccountInitMForm::ChooseBank));
    connect(edBankAccountCode, &ui::CustomEdit::ButtonClick, this, guarded(&TAccountInitMForm::ChooseBankAccount));
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });

    // Creation: the local-money editors in the shell's money format; the
    // accounts offered, each account and currency once; no currency until
    // an account is chosen; the two directions.
    m_loading = true;
    // Opening the lists below can make the bound editors report changes. m_loading makes the
    // handlers ignore them, since there is no account row yet.
    for (ui::CurrencyEdit* e : {edBalance, edDebit, edCredit}) {
        e->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
        e->SetDecimalPlaces(QXDllExport::SysValues.CurDigit);
    }
    FillAccounts();
    cdsCur->Open();
    cdsCur->SetFilter(QStringLiteral("CurrCode = ''"));
    cdsCur->SetFiltered(true);
    cdsDC->CreateDataSet();
    cdsDC->AppendRecord({Variant(QStringLiteral("D")), Variant(QStringLiteral("借方"))});
    cdsDC->AppendRecord({Variant(QStringLiteral("C")), Variant(QStringLiteral("贷方"))});
    m_loading = false;
    resize(560, IsBank() ? 470 : 300);
}

TAccountInitMForm::~TAccountInitMForm() = default;

void TAccountInitMForm::FillAccounts()
{
    // A temporary list of the chart's lowest-level accounts; what the dialog needs is copied into
    // cdsAccount, and the list goes at the end of the method.
    ClientDataSet list(QStringLiteral("cdsAccountList"));
    list.SetRemoteServer(QXDllExport::ShellConnection);
    list.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    list.SetCommandText(IsBank() ? QStringLiteral("WHERE IsBank = 1 AND IsNode = 1 ORDER BY AcctCode, CurrCode")
                                 : QStringLiteral("WHERE IsCash = 1 AND IsNode = 1 ORDER BY AcctCode, CurrCode"));
    list.Open();
    cdsAccount->CreateDataSet();
    QSet<QString> seen;
    for (list.First(); !list.Eof(); list.Next()) {
        // An account kept in every currency has none in the chart: "ALLCUR".
        const QString curr = list.FieldByName(QStringLiteral("CurrCode")).IsNull() ||
                                     FieldText(list, "CurrCode").isEmpty()
                                 ? QStringLiteral("ALLCUR")
                                 : FieldText(list, "CurrCode");
        const QString code = FieldText(list, "AcctCode");
        // The separator keeps the two parts apart: without it, code 100 with currency 1X and code
        // 1001 with currency X would give the same key.
        const QString key = code + u'\x1f' + curr;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The values must come in the order of the AddField calls in the constructor.
        cdsAccount->AppendRecord({list.FieldByName(QStringLiteral("AcctID")).Value(), Variant(code),
                                  Variant(code + u' ' + FieldText(list, "AcctName")), Variant(curr),
                                  list.FieldByName(QStringLiteral("DC")).Value()});
    }
    cdsAccount->First();
}

void TAccountInitMForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading then would throw away what has been entered.
    if (!event->spontaneous()) {
        try {
            ShowAccount();
        } catch (const std::exception& e) {
            // ShowAccount has begun a wait that it didn't reach the end of; it is ended before the
            // message so that the user can answer it.
            QXDllExport::EndWait();
            QXUtils::ShowErrorInfo(MessageOf(e));
        }
    }
    TChildDialogForm::showEvent(event);
    // The form's looks give every number editor thousands separators; a
    // year and a period number are typed without them.
    for (ui::CurrencyEdit* e : {edYear, edPeriodNo})
        e->SetUseThousandSeparator(false);
}

// False while the row is missing or has no currency yet, so new rows are treated like foreign
// currency until one is chosen.
bool TAccountInitMForm::IsLocalCurrency() const
{
    return cdsData->Active() && !cdsData->IsEmpty() && FieldText(*cdsData, "CurrCode") == QXDllExport::SysValues.SysCur;
}

// Every handler calls this before writing a field. A row already being edited or inserted is left
// as it is, and what was entered so far is kept.
void TAccountInitMForm::EnsureEdit()
{
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
}

// Runs one read on the shared cdsPublic and tells whether it found a row. Values needed later must
// be copied out before the next call, and Field references into it must not be used beyond that.
bool TAccountInitMForm::ReadPublic(const QString& provider, const QString& commandText)
{
    cdsPublic->Close();
    cdsPublic->SetProviderName(provider);
    cdsPublic->SetCommandText(commandText);
    cdsPublic->Open();
    return !cdsPublic->IsEmpty();
}

void TAccountInitMForm::ShowAccount()
{
    QXDllExport::BeginWait();
    // Reset at each load, so that after exec() the list sees only what was saved during this
    // showing.
    IsSaved = false;
    m_loading = true;
    // Clears m_loading however the method is left. If it stayed set after a failed load, the
    // handlers would ignore all further input.
    struct Loading {
        bool& flag;
        ~Loading() { flag = false; }
    } loading{m_loading};
    (IsWasteBook() ? static_cast<QWidget*>(edYear) : edAcctID)->setFocus();
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE CAccountID = %1").arg(EditID));
    cdsData->Open();
    // The start year and period are chosen here (the provider joins them).
    for (const char* f : {"Year", "PeriodNo"})
        cdsData->FieldByName(QLatin1String(f)).SetReadOnly(false);
    // No row for EditID means a new account: the list passes 0 for it and Save passes -1 between
    // continuous entries. The running ledger gets here when its cash account has no opening yet.
    if (cdsData->IsEmpty()) {
        cdsData->Append();
        NewRowDefaults();
        // Posted to the local dataset only, so the row is in the browse state that EnsureEdit
        // starts from. Nothing reaches the server before Save.
        cdsData->Post();
    }
    SavedID = EditID;
    // The currency list of the row's account (nothing is written while loading).
    AccountChosen();
    // Equal periods mean that no closing has moved the account on. With start 27 and current 29
    // the row takes the other branch, mode 1, and Save is disabled.
    if (FieldInt(*cdsData, "BeginPeriod") == FieldInt(*cdsData, "LastPeriod")) {
        // Lines of the account and currency leave only the amounts writable:
        // the bank journal's on the bank side, the cash journal's or the
        // running ledger's on the cash side, the running ledger's alone for
        // its opening.
        const QString own = QStringLiteral("TOP 1 WHERE ItAcctID = %1 AND ItCur = %2 ORDER BY ")
                                .arg(FieldInt(*cdsData, "AcctID"))
                                .arg(QuotedLiteral(FieldText(*cdsData, "CurrCode")));
        // One row is enough to answer the question, hence TOP 1 in the shared condition. The
        // caller adds the sort columns, which differ between the reads.
        const auto hasLine = [&](const QString& provider, const char* order) {
            cdsRecord->Close();
            cdsRecord->SetProviderName(provider);
            cdsRecord->SetCommandText(own + QLatin1String(order));
            cdsRecord->Open();
            return !cdsRecord->IsEmpty();
        };
        bool lines = false;
        if (IsBank())
            lines = hasLine(QStringLiteral("QX_FINDocBankJournal"), "JournalID");
        else if (IsWasteBook())
            lines = hasLine(QStringLiteral("QX_FINDocCashWasteBook"), "DocDate, JournalID");
        else
            lines = hasLine(QStringLiteral("QX_FINDocCashJournal"), "JournalID") ||
                    hasLine(QStringLiteral("QX_FINDocCashWasteBook"), "JournalID");
        // Mode 3 leaves the whole opening editable, mode 2 the amounts; ApplyEditorStates refines
        // both afterwards.
        m_mode = lines ? 2 : 3;
        SetEditMode(m_mode);
        // On the bank side this also fills m_statementNet and m_journalNet, which AmountEntered
        // relies on.
        RecomputeAdjusted();
    } else {
        m_mode = 1;
        SetEditMode(m_mode);
    }
    // A row past its first cashier closing is shown only: a save would set
    // its current period back to its start.
    btnSave->setEnabled(m_mode != 1);
    // Cleared before ApplyEditorStates, once the row, its currency list and the mode are all in
    // place.
    m_loading = false;
    ApplyEditorStates();
    QXDllExport::EndWait();
}

// Fills the row that ShowAccount has just appended. AcctID 0 and the empty currency are
// placeholders that Save refuses, so an untouched row can't be stored.
void TAccountInitMForm::NewRowDefaults()
{
    ClientDataSet& row = *cdsData;
    const bool fromCash = IsWasteBook() && CashAccount && CashAccount->Active() && !CashAccount->IsEmpty();
    if (IsWasteBook()) {
        // A running-ledger opening takes every field it shares with its
        // cash account; it starts in that account's current period.
        for (int i = 0; i < row.FieldCount(); ++i) {
            // Fields are matched by name; those the cash account doesn't have keep their empty
            // value until set below. The write protection has to go first, as provider fields may
            // be read-only.
            platform::Field& f = row.Fields(i);
            f.SetReadOnly(false);
            if (fromCash)
                if (const platform::Field* from = CashAccount->FindField(f.FieldName()))
                    f.SetValue(from->Value());
        }
    } else {
        row.FieldByName(QStringLiteral("CAccountID")).SetAsInteger(-1);
        row.FieldByName(QStringLiteral("AcctID")).SetAsInteger(0);
        row.FieldByName(QStringLiteral("CurrCode")).SetAsString(QString());
        // A provisional direction from the account list's current row; CurrencyChosen replaces it
        // on the bank side once an account and currency are chosen.
        const QString dc = cdsAccount->IsEmpty() ? QStringLiteral("D") : FieldText(*cdsAccount, "DC");
        cashbank::PutField(row, "AcctDC", Variant(dc));
        cashbank::PutField(row, "BalanceDC", Variant(Opposite(dc)));
        // There is no currency to copy from while none is listed; CurrencyChosen then fills these
        // fields from the currency that is picked.
        if (IsBank() && !cdsCur->IsEmpty()) {
            row.FieldByName(QStringLiteral("ExchRate")).SetValue(cdsCur->FieldByName(QStringLiteral("FixPrcnt")).Value());
            row.FieldByName(QStringLiteral("DeciDigit")).SetValue(cdsCur->FieldByName(QStringLiteral("DeciDigit")).Value());
            row.FieldByName(QStringLiteral("FormatStr")).SetValue(cdsCur->FieldByName(QStringLiteral("FormatStr")).Value());
        }
    }
    // The opening amounts start at zero rather than null. For the running ledger this also
    // overwrites the balances just copied from the cash account.
    for (const char* f : {"BankBalanceFC", "BankBalance", "BalanceFC", "DebitFC", "CreditFC", "Balance", "Debit",
                          "Credit", "AdjustBalanceFC", "AdjustBalance", "AdjustBankBalanceFC", "AdjustBankBalance"})
        cashbank::PutField(row, f, Variant(0.0));
    // The start: the GL's current period (a running ledger: its cash
    // account's); without such a period, the server date's year and the
    // first period (a running ledger: its month, and the account's period).
    const int cashLast = fromCash ? FieldInt(*CashAccount, "LastPeriod") : 0;
    const int start = IsWasteBook() ? cashLast : SessionPeriod("GLNowPeriodID");
    // Example: period 27 is number 3 of 2024, so the row gets year 2024 and period 3. If it isn't
    // found and the server date is 2024-05-17, a bank or cash account gets 2024 and 1, a running
    // ledger 2024 and 5.
    const bool found = ReadPublic(QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE PeriodID = %1").arg(start));
    const QDate today = QXDllExport::GetSysDate().Date();
    row.FieldByName(QStringLiteral("Year")).SetValue(found ? cdsPublic->FieldByName(QStringLiteral("Year")).Value()
                                                           : Variant(today.year()));
    row.FieldByName(QStringLiteral("PeriodNo")).SetValue(found ? cdsPublic->FieldByName(QStringLiteral("No")).Value()
                                                               : Variant(IsWasteBook() ? today.month() : 1));
    // Only the running ledger gets its period IDs now. The other sides have theirs written by
    // Save, from the year and number entered.
    if (IsWasteBook())
        for (const char* f : {"BeginPeriod", "LastPeriod"})
            row.FieldByName(QLatin1String(f)).SetValue(found ? cdsPublic->FieldByName(QStringLiteral("PeriodID")).Value()
                                                             : Variant(cashLast));
    for (const char* f : {"IsStop", "IsBalance", "SelectTag"})
        row.FieldByName(QLatin1String(f)).SetAsBoolean(false);
    row.FieldByName(QStringLiteral("Maker")).SetAsString(QXDllExport::GetUserName());
    row.FieldByName(QStringLiteral("MakerID")).SetAsString(QXDllExport::GetUserID());
    row.FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(QXDllExport::GetSysDateTime());
}

void TAccountInitMForm::ApplyEditorStates()
{
    // The start period: with the account box (bank, cash); on the running
    // ledger's opening only while it has no line.
    const bool periodWritable = IsWasteBook() ? m_mode == 3 : !edAcctID->ReadOnly();
    for (ui::CurrencyEdit* e : {edYear, edPeriodNo}) {
        e->SetReadOnly(!periodWritable);
        e->SetStyleController(periodWritable ? GetWriteStyle() : GetReadStyle());
    }
    if (cdsData->Active() && !cdsData->IsEmpty()) {
        const QString format = FieldText(*cdsData, "FormatStr");
        // Without a stored number of digits two are used; the clamp keeps an odd stored value
        // within 0 to 15. Example: 20 becomes 15 and -1 becomes 0.
        const int digits = cdsData->FieldByName(QStringLiteral("DeciDigit")).IsNull() ? 2 : FieldInt(*cdsData, "DeciDigit");
        for (ui::CurrencyEdit* e : {edBankBalanceFC, edBalanceFC, edDebitFC, edCreditFC, edAdjustBankBalanceFC,
                                    edAdjustBalanceFC}) {
            e->SetDisplayFormat(format);
            e->SetDecimalPlaces(std::clamp(digits, 0, 15));
        }
    }
    // The local amounts: entered only for another currency; the bank side
    // in modes 2 and 3, the cash sides while the start period is writable.
    if (IsBank() ? (m_mode == 2 || m_mode == 3) : true) {
        // In local currency the two amounts are the same number, which AmountEntered copies
        // across, so a second entry could only contradict the first. In bank mode 1 this block is
        // skipped and the state from SetEditMode stands.
        const bool writable = !IsLocalCurrency() && (IsBank() || periodWritable);
        for (ui::CurrencyEdit* e : {edBalance, edDebit, edCredit}) {
            e->SetReadOnly(!writable);
            e->SetStyleController(writable ? GetWriteStyle() : GetReadStyle());
        }
    }
}

// Narrows the currency list to what the account allows and, for a user's choice, takes over the
// currency it lands on. During loading only the list is narrowed, so the stored currency survives.
void TAccountInitMForm::AccountChosen()
{
    if (!cdsData->Active())
        return;
    const Variant acct = cdsData->FieldByName(QStringLiteral("AcctID")).Value();
    if (cdsAccount->Locate(QStringLiteral("AcctID"), acct)) {
        const QString curr = FieldText(*cdsAccount, "CurrCode");
        // An account tied to USD leaves USD as the sole entry. An ALLCUR account gets the full
        // list, positioned on the session's own currency or, failing that, on the first entry.
        if (curr != u"ALLCUR") {
            cdsCur->SetFilter(QStringLiteral("CurrCode = ") + QuotedLiteral(curr));
            cdsCur->SetFiltered(true);
            cdsCur->First();
        } else {
            cdsCur->SetFiltered(false);
            if (!cdsCur->Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur)))
                cdsCur->First();
        }
    } else {
        // An unknown account, such as the placeholder 0 of a new row, offers no currency.
        cdsCur->SetFilter(QStringLiteral("CurrCode = ''"));
        cdsCur->SetFiltered(true);
    }
    if (m_loading || cdsCur->IsEmpty())
        return;
    const QString listed = FieldText(*cdsCur, "CurrCode");
    // CurrencyChosen is called directly, so digits, rate and directions follow the new currency.
    // If the currency is unchanged, nothing is written.
    if (FieldText(*cdsData, "CurrCode") != listed) {
        EnsureEdit();
        cdsData->FieldByName(QStringLiteral("CurrCode")).SetAsString(listed);
        CurrencyChosen();
    }
}

// Brings everything that depends on the currency in line. With a locked currency box the stored
// values are left alone, but the adjusted balances and the editor states are still refreshed.
void TAccountInitMForm::CurrencyChosen()
{
    if (!cdsData->Active() || m_loading)
        return;
    if (!edCurrCode->ReadOnly()) {
        const QString curr = FieldText(*cdsData, "CurrCode");
        EnsureEdit();
        if (ReadPublic(QStringLiteral("QX_DMCurrency"), QStringLiteral("WHERE CurrCode = ") + QuotedLiteral(curr))) {
            cdsData->FieldByName(QStringLiteral("DeciDigit")).SetValue(cdsPublic->FieldByName(QStringLiteral("DeciDigit")).Value());
            cdsData->FieldByName(QStringLiteral("FormatStr")).SetValue(cdsPublic->FieldByName(QStringLiteral("FormatStr")).Value());
            // The bank side's rate follows the currency (its adjusted
            // balances are computed from it); a cash account keeps none.
            if (IsBank())
                cdsData->FieldByName(QStringLiteral("ExchRate")).SetValue(cdsPublic->FieldByName(QStringLiteral("FixPrcnt")).Value());
        }
        // Amounts entered under another currency may have different local values; switching to the
        // local currency makes both equal again. On the bank side RecomputeAdjusted below then
        // writes the adjusted pair afresh.
        if (IsLocalCurrency()) {
            for (const auto& [from, to] : {std::pair{"BalanceFC", "Balance"}, std::pair{"DebitFC", "Debit"},
                                           std::pair{"CreditFC", "Credit"}, std::pair{"BankBalanceFC", "BankBalance"},
                                           std::pair{"AdjustBankBalanceFC", "AdjustBankBalance"}})
                if (const platform::Field* f = cdsData->FindField(QLatin1String(from)))
                    cashbank::PutField(*cdsData, to, f->Value());
        }
        // Example: an account with direction D sets AcctDC to D and BalanceDC to C. The user can
        // still change the statement direction afterwards.
        if (IsBank() && cdsAccount->Locate(QStringLiteral("AcctID"), cdsData->FieldByName(QStringLiteral("AcctID")).Value())) {
            const QString dc = FieldText(*cdsAccount, "DC");
            cdsData->FieldByName(QStringLiteral("AcctDC")).SetAsString(dc);
            cdsData->FieldByName(QStringLiteral("BalanceDC")).SetAsString(Opposite(dc));
        }
    }
    // Adjusted balances before editor states: the first writes the row, the second reads currency,
    // digits and format from it.
    RecomputeAdjusted();
    ApplyEditorStates();
}

void TAccountInitMForm::StatementDirectionChanged()
{
    // The nets are signed by direction, so a new one calls for a full recalculation and not just a
    // changed label.
    if (cdsData->Active() && !m_loading && !edItDC->ReadOnly())
        RecomputeAdjusted();
}

// Collects the row's current values for the balance rules. It is a snapshot: after a field
// changes, it has to be taken again.
CashBankRules::AccountOpening TAccountInitMForm::Opening() const
{
    const ClientDataSet& row = *cdsData;
    CashBankRules::AccountOpening a;
    a.acctDC = FieldText(row, "AcctDC");
    a.balanceDC = FieldText(row, "BalanceDC");
    a.exchRate = FieldAmount(row, "ExchRate");
    a.localDigits = QXDllExport::SysValues.CurDigit;
    a.localCurrency = IsLocalCurrency();
    a.balanceFC = FieldAmount(row, "BalanceFC");
    a.bankBalanceFC = FieldAmount(row, "BankBalanceFC");
    return a;
}

// Reads the opening items of both sides from the server and writes the adjusted balances and
// IsBalance into the row. Only the bank side has these; for the others it returns before touching
// the row.
void TAccountInitMForm::RecomputeAdjusted()
{
    if (!IsBank() || !cdsData->Active() || cdsData->IsEmpty())
        return;
    const QXDllExport::WaitScope wait;
    ClientDataSet& row = *cdsData;
    // The code comes from the account list, since the row's own AcctCode may still belong to the
    // previous choice; the row's is used when the account isn't listed.
    const QString acctCode = cdsAccount->Locate(QStringLiteral("AcctID"), row.FieldByName(QStringLiteral("AcctID")).Value())
                                 ? FieldText(*cdsAccount, "AcctCode")
                                 : FieldText(row, "AcctCode");
    const QString curr = FieldText(row, "CurrCode");
    const CashBankRules::AccountOpening a = Opening();
    // true reads the statement's open items, false the journal's. Mixing them up would adjust each
    // balance by its own items.
    const CashBankRules::ItemSums statement = cashbank::ReadOpeningItems(true, acctCode, curr);
    const CashBankRules::ItemSums journal = cashbank::ReadOpeningItems(false, acctCode, curr);
    // Kept for AmountEntered, so that typing an amount needs no server read. They hold for the
    // present account, currency and directions, and a change of any of these comes back through
    // this method.
    m_statementNet = CashBankRules::Net(statement, a.balanceDC);
    m_journalNet = CashBankRules::Net(journal, a.acctDC);
    const CashBankRules::AdjustedBalances r = CashBankRules::BalanceRule(a, statement, journal);
    // From here the row is in edit state even if nothing changed. Save therefore looks at the
    // state again after calling this method.
    EnsureEdit();
    row.FieldByName(QStringLiteral("BankBalance")).SetValue(r.bankBalance.ToVariant());
    row.FieldByName(QStringLiteral("AdjustBalanceFC")).SetValue(r.adjustBalanceFC.ToVariant());
    row.FieldByName(QStringLiteral("AdjustBalance")).SetValue(r.adjustBalance.ToVariant());
    row.FieldByName(QStringLiteral("AdjustBankBalanceFC")).SetValue(r.adjustBankBalanceFC.ToVariant());
    row.FieldByName(QStringLiteral("AdjustBankBalance")).SetValue(r.adjustBankBalance.ToVariant());
    row.FieldByName(QStringLiteral("IsBalance")).SetAsBoolean(r.isBalance);
}

// Runs for the four amounts in the account's own currency. Debit and credit totals change only
// their local counterpart; the two balances also move an adjusted balance on the bank side.
void TAccountInitMForm::AmountEntered(const QString& field)
{
    if (!cdsData->Active() || m_loading || cdsData->IsEmpty())
        return;
    ClientDataSet& row = *cdsData;
    platform::Field* f = row.FindField(field);
    if (!f)
        return;
    EnsureEdit();
    // An emptied editor counts as zero, so the sums below always have a number.
    if (f->IsNull())
        f->SetAsFloat(0);
    const Decimal value = Decimal::FromVariant(f->Value());
    const QString localName = field.chopped(2);   // BankBalanceFC -> BankBalance
    // Example: BalanceFC entered as 500 in local currency makes Balance 500 too. In a foreign
    // currency the local amount is left for the user to enter.
    if (IsLocalCurrency())
        cashbank::PutField(row, localName, value.ToVariant());
    if (!IsBank())
        return;
    // The adjusted balances from the remembered item nets S and J, by the
    // balance rule's own steps (the items are not read again).
    CashBankRules::AccountOpening a = Opening();
    const auto adjust = [&](const char* fc, const char* localField, const Decimal& net) {
        // IsBalance isn't updated here; Save runs the complete rule again before writing.
        const Decimal adjusted = (value + net).Round(CashBankRules::StoredDigits);
        row.FieldByName(QLatin1String(fc)).SetValue(adjusted.ToVariant());
        row.FieldByName(QLatin1String(localField))
            .SetValue(CashBankRules::LocalAmount(a.exchRate, adjusted, a.localDigits).ToVariant());
    };
    if (field == u"BankBalanceFC") {
        // The statement's local opening of another currency follows at the
        // row's rate (the dialog has no editor for it).
        row.FieldByName(QStringLiteral("BankBalance")).SetValue(CashBankRules::BankOpening(a).ToVariant());
        // The nets are applied crosswise: the statement is adjusted by what the journal has and
        // the journal by what the statement has. With journal 1000 and statement net 50, and
        // statement 1080 and journal net -30, both come to 1050.
        adjust("AdjustBankBalanceFC", "AdjustBankBalance", m_journalNet);
    } else if (field == u"BalanceFC") {
        adjust("AdjustBalanceFC", "AdjustBalance", m_statementNet);
    }
}

void TAccountInitMForm::ChooseBank()
{
    if (edBankName->ReadOnly() || !cdsData->Active() || cdsData->IsEmpty())
        return;
    // Created once and reused; as a child of this dialog it is deleted along with it.
    if (!m_bankFind)
        m_bankFind = new TTreasuryFindForm(this);
    if (m_bankFind->exec() != QDialog::Accepted)
        return;
    ClientDataSet& bank = *m_bankFind->cdsData;
    // Picking the same bank again must not clear the account number below.
    if (FieldInt(bank, "BankID") == FieldInt(*cdsData, "BankID"))
        return;
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("BankID")).SetValue(bank.FieldByName(QStringLiteral("BankID")).Value());
    cdsData->FieldByName(QStringLiteral("BankName")).SetValue(bank.FieldByName(QStringLiteral("BankName")).Value());
    // An account number belongs to one bank, so a new bank empties it and Save then asks for a new
    // choice.
    cdsData->FieldByName(QStringLiteral("BankAcctID")).Clear();
    cdsData->FieldByName(QStringLiteral("BankAccountCode")).Clear();
    cdsData->Post();
}

void TAccountInitMForm::ChooseBankAccount()
{
    if (edBankName->ReadOnly() || !cdsData->Active() || cdsData->IsEmpty())
        return;
    if (!m_accountFind)
        m_accountFind = new TTreasuryAccountFindForm(this);
    const int bankID = FieldInt(*cdsData, "BankID");
    // With a bank chosen, only its accounts are offered. Without one, all are, and the bank is
    // filled in from the account picked.
    m_accountFind->FixedWhereText = bankID > 0 ? QStringLiteral("BankID = %1").arg(bankID) : QString();
    if (m_accountFind->exec() != QDialog::Accepted)
        return;
    ClientDataSet& account = *m_accountFind->cdsData;
    if (FieldInt(account, "BankAcctID") == FieldInt(*cdsData, "BankAcctID"))
        return;
    EnsureEdit();
    // Uses the bank ID read before the search window opened: at 0 or below the row had no bank, so
    // ID and name are taken together from the account.
    if (bankID <= 0) {
        cdsData->FieldByName(QStringLiteral("BankID")).SetValue(account.FieldByName(QStringLiteral("BankID")).Value());
        cdsData->FieldByName(QStringLiteral("BankName")).SetValue(account.FieldByName(QStringLiteral("BankName")).Value());
    }
    cdsData->FieldByName(QStringLiteral("BankAcctID")).SetValue(account.FieldByName(QStringLiteral("BankAcctID")).Value());
    cdsData->FieldByName(QStringLiteral("BankAccountCode"))
        .SetValue(account.FieldByName(QStringLiteral("BankAccountCode")).Value());
    cdsData->Post();
}

// Shared way out for failed checks. A wait is ended before the message box opens; inWait must
// therefore be true exactly when the caller has begun one. It returns false so that callers can
// return its result, and a null editor leaves the focus where it is.
bool TAccountInitMForm::Refuse(QWidget* editor, const QString& text, bool inWait)
{
    if (inWait)
        QXDllExport::EndWait();
    if (editor)
        editor->setFocus();
    QXUtils::ShowWarningInfo(text);
    return false;
}

bool TAccountInitMForm::WasteBookChecks(int periodID)
{
    // The cash account of the same ledger account and currency opens first;
    // the running ledger never starts before its current period.
    ClientDataSet& row = *cdsData;
    if (!ReadPublic(QStringLiteral("QX_TillAccount"), QStringLiteral("WHERE AcctID = %1 AND CurrCode = %2")
                                                          .arg(FieldInt(row, "AcctID"))
                                                          .arg(QuotedLiteral(FieldText(row, "CurrCode")))))
        return Refuse(edPeriodNo, QStringLiteral("初始化失败，必须首先进行现金账户的初始化。"), true);
    // Remembered for Save, which uses it as the key of a new opening. It is read now because later
    // reads replace the row in cdsPublic.
    m_cashAccountID = FieldInt(*cdsPublic, "CAccountID");
    // Example: with the cash account in period 29, a start in 28 is refused and one in 29 is
    // accepted.
    if (periodID < FieldInt(*cdsPublic, "LastPeriod"))
        return Refuse(edPeriodNo, QStringLiteral("启用期间不能小于现金账户当前期间，初始化失败。"), true);
    return true;
}

// Checks from cheap to costly: first the entered fields, without a wait, then the server reads
// within one. A refusal leaves the entered row in place, so it can be corrected and saved again.
bool TAccountInitMForm::Save()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return false;
    // Values still being edited are posted to the local row first, since the checks read the
    // fields.
    if (cdsData->State() != platform::dsBrowse)
        cdsData->Post();
    ClientDataSet& row = *cdsData;
    const auto empty = [](ui::CustomEdit* e) { return e->DisplayText().trimmed().isEmpty(); };
    // Both text and value are tested, because the box can show nothing although the row holds an
    // ID, for instance one that isn't in the list.
    if (empty(edAcctID) || FieldInt(row, "AcctID") <= 0)
        return Refuse(edAcctID, IsBank() ? QStringLiteral("必须输入银行科目。") : QStringLiteral("必须输入现金科目。"), false);
    if (empty(edCurrCode) || FieldText(row, "CurrCode").isEmpty())
        return Refuse(edCurrCode, QStringLiteral("必须选择币种。"), false);
    if (row.FieldByName(QStringLiteral("Year")).IsNull())
        return Refuse(edYear, QStringLiteral("必须输入启用年份。"), false);
    if (row.FieldByName(QStringLiteral("PeriodNo")).IsNull())
        return Refuse(edPeriodNo, QStringLiteral("必须输入启用期间。"), false);
    if (IsBank() && FieldText(row, "BankAccountCode").trimmed().isEmpty())
        return Refuse(edBankAccountCode, QStringLiteral("必须选择银行账号。"), false);

    QXDllExport::BeginWait();
    try {
        const int acctID = FieldInt(row, "AcctID");
        const QString curr = FieldText(row, "CurrCode");
        // The row's own ID is excluded, so editing account 12 doesn't collide with itself. A new
        // row holds -1 and is compared with every stored one.
        const QString duplicateCheck = QStringLiteral("WHERE AcctID = %1 AND CurrCode = %2 AND CAccountID <> %3")
                                           .arg(acctID)
                                           .arg(QuotedLiteral(curr))
                                           .arg(FieldInt(row, "CAccountID"));
        const QString duplicate = IsBank() ? DuplicateText(edAcctID->DisplayText(), edCurrCode->DisplayText())
                                           : CashDuplicateText(m_side, edAcctID->DisplayText(), edCurrCode->DisplayText());
        const QString ownProvider = IsWasteBook() ? QStringLiteral("QX_TillWBAccount") : QStringLiteral("QX_TillAccount");
        if (ReadPublic(ownProvider, duplicateCheck))
            return Refuse(edCurrCode, duplicate, true);
        const int year = FieldInt(row, "Year");
        const int no = FieldInt(row, "PeriodNo");
        const QString y = QString::number(year);
        const QString p = QString::number(no);
        if (!ReadPublic(QStringLiteral("QX_FINPostingPeriods"),
                        QStringLiteral("TOP 1 WHERE [Year] = %1 AND [No] = %2").arg(year).arg(no)))
            return Refuse(edPeriodNo, QStringLiteral("不存在") + y + QStringLiteral("年") + p +
                                          QStringLiteral("期会计期间，初始化失败。"),
                          true);
        // ID, year and start date are copied, and the closed flag is tested right away, because
        // the next ReadPublic puts other data into cdsPublic.
        const int periodID = FieldInt(*cdsPublic, "PeriodID");
        const int periodYear = FieldInt(*cdsPublic, "Year");
        const platform::DateTime from = cdsPublic->FieldByName(QStringLiteral("PostingFrom")).AsDateTime();
        const platform::Field& closed = cdsPublic->FieldByName(QStringLiteral("CashierPost"));
        if (!closed.IsNull() && closed.AsBoolean())
            return Refuse(edPeriodNo,
                          y + QStringLiteral("年") + p +
                              (IsBank() ? QStringLiteral("期已经出纳结账，初始化失败。") : QStringLiteral("期已经结账，初始化失败。")),
                          true);
        const QString early = QStringLiteral("启用期间不能小于会计当前期间，初始化失败。");
        // Example: with the ledger in period 30, a start in 29 is refused and one in 30 passes.
        if (periodID < SessionPeriod("GLNowPeriodID"))
            return Refuse(edPeriodNo, early, true);
        const int cashierNow = SessionPeriod("CashierNowPeriodID");
        // An unknown cashier period, 0, sets no limit.
        if (cashierNow > 0 && periodID < cashierNow)
            return Refuse(edPeriodNo, IsBank() ? early : QStringLiteral("启用期间不能小于出纳系统当前期间，初始化失败。"), true);
        // The refusal inside has already ended the wait and shown its message, so nothing more is
        // done here.
        if (IsWasteBook() && !WasteBookChecks(periodID))
            return false;
        const QString d = QXUtils::FormatDateYMD(from);
        // Checks 11 to 14: the lines of this account and currency only.
        const QString own = QStringLiteral("TOP 1 WHERE ItAcctID = %1 AND ItCur = %2 AND ").arg(acctID).arg(QuotedLiteral(curr));
        const QString at = QStringLiteral(" 年第 ") + p + QStringLiteral(" 期");
        // For a start on 2024-03-01, an ordinary journal or statement line dated 2024-02-15 blocks
        // the save, because it should already be part of the opening; so does an opening item
        // dated 2024-03-15, because it lies after it. A null InitTag counts as an ordinary line.
        const struct {
            const char* provider;
            const char* condition;
            const char16_t* what;
        } lines[] = {
            {"QX_FINDocBankJournal", "DocDate < '%1' AND ISNULL(InitTag,0) = 0", u"之前的银行存款日记账"},
            {"QX_FINDocBankJournal", "DocDate >= '%1' AND ISNULL(InitTag,0) = 1", u"之后的日记账期初未达"},
            {"QX_FINDocBankRecord", "DocDate < '%1' AND ISNULL(InitTag,0) = 0", u"之前的对账单记录"},
            {"QX_FINDocBankRecord", "DocDate > '%1' AND ISNULL(InitTag,0) = 1", u"之后的对账单期初未达"},
        };
        // On the cash sides IsBank() stops the condition before any read. arg(d) applies to the
        // condition text alone, so a percent sign in the already quoted currency isn't taken for a
        // placeholder.
        for (const auto& l : lines)
            if (IsBank() && ReadPublic(QLatin1String(l.provider), own + QString::fromLatin1(l.condition).arg(d)))
                return Refuse(edPeriodNo,
                              QStringLiteral("已经存在 ") + y + at + QString::fromUtf16(l.what) +
                                  QStringLiteral("，初始化失败。"),
                              true);

        // Start and current period are set to the same ID; ShowAccount and the list take their
        // equality as the sign that no closing has happened yet.
        EnsureEdit();
        row.FieldByName(QStringLiteral("BeginYear")).SetAsInteger(periodYear);
        row.FieldByName(QStringLiteral("BeginPeriod")).SetAsInteger(periodID);
        row.FieldByName(QStringLiteral("LastPeriod")).SetAsInteger(periodID);
        row.Post();
        // Items may have been added since the dialog opened, so the adjusted balances are computed
        // afresh. On the bank side that reopens the row, hence the second Post(); on the cash
        // sides it stays posted.
        RecomputeAdjusted();
        if (row.State() != platform::dsBrowse)
            row.Post();
        try {
            // Declared inside the inner try, so that an uncommitted transaction object is already
            // destroyed when the catch below queries the server again.
            QXDllExport::ServerTransaction transaction;
            if (IsWasteBook()) {
                // The opening is keyed by its cash account.
                if (FieldInt(row, "CAccountID") < 1) {
                    row.Edit();
                    row.FieldByName(QStringLiteral("CAccountID")).SetAsInteger(m_cashAccountID);
                    row.Post();
                }
            } else {
                // Bank and cash accounts go through the key holder instead, within the same
                // transaction as the write.
                m_keys.Take(row, QStringLiteral("CAccountID"), QStringLiteral("T0211001"));
            }
            QXDllExport::ApplyUpdatesChecked(row);
            transaction.Commit();
            // Follows Commit(), so any failure before that point still reaches GiveBack() in the
            // catch.
            m_keys.Forget();
        } catch (const std::exception& e) {
            QString text = MessageOf(e);
            m_keys.GiveBack();
            // Another user saved this account and currency meanwhile: the
            // unique index refused the row.
            try {
                // Serves only to find a clearer message. If this read fails as well, its error is
                // dropped and the original text stands.
                if (ReadPublic(ownProvider, duplicateCheck))
                    text = duplicate;
            } catch (const std::exception&) {
            }
            return Refuse(nullptr, text, true);
        }
        IsSaved = true;
        SavedID = FieldInt(row, "CAccountID");
    } catch (const std::exception& e) {
        return Refuse(nullptr, MessageOf(e), true);
    }
    // Continuous entry keeps the dialog open and loads a blank row in place of the saved one.
    if (!IsWasteBook() && ckEnter->EditValue().ToBool()) {
        EditID = -1;
        ShowAccount();
        // ShowAccount has just reset the flag. It is set again so that the list still reloads when
        // the dialog is closed without another save.
        IsSaved = true;
        // ShowAccount ends only the wait it began itself; this one ends the wait begun by Save.
        QXDllExport::EndWait();
        return true;
    }
    // The wait is still open here; the list ends it after reloading its rows.
    accept();
    return true;
}
