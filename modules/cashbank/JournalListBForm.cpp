/*
 * Runs one list window in four variants: bank journal, bank statement, cash journal and cash
 * running ledger. The side given to the constructor selects a SideSpec with its providers,
 * conditions and texts, and decides which commands and columns exist. LoadData builds the
 * condition from account, currency and date range and lets the base class read; AfterLoadData then
 * adds the running balances with their made rows and installs the display texts. Made rows have no
 * positive JournalID, and the commands use that to tell them from stored lines. Commands that
 * change data end in a reload, followed by UpdateState to set the buttons. Much of the code relies
 * on cdsAccount and cdsCur standing on the chosen records, which LoadData sees to.
 */
#include "modules/cashbank/JournalListBForm.h"
#include "platform/core/ErrorText.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/rules/FinanceOptions.h"
#include "modules/cashbank/BooksSetupImportForm.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/DetailMessages.h"
#include "modules/cashbank/FinJournalImportForm.h"
#include "modules/cashbank/FinJournalToDocEForm.h"
#include "modules/cashbank/JournalToDoc.h"
#include "modules/cashbank/ListLookups.h"
#include "modules/cashbank/RunningBalance.h"
#include "modules/cashbank/JournalImport.h"
#include "modules/cashbank/LineEntryMForm.h"
#include "modules/cashbank/LineFields.h"
#include "modules/cashbank/StatementImport.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include "platform/ui/GridStyle.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <span>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

using platform::MessageOf;

// The object type whose access right PrepareModule reads into m_voucherLevel; it governs viewing,
// making and deleting vouchers from the list.
constexpr int VoucherType = 2101;

// A missing field, a null and a blank value all come back as an empty string. This lets the code
// ask for columns that only some sides have.
QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// A missing or null field reads as 0, so tests such as "greater than 0" also cover columns the
// side does not have.
int Int(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Levels 1 and 2 may change data. Level 3 is accepted only for viewing, as in ShowVoucherOfLine.
bool MayWrite(int level)
{
    return level == 1 || level == 2;
}

// What the four sides of the list differ in.
struct SideSpec {
    int objType;
    const char* objectName;
    const char* title;
    const char* accountLabel;
    const char* lineProvider;     // the list's read
    const char* accountProvider;
    const char* accountWhere;
    const char* fixedBase;        // the fixed condition before the range
    const char* keyOrder;         // after "DocDate, DateIndex"
    const char* deleteAsk;
    const char* deleteFailed;
    const char* unmakeAsk;        // "删单"
    const char* toDocTable;       // the journal table the vouchers link
};

// Each spec is a static made on first use, so the reference stays valid. The initialisers are
// positional and mostly of one type, so a swapped pair of strings would still compile.
const SideSpec& SpecOf(TJournalListBForm::ListSide side)
{
    using S = TJournalListBForm::ListSide;
    static const SideSpec bankJournal{2141, "TreasuryJournalBForm", "银行存款日记账", "银行科目",
                                      "QX_FINDocBankJournalList", "QX_TillAccount",
                                      "WHERE IsBank = 1 AND ISNULL(IsStop,0) = 0 ORDER BY AcctCode",
                                      "IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL)", "DocSNum, JournalID",
                                      "确定删除选择的日记账分录吗？", "删除日记账分录失败。", "确认删除选择分录的凭证？",
                                      "T0211400"};
    // The statement has no voucher commands, so its question for deleting vouchers and its voucher
    // table are empty. Its key order is empty too, which leaves the order at DocDate, DateIndex.
    static const SideSpec bankStatement{2144, "TreasuryRecordBForm", "银行对账单", "银行科目", "QX_FINDocBankRecord",
                                        "QX_TillAccount",
                                        "WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode",
                                        "IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL)", "",
                                        "确定删除选择的银行对账单记录吗？", "删除银行对账单记录失败。", "", ""};
    static const SideSpec cashJournal{2151, "TillJournalBForm", "现金日记账", "现金科目 - ", "QX_FINDocCashJournal",
                                      "QX_TillAccount",
                                      "WHERE IsCash = 1 AND ISNULL(IsStop,0) = 0 ORDER BY AcctCode", "IsCash = 1",
                                      "DocSNum, JournalID", "确定删除选择的日记账分录吗？", "删除日记账分录失败。",
                                      "确认删除选择分录的凭证？", "T0211200"};
    static const SideSpec wasteBook{2154, "TillWasteBookBForm", "现金收付流水账", "现金科目 - ",
                                    "QX_FINDocCashWasteBook", "QX_TillWBAccount",
                                    "WHERE IsCash = 1 AND IsStop = 0 ORDER BY AcctCode", "IsCash = 1",
                                    "DocSNum, JournalID", "确定删除选择的现金收付流水账吗？", "删除现金收付流水账失败。",
                                    "确认删除选择的凭证？", "T0211300"};
    switch (side) {
    case S::BankJournal: return bankJournal;
    case S::BankStatement: return bankStatement;
    case S::CashJournal: return cashJournal;
    // The last side leaves the switch and is returned after it, so the function returns a
    // reference on every path without a default case that would hide a newly added side from
    // compiler warnings.
    case S::CashWasteBook: break;
    }
    return wasteBook;
}

// The line table whose provider takes the deletes.
const cashbank::LineTable& LinesOf(TJournalListBForm::ListSide side)
{
    using S = TJournalListBForm::ListSide;
    switch (side) {
    case S::BankJournal: return cashbank::BankJournal();
    case S::BankStatement: return cashbank::BankRecord();
    case S::CashJournal: return cashbank::CashJournal();
    case S::CashWasteBook: break;
    }
    return cashbank::CashWasteBook();
}

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Builds the window for one side. Nothing is read from the server for the list here; PrepareModule
// opens the accounts and sets the conditions later.
TJournalListBForm::TJournalListBForm(ListSide side) : m_side(side)
{
    const SideSpec& spec = SpecOf(side);
    setObjectName(QLatin1String(spec.objectName));
    setWindowTitle(U(spec.title));
    LayoutNo = QStringLiteral("1");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    struct Command {
        const char* text;
        const char* name;
        const char* hint;
        void (TJournalListBForm::*action)();
    };
    const std::vector<Command> statementCommands{
        {"新增", "btnNew", "新增银行对账单条目", &TJournalListBForm::NewLine},
        {"修改", "btnEdit", "修改银行对账单条目", &TJournalListBForm::EditLine},
        {"删除", "btnDelete", "删除银行对账单条目", &TJournalListBForm::DeleteLines},
        {"导入银行对账单", "btnImport", "从 Excel 文件导入银行对账单", &TJournalListBForm::ImportStatement}};
    const std::vector<Command> journalCommands{{"查阅凭证", "btnShow", "联查记帐凭证", &TJournalListBForm::ShowVoucherOfLine},
                    {"原始凭证", "btnShowRef", "联查记帐凭证的原始凭证", &TJournalListBForm::ShowSourceOfLine},
                    {"引入", "edImport", "从总账引入银行存款日记账条目", &TJournalListBForm::ImportLines},
                    {"新增", "btnNew", "新增银行存款日记账条目", &TJournalListBForm::NewLine},
                    {"修改", "btnEdit", "修改银行存款日记账条目", &TJournalListBForm::EditLine},
                    {"删除", "btnDelete", "删除银行存款日记账条目", &TJournalListBForm::DeleteLines},
                    {"制单", "btnCreateDoc", "依据选择条目产生记帐凭证", &TJournalListBForm::MakeVouchers},
                    {"删单", "btnDeleteDoc", "删除产生的记帐凭证", &TJournalListBForm::DeleteVouchers}};
    // The cash books; the running ledger has no import.
    std::vector<Command> cashCommands{{"记帐凭证", "btnShow", "联查记帐凭证", &TJournalListBForm::ShowVoucherOfLine},
                    {"原始凭证", "btnShowRef", "联查记帐凭证的原始凭证", &TJournalListBForm::ShowSourceOfLine},
                    {"引入", "edImport", "从总账引入日记账条目", &TJournalListBForm::ImportLines},
                    {"新增", "btnNew", "新增日记账条目", &TJournalListBForm::NewLine},
                    {"修改", "btnEdit", "修改日记账条目", &TJournalListBForm::EditLine},
                    {"删除", "btnDelete", "删除日记账条目", &TJournalListBForm::DeleteLines},
                    {"制单", "btnCreateDoc", "依据选择条目产生凭证", &TJournalListBForm::MakeVouchers},
                    {"删单", "btnDeleteDoc", "删除产生的凭证", &TJournalListBForm::DeleteVouchers}};
    // Removes the import command by its position. Inserting or moving an entry before it in the
    // list above would drop a different button.
    if (side == ListSide::CashWasteBook)
        cashCommands.erase(cashCommands.begin() + 2);
    for (const auto& c : IsStatement() ? statementCommands : IsBank() ? journalCommands : cashCommands) {
        // The member pointer is copied because the command lists are local to the constructor,
        // while the button's handler lives on.
        const auto action = c.action;
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), [this, action] { (this->*action)(); });
    }
    tools->addStretch(1);
    layout->addWidget(toolbar);

    // The bank journal reads the lines without the small look-ups and fills
    // them itself (cashbank::FillJournalLookups); its entry dialog and its
    // deletes go through QX_FINDocBankJournal.
    cdsData = RemoteDataSet("cdsData", spec.lineProvider);
    // Left closed on purpose: a closed cdsCurrFC is the sign that the corresponding-currency
    // columns still have to be set up, see LoadData.
    cdsCurrFC = RemoteDataSet("cdsCurrFC", "QX_TillCurrDef");
    cdsPublic = RemoteDataSet("cdsPublic", "QX_TillAccount");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsCopy = CreateClientDataSet(QStringLiteral("cdsCopy"));

    // The condition strip: account, currency, the date range.
    QHBoxLayout* row = AddAccountStrip(layout, U(spec.accountLabel), spec.accountProvider);
    DateFrame = new TDateifFrame(row->parentWidget());
    DateFrame->setObjectName(QStringLiteral("DateifFrame"));
    row->addWidget(DateFrame);

    platform::ui::Grid* grid = AddLineGrid(layout);
    struct Column {
        const char* field;
        const char* caption;
        int width;
    };
    static const Column bankColumns[] = {{"DocDate", "日期", 80},          {"DateIndex", "序号", 40},       {"DocSNum", "凭证号", 70},
                   {"ItExplanation", "摘要", 150},  {"OffsettingDesc", "对方科目", 130}, {"ItDebitFC", "借方金额", 90},
                   {"ItCreditFC", "贷方金额", 90},  {"AcctDC", "方向", 36},          {"ItBalanceFC", "余额", 100},
                   {"PayMethod", "结算方式", 60},   {"PayNum", "结算号", 70},        {"ItDebit", "借方本币", 90},
                   {"ItCredit", "贷方本币", 90},    {"ItBalance", "本币余额", 100},  {"ItYear", "凭证年", 50},
                   {"PeriodNo", "期间", 40},        {"OffsettingAcctCode", "对方科目代码", 80},
                   {"CurrValueFC0", "对应外币", 80}, {"CurrValueFC1", "对应外币1", 80}, {"CurrValueFC2", "对应外币2", 80},
                   {"CurrValueFC3", "对应外币3", 80}, {"CurrValueFC4", "对应外币4", 80}, {"CurrValueFC5", "对应外币5", 80},
                   {"CollateTag", "勾对", 50},      {"SourceDesc", "来源", 120},     {"Handler", "经办人", 60},
                   {"Maker", "制单人", 60}};
    // The cash books' columns, in the books' order (JournalID hidden).
    static const Column cashColumns[] = {
        {"ItYear", "凭证年", 50},          {"DocDate", "日期", 80},            {"NumCa", "凭证字", 50},
        {"DocNum", "凭证号", 60},          {"ItExplanation", "摘要", 150},     {"OffsettingExplanation", "对方科目", 130},
        {"ItDC", "方向", 36},              {"ItCur", "币种", 40},              {"ExchRate", "汇率", 60},
        {"ItDebit", "借方本币", 90},       {"ItDebitFC", "借方金额", 90},      {"ItCredit", "贷方本币", 90},
        {"ItCreditFC", "贷方金额", 90},    {"ItTotalFC", "原币金额", 90},      {"ItBalance", "本币余额", 100},
        {"ItBalanceFC", "余额", 100},      {"DocEntry", "凭证内码", 60},       {"DocIt", "凭证行号", 50},
        {"HandWrtten", "手工输入", 50},    {"SourceDesc", "来源", 120},        {"Handler", "经办人", 60},
        {"Modifier", "修改人", 60},        {"ModifiyDate", "修改日期", 80},    {"Maker", "制单人", 60},
        {"MakeDate", "制单日期", 80},      {"DocSNum", "凭证编号", 70},        {"ObjType", "凭证类型", 50},
        {"AcctCode", "科目代码", 70},      {"AcctName", "科目名称", 100},      {"PeriodCode", "凭证期间", 60},
        {"PeriodName", "凭证期间名称", 80}, {"ApproveTag", "审核", 36},        {"CheckTag", "复核", 36},
        {"DueTag", "记账", 36},            {"AutoTag", "自动", 36},            {"ForType", "来源类型", 50},
        {"DocStatus", "凭证状态", 50},     {"OffsettingAcctCode", "对方科目代码", 80},
        {"OffsettingAcctName", "对方科目名称", 120}, {"DocPeriodID", "出纳期间", 50}, {"JrnlMemo", "凭证摘要", 120},
        {"BaseType", "原始凭证类型", 60},  {"BaseEntry", "原始凭证内码", 60}, {"BaseRef", "原始凭证号", 80},
        {"AcctDC", "余额方向", 50},        {"CurrName", "币种名称", 60},       {"DeciDigit", "小数位", 40},
        {"FormatStr", "格式", 60},         {"PeriodNo", "期间", 40}};
    // The span lets one loop run over two tables of different length. IsBank() covers the journal
    // and the statement, which share the bank columns.
    const auto columns = IsBank() ? std::span<const Column>(bankColumns) : std::span<const Column>(cashColumns);
    for (const auto& c : columns) {
        // The statement shows only three of the corresponding amounts, CurrValueFC1 to
        // CurrValueFC3.
        if (IsStatement() && (qstrcmp(c.field, "CurrValueFC0") == 0 || qstrcmp(c.field, "CurrValueFC4") == 0 ||
                              qstrcmp(c.field, "CurrValueFC5") == 0))
            continue;
        platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        // Amounts stand right whether the backend types them as numbers or text.
        const QLatin1String field(c.field);
        if (field.startsWith(QLatin1String("ItDebit")) || field.startsWith(QLatin1String("ItCredit")) ||
            field.startsWith(QLatin1String("ItBalance")) || field.startsWith(QLatin1String("CurrValueFC")))
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!IsBank() && (field == QLatin1String("ApproveTag") || field == QLatin1String("CheckTag") ||
                          field == QLatin1String("DueTag")))
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        if (field == QLatin1String("PeriodNo"))
            column->SetAlignment(Qt::AlignCenter);
    }
    if (!IsBank()) {
        // Made rows in their colours, the focused row in the grid's own.
        m_rowStyle = new platform::ui::GridStyle(this);
        // Returning null leaves a row in the grid's own style. That applies to the focused row, to
        // stored lines and to made rows whose text has no colour. The values are read by row
        // index, because the row being painted need not be the current record.
        grdData->OnGetContentStyle = [this](int at, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
            if (!cdsData->Active() || at == grdData->FocusedRow())
                return nullptr;
            const Field* f = cdsData->FindField(QStringLiteral("ItExplanation"));
            const Field* key = cdsData->FindField(QStringLiteral("JournalID"));
            if (!f || !key || cdsData->ValueAt(at, key->Index()).ToInt() > 0)
                return nullptr;
            const QColor color = RowColor(cdsData->ValueAt(at, f->Index()).ToString());
            if (!color.isValid())
                return nullptr;
            // One style object is recoloured for each row, so the returned pointer carries the
            // right colour only until the next call.
            m_rowStyle->SetTextColor(color);
            return m_rowStyle;
        };
    }
    AttachList(grid, [this] { EditLine(); });
}

// Sets rights, accounts and conditions before the base class prepares the list. m_guard is held
// from here to the end, while the editors are being filled by code and not by the user.
void TJournalListBForm::PrepareModule(bool& canShow)
{
    const SideSpec& spec = SpecOf(m_side);
    SetObjType(spec.objType);
    m_level = AccessLevel();
    // A side without vouchers gets level 0, which makes the voucher tests in UpdateState fail from
    // the start.
    m_voucherLevel = HasVouchers() ? QXDllExport::CheckRight(VoucherType) : 0;
    m_guard = true;
    SetTitle(U(spec.title));
    SetSubTitle(QStringLiteral("清单"));
    // Connected before Init, so a refresh raised by Init finds its handler. LoadData leaves at
    // once while the account or the currency is still empty.
    DateFrame->OnRefresh = [this](bool disable) { LoadData(disable); };
    DateFrame->Init(QStringLiteral("AC"));

    const bool any = cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QLatin1String(spec.accountWhere));
    // The import buttons exist only on some sides, so they are tested before use. btnNew is in all
    // three command lists and needs no test.
    if (QToolButton* b = Button("edImport"))
        b->setEnabled(any && MayWrite(m_level));
    // The statement import needs a real account and the full level.
    if (QToolButton* b = Button("btnImport"))
        b->setEnabled(any && m_level == 1);
    Button("btnNew")->setEnabled(any && MayWrite(m_level));

    TopCount = 0;
    // A starting value only: LoadData rebuilds the condition from the same base with range,
    // account and currency.
    FixedWhereText = QLatin1String(spec.fixedBase);
    FixedOrderText = QStringLiteral("DocDate, DateIndex");
    OrderText = QLatin1String(spec.keyOrder);
    // Starts on the account that cdsAccount stands on after opening. AccountChanged is called
    // directly to follow up the new value.
    edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
    AccountChanged();
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

// Sides with an import decide the state of that button again on each show, replacing what
// PrepareModule set. It takes a real account, a write level and the finance option at position 52.
void TJournalListBForm::ShowModule(bool& canShow)
{
    if (!Import()) {
        TChildBrowseForm::ShowModule(canShow);
        UpdateState();
        return;
    }
    // An AcctID of -100 counts as having no account, in the same way as an empty account list.
    const bool accounts = Int(*cdsAccount, "AcctID") != -100 && !cdsAccount->IsEmpty();
    // Stays false if the option list is absent, closed, empty or cannot be found, so the import is
    // off unless the option is known to be on.
    bool option = false;
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& options = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_FinOption"));
            if (options.Active() && !options.IsEmpty())
                if (const Field* f = options.FindField(QStringLiteral("BooleanStr")))
                    option = FinanceOptions::IsOn(f->AsString(), 52);
        } catch (const platform::Error&) {
            // No finance options written: every option is off.
        }
    }
    Button("edImport")->setEnabled(accounts && MayWrite(m_level) && option);
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

// Lets another module open the list on a given account, currency and date range. Only the kind
// "S:W" with data is handled; the packet is XML and must carry AcctCode, CurrCode, BeginDate and
// EndDate.
void TJournalListBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& data)
{
    Q_UNUSED(name);
    if (kind != u"S:W" || data.IsEmpty())
        return;
    // The former value is restored at the end instead of false, so a call made while the guard is
    // already held does not release it early.
    const bool saved = m_guard;
    m_guard = true;
    ClientDataSet packet;
    packet.SetXMLData(data.ToString());
    // An account code that is not in the list leaves the current account selected.
    if (!cdsAccount->IsEmpty() && cdsAccount->Locate(QStringLiteral("AcctCode"), packet.FieldByName(QStringLiteral("AcctCode")).Value()))
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
    AccountChanged();
    // Set after AccountChanged, so that the packet's currency is the last one assigned.
    edItCur->SetEditValue(packet.FieldByName(QStringLiteral("CurrCode")).Value());
    DateFrame->SetDates(packet.FieldByName(QStringLiteral("BeginDate")).AsDateTime().Date(),
                        packet.FieldByName(QStringLiteral("EndDate")).AsDateTime().Date());
    m_guard = saved;
}

const cashbank::BalanceSpec& TJournalListBForm::Balance() const
{
    switch (m_side) {
    case ListSide::BankJournal: return cashbank::BankJournalBalance();
    case ListSide::BankStatement: return cashbank::BankRecordBalance();
    case ListSide::CashJournal: return cashbank::CashJournalBalance();
    case ListSide::CashWasteBook: break;
    }
    return cashbank::CashWasteBookBalance();
}

// Null means that the side has no import from the ledger. ShowModule and ImportLines test for it
// before using the target.
const cashbank::ImportTarget* TJournalListBForm::Import() const
{
    switch (m_side) {
    case ListSide::BankJournal: return &cashbank::BankJournalImport();
    case ListSide::CashJournal: return &cashbank::CashJournalImport();
    case ListSide::BankStatement:
    case ListSide::CashWasteBook: break;
    }
    return nullptr;
}

// The whole text has to match, including the wide spaces in one of the labels. An unknown text
// gives an invalid colour, which the style callback reads as no special style.
QColor TJournalListBForm::RowColor(const QString& explanation)
{
    // "本日合计" 5525059 (BGR 0x544E43); period and current totals olive,
    // the cumulative rows green, the brought-forward rows maroon.
    static const QHash<QString, QColor> colors{
        {QStringLiteral("本日合计"), QColor(67, 78, 84)},     {QStringLiteral("本期合计"), QColor(128, 128, 0)},
        {QStringLiteral("当前合计"), QColor(128, 128, 0)},    {QStringLiteral("本年累计"), QColor(0, 128, 0)},
        {QStringLiteral("累\u3000\u3000计"), QColor(0, 128, 0)}, {QStringLiteral("当前累计"), QColor(0, 128, 0)},
        {QStringLiteral("上期结转"), QColor(128, 0, 0)},      {QStringLiteral("上日结转"), QColor(128, 0, 0)},
        {QStringLiteral("期初余额"), QColor(128, 0, 0)},      {QStringLiteral("本日结转"), QColor(128, 0, 0)}};
    return colors.value(explanation);
}

// Read from the current currency record, so cdsCur must stand on the chosen currency. An empty
// direction counts as debit, "D".
QString TJournalListBForm::AcctDC() const
{
    // The statement's balance runs in the bank's direction.
    const char* field = IsStatement() ? "BalanceDC" : "AcctDC";
    return Text(*cdsCur, field).isEmpty() ? QStringLiteral("D") : Text(*cdsCur, field);
}

void TJournalListBForm::LoadData(bool reload)
{
    // Without both an account and a currency there is no condition to build, and the rows shown
    // stay as they are.
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty())
        return;
    const QString range = DateFrame->GetDateRange(QStringLiteral("DocDate"));
    // More than a look-up: AcctDC, AfterLoadData and UpdateState later read the account's and the
    // currency's data from these current records.
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    const QString acctCode = Text(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().ToString();
    // Makes an SQL literal, doubling single quotes inside the text: A'1 becomes 'A''1'.
    const auto quoted = [](const QString& t) { return u'\'' + QString(t).replace(u'\'', QLatin1String("''")) + u'\''; };
    // Built anew from the side's fixed base each time, so conditions of earlier loads do not pile
    // up. For the cash journal it reads IsCash = 1, then the date range, then for example AcctCode
    // = '1002' AND ItCur = 'RMB'.
    FixedWhereText = QLatin1String(SpecOf(m_side).fixedBase) + QStringLiteral(" AND ") + range +
                     QStringLiteral(" AND AcctCode = ") + quoted(acctCode) + QStringLiteral(" AND ItCur = ") +
                     quoted(currCode);
    // The print condition.
    cashbank::FillCondition(*cdsWhere, acctCode, Text(*cdsAccount, "FullName"), currCode, Text(*cdsCur, "CurrName"),
                            DateFrame->BeginDate(), DateFrame->EndDate());
    TChildBrowseForm::LoadData(reload);
    // Done once and then skipped while cdsCurrFC stays open. RunEntry closes it when the
    // currencies have changed, which brings the set-up back.
    if (m_side == ListSide::BankJournal && !cdsCurrFC->Active())
        SetupCurrencyColumns();
}

// Gives the corresponding-amount columns their currency's name and number format. A record with
// FieldName CurrValueFC2 and CurrName 美元 turns that column's caption into 对应美元.
void TJournalListBForm::SetupCurrencyColumns()
{
    if (!cdsCurrFC->Active())
        cdsCurrFC->Open();
    for (cdsCurrFC->First(); !cdsCurrFC->Eof(); cdsCurrFC->Next()) {
        const QString field = Text(*cdsCurrFC, "FieldName");
        // CurrValueFC0 is left out because its format comes from each row's FormatStrFC and not
        // from a currency assigned to the column.
        if (!field.startsWith(QLatin1String("CurrValueFC")) || field == u"CurrValueFC0")
            continue;
        // Stored even if the side shows no such column, since ShowAmountFormats looks formats up
        // by field name.
        m_currencyFormats.insert(field, Text(*cdsCurrFC, "FormatStr"));
        if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(field)) {
            c->SetCaption(QStringLiteral("对应") + Text(*cdsCurrFC, "CurrName"));
            c->SetDisplayFormat(Text(*cdsCurrFC, "FormatStr"));
        }
    }
}

// Amounts are shown through FormatNumberText, which reads the value's text,
// so a column the backend delivers as text (SQLite types a computed column
// by its value) is shown in the same format as a numeric one: the currency
// amounts and balance in the row's FormatStr, the corresponding amount in
// the row's FormatStrFC, the assigned corresponding columns in their
// currency's format, the local amounts in the system's money format.
void TJournalListBForm::ShowAmountFormats()
{
    // Takes a function instead of a finished format, because the format can differ from row to row
    // and is asked for each time a text is needed. Fields the side lacks are skipped.
    const auto show = [this](const QString& name, std::function<QString()> format) {
        if (Field* f = cdsData->FindField(name))
            f->OnGetText = [this, format](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = format();
                // An empty format falls back to one with at least two and at most six decimals.
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    };
    for (const char* name : {"ItDebitFC", "ItCreditFC", "ItTotalFC", "ItBalanceFC"})
        show(QLatin1String(name), [this] { return Text(*cdsData, "FormatStr"); });
    show(QStringLiteral("CurrValueFC0"), [this] { return Text(*cdsData, "FormatStrFC"); });
    for (int n = 1; n <= 5; ++n) {
        const QString name = QStringLiteral("CurrValueFC%1").arg(n);
        // Looked up by name at display time. On a reload AfterLoadData runs before
        // SetupCurrencyColumns, so the formats may arrive after this handler is installed.
        show(name, [this, name] { return m_currencyFormats.value(name); });
    }
    // The local amounts have one format for the whole list, fixed when the handlers are installed.
    const QString money = QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00")
                                                                      : QXDllExport::SysValues.CurFormat;
    for (const char* name : {"ItDebit", "ItCredit", "ItBalance"})
        show(QLatin1String(name), [money] { return money; });
}

// Turns the rows just read into the finished list: opening point, running balances, then display
// texts. It runs after a normal load and again from ReloadKeepingPosition, so its steps must bear
// repeating on fresh data.
void TJournalListBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    // The account code "无" marks the entry without a real account, for which there is no balance
    // to build.
    if (!cdsData->Active() || m_level == 0 || Text(*cdsAccount, "AcctCode") == u"无")
        return;
    const QString acctCode = Text(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString();
    const cashbank::BalanceSpec& spec = Balance();
    const QDate begin = DateFrame->BeginDate(), end = DateFrame->EndDate();
    const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, acctCode, currCode, begin, end);
    if (m_side != ListSide::BankJournal) {
        // The statement's and the cash books' line providers join their look-ups.
        cashbank::BuildRunningBalance(*cdsData, spec, o, AcctDC(), Text(*cdsCur, "FormatStr"), begin, end);
    } else {
        // The look-ups are written in the balances' pass: each line rewritten once.
        const cashbank::LineFill lookups = cashbank::JournalLookupFill(*cdsData);
        cashbank::BuildRunningBalance(*cdsData, spec, o, AcctDC(), Text(*cdsCur, "FormatStr"), begin, end, &lookups);
    }
    // Display texts.
    ShowAmountFormats();
    // The handlers from here on change only what is shown. The stored values stay, which
    // UpdateState needs when it compares CollateTag with "Y". The direction is the account's and
    // is the same on each row, so it is worked out once.
    const QString dc = AcctDC() == u"D" ? QStringLiteral("借") : QStringLiteral("贷");
    if (Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
        f->OnGetText = [dc](Field&, QString& text, bool) { text = dc; };
    if (Field* f = cdsData->FindField(QStringLiteral("CollateTag")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            // Any value other than Y and N is shown unchanged.
            text = v == u"Y" ? QStringLiteral("已勾对") : v == u"N" ? QStringLiteral("未勾对") : v;
        };
    if (Field* f = cdsData->FindField(QStringLiteral("ItExplanation")))
        f->OnGetText = [this](Field& field, QString& text, bool) {
            // A line without an explanation of its own shows the voucher's memo instead. The row
            // colours use the stored explanation and are not affected by this.
            text = field.IsNull() || field.AsString().isEmpty() ? Text(*cdsData, "JrnlMemo") : field.AsString();
        };
    if (Field* f = cdsData->FindField(QStringLiteral("OffsettingExplanation")))
        f->OnGetText = [this](Field& field, QString& text, bool) {
            text = field.IsNull() || field.AsString().isEmpty() ? Text(*cdsData, "OffsettingAcctName") : field.AsString();
        };
    if (Field* f = cdsData->FindField(QStringLiteral("ItDC")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
        };
}

void TJournalListBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions({"sbDemandList", "sbPartQuery", "sbLastPrice", "sbAccessories"});
    // HasVouchers() has to be tested first, because the statement has no btnShow to ask.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), HasVouchers() && Button("btnShow")->isEnabled(), true);
}

// Narrows the selection to stored lines, leaving out totals and brought-forward rows. The result
// holds row indexes, which are valid only until cdsData is reloaded or changed.
QList<int> TJournalListBForm::SelectedLineRows() const
{
    QList<int> rows;
    if (!cdsData->Active() || cdsData->IsEmpty())
        return rows;
    const int key = cdsData->FieldByName(QStringLiteral("JournalID")).Index();
    for (int row : grdData->SelectedRows())
        if (cdsData->ValueAt(row, key).ToInt() > 0)
            rows.append(row);
    return rows;
}

// Sets the command buttons from the current row and the selection. Viewing and editing look at the
// current row; deleting, making and unmaking vouchers look at all selected rows.
void TJournalListBForm::UpdateState()
{
    Timer->stop();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    // The period a line must have reached to count as open. With LastPeriod 15, a line of period
    // 14 is closed and one of period 15 is open. A null reads as 0, which closes no line.
    const int lastPeriod = Int(*cdsCur, "LastPeriod");
    if (HasVouchers()) {
        Button("btnShow")->setEnabled(rows && Int(*cdsData, "ObjType") > 0);
        Button("btnShowRef")->setEnabled(rows && Int(*cdsData, "BaseType") > 0);
    }
    Button("btnEdit")->setEnabled(rows && Int(*cdsData, "JournalID") >= 1 && Text(*cdsData, "CollateTag") != u"Y" &&
                                  Int(*cdsData, "DocPeriodID") >= lastPeriod && MayWrite(m_level));
    // Each flag starts from the user's right and falls for good at the first stored line that does
    // not qualify, so one unsuitable line blocks the command. The counters make sure that at least
    // one stored line was seen: with only a total row selected, del stays true but nDel is 0 and
    // the button is off.
    bool del = MayWrite(m_level), make = HasVouchers() && (m_voucherLevel == 1 || m_voucherLevel == 2), unmake = make;
    int nDel = 0, nMake = 0, nUnmake = 0;
    const QList<int> selected = rows ? grdData->SelectedRows() : QList<int>();
    // Reads a selected row without moving the current record. A field the side lacks gives an
    // empty value.
    const auto at = [this](int row, const char* f) {
        const Field* field = cdsData->FindField(QLatin1String(f));
        return field ? cdsData->ValueAt(row, field->Index()) : Variant();
    };
    for (int row : selected) {
        if (!(del || make || unmake))
            break;
        // Made rows neither block a command nor count for it, so a selection may run across
        // totals.
        if (at(row, "JournalID").ToInt() <= 0)
            continue;
        const bool open = at(row, "CollateTag").ToString() != u"Y" && at(row, "DocPeriodID").ToInt() >= lastPeriod;
        // The single equals sign is meant: it stores the line's verdict in the flag and tests it.
        // The && in front keeps a flag that has fallen from being set to true again by a later
        // line.
        if (del && (del = open))
            ++nDel;
        // A voucher can be made only for lines that have no voucher number yet.
        if (make && (make = at(row, "DocSNum").IsEmpty() || at(row, "DocSNum").ToString().isEmpty()))
            ++nMake;
        // Unmaking asks more than being open: the voucher must come from here (ForType "Cash"),
        // must not have DueTag set and must have the status "CG".
        if (unmake && (unmake = open && at(row, "ForType").ToString() == u"Cash" && !at(row, "DueTag").ToBool() &&
                                at(row, "DocStatus").ToString() == u"CG"))
            ++nUnmake;
    }
    Button("btnDelete")->setEnabled(del && nDel > 0);
    // The statement stops here, since the voucher buttons below do not exist on it.
    if (!HasVouchers())
        return;
    Button("btnCreateDoc")->setEnabled(make && nMake > 0);
    Button("btnDeleteDoc")->setEnabled(unmake && nUnmake > 0);
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}

// The entry dialog is made on first use and then kept, so RunEntry has to set its fields again
// before each run.
TLineEntryMForm& TJournalListBForm::Entry()
{
    if (!m_entry)
        m_entry = NewEntryDialog();
    return *m_entry;
}

void TJournalListBForm::NewLine()
{
    // An EditID of 0 stands for a new line. The second argument ticks ckEnter in the dialog.
    if (!edItAcct->EditValue().IsEmpty())
        RunEntry(0, true);
}

void TJournalListBForm::EditLine()
{
    RunEntry(Int(*cdsData, "JournalID"), false);
}

// Shared path for new and changed lines. The list's account and currency are passed as the
// dialog's defaults, and the list is read again only if something was saved.
void TJournalListBForm::RunEntry(int editID, bool continuous)
{
    TLineEntryMForm& d = Entry();
    d.EditID = editID;
    d.DefAcctID = edItAcct->EditValue().ToInt();
    d.DefCurrCode = edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString();
    d.ckEnter->setChecked(continuous);
    Run(d);
    if (d.IsSaved) {
        // A different number of records means the dialog's currency list has changed since this
        // one was read. Closing it makes the reload below fetch it again and set up the currency
        // columns.
        if (d.cdsCurrFC->Active() && cdsCurrFC->Active() && d.cdsCurrFC->RecordCount() != cdsCurrFC->RecordCount())
            cdsCurrFC->Close();
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TJournalListBForm::DeleteLines()
{
    // Made rows are dropped before the question is asked. The indexes refer to the rows as now
    // listed, so nothing may reload the list before the delete has used them.
    const QList<int> rows = SelectedLineRows();
    if (rows.isEmpty() ||
        QXUtils::AskQuestion(U(SpecOf(m_side).deleteAsk)) != 1)
        return;
    QXDllExport::WaitScope wait;
    // A delta of the line provider made from the list's own rows: the
    // server's line rule checks every line again (reconciled meanwhile,
    // closed cashier period) and a line changed since the list's read fails
    // the delete. After a failure the list is read again, so that it shows
    // what is stored.
    try {
        cashbank::DeleteListedLines(LinesOf(m_side), *cdsData, rows);
    } catch (const std::exception&) {
        QXUtils::ShowErrorInfo(U(SpecOf(m_side).deleteFailed));
    }
    ReloadKeepingPosition();
}

// Fills cdsCopy with the selected stored lines, for making and deleting vouchers. The copy has the
// list's structure, including the texts filled in after the read, and is independent of the
// selection from then on.
void TJournalListBForm::CopySelectedLines()
{
    cdsCopy->Close();
    // Loading the list's data and emptying it at once is the way the copy gets the same fields in
    // the same order. The loop below relies on this when it matches fields by index.
    cdsCopy->SetData(cdsData->Data());
    cdsCopy->EmptyDataSet();
    const QList<int> rows = SelectedLineRows();
    for (int row : rows) {
        cdsCopy->Append();
        for (int i = 0; i < cdsData->FieldCount(); ++i) {
            Field& to = cdsCopy->Fields(i);
            // Read-only fields have to be copied too, so the mark is lifted for the assignment and
            // put back afterwards.
            const bool readOnly = to.ReadOnly();
            to.SetReadOnly(false);
            to.SetValue(cdsData->ValueAt(row, i));
            to.SetReadOnly(readOnly);
        }
        cdsCopy->Post();
    }
    // The appended rows become the base data of the copy and are no longer pending inserts.
    cdsCopy->MergeChangeLog();
}

// Checks the lines in cdsCopy and returns one text line for each incomplete one, or an empty
// string if all can become vouchers. CopySelectedLines must have run before.
QString TJournalListBForm::IncompleteLines()
{
    QString caption;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty())
        caption = Text(*info, "CaptionPartName");
    if (caption.isEmpty())
        caption = QStringLiteral("存货");
    // Ties a marker in the offsetting account's ACItemFormat to the code field it makes
    // compulsory. The markers are searched as plain substrings, so a new one that ends in an
    // existing one, such as XS:Y, would also set off the check for S:Y.
    static const struct {
        const char* marker;
        const char* field;
        const char* first;
        const char* further;
    } items[] = {{"S:Y", "SuppCode", ",必须指定对方科目中的供应商", ",供应商"},
                 {"C:Y", "CustCode", ",必须指定对方科目中的客户", ",客户"},
                 {"D:Y", "DeptCode", ",必须指定对方科目中的部门", ",部门"},
                 {"PO:Y", "POCode", ",必须指定对方科目中的采购部门", ",采购部门"},
                 {"OG:Y", "OGCode", ",必须指定对方科目中的销售事业部", ",销售事业部"},
                 {"SO:Y", "SOCode", ",必须指定对方科目中的销售部门", ",销售部门"},
                 {"E:Y", "EmpCode", ",必须指定对方科目中的职员", ",职员"},
                 {"W:Y", "WHCode", ",必须指定对方科目中的仓库", ",仓库"}};
    QStringList texts;
    for (cdsCopy->First(); !cdsCopy->Eof(); cdsCopy->Next()) {
        QString m;
        // Without an offsetting account there is no format to check against, so only the missing
        // account is reported.
        if (Int(*cdsCopy, "OffsettingAcctID") == 0) {
            m = QStringLiteral(",必须输入对方科目");
        } else if (const QString format = Text(*cdsCopy, "ACItemFormat"); !format.isEmpty()) {
            const auto need = [&](const QString& marker, const QString& field, const QString& first, const QString& further) {
                // The first missing item brings the full phrase, later ones only their name. With
                // S:Y and D:Y required and both codes empty, m becomes ",必须指定对方科目中的供应商,部门".
                if (format.contains(marker) && Text(*cdsCopy, field.toLatin1().constData()).isEmpty())
                    m += m.isEmpty() ? first : further;
            };
            for (const auto& i : items)
                need(QLatin1String(i.marker), QLatin1String(i.field), QString::fromUtf8(i.first), QString::fromUtf8(i.further));
            // Handled apart from the table because the item's name comes from the system settings,
            // with 存货 as the fallback.
            need(QStringLiteral("P:Y"), QStringLiteral("PartCode"), QStringLiteral(",必须指定对方科目中的") + caption,
                 u',' + caption);
            // The numbered items follow a pattern: DR3:Y requires DefRef3Code.
            for (int n = 1; n <= 8; ++n)
                need(QStringLiteral("DR%1:Y").arg(n), QStringLiteral("DefRef%1Code").arg(n),
                     QStringLiteral(",必须指定对方科目中的自定义核算项%1").arg(n), QStringLiteral(",自定义核算项%1").arg(n));
        }
        const auto missing = [&](const char* f) {
            const Field* field = cdsCopy->FindField(QLatin1String(f));
            return !field || field->IsNull();
        };
        // The bank journal's lines need their settlement data too.
        if (m_side == ListSide::BankJournal && missing("PayMethod"))
            m = QStringLiteral(",必须输入结算方式") + m;
        // Each settlement text is put in front of what is already there, so the last check comes
        // first in the message: number, date, method, then the offsetting account's items.
        if (m_side == ListSide::BankJournal && missing("PayDate"))
            m = QStringLiteral(",必须输入结算日期") + m;
        if (m_side == ListSide::BankJournal && missing("PayNum"))
            m = QStringLiteral(",必须输入结算票号") + m;
        // Each part starts with a comma, and mid(1) drops the first one. A line is named by its
        // date and its order number within the day.
        if (!m.isEmpty())
            texts << QStringLiteral("日期:") +
                         QXUtils::FormatDateYMD(cdsCopy->FieldByName(QStringLiteral("DocDate")).AsDateTime()) +
                         QStringLiteral("顺序号:") + QString::number(Int(*cdsCopy, "DateIndex")) + QStringLiteral("条目") +
                         m.mid(1) + u'!';
    }
    cdsCopy->First();
    return texts.join(QStringLiteral("\r\n"));
}

void TJournalListBForm::MakeVouchers()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || grdData->SelectedRows().isEmpty())
        return;
    CopySelectedLines();
    const QString incomplete = IncompleteLines();
    // One incomplete line stops the whole command before the dialog opens, and the user sees all
    // the gaps at once.
    if (!incomplete.isEmpty()) {
        cashbank::ShowWarningDetail(QStringLiteral("制单失败，选择条目输入数据不完整！"), incomplete);
        return;
    }
    // The dialog is kept for the life of the list, so its options survive from one run to the
    // next, while SetSource replaces the lines and the table.
    if (!m_toDoc)
        m_toDoc = new TFinJournalToDocEForm(this);
    m_toDoc->SetSource(*cdsCopy, QLatin1String(SpecOf(m_side).toDocTable));
    // The dialog accepts only after vouchers were made, so cancelling or a failed run causes no
    // reload.
    if (Run(*m_toDoc) == QDialog::Accepted) {
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TJournalListBForm::DeleteVouchers()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || grdData->SelectedRows().isEmpty())
        return;
    CopySelectedLines();
    // The copy can be empty although rows are selected, namely when the selection holds only made
    // rows. In that case no question is asked.
    if (cdsCopy->IsEmpty() || QXUtils::AskQuestion(U(SpecOf(m_side).unmakeAsk)) != 1)
        return;
    // Several lines may belong to one voucher, so each entry is listed once and lines without a
    // voucher are left out: 7, 7, 0, 9 gives 7, 9.
    QList<int> entries;
    for (cdsCopy->First(); !cdsCopy->Eof(); cdsCopy->Next())
        if (const int e = Int(*cdsCopy, "DocEntry"); e > 0 && !entries.contains(e))
            entries.append(e);
    QXDllExport::WaitScope wait;
    try {
        // All vouchers are deleted in one transaction. Commit comes last, so an exception from any
        // of them skips it.
        QXDllExport::ServerTransaction transaction;
        cashbank::DeleteMadeVouchers(entries);
        transaction.Commit();
    } catch (const std::exception& e) {
        cashbank::ShowWarningDetail(QStringLiteral("删除凭证失败。"), MessageOf(e));
        return;
    }
    ReloadKeepingPosition();
}

// Opens the ledger import for the sides that have one. The dialog is created once, but its account
// rows are filled before each show with the list's current account ticked.
void TJournalListBForm::ImportLines()
{
    if (!Import())
        return;
    QXDllExport::BeginWait();
    if (!m_import)
        m_import = new TFinJournalImportForm(*Import(), this);
    m_import->FillAccounts(*cdsCur, Text(*cdsAccount, "AcctCode"),
                           edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString());
    QXDllExport::EndWait();
    Run(*m_import);
    // The dialog's own flag decides and not its result, since lines may have been written before
    // the user closed it in whatever way.
    if (m_import->Imported()) {
        QXDllExport::BeginWait();
        // The current line is remembered before the reload replaces the data. An empty list gives
        // an empty key and skips the search.
        const Variant key = cdsData->Active() && !cdsData->IsEmpty() ? cdsData->FieldByName(QStringLiteral("JournalID")).Value()
                                                                      : Variant();
        LoadData(true);
        if (!key.IsEmpty())
            cdsData->Locate(QStringLiteral("JournalID"), key);
        QXDllExport::EndWait(true);
    }
}

// Opens the voucher of the current line in its own module. Levels 1 to 3 may view it; the right is
// checked before the data, so a user without it gets the message even on an empty list.
void TJournalListBForm::ShowVoucherOfLine()
{
    if (!(m_voucherLevel >= 1 && m_voucherLevel <= 3)) {
        QXUtils::ShowInformation(QStringLiteral("查阅凭证权限被管理员限制。"));
        return;
    }
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(Int(*cdsData, "ObjType"));
    // An object type with no module code opens nothing.
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                                cdsData->FieldByName(QStringLiteral("DocEntry")).Value());
}

void TJournalListBForm::ShowSourceOfLine()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The source document has its own type, so its right is asked for that type and not taken from
    // m_voucherLevel.
    const int type = Int(*cdsData, "BaseType");
    const int level = QXDllExport::CheckRight(type);
    if (!(level >= 1 && level <= 3)) {
        QXUtils::ShowInformation(QStringLiteral("查阅原始凭证权限被管理员限制。"));
        return;
    }
    const QString code = QXDllExport::ObjTypeToModuleCode(type);
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                                cdsData->FieldByName(QStringLiteral("BaseEntry")).Value());
}

// Reads the list again and returns to the same JournalID. The callback repeats what LoadData does
// after reading: balances and texts, then the currency columns if cdsCurrFC was closed.
void TJournalListBForm::ReloadKeepingPosition()
{
    cashbank::ReloadKeepingPosition(*this, *cdsData, QStringLiteral("JournalID"), [this] {
        AfterLoadData();
        if (m_side == ListSide::BankJournal && !cdsCurrFC->Active())
            SetupCurrencyColumns();
    });
    UpdateState();
}

void TJournalListBForm::ImportStatement()
{
    // Repeats the conditions of the button, as the command needs a chosen account and currency,
    // level 1 and an account other than the "无" entry.
    if (!IsStatement() || edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() || m_level != 1 ||
        Text(*cdsAccount, "AcctCode") == u"无")
        return;
    if (!m_statementImport)
        m_statementImport = new TBooksSetupImportForm(this);
    if (Run(*m_statementImport) != QDialog::Accepted)
        return;
    // The rate, the digits, the format and the opening dates below are all read from the current
    // currency record.
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    // A missing or null date becomes an invalid QDate, which the test for the fallback date relies
    // on.
    const auto dateOf = [](const ClientDataSet& ds, const char* name) {
        const Field* f = ds.FindField(QLatin1String(name));
        return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
    };
    // The first day a line may carry: the account's current cashier period
    // (its start before the first closing); the server's line rule holds
    // the same.
    QDate open = dateOf(*cdsCur, "LastPostingFrom");
    if (!open.isValid())
        open = dateOf(*cdsCur, "PostingFrom");
    cashbank::StatementTarget target;
    target.acctID = edItAcct->EditValue().ToInt();
    target.currCode = edItCur->EditValue().ToString();
    target.rate = cashbank::FieldAmount(*cdsCur, "FixPrcnt");
    target.deciDigit = cdsCur->FieldByName(QStringLiteral("DeciDigit")).Value();
    target.formatStr = cdsCur->FieldByName(QStringLiteral("FormatStr")).Value();
    target.open = open;
    target.localDigits = QXDllExport::SysValues.CurDigit;

    // The dialog's rows are copied into plain records, so the writing step does not depend on its
    // data set. Each record keeps the row's JournalID.
    std::vector<cashbank::StatementRow> lines;
    ClientDataSet& rows = *m_statementImport->cdsData;
    for (rows.First(); !rows.Eof(); rows.Next())
        lines.push_back(cashbank::StatementRow{Int(rows, "JournalID"), dateOf(rows, "DocDate"),
                                               rows.FieldByName(QStringLiteral("ItExplanation")).AsString(),
                                               cashbank::FieldAmount(rows, "ItDebit"),
                                               cashbank::FieldAmount(rows, "ItCredit")});
    if (lines.empty())
        return;
    cashbank::StatementImportResult result;
    try {
        // Placed inside the try block so that the wait has ended before an error message is shown.
        QXDllExport::WaitScope wait;
        result = cashbank::WriteStatementLines(target, lines);
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(MessageOf(e));
        return;
    }
    // A single refused date means that nothing was written at all, so there is no reload. The user
    // gets the refused lines and can correct the file.
    if (!result.refused.isEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("以下行的交易日期早于账户当前的出纳期间或不在任何会计期间内，"
                                                "没有导入任何银行对账单记录：\r\n") +
                                 result.refused.join(QStringLiteral("\r\n")));
        return;
    }
    // New lines change the balances of the rows after them, so the whole list is loaded and built
    // again.
    if (result.lines > 0)
        LoadData(true);
}
