/*
 * Edits one line of a cash journal, cash running ledger, bank journal or bank statement in a
 * dialog bound to cdsData. Showing the form makes ShowLine load the row named by EditID, or append
 * one that NewLineDefaults fills; editor events then go through the Entered and Changed methods,
 * which keep period, day index, rate and amounts in step. Save posts the line, runs SaveChecks,
 * tests the date against the cashier periods, finds the voucher and writes in one server
 * transaction. While m_loading is set, handlers may refresh the editors but must not overwrite
 * stored values. cdsAccount and cdsCur are shared cursors, so code locates its row before reading
 * them.
 */
#include "modules/cashbank/LineEntryMForm.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/core/ErrorText.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/cashbank/FinACItemEnterForm.h"
#include "modules/cashbank/DialogParts.h"
#include "modules/cashbank/LineFields.h"
#include "modules/cashbank/JournalImport.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QUuid>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
namespace ui = platform::ui;

namespace {

using cashbank::FieldAmount;
using cashbank::FieldText;
using cashbank::FieldInt;
using cashbank::PutField;
using cashbank::NullIfZero;
using cashbank::BlankZeroAmounts;
using cashbank::FieldDate;
using cashbank::Named;
using platform::sql::QuotedLiteral;
using platform::MessageOf;

} // namespace

// SaveChecks picks these bank journal texts by position, so their order is part of the contract: 0
// to 7 cover the account to the voucher number, 8 the summary, 9 the missing side, 10 the total
// and 11 the corresponding currency. Inserting a text in the middle shifts the later messages.
const QStringList& TLineEntryMForm::CheckTexts()
{
    static const QStringList texts{QStringLiteral("必须输入银行科目。"),   QStringLiteral("必须选择币种。"),
                                   QStringLiteral("必须输入日期。"),       QStringLiteral("必须输入当日序号。"),
                                   QStringLiteral("必须输入凭证年。"),     QStringLiteral("必须输入凭证期间。"),
                                   QStringLiteral("必须选择凭证字。"),     QStringLiteral("必须输入凭证号。"),
                                   QStringLiteral("必须输入摘要。"),       QStringLiteral("必须输入借方或贷方金额。"),
                                   QStringLiteral("必须输入金额。"),       QStringLiteral("必须选择对应外币币种。")};
    return texts;
}

// The statement list is shorter because the day index and voucher checks are skipped: the summary
// is at 3 here and at 8 in the other two lists. SaveChecks holds these offsets as literals, so a
// change here needs one there.
const QStringList& TLineEntryMForm::StatementCheckTexts()
{
    static const QStringList texts{QStringLiteral("必须输入银行科目。"), QStringLiteral("必须选择币种。"),
                                   QStringLiteral("必须输入凭证日期。"), QStringLiteral("必须输入摘要。"),
                                   QStringLiteral("必须选择金额方向。"), QStringLiteral("必须输入借方或贷方金额。"),
                                   QStringLiteral("必须输入金额。")};
    return texts;
}

// Positions 0 to 8 mean the same as in the bank journal list, but 9 is the direction check, which
// pushes the missing side to 10 and the total to 11.
const QStringList& TLineEntryMForm::CashCheckTexts()
{
    static const QStringList texts{QStringLiteral("必须输入现金科目。"), QStringLiteral("必须选择币种。"),
                                   QStringLiteral("必须输入日期。"),     QStringLiteral("必须输入当日序号。"),
                                   QStringLiteral("必须输入凭证年。"),   QStringLiteral("必须输入凭证期间。"),
                                   QStringLiteral("必须选择凭证字。"),   QStringLiteral("必须输入凭证号。"),
                                   QStringLiteral("必须输入摘要。"),     QStringLiteral("必须确认金额方向。"),
                                   QStringLiteral("必须输入借方或贷方金额。"), QStringLiteral("必须输入金额。")};
    return texts;
}

// Chooses the provider, key class and day index source for the line. The answer for cash can
// change during the form's life, since it depends on the provider cdsData has at that moment;
// callers ask again instead of keeping the result.
const cashbank::LineTable& TLineEntryMForm::Table() const
{
    if (IsCash())
        return IsWasteBook() ? cashbank::CashWasteBook() : cashbank::CashJournal();
    return IsStatement() ? cashbank::BankRecord() : cashbank::BankJournal();
}

// The provider name is itself the mode flag, so no separate member can drift from it. The null
// test matters in the constructor, where Table() is evaluated to create cdsData.
bool TLineEntryMForm::IsWasteBook() const
{
    return cdsData && cdsData->ProviderName() == cashbank::CashWasteBook().provider;
}

// Switches a cash form from journal to running ledger; there is no way back here, and a second
// call does nothing. It leaves cdsData closed, so it belongs before the form is shown, when
// ShowLine opens the line from the new provider.
void TLineEntryMForm::SetWasteBookMode()
{
    if (!IsCash() || IsWasteBook())
        return;
    // The running ledger's lines, and its openings as the accounts.
    cdsData->Close();
    cdsData->SetProviderName(cashbank::CashWasteBook().provider);
    cdsAccount->Close();
    cdsAccount->SetProviderName(QStringLiteral("QX_TillWBAccount"));
    LoadAccountLists();
    ckEnter->setText(QStringLiteral("保存后连续输入流水账条目"));
}

// Splits one server result into two lists. With rows (1, A), (1, B) and (2, A) for account and
// currency, cdsCur keeps all three while cdsAccount ends with one row for account 1 and one for
// account 2.
void TLineEntryMForm::LoadAccountLists()
{
    // One row per account in the drop-down; every currency of each in the
    // currency list (filtered to the chosen account).
    cdsAccount->Close();
    cdsAccount->SetCommandText(IsCash() ? QStringLiteral("WHERE IsCash = 1 AND IsStop = 0 ORDER BY AcctCode")
                                        : QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode"));
    cdsAccount->Open();
    cdsCur->Close();
    // The copy must be taken before the loop below deletes the repeated accounts, or their further
    // currencies would be lost from the currency list.
    cdsCur->SetData(cdsAccount->Data());
    // No currency is offered until an account is chosen; AccountChanged and ShowLine replace this
    // filter with the chosen account's.
    cdsCur->SetFilter(QStringLiteral("AcctID = -1"));
    cdsCur->SetFiltered(true);
    QSet<int> seen;
    cdsAccount->First();
    while (!cdsAccount->Eof()) {
        const int id = FieldInt(*cdsAccount, "AcctID");
        if (seen.contains(id)) {
            // Deleting moves the cursor on to the following row, so the loop continues without
            // Next(); calling it as well would skip a row.
            cdsAccount->Delete();
            continue;
        }
        seen.insert(id);
        cdsAccount->Next();
    }
    // Makes the shortened list the baseline, so that the deletions do not count as pending changes
    // to the accounts.
    cdsAccount->MergeChangeLog();
    // Starts on an account row in the local currency when one remains, otherwise on the first row.
    if (!cdsAccount->Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur)))
        cdsAccount->First();
}

// Builds the data sets first, then the editors bound to them, then the layout, and connects the
// signals last. The same editors are created for all sides; those a side does not use are hidden,
// so other methods can use the pointers without asking which side they are on.
TLineEntryMForm::TLineEntryMForm(EntrySide side, QWidget* parent) : TChildDialogForm(parent), m_side(side)
{
    setObjectName(QStringLiteral("TreasuryJournalMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    const auto remote = [this](const char* name, const QString& provider) {
        return cashbank::RemoteDataSet(*this, name, provider);
    };
    // Table() runs before cdsData is assigned, so a cash form starts out as the journal and
    // becomes the running ledger only through SetWasteBookMode.
    cdsData = remote("cdsData", Table().provider);
    cdsAccount = remote("cdsAccount", QStringLiteral("QX_TillAccount"));
    cdsCur = CreateClientDataSet(QStringLiteral("cdsCur"));
    cdsNumCa = remote("cdsNumCa", QStringLiteral("QX_BMListNumCa"));
    cdsPublic = remote("cdsPublic", QStringLiteral("QX_FINPostingPeriods"));
    cdsUpdate = remote("cdsUpdate", QStringLiteral("QX_TillAccount"));
    cdsPayInfo = remote("cdsPayInfo", QStringLiteral("QX_DOCPayInfo"));
    cdsCurrFC = remote("cdsCurrFC", QStringLiteral("QX_TillCurrDef"));
    cdsItCurFC = remote("cdsItCurFC", QStringLiteral("QX_DMCurrency"));

    // Set-up: the accounts (one row each), their currencies, categories.
    LoadAccountLists();
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    cdsNumCa->Open();
    // The corresponding currency is a bank journal matter, and the local currency is left out of
    // its choices. On the other sides the list stays closed.
    if (IsBankJournal()) {
        cdsItCurFC->SetCommandText(QStringLiteral("WHERE CurrCode <> ") + QuotedLiteral(QXDllExport::SysValues.SysCur));
        cdsItCurFC->Open();
    }

    auto* layout = new QVBoxLayout(this);
    lbTitle = Named<QLabel>(this, "lbTitle");
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0, col = 0;
    QSet<QWidget*> hidden;
    // Fills a grid of two label and editor pairs per row. A span of 1 moves col from 0 to 2; a
    // span of 2 puts the editor over columns 1 to 3 and moves col to 4, which starts a new row. A
    // hidden editor takes no cell, so the later ones close up. A wide editor must therefore begin
    // at column 0 on each side, which the order of the calls below has to preserve. A null label
    // still leaves its cell empty.
    const auto place = [&](const char* label, QWidget* editor, int span = 1) {
        if (hidden.contains(editor)) {
            editor->hide();
            return;
        }
        if (label)
            grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
        grid->addWidget(editor, row, col + 1, 1, span * 2 - 1);
        col += span * 2;
        if (col >= 4) {
            col = 0;
            ++row;
        }
    };
    const auto lookup = [this](const char* name, ClientDataSet* list, const char* key, const char* shown,
                               const char* field) { return cashbank::LookupBox(this, name, list, key, shown, cdsData, field); };
    const auto number = [this](const char* name, const char* field, int decimals) {
        auto* e = Named<ui::CurrencyEdit>(this, name);
        e->SetDecimalPlaces(decimals);
        if (field)
            e->SetDataBinding(cdsData, QLatin1String(field));
        return e;
    };
    const auto text = [this](const char* name, const char* field) {
        auto* e = Named<ui::TextEdit>(this, name);
        e->SetDataBinding(cdsData, QLatin1String(field));
        return e;
    };
    const auto date = [this](const char* name, const char* field) {
        auto* e = Named<ui::DateEdit>(this, name);
        e->SetDataBinding(cdsData, QLatin1String(field));
        return e;
    };
    edItAcct = lookup("edItAcct", cdsAccount, "AcctID", "FullName", "ItAcctID");
    edItCur = lookup("edItCur", cdsCur, "CurrCode", "CurrName", "ItCur");
    edDocDate = date("edDocDate", "DocDate");
    edDateIndex = number("edDateIndex", "DateIndex", 0);
    edItYear = number("edItYear", "ItYear", 0);
    edPeriodNo = number("edPeriodNo", "PeriodNo", 0);
    edNumCa = lookup("edNumCa", cdsNumCa, "NumCa", "NumDesc", "NumCa");
    edDocNum = text("edDocNum", "DocNum");
    edAccesCount = number("edAccesCount", "AccesCount", 0);
    edItExplanation = text("edItExplanation", "ItExplanation");
    edHandler = text("edHandler", "Handler");
    edPayNum = text("edPayNum", "PayNum");
    edPayDate = date("edPayDate", "PayDate");
    edOffsettingAcctCode = Named<ui::ButtonEdit>(this, "edOffsettingAcctCode");
    edOffsettingAcctCode->SetDataBinding(cdsData, QStringLiteral("OffsettingAcctCode"));
    edItem = Named<ui::ButtonEdit>(this, "edItem");
    edItem->setToolTip(QStringLiteral("指定对方科目辅助核算项"));
    edOffsettingDesc = text("edOffsettingDesc", "OffsettingDesc");
    edOffsettingDesc->SetReadOnly(true);
    edItDebitFC = number("edItDebitFC", "ItDebitFC", 2);
    edItCreditFC = number("edItCreditFC", "ItCreditFC", 2);
    // A rate setting of zero or less means no usable number of decimals, and 4 is taken instead.
    edExchRate = number("edExchRate", "ExchRate", QXDllExport::SysDecimal.Rates > 0 ? QXDllExport::SysDecimal.Rates : 4);
    // Bound to the debit amount only to begin with; BindTotal moves the binding to whichever side
    // is filled. It is read-only because the value is calculated.
    edItTotal = number("edItTotal", "ItDebit", QXDllExport::SysValues.CurDigit);
    edItTotal->SetReadOnly(true);
    edItCurFC = lookup("edItCurFC", cdsItCurFC, "CurrCode", "CurrName", "ItCurFC");
    // The binding to CurrValueFC0 is a starting point, since CorrespondingCurrencyChanged rebinds
    // this editor to the column of the chosen currency.
    edCurrValueFC = number("edCurrValueFC", "CurrValueFC0", 6);
    edRemark = text("edRemark", "Remark");
    if (IsStatement()) {
        edDocPeriodName = text("edDocPeriodName", "DocPeriodName");
        edDocPeriodName->SetReadOnly(true);
        edDocPeriodName->setFocusPolicy(Qt::NoFocus);
    }
    if (IsStatement())
        // A statement line has no voucher, offsetting account, corresponding
        // currency, handler or attachments; its rate is the currency's.
        hidden = {edDateIndex, edItYear,  edPeriodNo,          edNumCa,         edDocNum,
                  edAccesCount, edHandler, edPayDate,          edOffsettingAcctCode, edItem,
                  edOffsettingDesc, edExchRate, edItTotal,     edItCurFC,       edCurrValueFC};
    else if (IsCash())
        // Cash has no payment instrument and no corresponding currency.
        hidden = {edPayNum, edPayDate, edItCurFC, edCurrValueFC};
    place(IsCash() ? "现金科目" : "银行科目", edItAcct);
    place("币种", edItCur);
    place("日期", edDocDate);
    if (edDocPeriodName)
        place("期间", edDocPeriodName);
    place("当日序号", edDateIndex);
    place(IsCash() ? "凭证年份" : "凭证年", edItYear);
    place("凭证期间", edPeriodNo);
    place("凭证字号", edNumCa);
    place(nullptr, edDocNum);
    place("附件数", edAccesCount);
    place("经办人", edHandler);
    place("摘要", edItExplanation, 2);
    // A statement has no business date editor to share this row, so the settlement number takes
    // the full width and the next editors still start at column 0.
    place("结算号", edPayNum, IsStatement() ? 2 : 1);
    place("业务日期", edPayDate);
    place("对方科目", edOffsettingAcctCode);
    place(nullptr, edItem);
    place("", edOffsettingDesc, 2);
    place("借方金额", edItDebitFC);
    place("贷方金额", edItCreditFC);
    place("汇率", edExchRate);
    place("本币金额", edItTotal);
    place("对应外币", edItCurFC);
    place("外币金额", edCurrValueFC);
    place("备注", edRemark, 2);

    layout->addStretch(1);   // the spare height below the editors, not between them
    auto* buttons = new QHBoxLayout;
    ckEnter = Named<ui::CheckBox>(this, "ckEnter");
    ckEnter->setText(QStringLiteral("保存后添加新的日记账记录"));
    buttons->addWidget(ckEnter);
    buttons->addStretch(1);
    btnSave = Named<TQXBitBtn>(this, "btnSave");
    btnSave->SetCaption(QStringLiteral("保存(&S)"));
    btnClose = Named<TQXBitBtn>(this, "btnClose");
    btnClose->SetCaption(QStringLiteral("关闭(&C)"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // The account, currency and corresponding currency handlers are connected without a test of
    // m_loading, because part of their work, such as filters, decimals and bindings, is also
    // needed while loading. They test the flag themselves before they change the line.
    connect(edItAcct, &ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
    connect(edDocDate, &ui::CustomEdit::EditValueChanged, this, [this] {
        const Variant v = edDocDate->EditValue();
        if (!m_loading && !v.IsEmpty())
            DateEntered(v.ToDateTime().Date());
    });
    connect(edItDebitFC, &ui::CustomEdit::EditValueChanged, this, [this] {
        if (!m_loading)
            DebitEntered(edItDebitFC->EditValue());
    });
    connect(edItCreditFC, &ui::CustomEdit::EditValueChanged, this, [this] {
        if (!m_loading)
            CreditEntered(edItCreditFC->EditValue());
    });
    connect(edExchRate, &ui::CustomEdit::EditValueChanged, this, [this] {
        if (m_loading)
            return;
        QString refusal;
        if (!RateEntered(edExchRate->EditValue(), &refusal))
            QXUtils::ShowWarningInfo(refusal);
    });
    connect(edItCurFC, &ui::CustomEdit::EditValueChanged, this, [this] {
        const Variant v = edItCurFC->EditValue();
        if (!v.IsEmpty())
            CorrespondingCurrencyChanged(v.ToString());
    });
    connect(edOffsettingAcctCode, &ui::CustomEdit::ButtonClick, this, [this](int) { PickOffsettingAccount(); });
    // Only an edit the control reports as modified starts a lookup, so a change of value alone
    // does not query the accounts again.
    connect(edOffsettingAcctCode, &ui::CustomEdit::EditValueChanged, this, [this] {
        if (m_loading || !edOffsettingAcctCode->IsModified())
            return;
        if (!OffsettingCodeEntered(edOffsettingAcctCode->EditValue().IsEmpty() ? QString()
                                                                                 : edOffsettingAcctCode->EditValue().ToString()))
            QXUtils::ShowWarningInfo(QStringLiteral("未找到指定科目编号记录！"));
    });
    connect(edItem, &ui::CustomEdit::ButtonClick, this, [this](int) { EnterCheckItems(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    // The Append() in ShowLine reaches NewLineDefaults through this hook, so whatever the defaults
    // read must be ready before the append.
    cdsData->AfterInsert = [this](ClientDataSet&) { NewLineDefaults(); };
    if (IsStatement())
        ckEnter->setText(QStringLiteral("保存后添加新的对账单记录"));
    else if (IsCash())
        ckEnter->setText(QStringLiteral("保存后连续输入日记账条目"));
    resize(620, IsStatement() ? 300 : IsCash() ? 380 : 460);
}

TLineEntryMForm::~TLineEntryMForm()
{
    // The hook captures this form, so it is removed before the form's own parts are destroyed.
    cdsData->AfterInsert = nullptr;
}

bool TLineEntryMForm::IsLocal(const QString& currCode) const
{
    return currCode.compare(QXDllExport::SysValues.SysCur, Qt::CaseInsensitive) == 0;
}

// Field writes need an open edit. Save posts the line before it checks it, so after a refusal the
// line is no longer being edited, and the next handler reopens it here.
void TLineEntryMForm::EnsureEdit()
{
    if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
        cdsData->Edit();
}

void TLineEntryMForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would throw away what the user has typed.
    if (!event->spontaneous())
        ShowLine();
}

// Loads or creates the line for EditID. The order matters: the currency filter comes first, then
// the default date, then the row itself, because an append runs NewLineDefaults at once and it
// reads both. Save calls this again for continuous entry.
void TLineEntryMForm::ShowLine()
{
    QXDllExport::WaitScope wait;
    m_loading = true;
    IsSaved = false;
    m_keys.Forget();
    // An unknown default account gives the filter -1, which empties the currency list, and the
    // date limits then come from the general ledger period below.
    const bool known = cdsAccount->Locate(QStringLiteral("AcctID"), Variant(DefAcctID));
    cdsCur->SetFilter(QStringLiteral("AcctID = %1").arg(known ? DefAcctID : -1));

    // The default date, held to the account's cashier period.
    QDate d = QXDllExport::GetSysDate().Date();
    QDate from, to;
    if (cdsCur->Locate(QStringLiteral("CurrCode"), Variant(DefCurrCode))) {
        from = FieldDate(*cdsCur, "LastPostingFrom");
        to = FieldDate(*cdsCur, "LastPostingTo");
        // An opening line belongs before the period, so it is proposed on the day before: a period
        // starting on 1 March gives the last day of February.
        if (IsOpening && from.isValid())
            d = from.addDays(-1);
    } else if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty()) {
        from = FieldDate(*info, "GLNowPostingFrom");
        to = FieldDate(*info, "GLNowPostingTo");
    }
    // Ordinary lines are held inside the period. For a period from 1 to 31 March, a system date of
    // 5 April proposes 31 March and one of 20 February proposes 1 March. An invalid limit is not
    // applied.
    if (!IsOpening) {
        if (from.isValid() && d < from)
            d = from;
        else if (to.isValid() && d > to)
            d = to;
    }
    m_defDocDate = d;

    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE JournalID = %1").arg(EditID));
    cdsData->Open();
    // An EditID that matches no row, such as the -1 Save sets for continuous entry, leaves the set
    // empty and so means a new line.
    const bool isNew = cdsData->IsEmpty();
    if (isNew)
        cdsData->Append();
    else
        cdsData->Edit();
    if (IsCash())
        lbTitle->setText(IsWasteBook() ? (isNew ? QStringLiteral(" 现金收付流水账：新增") : QStringLiteral(" 现金收付流水账：修改"))
                                       : (isNew ? QStringLiteral(" 现金日记账：新增") : QStringLiteral(" 现金日记账：修改")));
    else if (IsStatement())
        lbTitle->setText(IsOpening ? (isNew ? QStringLiteral(" 企业期初未达账：新增") : QStringLiteral(" 企业期初未达账：修改"))
                                   : (isNew ? QStringLiteral(" 银行对账单记录：新增") : QStringLiteral(" 银行对账单记录：修改")));
    else
        lbTitle->setText(IsOpening ? (isNew ? QStringLiteral(" 银行期初未达账：新增") : QStringLiteral(" 银行期初未达账：修改"))
                                   : (isNew ? QStringLiteral(" 银行存款日记账：新增") : QStringLiteral(" 银行存款日记账：修改")));
    // Called while m_loading is still set, so the filter, read-only states and decimals follow the
    // loaded line but its stored currency, rate and amounts stay as they are.
    AccountChanged();
    CurrencyChanged();
    BindTotal();
    // Save opens the payment row only when this set is closed. Left open, it would still hold the
    // previous line's payment details and the next save would edit those.
    cdsPayInfo->Close();
    m_loading = false;
}

// Fills a freshly appended line, called from AfterInsert. DocDate is set early because
// FillDocPeriod and NextDateIndex at the end read it from the record, and both may replace values
// given here, such as the statement's year and day index.
void TLineEntryMForm::NewLineDefaults()
{
    ClientDataSet& l = *cdsData;
    // A placeholder key. Save draws the real one inside its transaction, so abandoning the dialog
    // uses up no key.
    PutField(l, "JournalID", Variant(-1));
    PutField(l, "DocDate", Variant(platform::DateTime::FromDate(m_defDocDate)));
    PutField(l, "ItDC", Variant(QStringLiteral("D")));
    PutField(l, "ItAcctID", Variant(DefAcctID));
    PutField(l, "ItCur", Variant(DefCurrCode));
    PutField(l, "HandWrtten", Variant(true));
    if (IsStatement()) {
        PutField(l, "ItYear", Variant(m_defDocDate.year()));
        PutField(l, "DateIndex", Variant(0));
    } else {
        PutField(l, "AccesCount", Variant(0));
    }
    PutField(l, "InitTag", Variant(IsOpening));
    PutField(l, "CollateTag", Variant(QStringLiteral("N")));
    PutField(l, "SourceDesc", Variant(IsOpening ? QStringLiteral("初始化，手工录入") : QStringLiteral("手工录入")));
    PutField(l, "Maker", Variant(QXDllExport::GetUserName()));
    PutField(l, "MakerID", Variant(QXDllExport::GetUserID()));
    PutField(l, "MakeDate", Variant(QXDllExport::GetSysDateTime()));
    // Rate, decimals and format come from the account's own currency row, found through the filter
    // ShowLine has already set. Without such a row these fields stay unset.
    if (cdsCur->Locate(QStringLiteral("CurrCode"), Variant(DefCurrCode))) {
        PutField(l, "ExchRate", cdsCur->FieldByName(QStringLiteral("FixPrcnt")).Value());
        PutField(l, "DeciDigit", cdsCur->FieldByName(QStringLiteral("DeciDigit")).Value());
        PutField(l, "FormatStr", cdsCur->FieldByName(QStringLiteral("FormatStr")).Value());
    }
    FillDocPeriod();
    NextDateIndex();
}

// Derives the period fields from DocDate. An invalid date or one outside the known periods returns
// quietly and keeps the earlier values; Save looks the period up again and refuses a date that has
// none. Outside the statement, PeriodID, PeriodNo and ItYear are left alone, since there they
// describe the voucher and not the line's date.
void TLineEntryMForm::FillDocPeriod()
{
    const QDate d = FieldDate(*cdsData, "DocDate");
    if (!d.isValid())
        return;
    const cashbank::PeriodOfDate p = cashbank::FindPeriodOfDate(d);
    if (!p.found)
        return;
    EnsureEdit();
    PutField(*cdsData, "DocPeriodID", Variant(p.periodID));
    PutField(*cdsData, "DocPeriodNo", Variant(p.no));
    PutField(*cdsData, "DocPeriodName", Variant(p.name));
    if (IsStatement()) {
        // The line's own period follows its date, the year included, so a
        // line moved from December into January lands in the new year.
        PutField(*cdsData, "PeriodID", Variant(p.periodID));
        PutField(*cdsData, "PeriodNo", Variant(p.no));
        PutField(*cdsData, "ItYear", Variant(p.year));
    } else {
        PutField(*cdsData, "DocPeriodCode", Variant(p.code));
    }
}

// The index is numbered per day within the table in use, so it has to be asked for again whenever
// DocDate changes. This replaces an index the user had typed.
void TLineEntryMForm::NextDateIndex()
{
    const QDate d = FieldDate(*cdsData, "DocDate");
    if (!d.isValid())
        return;
    EnsureEdit();
    PutField(*cdsData, "DateIndex", Variant(cashbank::NextDateIndex(Table(), d)));
}

// DocDate is written to the record first, because the two calls after it read the field and not
// the editor; in the other order they would work from the previous date.
void TLineEntryMForm::DateEntered(const QDate& date)
{
    if (!date.isValid())
        return;
    EnsureEdit();
    PutField(*cdsData, "DocDate", Variant(platform::DateTime::FromDate(date)));
    NextDateIndex();
    FillDocPeriod();
}

// Narrows the currency list to the line's account, then, for a user's change, moves the line to
// that account's first currency. This happens even if the new account also has the old currency
// further down its list.
void TLineEntryMForm::AccountChanged()
{
    const int acct = FieldInt(*cdsData, "ItAcctID");
    const bool known = cdsAccount->Locate(QStringLiteral("AcctID"), Variant(acct));
    cdsCur->SetFilter(QStringLiteral("AcctID = %1").arg(known ? acct : -1));
    // A corresponding currency can be edited only for an account marked ALLCUR; for other accounts
    // both of its editors are read-only.
    const bool allCurrencies = known && FieldText(*cdsAccount, "AcctCurr") == u"ALLCUR";
    edItCurFC->SetReadOnly(!allCurrencies);
    edCurrValueFC->SetReadOnly(!allCurrencies);
    if (m_loading || cdsCur->IsEmpty())
        return;
    // CurrencyChanged is called directly after the field is written, so the rate and local amounts
    // follow the account without waiting for an event from the currency editor.
    cdsCur->First();
    const QString first = FieldText(*cdsCur, "CurrCode");
    if (FieldText(*cdsData, "ItCur") != first) {
        EnsureEdit();
        PutField(*cdsData, "ItCur", Variant(first));
        CurrencyChanged();
    }
}

// Works in two parts. Decimals and the read-only state of the rate are always set, the local
// currency having a fixed rate; the current rate is fetched and written only on a user's change,
// so opening an old line does not replace the rate it was saved with.
void TLineEntryMForm::CurrencyChanged()
{
    const QString cur = FieldText(*cdsData, "ItCur");
    if (cdsCur->Locate(QStringLiteral("CurrCode"), Variant(cur))) {
        const int digits = FieldInt(*cdsCur, "DeciDigit");
        edItDebitFC->SetDecimalPlaces(digits);
        edItCreditFC->SetDecimalPlaces(digits);
    }
    edExchRate->SetReadOnly(IsLocal(cur));
    if (m_loading || cur.isEmpty())
        return;
    // Read from the server and not from cdsCur, whose rows date from when the account list was
    // loaded. A currency that is not found leaves the rate and amounts unchanged.
    ClientDataSet c;
    c.SetRemoteServer(QXDllExport::ShellConnection);
    c.SetProviderName(QStringLiteral("QX_DMCurrency"));
    c.SetCommandText(QStringLiteral("WHERE CurrCode = ") + QuotedLiteral(cur));
    c.Open();
    if (c.IsEmpty())
        return;
    EnsureEdit();
    const Decimal rate = FieldAmount(c, "FixPrcnt");
    const int digits = FieldInt(c, "DeciDigit");
    PutField(*cdsData, "ExchRate", rate.ToVariant());
    PutField(*cdsData, "DeciDigit", Variant(digits));
    PutField(*cdsData, "FormatStr", c.FieldByName(QStringLiteral("FormatStr")).Value());
    // The local amount of the filled side at the new rate, to the local
    // money's decimals (CURDIGIT) as the save does, on every side.
    const int localDigits = QXDllExport::SysValues.CurDigit;
    if (!FieldAmount(*cdsData, "ItCreditFC").IsZero())
        PutField(*cdsData, "ItCredit",
                 CashBankRules::LocalAmount(rate, FieldAmount(*cdsData, "ItCreditFC"), localDigits).ToVariant());
    else if (!FieldAmount(*cdsData, "ItDebitFC").IsZero())
        PutField(*cdsData, "ItDebit",
                 CashBankRules::LocalAmount(rate, FieldAmount(*cdsData, "ItDebitFC"), localDigits).ToVariant());
}

// Keeps a line one-sided. If 50 stands in credit and 80 is entered in debit, both credit fields
// become null and RecalcAmounts sets ItTotalFC to 80 and ItDC to D. Clearing the debit empties
// only the debit pair.
void TLineEntryMForm::DebitEntered(const Variant& value)
{
    EnsureEdit();
    if (!value.IsEmpty()) {
        PutField(*cdsData, "ItDebitFC", value);
        PutField(*cdsData, "ItCreditFC", Variant::Null());
        PutField(*cdsData, "ItCredit", Variant::Null());
    } else {
        PutField(*cdsData, "ItDebitFC", Variant::Null());
        PutField(*cdsData, "ItDebit", Variant::Null());
    }
    RecalcAmounts();
}

// The mirror of DebitEntered: a credit value clears the foreign and local debit together. Clearing
// only one of that pair would leave a local amount with no foreign amount behind it.
void TLineEntryMForm::CreditEntered(const Variant& value)
{
    EnsureEdit();
    if (!value.IsEmpty()) {
        PutField(*cdsData, "ItCreditFC", value);
        PutField(*cdsData, "ItDebitFC", Variant::Null());
        PutField(*cdsData, "ItDebit", Variant::Null());
    } else {
        PutField(*cdsData, "ItCreditFC", Variant::Null());
        PutField(*cdsData, "ItCredit", Variant::Null());
    }
    RecalcAmounts();
}

// Returns false with the reason in refusal, which may be null if the caller does not want the
// text. An empty or zero rate is refused before anything is written by this method.
bool TLineEntryMForm::RateEntered(const Variant& value, QString* refusal)
{
    const auto refuse = [&](const QString& text) {
        if (refusal)
            *refusal = text;
        return false;
    };
    if (value.IsEmpty())
        return refuse(QStringLiteral("必须输入外币汇率。"));
    if (Decimal::FromVariant(value).IsZero())
        return refuse(QStringLiteral("汇率不可以为零。"));
    // Without a total there is nothing to recalculate, and the method accepts the rate without
    // writing to the line.
    if (!FieldAmount(*cdsData, "ItTotalFC").IsZero()) {
        EnsureEdit();
        PutField(*cdsData, "ExchRate", value);
        RecalcAmounts();
    }
    return true;
}

// Derives total, local amount and direction from the filled side, debit being looked at first.
// Save later rebuilds both sides from ItTotalFC and ItDC alone, so these two must be right when
// this returns. With both sides empty neither is recalculated, and SaveChecks stops such a line
// because it tests the sides themselves.
void TLineEntryMForm::RecalcAmounts()
{
    ClientDataSet& l = *cdsData;
    const Decimal rate = FieldAmount(l, "ExchRate");
    const int digits = QXDllExport::SysValues.CurDigit;
    if (!FieldAmount(l, "ItDebitFC").IsZero()) {
        PutField(l, "ItTotalFC", FieldAmount(l, "ItDebitFC").ToVariant());
        PutField(l, "ItDebit", CashBankRules::LocalAmount(rate, FieldAmount(l, "ItDebitFC"), digits).ToVariant());
        PutField(l, "ItDC", Variant(QStringLiteral("D")));
    } else if (!FieldAmount(l, "ItCreditFC").IsZero()) {
        PutField(l, "ItTotalFC", FieldAmount(l, "ItCreditFC").ToVariant());
        PutField(l, "ItCredit", CashBankRules::LocalAmount(rate, FieldAmount(l, "ItCreditFC"), digits).ToVariant());
        PutField(l, "ItDC", Variant(QStringLiteral("C")));
    }
    // A currency amount whose local amount rounds to 0 stays shown.
    BlankZeroAmounts(l, {"ItTotalFC", "ItDebit", "ItDebitFC", "ItCredit", "ItCreditFC"});
    BindTotal();
}

// One editor shows the local amount of either side. With neither side filled it is bound to the
// credit field.
void TLineEntryMForm::BindTotal()
{
    const bool debit = !FieldAmount(*cdsData, "ItDebitFC").IsZero();
    edItTotal->SetDataBinding(cdsData, debit ? QStringLiteral("ItDebit") : QStringLiteral("ItCredit"));
}

// Each corresponding currency may have its own column, which cdsCurrFC maps from the code to a
// field name; a currency not listed there uses CurrValueFC0. With 25 entered in CurrValueFC0,
// choosing a currency mapped to CurrValueFC2 leaves 25 in that column and the other five empty.
void TLineEntryMForm::CorrespondingCurrencyChanged(const QString& currCode)
{
    if (currCode.isEmpty())
        return;
    // Must be read before the binding changes, because afterwards the editor stands for the new
    // column and the typed amount can no longer be taken from it.
    const Variant remembered = edCurrValueFC->EditValue();
    if (!cdsCurrFC->Active())
        cdsCurrFC->Open();
    QString field = QStringLiteral("CurrValueFC0");
    if (cdsCurrFC->Locate(QStringLiteral("CurrCode"), Variant(currCode)))
        field = FieldText(*cdsCurrFC, "FieldName");
    edCurrValueFC->SetDataBinding(cdsData, field);
    if (m_loading)
        return;
    EnsureEdit();
    // All six columns are cleared so that the amount never stays behind under the currency chosen
    // before.
    for (int i = 0; i <= 5; ++i)
        cdsData->FieldByName(QStringLiteral("CurrValueFC%1").arg(i)).Clear();
    if (!remembered.IsEmpty() && !Decimal::FromVariant(remembered).IsZero())
        cdsData->FieldByName(field).SetValue(remembered);
}

// Empties the offsetting account's auxiliary items. Fields the current provider does not deliver
// are passed over, which lets the different tables share one field list.
void TLineEntryMForm::ClearCheckItems()
{
    EnsureEdit();
    for (const QString& f : cashbank::CheckItemFields())
        if (Field* field = cdsData->FindField(f))
            field->Clear();
}

// Copies the account from the current row of the given set, so the caller must have that row in
// place. The full name goes into three fields; OffsettingDesc is only a first version, which
// BuildOffsettingDesc replaces once items are entered. ACItemFormat is copied if the source has it
// and later controls the item dialog.
void TLineEntryMForm::TakeOffsettingAccount(const ClientDataSet& a)
{
    EnsureEdit();
    PutField(*cdsData, "OffsettingAcctID", a.FieldByName(QStringLiteral("AcctID")).Value());
    PutField(*cdsData, "OffsettingAcctCode", a.FieldByName(QStringLiteral("AcctCode")).Value());
    const Variant full = a.FieldByName(QStringLiteral("FullName")).Value();
    PutField(*cdsData, "OffsettingAcctName", full);
    PutField(*cdsData, "OffsettingExplanation", full);
    PutField(*cdsData, "OffsettingDesc", full);
    if (const Field* f = a.FindField(QStringLiteral("ACItemFormat")))
        PutField(*cdsData, "ACItemFormat", f->Value());
}

// The picker is created on first use and kept for later ones. RunAccountPicker, when set, takes
// the place of the modal exec(), so the rest of the method runs without a dialog on screen.
// Cancelling leaves the line untouched.
void TLineEntryMForm::PickOffsettingAccount()
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    const int result = RunAccountPicker ? RunAccountPicker(*m_picker) : m_picker->exec();
    if (result != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return;
    // Old items go before the new account is taken, since they were entered for the account being
    // replaced.
    ClearCheckItems();
    TakeOffsettingAccount(*m_picker->cdsData);
}

// Handles a typed account code. Empty text removes the account and its items and counts as
// success; false means no account begins with the text, and the account fields stay as they were.
bool TLineEntryMForm::OffsettingCodeEntered(const QString& typed)
{
    const QString text = typed.trimmed();
    EnsureEdit();
    if (text.isEmpty()) {
        for (const char* f : {"OffsettingAcctID", "OffsettingAcctCode", "OffsettingAcctName", "OffsettingExplanation",
                              "OffsettingDesc", "ACItemFormat"})
            PutField(*cdsData, f, Variant::Null());
        ClearCheckItems();
        return true;
    }
    ClientDataSet a;
    a.SetRemoteServer(QXDllExport::ShellConnection);
    a.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    // The code is matched as a prefix and one row is taken, so a typed 1002 may be completed to
    // 1002.01 if that is the row returned.
    a.SetCommandText(QStringLiteral("TOP 1 WHERE AcctCode Like ") + QuotedLiteral(text + u'%'));
    a.Open();
    if (a.IsEmpty())
        return false;
    // Finding the account the line already has changes nothing, which preserves a description
    // already extended with its items.
    if (FieldInt(a, "AcctID") != FieldInt(*cdsData, "OffsettingAcctID"))
        TakeOffsettingAccount(a);
    return true;
}

// Lets the user enter auxiliary items for the offsetting account. The format is set before the
// line's values are copied in, and the line is changed only after acceptance; the description is
// then rebuilt from the items just copied back.
void TLineEntryMForm::EnterCheckItems()
{
    if (!m_items)
        m_items = new TFinACItemEnterForm(this);
    m_items->Format = FieldText(*cdsData, "ACItemFormat");
    m_items->CopyFromLine(*cdsData);
    const int result = RunItemDialog ? RunItemDialog(*m_items) : m_items->exec();
    if (result != QDialog::Accepted)
        return;
    EnsureEdit();
    m_items->CopyToLine(*cdsData);
    BuildOffsettingDesc();
    edItDebitFC->setFocus();
}

// Builds the description in two forms at once and stores one. Account 1122 Receivables with
// customer C01 Alpha gives "1122 - Receivables/C01 - Alpha" with codes and "Receivables/Alpha"
// without. IncludeAcctCode in the system settings decides; if it is absent or null, the form
// without codes is used. No offsetting account means no change.
void TLineEntryMForm::BuildOffsettingDesc()
{
    ClientDataSet& l = *cdsData;
    if (FieldText(l, "OffsettingAcctCode").isEmpty())
        return;
    QString code = FieldText(l, "OffsettingAcctCode") + QStringLiteral(" - ") + FieldText(l, "OffsettingAcctName");
    QString name;
    // An item without a code is left out of both forms, even if it has a name.
    const auto add = [&](const QString& c, const QString& n) {
        if (c.isEmpty())
            return;
        code += u'/' + c + QStringLiteral(" - ") + n;
        name += u'/' + n;
    };
    add(FieldText(l, "ProjCode"), FieldText(l, "ProjTitle"));
    add(FieldText(l, "SuppCode"), FieldText(l, "SuppName"));
    add(FieldText(l, "CustCode"), FieldText(l, "CustName"));
    add(FieldText(l, "DeptCode"), FieldText(l, "DeptName"));
    add(FieldText(l, "POCode"), FieldText(l, "POName"));
    add(FieldText(l, "OGCode"), FieldText(l, "OGName"));
    add(FieldText(l, "SOCode"), FieldText(l, "SOName"));
    add(FieldText(l, "EmpCode"), FieldText(l, "EmpName"));
    // This item's code is joined from two fields and so is never empty because of the separator;
    // the test on WHCode has to be made here, as add() could not tell that the item is missing.
    if (!FieldText(l, "WHCode").isEmpty())
        add(FieldText(l, "FTCode") + QStringLiteral(" - ") + FieldText(l, "WHCode"), FieldText(l, "WHName"));
    add(FieldText(l, "PartCode"), FieldText(l, "PartDesc"));
    // The temporary byte arrays live until the end of the whole call, so the pointers passed to
    // FieldText stay valid while it reads them.
    for (int n = 1; n <= 8; ++n)
        add(FieldText(l, QStringLiteral("DefRef%1Code").arg(n).toLatin1().constData()),
            FieldText(l, QStringLiteral("DefRef%1Name").arg(n).toLatin1().constData()));
    bool includeCode = false;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty())
        if (const Field* f = info->FindField(QStringLiteral("IncludeAcctCode")); f && !f->IsNull())
            includeCode = f->AsBoolean();
    EnsureEdit();
    PutField(l, "OffsettingDesc", Variant(includeCode ? code : FieldText(l, "OffsettingAcctName") + name));
}

// Reports a failed check and always returns false, so callers can return its result directly. Pass
// inWait as true once Save has called BeginWait, so that the wait state ends before the message
// appears. The editor may be null where no single control stands for the fault.
bool TLineEntryMForm::Refuse(QWidget* editor, const QString& text, bool inWait)
{
    if (inWait)
        QXDllExport::EndWait();
    if (editor)
        editor->setFocus();
    QXUtils::ShowWarningInfo(text);
    return false;
}

// The save checks in their side's order; a statement line has no day
// sequence, voucher fields or corresponding currency, and checks its
// direction instead.
bool TLineEntryMForm::SaveChecks()
{
    ClientDataSet& l = *cdsData;
    const bool statement = IsStatement();
    const bool cash = IsCash();
    const QStringList& t = statement ? StatementCheckTexts() : cash ? CashCheckTexts() : CheckTexts();
    if (FieldInt(l, "ItAcctID") == 0)
        return Refuse(edItAcct, t[0], false);
    if (FieldText(l, "ItCur").trimmed().isEmpty())
        return Refuse(edItCur, t[1], false);
    if (!FieldDate(l, "DocDate").isValid())
        return Refuse(edDocDate, t[2], false);
    if (!statement) {
        // Number, category, year and period of the voucher must be given together or not at all.
        // With only number 12 entered, the first refusal is for the year; with all four empty, the
        // line passes as one without a voucher.
        const bool numberGiven = !FieldText(l, "DocNum").trimmed().isEmpty();
        const bool categoryGiven = FieldInt(l, "NumCa") != 0;
        const bool yearGiven = FieldInt(l, "ItYear") != 0;
        const bool periodGiven = FieldInt(l, "PeriodNo") != 0;
        if (FieldInt(l, "DateIndex") == 0)
            return Refuse(edDateIndex, t[3], false);
        if (!yearGiven && (numberGiven || categoryGiven || periodGiven))
            return Refuse(edItYear, t[4], false);
        if (!periodGiven && (numberGiven || categoryGiven || yearGiven))
            return Refuse(edPeriodNo, t[5], false);
        if (!categoryGiven && (numberGiven || yearGiven || periodGiven))
            return Refuse(edNumCa, t[6], false);
        if (!numberGiven && (categoryGiven || yearGiven || periodGiven))
            return Refuse(edDocNum, t[7], false);
    }
    // From here the text positions differ by side, because the statement list has no day index or
    // voucher texts and only the statement and cash lists have a direction text.
    if (FieldText(l, "ItExplanation").trimmed().isEmpty())
        return Refuse(edItExplanation, t[statement ? 3 : 8], false);
    if ((statement || cash) && FieldText(l, "ItDC").trimmed().isEmpty())
        return Refuse(nullptr, t[statement ? 4 : 9], false);
    if (FieldAmount(l, "ItDebitFC").IsZero() && FieldAmount(l, "ItCreditFC").IsZero())
        return Refuse(edItDebitFC, t[statement ? 5 : cash ? 10 : 9], false);
    if (FieldAmount(l, "ItTotalFC").IsZero())
        return Refuse(nullptr, t[statement ? 6 : cash ? 11 : 10], false);
    if (statement || cash)
        return true;
    // The amount may stand in any one of the six columns, depending on the currency's mapping, so
    // all are looked at before a currency is demanded.
    bool corresponding = false;
    for (int i = 0; i <= 5; ++i)
        corresponding = corresponding || !FieldAmount(l, QStringLiteral("CurrValueFC%1").arg(i).toLatin1().constData()).IsZero();
    if (corresponding && FieldText(l, "ItCurFC").trimmed().isEmpty())
        return Refuse(edItCurFC, t[11], false);
    return true;
}

// Returns true only after the commit. Refusals before the transaction leave the dialog open with
// the input in place; an exception in the transaction is shown and also gives false, so the user
// can try again.
bool TLineEntryMForm::Save()
{
    ClientDataSet& l = *cdsData;
    // Posting first brings the pending field values into the record, which is what the checks
    // below read.
    if (l.State() == platform::dsEdit || l.State() == platform::dsInsert)
        l.Post();
    if (!SaveChecks())
        return false;
    const bool numberGiven = !IsStatement() && !FieldText(l, "DocNum").trimmed().isEmpty();

    QXDllExport::BeginWait();
    // Other handlers and lookups move these cursors, so both are placed on the line's rows again.
    // The start date, last period and account code used below come from them.
    cdsCur->Locate(QStringLiteral("CurrCode"), Variant(FieldText(l, "ItCur")));
    cdsAccount->Locate(QStringLiteral("AcctID"), Variant(FieldInt(l, "ItAcctID")));
    const QDate date = FieldDate(l, "DocDate");
    // Cash gets an invalid date on purpose, which switches off both start date tests. For the bank
    // sides, with a start of 1 March, an opening line must be dated before that day and an
    // ordinary line on or after it.
    const QDate start = IsCash() ? QDate() : FieldDate(*cdsCur, "PostingFrom");
    if (IsOpening && start.isValid() && date >= start)
        return Refuse(edDocDate, QStringLiteral("输入日期无效，日记账期初未达日期不能大于出纳系统的启用会计期间。"), true);
    if (!IsOpening && start.isValid() && date < start)
        return Refuse(edDocDate, QStringLiteral("输入日期无效，日期不能小于出纳系统的启用会计期间。"), true);
    const cashbank::PeriodOfDate period = cashbank::FindPeriodOfDate(date);
    if (!period.found)
        return Refuse(edDocDate,
                      IsCash() ? QStringLiteral("输入日期未指定会计期间。")
                               : QStringLiteral("输入日期无效，未查找到日期对应的会计期间。"),
                      true);
    // Periods before the account's last period are closed, while the last period itself is still
    // open: with LastPeriod 15, period 14 is refused and 15 accepted. Opening lines are exempt
    // because they lie before the start.
    if (!IsOpening && period.periodID < FieldInt(*cdsCur, "LastPeriod"))
        return Refuse(edDocDate,
                      IsCash() ? QStringLiteral("输入日期不可以小于结账日期[") +
                                     QXUtils::FormatDateYMD(platform::DateTime::FromDate(period.postingTo)) +
                                     QStringLiteral("]。")
                               : QStringLiteral("输入日期无效，%1 年第 %2 期已经结账，保存失败。").arg(period.year).arg(period.no),
                      true);
    l.Edit();
    PutField(l, "DocPeriodID", Variant(period.periodID));

    // The voucher link: a line of the voucher on the line's bank account.
    if (numberGiven && FieldInt(l, "NumCa") > 0) {
        ClientDataSet v;
        v.SetRemoteServer(QXDllExport::ShellConnection);
        v.SetProviderName(QStringLiteral("QX_FINDocVoucherList"));
        v.SetCommandText(QStringLiteral("WHERE DocNum = %1 AND NumCa = %2 AND PeriodYear = %3 AND PeriodNo = %4 AND "
                                        "ItAcctCode = %5")
                             .arg(QuotedLiteral(FieldText(l, "DocNum").trimmed()))
                             .arg(FieldInt(l, "NumCa"))
                             .arg(FieldInt(l, "ItYear"))
                             .arg(FieldInt(l, "PeriodNo"))
                             .arg(QuotedLiteral(FieldText(*cdsAccount, "AcctCode"))));
        v.Open();
        // The line is posted before the refusal so that it does not stay in the edit opened above.
        if (v.IsEmpty()) {
            l.Post();
            const Variant d =
                cdsNumCa->Lookup(QStringLiteral("NumCa"), Variant(FieldInt(l, "NumCa")), QStringLiteral("NumDesc"));
            const QString word = d.IsEmpty() ? QString() : d.ToString();
            return Refuse(edPeriodNo,
                          IsCash() ? QStringLiteral("不存在凭证字号为 ") + word + u'-' + FieldText(l, "DocNum").trimmed() +
                                         QStringLiteral(" 的记账凭证，保存失败。")
                                   : word + u'-' + FieldText(l, "DocNum").trimmed() +
                                         QStringLiteral("对应记账凭证不存在，保存失败。"),
                          true);
        }
        // The link is rewritten only if it points to a different voucher line. DocEntry and DocIt
        // are compared together, as an entry can hold several lines.
        if (!(FieldInt(l, "DocEntry") == FieldInt(v, "DocEntry") && FieldInt(l, "DocIt") == FieldInt(v, "DocIt")))
            for (const char* f : {"DocEntry", "DocIt", "DocNum", "PeriodID", "PeriodNo"})
                PutField(l, f, v.FieldByName(QLatin1String(f)).Value());
    } else if (IsStatement()) {
        // A statement line has a period but no voucher: its year and period number must exist as a
        // posting period, whose ID is stored, and any voucher link is emptied.
        ClientDataSet y;
        y.SetRemoteServer(QXDllExport::ShellConnection);
        y.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        y.SetCommandText(QStringLiteral("WHERE Year = %1 AND No = %2").arg(FieldInt(l, "ItYear")).arg(FieldInt(l, "PeriodNo")));
        y.Open();
        if (y.IsEmpty()) {
            l.Post();
            return Refuse(edPeriodNo,
                          QStringLiteral("不存在%1年%2期会计期间，保存失败。").arg(FieldInt(l, "ItYear")).arg(FieldInt(l, "PeriodNo")),
                          true);
        }
        PutField(l, "PeriodID", y.FieldByName(QStringLiteral("PeriodID")).Value());
        PutField(l, "DocEntry", Variant::Null());
        PutField(l, "DocIt", Variant::Null());
    } else {
        // Without a voucher number the link and the voucher's period are removed, so a line whose
        // voucher was cleared does not keep pointing to it.
        for (const char* f : {"DocEntry", "DocIt", "PeriodID", "PeriodNo"})
            PutField(l, f, Variant::Null());
    }
    l.Post();
    // For an opening line the account's row in this currency is fetched before the transaction
    // begins; it is written back inside it, after the line.
    if (IsOpening) {
        cdsUpdate->Close();
        cdsUpdate->SetCommandText(QStringLiteral("WHERE AcctCode = ") + QuotedLiteral(FieldText(*cdsAccount, "AcctCode")) +
                                  QStringLiteral(" AND CurrCode = ") + QuotedLiteral(FieldText(l, "ItCur")));
        cdsUpdate->Open();
    }

    try {
        // Everything from the key to the payment row is written under this object, and nothing is
        // final until Commit(). An exception on the way leaves the block without committing.
        QXDllExport::ServerTransaction transaction;
        l.Edit();
        if (IsStatement())
            PutField(l, "PayDate", l.FieldByName(QStringLiteral("DocDate")).Value());
        // The real key replaces the placeholder here. m_keys remembers what was taken, so the
        // error path can give it back and the success path can forget it.
        if (cashbank::IsNewKey(FieldInt(l, "JournalID"))) {
            m_keys.Take(l, QStringLiteral("JournalID"), Table().idClass);
            PutField(l, "CollateTag", Variant(QStringLiteral("N")));
        }
        // Both sides are rebuilt from direction and total, so the stored row can never carry a
        // debit and a credit at once. With ItDC C and a total of 200, ItCreditFC becomes 200 and
        // both debit fields null. The local amount is calculated again at the current rate, and
        // zero is stored as null.
        const bool debit = FieldText(l, "ItDC") == u"D";
        const Decimal total = FieldAmount(l, "ItTotalFC");
        const Decimal local = CashBankRules::LocalAmount(FieldAmount(l, "ExchRate"), total, QXDllExport::SysValues.CurDigit);
        PutField(l, "ItDebitFC", debit ? NullIfZero(total) : Variant::Null());
        PutField(l, "ItDebit", debit ? NullIfZero(local) : Variant::Null());
        PutField(l, "ItCreditFC", debit ? Variant::Null() : NullIfZero(total));
        PutField(l, "ItCredit", debit ? Variant::Null() : NullIfZero(local));
        // A new corresponding-currency column while fewer than five exist.
        const Decimal fc0 = FieldAmount(l, "CurrValueFC0");
        const QString curFC = FieldText(l, "ItCurFC");
        if (IsBankJournal() && !fc0.IsZero() && !curFC.isEmpty()) {
            if (!cdsCurrFC->Active())
                cdsCurrFC->Open();
            // With two currencies mapped, the next one gets CurrValueFC3 and the amount moves
            // there from CurrValueFC0. Once five are mapped, a further currency keeps its amount
            // in CurrValueFC0, identified by ItCurFC.
            if (!cdsCurrFC->Locate(QStringLiteral("CurrCode"), Variant(curFC)) && cdsCurrFC->RecordCount() < 5) {
                const QString field = QStringLiteral("CurrValueFC%1").arg(cdsCurrFC->RecordCount() + 1);
                cdsCurrFC->Append();
                PutField(*cdsCurrFC, "FieldName", Variant(field));
                PutField(*cdsCurrFC, "CurrCode", Variant(curFC));
                cdsCurrFC->Post();
                QXDllExport::ApplyUpdatesChecked(*cdsCurrFC, true);
                PutField(l, field.toLatin1().constData(), fc0.ToVariant());
                PutField(l, "CurrValueFC0", Variant::Null());
            }
        }
        // The payment-details row.
        if (!IsCash() && l.FindField(QStringLiteral("PayID"))) {
            // The set is still open when an earlier Save of this line failed; the row prepared
            // then is edited again instead of a second one being made. An empty PayID uses a
            // condition that matches nothing, which opens the set with its fields but no rows.
            if (!cdsPayInfo->Active()) {
                const QString payID = FieldText(l, "PayID");
                cdsPayInfo->SetCommandText(payID.isEmpty() ? QStringLiteral("WHERE -1=1")
                                                           : QStringLiteral("WHERE PayID = ") + QuotedLiteral(payID));
                cdsPayInfo->Open();
            }
            if (cdsPayInfo->IsEmpty()) {
                cdsPayInfo->Append();
                // The new ID is written to both the payment row and the line, since it is the only
                // tie between them.
                const QString id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
                PutField(*cdsPayInfo, "PayID", Variant(id));
                PutField(l, "PayID", Variant(id));
            } else {
                cdsPayInfo->Edit();
            }
            PutField(*cdsPayInfo, "PayMethod", l.FieldByName(QStringLiteral("PayMethod")).Value());
            PutField(*cdsPayInfo, "ChequeNo", l.FieldByName(QStringLiteral("PayNum")).Value());
            PutField(*cdsPayInfo, "PayDate", l.FieldByName(QStringLiteral("PayDate")).Value());
            cdsPayInfo->Post();
        }
        l.Post();
        QXDllExport::ApplyUpdatesChecked(l, false);
        if (IsOpening && !cdsUpdate->IsEmpty()) {
            // The account row is written again; the server's balance rule
            // recomputes its adjusted balances under the row's lock.
            cdsUpdate->Edit();
            PutField(*cdsUpdate, "SelectTag", cdsUpdate->FieldByName(QStringLiteral("SelectTag")).Value());
            cdsUpdate->Post();
            if (cdsUpdate->ChangeCount() > 0)
                QXDllExport::ApplyUpdatesChecked(*cdsUpdate, false);
        }
        if (cdsPayInfo->Active() && cdsPayInfo->ChangeCount() > 0)
            QXDllExport::ApplyUpdatesChecked(*cdsPayInfo, true);
        transaction.Commit();
        // Merging discards the record of pending changes, so it waits for the commit; done
        // earlier, a failed save would have nothing left to send at the next attempt.
        l.MergeChangeLog();
        m_keys.Forget();
        if (IsOpening)
            cdsUpdate->MergeChangeLog();
    } catch (const std::exception& e) {
        // A currency column added during the failed save may not exist on the server, so the
        // mapping is closed and read afresh at its next use.
        if (cdsCurrFC->Active())
            cdsCurrFC->Close();
        m_keys.GiveBack();
        QXUtils::ShowWarningInfo(MessageOf(e));
        QXDllExport::EndWait();
        return false;
    }
    IsSaved = true;
    if (ckEnter->isChecked()) {
        EditID = -1;
        ShowLine();
        // ShowLine resets IsSaved for the new line, so it is set again here; the caller can then
        // still tell that something was saved if the user closes the dialog without finishing the
        // next line.
        IsSaved = true;
        QXDllExport::EndWait();
    } else {
        accept();
    }
    return true;
}
