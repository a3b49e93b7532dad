/*
 * Shows the bank journal or the bank statement of one account, currency and date range, with a
 * running balance, and starts the commands on its lines. LoadData builds the filter from the
 * condition strip, AfterLoadData writes the balances and look-ups into the loaded rows and
 * attaches the display texts, and UpdateState opens or closes the commands according to rights and
 * selection. The side chosen at construction fixes the provider, the buttons and the entry dialog;
 * vouchers exist on the journal side alone. Commands that write to the server reload the list
 * afterwards, mostly through ReloadKeepingPosition.
 */
#include "modules/treasury/TreasuryJournalBForm.h"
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
#include "modules/cashbank/DetailMessages.h"
#include "modules/cashbank/FinJournalImportForm.h"
#include "modules/cashbank/FinJournalToDocEForm.h"
#include "modules/cashbank/JournalToDoc.h"
#include "modules/cashbank/LineFields.h"
#include "modules/cashbank/ListLookups.h"
#include "modules/cashbank/TillLines.h"
#include "modules/cashbank/RunningBalance.h"
#include "modules/cashbank/StatementImport.h"
#include "modules/treasury/BooksSetupImportForm.h"
#include "modules/treasury/TreasuryListParts.h"
#include "modules/treasury/TreasuryJournalMForm.h"
#include "modules/treasury/TreasuryRecordMForm.h"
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

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

using platform::MessageOf;

// The first two are the lists' own object types. The third is used to read the user's right to
// vouchers, which is separate from the right to the list.
constexpr int JournalListType = 2141;
constexpr int StatementListType = 2144;
constexpr int VoucherType = 2101;

// A missing field, a null and a text of blanks all come back as an empty string. Code that must
// tell null from blank, as IncompleteLines does, has to look at the field itself.
QString Text(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// A missing field and a null both give 0, so tests such as "above 0" fail for them without a check
// of their own.
int Int(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Levels 1 and 2 may change data. Level 3 is enough to open a voucher in ShowVoucherOfLine but
// does not pass here.
bool MayWrite(int level)
{
    return level == 1 || level == 2;
}

} // namespace

TTreasuryJournalBForm::TTreasuryJournalBForm(ListSide side) : m_side(side)
{
    setObjectName(IsStatement() ? QStringLiteral("TreasuryRecordBForm") : QStringLiteral("TreasuryJournalBForm"));
    setWindowTitle(IsStatement() ? QStringLiteral("银行对账单") : QStringLiteral("银行存款日记账"));
    LayoutNo = QStringLiteral("1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    // One toolbar button and the method it calls. The name is also the key by which Button() finds
    // it later. As the two sides have different sets, a name such as btnShow exists on the journal
    // side only, and code shared by both sides must allow for that.
    struct Command {
        const char* text;
        const char* name;
        const char* hint;
        void (TTreasuryJournalBForm::*action)();
    };
    const std::vector<Command> statementCommands{
        {"新增", "btnNew", "新增银行对账单条目", &TTreasuryJournalBForm::NewLine},
        {"修改", "btnEdit", "修改银行对账单条目", &TTreasuryJournalBForm::EditLine},
        {"删除", "btnDelete", "删除银行对账单条目", &TTreasuryJournalBForm::DeleteLines},
        {"导入银行对账单", "btnImport", "从 Excel 文件导入银行对账单", &TTreasuryJournalBForm::ImportStatement}};
    const std::vector<Command> journalCommands{{"查阅凭证", "btnShow", "联查记帐凭证", &TTreasuryJournalBForm::ShowVoucherOfLine},
                    {"原始凭证", "btnShowRef", "联查记帐凭证的原始凭证", &TTreasuryJournalBForm::ShowSourceOfLine},
                    {"引入", "edImport", "从总账引入银行存款日记账条目", &TTreasuryJournalBForm::ImportLines},
                    {"新增", "btnNew", "新增银行存款日记账条目", &TTreasuryJournalBForm::NewLine},
                    {"修改", "btnEdit", "修改银行存款日记账条目", &TTreasuryJournalBForm::EditLine},
                    {"删除", "btnDelete", "删除银行存款日记账条目", &TTreasuryJournalBForm::DeleteLines},
                    {"制单", "btnCreateDoc", "依据选择条目产生记帐凭证", &TTreasuryJournalBForm::MakeVouchers},
                    {"删单", "btnDeleteDoc", "删除产生的记帐凭证", &TTreasuryJournalBForm::DeleteVouchers}};
    for (const auto& c : IsStatement() ? statementCommands : journalCommands) {
        // Copied out of the table entry so that the handler keeps the method pointer itself; the
        // tables are gone when the constructor returns.
        const auto action = c.action;
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), [this, action] { (this->*action)(); });
    }
    tools->addStretch(1);
    layout->addWidget(toolbar);

    // The list reads the lines without the small look-ups and fills them
    // itself (cashbank::FillJournalLookups); the entry dialog and the
    // deletes go through QX_FINDocBankJournal.
    cdsData = RemoteDataSet("cdsData", IsStatement() ? "QX_FINDocBankRecord" : "QX_FINDocBankJournalList");
    // Stays closed until the first load of the journal. Being closed is the sign, tested in
    // LoadData and ReloadKeepingPosition, that the currency columns have to be set up again.
    cdsCurrFC = RemoteDataSet("cdsCurrFC", "QX_TillCurrDef");
    cdsPublic = RemoteDataSet("cdsPublic", "QX_TillAccount");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    // The working copy of the selected lines, filled by CopySelectedLines before vouchers are made
    // or deleted.
    cdsCopy = CreateClientDataSet(QStringLiteral("cdsCopy"));

    // The condition strip: account, currency, the date range.
    QHBoxLayout* row = AddAccountStrip(layout, QStringLiteral("银行科目"));
    DateFrame = new TDateifFrame(row->parentWidget());
    DateFrame->setObjectName(QStringLiteral("DateifFrame"));
    row->addWidget(DateFrame);

    platform::ui::Grid* grid = AddLineGrid(layout);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"DocDate", "日期", 80},          {"DateIndex", "序号", 40},       {"DocSNum", "凭证号", 70},
                   {"ItExplanation", "摘要", 150},  {"OffsettingDesc", "对方科目", 130}, {"ItDebitFC", "借方金额", 90},
                   {"ItCreditFC", "贷方金额", 90},  {"AcctDC", "方向", 36},          {"ItBalanceFC", "余额", 100},
                   {"PayMethod", "结算方式", 60},   {"PayNum", "结算号", 70},        {"ItDebit", "借方本币", 90},
                   {"ItCredit", "贷方本币", 90},    {"ItBalance", "本币余额", 100},  {"ItYear", "凭证年", 50},
                   {"PeriodNo", "期间", 40},        {"OffsettingAcctCode", "对方科目代码", 80},
                   {"CurrValueFC0", "对应外币", 80}, {"CurrValueFC1", "对应外币1", 80}, {"CurrValueFC2", "对应外币2", 80},
                   {"CurrValueFC3", "对应外币3", 80}, {"CurrValueFC4", "对应外币4", 80}, {"CurrValueFC5", "对应外币5", 80},
                   {"CollateTag", "勾对", 50},      {"SourceDesc", "来源", 120},     {"Handler", "经办人", 60},
                   {"Maker", "制单人", 60}};
    for (const auto& c : columns) {
        // The statement grid goes without CurrValueFC0, CurrValueFC4 and CurrValueFC5 but keeps
        // CurrValueFC1 to CurrValueFC3. A later look-up of a column by its name can therefore come
        // back empty.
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
    }
    AttachList(grid, [this] { EditLine(); });
}

// Prepares rights, accounts, filter and order before the base class takes over. The access level
// has to be read after SetObjType and before the buttons are set, as they depend on it.
void TTreasuryJournalBForm::PrepareModule(bool& canShow)
{
    SetObjType(IsStatement() ? StatementListType : JournalListType);
    m_level = AccessLevel();
    // The statement has no voucher commands, so its level is 0 and no right is asked for.
    m_voucherLevel = IsStatement() ? 0 : QXDllExport::CheckRight(VoucherType);
    m_guard = true;
    SetTitle(IsStatement() ? QStringLiteral("银行对账单") : QStringLiteral("银行存款日记账"));
    SetSubTitle(QStringLiteral("清单"));
    // A change of range reloads the list through this handler. As long as no account or currency
    // is chosen, LoadData returns at once.
    DateFrame->OnRefresh = [this](bool disable) { LoadData(disable); };
    DateFrame->Init(QStringLiteral("AC"));

    const bool any = treasury::OpenBankAccounts(
        *cdsAccount, *cdsCur,
        IsStatement() ? QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode")
                      : QStringLiteral("WHERE IsBank = 1 AND ISNULL(IsStop,0) = 0 ORDER BY AcctCode"));
    // edImport exists on the journal side and btnImport on the statement side, so one of the two
    // look-ups gives null here. ShowModule later decides on edImport again, with the finance
    // option as a further condition.
    if (QToolButton* b = Button("edImport"))
        b->setEnabled(any && MayWrite(m_level));
    // The import needs a real account and the full level.
    if (QToolButton* b = Button("btnImport"))
        b->setEnabled(any && m_level == 1);
    Button("btnNew")->setEnabled(any && MayWrite(m_level));

    TopCount = 0;
    // Takes the ordinary lines, with a null InitTag counted as ordinary. Opening items, which
    // carry InitTag = 1, belong to the opening lists and would be out of place among the lines of
    // a period.
    FixedWhereText = QStringLiteral("IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL)");
    FixedOrderText = QStringLiteral("DocDate, DateIndex");
    // The fixed order sorts by date and by the index within the day. On the journal side DocSNum
    // and then JournalID are named as further order fields, so lines with equal date and index
    // still have a definite order.
    OrderText = IsStatement() ? QString() : QStringLiteral("DocSNum, JournalID");
    edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
    AccountChanged();
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

void TTreasuryJournalBForm::ShowModule(bool& canShow)
{
    if (IsStatement()) {
        TChildBrowseForm::ShowModule(canShow);
        UpdateState();
        return;
    }
    // An AcctID of -100 is treated as having no account at all, just like an empty account list.
    const bool accounts = Int(*cdsAccount, "AcctID") != -100 && !cdsAccount->IsEmpty();
    bool option = false;
    if (QXDllExport::ListData) {
        try {
            // The options are optional: a missing list, an empty one or a missing field leaves the
            // option off, and the error raised for an unknown data set is caught below with the
            // same result.
            ClientDataSet& options = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_FinOption"));
            if (options.Active() && !options.IsEmpty())
                if (const Field* f = options.FindField(QStringLiteral("BooleanStr")))
                    option = FinanceOptions::IsOn(f->AsString(), 52);
        } catch (const platform::Error&) {
            // No finance options written: every option is off.
        }
    }
    // Replaces the state set in PrepareModule: an account, a write level and the finance option
    // are all required. It is worked out at each showing, so a changed option takes effect when
    // the list is opened again.
    Button("edImport")->setEnabled(accounts && MayWrite(m_level) && option);
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

// Takes over the account, currency and dates that a report hands along in a one-row "S:W" packet.
// Other kinds and empty data leave the list as it is.
void TTreasuryJournalBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& data)
{
    Q_UNUSED(name);
    if (kind != u"S:W" || data.IsEmpty())
        return;
    // The guard covers the whole change, so account, currency and dates are not treated as three
    // separate entries by the user. Putting back the saved value keeps an outer guard in force.
    const bool saved = m_guard;
    m_guard = true;
    ClientDataSet packet;
    packet.SetXMLData(data.ToString());
    if (!cdsAccount->IsEmpty() && cdsAccount->Locate(QStringLiteral("AcctCode"), packet.FieldByName(QStringLiteral("AcctCode")).Value()))
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
    // Has to come before the currency is set, so that the packet's currency is the last value
    // written to that editor.
    AccountChanged();
    edItCur->SetEditValue(packet.FieldByName(QStringLiteral("CurrCode")).Value());
    DateFrame->SetDates(packet.FieldByName(QStringLiteral("BeginDate")).AsDateTime().Date(),
                        packet.FieldByName(QStringLiteral("EndDate")).AsDateTime().Date());
    m_guard = saved;
}

// The direction in which the balance counts, D when the currency row has none. AfterLoadData uses
// it both for the calculation and for the text of the direction column, so the two agree.
QString TTreasuryJournalBForm::AcctDC() const
{
    // The statement's balance runs in the bank's direction.
    const char* field = IsStatement() ? "BalanceDC" : "AcctDC";
    return Text(*cdsCur, field).isEmpty() ? QStringLiteral("D") : Text(*cdsCur, field);
}

void TTreasuryJournalBForm::LoadData(bool reload)
{
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty())
        return;
    // The date part of the filter, written as a condition on DocDate.
    const QString range = DateFrame->GetDateRange(QStringLiteral("DocDate"));
    // The two look-up sets are moved to the chosen account and currency. AcctDC, AfterLoadData and
    // UpdateState read the current rows of these sets later, so leaving this out would mix the
    // lines of one account with the direction, format or period of another.
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    const QString acctCode = Text(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().ToString();
    // Puts a value into an SQL text literal and doubles each single quote in it: A'1 becomes
    // 'A''1' and remains one literal.
    const auto quoted = [](const QString& t) { return u'\'' + QString(t).replace(u'\'', QLatin1String("''")) + u'\''; };
    FixedWhereText = QStringLiteral("IsBank = 1 AND (InitTag = 0 OR InitTag IS NULL) AND ") + range +
                     QStringLiteral(" AND AcctCode = ") + quoted(acctCode) + QStringLiteral(" AND ItCur = ") +
                     quoted(currCode);
    // The print condition.
    treasury::FillCondition(*cdsWhere, acctCode, Text(*cdsAccount, "FullName"), currCode, Text(*cdsCur, "CurrName"),
                            DateFrame->BeginDate(), DateFrame->EndDate());
    // The base class reads the data with the FixedWhereText just built, so the filter has to be
    // complete before this call.
    TChildBrowseForm::LoadData(reload);
    // Needed on the first load and after an entry dialog has shown a different number of
    // currencies; at other times the captions and formats already in place are kept.
    if (!IsStatement() && !cdsCurrFC->Active())
        SetupCurrencyColumns();
}

// Gives the corresponding-currency columns the name and format of the currency assigned to each. A
// row with FieldName CurrValueFC2, for instance, changes the caption of that column to 对应 followed
// by its CurrName.
void TTreasuryJournalBForm::SetupCurrencyColumns()
{
    if (!cdsCurrFC->Active())
        cdsCurrFC->Open();
    for (cdsCurrFC->First(); !cdsCurrFC->Eof(); cdsCurrFC->Next()) {
        // Rows assigned to no such column are skipped. CurrValueFC0 is skipped as well, since its
        // currency can differ from line to line and its format comes from the row's FormatStrFC.
        const QString field = Text(*cdsCurrFC, "FieldName");
        if (!field.startsWith(QLatin1String("CurrValueFC")) || field == u"CurrValueFC0")
            continue;
        // The display handlers look into this map when they draw a value, so it may be filled
        // after they were attached.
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
void TTreasuryJournalBForm::ShowAmountFormats()
{
    // Attaches a handler to a field if the data has it. The format is passed as a function and
    // asked for at each display, which lets it depend on the row being drawn. An empty answer
    // falls back to a pattern with two to six decimals.
    const auto show = [this](const QString& name, std::function<QString()> format) {
        if (Field* f = cdsData->FindField(name))
            f->OnGetText = [this, format](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = format();
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    };
    for (const char* name : {"ItDebitFC", "ItCreditFC", "ItTotalFC", "ItBalanceFC"})
        show(QLatin1String(name), [this] { return Text(*cdsData, "FormatStr"); });
    show(QStringLiteral("CurrValueFC0"), [this] { return Text(*cdsData, "FormatStrFC"); });
    for (int n = 1; n <= 5; ++n) {
        const QString name = QStringLiteral("CurrValueFC%1").arg(n);
        // The name is captured by value because the loop variable is gone when the handler runs. A
        // column without an assigned currency finds no entry and gets the fallback pattern.
        show(name, [this, name] { return m_currencyFormats.value(name); });
    }
    const QString money = QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00")
                                                                      : QXDllExport::SysValues.CurFormat;
    // The local amounts share one format, read once per load, as it depends on neither row nor
    // currency.
    for (const char* name : {"ItDebit", "ItCredit", "ItBalance"})
        show(QLatin1String(name), [money] { return money; });
}

// Completes the loaded rows. The opening point is read for the same account, currency and dates as
// the rows, the running balance is then written into them, and the display handlers come last. It
// must run after every load, because fresh rows bring neither balances nor handlers.
void TTreasuryJournalBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    // Without a right to the list, or on the placeholder account 无, there is nothing to calculate.
    if (!cdsData->Active() || m_level == 0 || Text(*cdsAccount, "AcctCode") == u"无")
        return;
    const QString acctCode = Text(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString();
    // The specification has to match the side, as it is used both for reading the opening point
    // and for building the balance.
    const cashbank::BalanceSpec& spec = IsStatement() ? cashbank::BankRecordBalance() : cashbank::BankJournalBalance();
    const QDate begin = DateFrame->BeginDate(), end = DateFrame->EndDate();
    const cashbank::OpeningPoint o = cashbank::ReadOpeningPoint(spec, acctCode, currCode, begin, end);
    if (IsStatement()) {
        // The statement's line provider joins its look-ups itself.
        cashbank::BuildRunningBalance(*cdsData, spec, o, AcctDC(), Text(*cdsCur, "FormatStr"), begin, end);
    } else {
        // The look-ups are written in the balances' pass: each line rewritten once.
        const cashbank::LineFill lookups = cashbank::JournalLookupFill(*cdsData);
        cashbank::BuildRunningBalance(*cdsData, spec, o, AcctDC(), Text(*cdsCur, "FormatStr"), begin, end, &lookups);
    }
    // Display texts.
    ShowAmountFormats();
    // The text is fixed for the whole load and captured by value. The handler ignores the field's
    // own value, since the balance of the list runs in a single direction; a direction other than
    // D shows 贷.
    const QString dc = AcctDC() == u"D" ? QStringLiteral("借") : QStringLiteral("贷");
    if (Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
        f->OnGetText = [dc](Field&, QString& text, bool) { text = dc; };
    if (Field* f = cdsData->FindField(QStringLiteral("CollateTag")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"Y" ? QStringLiteral("已勾对") : v == u"N" ? QStringLiteral("未勾对") : v;
        };
    if (Field* f = cdsData->FindField(QStringLiteral("ItExplanation")))
        f->OnGetText = [this](Field& field, QString& text, bool) {
            // A line without its own explanation shows JrnlMemo from the same row. The stored
            // value is not changed, just the text on screen.
            text = field.IsNull() || field.AsString().isEmpty() ? Text(*cdsData, "JrnlMemo") : field.AsString();
        };
}

void TTreasuryJournalBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbAccessories"})
            shell->SetActionState(QLatin1String(action), false, true);
        // The side is tested first because btnShow does not exist on the statement toolbar. On the
        // journal the shell's command follows the state of that button.
        shell->SetActionState(QStringLiteral("sbKJDoc"), !IsStatement() && Button("btnShow")->isEnabled(), true);
    }
}

// The selected rows that stand for stored lines. Rows whose JournalID is not above 0 have no
// record that could be deleted or copied, so selecting them has no effect.
QList<int> TTreasuryJournalBForm::SelectedLineRows() const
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

// Sets the commands by two different measures: showing and editing depend on the current row,
// while deleting, making and removing vouchers depend on the whole selection. The placeholder rows
// without a positive JournalID count neither for nor against a command.
void TTreasuryJournalBForm::UpdateState()
{
    Timer->stop();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const int lastPeriod = Int(*cdsCur, "LastPeriod");
    if (!IsStatement()) {
        Button("btnShow")->setEnabled(rows && Int(*cdsData, "ObjType") > 0);
        Button("btnShowRef")->setEnabled(rows && Int(*cdsData, "BaseType") > 0);
    }
    // The line must be stored, not reconciled and not in a closed period. With LastPeriod 7 a line
    // of period 6 is locked, while lines of periods 7 and 8 can be edited.
    Button("btnEdit")->setEnabled(rows && Int(*cdsData, "JournalID") >= 1 && Text(*cdsData, "CollateTag") != u"Y" &&
                                  Int(*cdsData, "DocPeriodID") >= lastPeriod && MayWrite(m_level));
    // Each flag starts from the user's rights and can only fall while the rows are checked. Making
    // and removing vouchers start from the voucher right, not from the right to the list.
    bool del = MayWrite(m_level), make = !IsStatement() && (m_voucherLevel == 1 || m_voucherLevel == 2), unmake = make;
    int nDel = 0, nMake = 0, nUnmake = 0;
    const QList<int> selected = rows ? grdData->SelectedRows() : QList<int>();
    // Reads a value by row number, so the cursor stays where it is and the user's current row does
    // not change while the selection is examined.
    const auto at = [this](int row, const char* f) { return cdsData->ValueAt(row, cdsData->FieldByName(QLatin1String(f)).Index()); };
    for (int row : selected) {
        // Once the three commands are all ruled out, further rows cannot change the result.
        if (!(del || make || unmake))
            break;
        if (at(row, "JournalID").ToInt() <= 0)
            continue;
        const bool open = at(row, "CollateTag").ToString() != u"Y" && at(row, "DocPeriodID").ToInt() >= lastPeriod;
        // The assignment inside the condition is intended: the first row that fails sets the flag
        // to false and later rows are no longer looked at. A selection of open, closed, open ends
        // with del false and nDel 1, so the button stays off.
        if (del && (del = open))
            ++nDel;
        // A line can be given a voucher only while it has no voucher number yet.
        if (make && (make = at(row, "DocSNum").IsEmpty() || at(row, "DocSNum").ToString().isEmpty()))
            ++nMake;
        // Removing a voucher asks for an open line as well as the right ForType, DueTag and
        // DocStatus. One selected line that misses a condition closes the command for the whole
        // selection.
        if (unmake && (unmake = open && at(row, "ForType").ToString() == u"Cash" && !at(row, "DueTag").ToBool() &&
                                at(row, "DocStatus").ToString() == u"CG"))
            ++nUnmake;
    }
    // The count matters when nothing, or nothing but placeholder rows, is selected: the flag is
    // then still true and the button must be off all the same.
    Button("btnDelete")->setEnabled(del && nDel > 0);
    // The voucher buttons below are not part of the statement's toolbar.
    if (IsStatement())
        return;
    Button("btnCreateDoc")->setEnabled(make && nMake > 0);
    Button("btnDeleteDoc")->setEnabled(unmake && nUnmake > 0);
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}

// One dialog per list, made when first needed and owned by this form through Qt's parent relation.
// The statement's dialog is handled through the type of the journal's dialog, so the callers need
// not know the side.
TTreasuryJournalMForm& TTreasuryJournalBForm::Entry()
{
    if (!m_entry) {
        if (IsStatement())
            m_entry = new TTreasuryRecordMForm(this);
        else
            m_entry = new TTreasuryJournalMForm(this);
    }
    return *m_entry;
}

void TTreasuryJournalBForm::NewLine()
{
    if (edItAcct->EditValue().IsEmpty())
        return;
    TTreasuryJournalMForm& d = Entry();
    // 0 stands for a new line. The account and currency of the list go along as defaults.
    d.EditID = 0;
    d.DefAcctID = edItAcct->EditValue().ToInt();
    d.DefCurrCode = edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString();
    d.ckEnter->setChecked(true);
    Run(d);
    if (d.IsSaved) {
        // A different number of currencies means that one was assigned while the dialog was open.
        // With 4 in the dialog and 3 here, the set is closed, and the reload below finds it closed
        // and sets up the currency columns anew.
        if (d.cdsCurrFC->Active() && cdsCurrFC->Active() && d.cdsCurrFC->RecordCount() != cdsCurrFC->RecordCount())
            cdsCurrFC->Close();
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TTreasuryJournalBForm::EditLine()
{
    TTreasuryJournalMForm& d = Entry();
    d.EditID = Int(*cdsData, "JournalID");
    d.DefAcctID = edItAcct->EditValue().ToInt();
    d.DefCurrCode = edItCur->EditValue().ToString();
    d.ckEnter->setChecked(false);
    Run(d);
    if (d.IsSaved) {
        if (d.cdsCurrFC->Active() && cdsCurrFC->Active() && d.cdsCurrFC->RecordCount() != cdsCurrFC->RecordCount())
            cdsCurrFC->Close();
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TTreasuryJournalBForm::DeleteLines()
{
    const QList<int> rows = SelectedLineRows();
    // With no stored line selected the method ends before the question appears. An answer other
    // than 1 counts as no.
    if (rows.isEmpty() ||
        QXUtils::AskQuestion(IsStatement() ? QStringLiteral("确定删除选择的银行对账单记录吗？")
                                           : QStringLiteral("确定删除选择的日记账分录吗？")) != 1)
        return;
    QXDllExport::WaitScope wait;
    // A delta of the line provider: the server's line rule checks every
    // line again (reconciled meanwhile, closed cashier period).
    ClientDataSet lines;
    lines.SetRemoteServer(QXDllExport::ShellConnection);
    lines.SetProviderName(IsStatement() ? QStringLiteral("QX_FINDocBankRecord") : QStringLiteral("QX_FINDocBankJournal"));
    QStringList keys;
    const int key = cdsData->FieldByName(QStringLiteral("JournalID")).Index();
    // The keys are collected from the list first; the data set used for deleting has its own rows
    // and numbering.
    for (int row : rows)
        keys << cdsData->ValueAt(row, key).ToString();
    try {
        QXDllExport::ServerBeginTrans();
        lines.SetCommandText(QStringLiteral("WHERE JournalID IN (") + keys.join(u',') + u')');
        lines.Open();
        lines.First();
        // Each delete brings the next record into place, so the loop ends when the set is empty.
        while (!lines.IsEmpty())
            lines.Delete();
        // Sends the deletes together, inside the transaction begun above. An error raised here
        // skips the commit and leads to the rollback.
        QXDllExport::ApplyUpdatesChecked(lines);
        QXDllExport::ServerCommitTrans();
    } catch (const std::exception& e) {
        QXDllExport::ServerRollbackTrans();
        Q_UNUSED(e);
        QXUtils::ShowErrorInfo(IsStatement() ? QStringLiteral("删除银行对账单记录失败。") : QStringLiteral("删除日记账分录失败。"));
        return;
    }
    ReloadKeepingPosition();
}

void TTreasuryJournalBForm::CopySelectedLines()
{
    cdsCopy->Close();
    // Taking the data and then emptying it leaves a set with the same fields in the same order but
    // without rows. The copy below relies on this when it pairs fields by index.
    cdsCopy->SetData(cdsData->Data());
    cdsCopy->EmptyDataSet();
    const QList<int> rows = SelectedLineRows();
    for (int row : rows) {
        cdsCopy->Append();
        for (int i = 0; i < cdsData->FieldCount(); ++i) {
            Field& to = cdsCopy->Fields(i);
            // Fields that are read-only in the list must still be filled in the copy, so the mark
            // is lifted for the one assignment and then put back as it was.
            const bool readOnly = to.ReadOnly();
            to.SetReadOnly(false);
            to.SetValue(cdsData->ValueAt(row, i));
            to.SetReadOnly(readOnly);
        }
        cdsCopy->Post();
    }
    // Makes the copied rows count as existing data and not as insertions, so the copy carries no
    // pending changes.
    cdsCopy->MergeChangeLog();
}

// Checks the copied lines for what a voucher needs and returns one sentence for each line with
// gaps, or an empty text when every line is complete. CopySelectedLines must have run before it.
QString TTreasuryJournalBForm::IncompleteLines()
{
    QString caption;
    // The name used for 存货 can be set in the system data; the default stands in when that is
    // absent or empty.
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty())
        caption = Text(*info, "CaptionPartName");
    if (caption.isEmpty())
        caption = QStringLiteral("存货");
    // The marker is searched for in the offsetting account's ACItemFormat and requires the field
    // beside it. The first text opens the message for a line, the further one continues it.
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
        // Without an offsetting account the line gets this message alone, and the accounting
        // items, which depend on that account, are not examined.
        if (Int(*cdsCopy, "OffsettingAcctID") == 0) {
            m = QStringLiteral(",必须输入对方科目");
        } else if (const QString format = Text(*cdsCopy, "ACItemFormat"); !format.isEmpty()) {
            // Adds to the message when the account demands an item that the line lacks. With S:Y
            // and D:Y in the format and both codes empty, m becomes ",必须指定对方科目中的供应商,部门". The comma
            // at the front is removed when the sentence is put together.
            const auto need = [&](const QString& marker, const QString& field, const QString& first, const QString& further) {
                if (format.contains(marker) && Text(*cdsCopy, field.toLatin1().constData()).isEmpty())
                    m += m.isEmpty() ? first : further;
            };
            for (const auto& i : items)
                need(QLatin1String(i.marker), QLatin1String(i.field), QString::fromUtf8(i.first), QString::fromUtf8(i.further));
            need(QStringLiteral("P:Y"), QStringLiteral("PartCode"), QStringLiteral(",必须指定对方科目中的") + caption,
                 u',' + caption);
            // The eight user-defined items follow one pattern: DR3:Y requires DefRef3Code.
            for (int n = 1; n <= 8; ++n)
                need(QStringLiteral("DR%1:Y").arg(n), QStringLiteral("DefRef%1Code").arg(n),
                     QStringLiteral(",必须指定对方科目中的自定义核算项%1").arg(n), QStringLiteral(",自定义核算项%1").arg(n));
        }
        // Looks for an absent field or a null; unlike Text, it does not treat a blank value as
        // missing.
        const auto missing = [&](const char* f) {
            const Field* field = cdsCopy->FindField(QLatin1String(f));
            return !field || field->IsNull();
        };
        // The three payment checks put their text in front of what is there, so the finished
        // sentence names them in reverse: the number, then the date, then the method, and the
        // account's items last.
        if (missing("PayMethod"))
            m = QStringLiteral(",必须输入结算方式") + m;
        if (missing("PayDate"))
            m = QStringLiteral(",必须输入结算日期") + m;
        if (missing("PayNum"))
            m = QStringLiteral(",必须输入结算票号") + m;
        // mid(1) cuts off the leading comma that every part carries. A line with index 3 that
        // lacks just the payment number reads 日期:, the date, then 顺序号:3条目必须输入结算票号!
        if (!m.isEmpty())
            texts << QStringLiteral("日期:") +
                         QXUtils::FormatDateYMD(cdsCopy->FieldByName(QStringLiteral("DocDate")).AsDateTime()) +
                         QStringLiteral("顺序号:") + QString::number(Int(*cdsCopy, "DateIndex")) + QStringLiteral("条目") +
                         m.mid(1) + u'!';
    }
    // Leaves the copy on its first row again after the pass through it.
    cdsCopy->First();
    return texts.join(QStringLiteral("\r\n"));
}

// Works on a copy of the selected lines, so the dialog is independent of the list's cursor. One
// incomplete line stops the whole run, and the reasons for all such lines are shown together.
void TTreasuryJournalBForm::MakeVouchers()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || grdData->SelectedRows().isEmpty())
        return;
    CopySelectedLines();
    const QString incomplete = IncompleteLines();
    if (!incomplete.isEmpty()) {
        cashbank::ShowWarningDetail(QStringLiteral("制单失败，选择条目输入数据不完整！"), incomplete);
        return;
    }
    if (!m_toDoc)
        m_toDoc = new TFinJournalToDocEForm(this);
    m_toDoc->SetSource(*cdsCopy, QStringLiteral("T0211400"));
    if (Run(*m_toDoc) == QDialog::Accepted) {
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TTreasuryJournalBForm::DeleteVouchers()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || grdData->SelectedRows().isEmpty())
        return;
    CopySelectedLines();
    // The copy is empty when the selection held no stored lines; in that case no question is
    // asked.
    if (cdsCopy->IsEmpty() || QXUtils::AskQuestion(QStringLiteral("确认删除选择分录的凭证？")) != 1)
        return;
    QList<int> entries;
    // Several lines can belong to one voucher, which must be deleted once: DocEntry values 12, 12
    // and 15 give the list 12, 15. Lines without a voucher give 0 and are left out.
    for (cdsCopy->First(); !cdsCopy->Eof(); cdsCopy->Next())
        if (const int e = Int(*cdsCopy, "DocEntry"); e > 0 && !entries.contains(e))
            entries.append(e);
    QXDllExport::WaitScope wait;
    try {
        QXDllExport::ServerBeginTrans();
        // The vouchers are deleted in one transaction, so an error at one of them rolls back those
        // before it.
        cashbank::DeleteMadeVouchers(entries);
        QXDllExport::ServerCommitTrans();
    } catch (const std::exception& e) {
        QXDllExport::ServerRollbackTrans();
        cashbank::ShowWarningDetail(QStringLiteral("删除凭证失败。"), MessageOf(e));
        return;
    }
    ReloadKeepingPosition();
}

void TTreasuryJournalBForm::ImportLines()
{
    QXDllExport::BeginWait();
    if (!m_import)
        m_import = new TFinJournalImportForm(cashbank::BankJournalImport(), this);
    // Filled anew at each call, because the dialog is kept between calls while the account and
    // currency of the list may have changed.
    m_import->FillAccounts(*cdsCur, Text(*cdsAccount, "AcctCode"),
                           edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString());
    QXDllExport::EndWait();
    Run(*m_import);
    // The result of Run is not used: what counts is whether lines were written, however the dialog
    // was closed.
    if (m_import->Imported()) {
        QXDllExport::BeginWait();
        // The key has to be taken before the reload replaces the rows. It stays empty when the
        // list had no rows, and the search is then skipped.
        const Variant key = cdsData->Active() && !cdsData->IsEmpty() ? cdsData->FieldByName(QStringLiteral("JournalID")).Value()
                                                                      : Variant();
        LoadData(true);
        if (!key.IsEmpty())
            cdsData->Locate(QStringLiteral("JournalID"), key);
        QXDllExport::EndWait(true);
    }
}

void TTreasuryJournalBForm::ImportStatement()
{
    // Repeats the conditions of the button and adds those that can change after it was set, such
    // as an emptied currency editor.
    if (!IsStatement() || edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty() || m_level != 1 ||
        Text(*cdsAccount, "AcctCode") == u"无")
        return;
    if (!m_statementImport)
        m_statementImport = new TBooksSetupImportForm(this);
    if (Run(*m_statementImport) != QDialog::Accepted)
        return;
    // Brings cdsCur back to the chosen currency, since the rate, digits, format and opening date
    // below are read from its current row.
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    const int acctID = edItAcct->EditValue().ToInt();
    const QString currCode = edItCur->EditValue().ToString();
    // A missing or null date becomes an invalid QDate, which is what the isValid test below looks
    // for.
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
    // Gathers what the writer needs to know about the account and currency, so that
    // WriteStatementLines does not depend on the form.
    cashbank::StatementTarget target;
    target.acctID = acctID;
    target.currCode = currCode;
    target.rate = cashbank::FieldAmount(*cdsCur, "FixPrcnt");
    target.deciDigit = cdsCur->FieldByName(QStringLiteral("DeciDigit")).Value();
    target.formatStr = cdsCur->FieldByName(QStringLiteral("FormatStr")).Value();
    target.open = open;
    target.localDigits = QXDllExport::SysValues.CurDigit;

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
    // The wait scope lies inside the try block and so ends before an error message is shown.
    try {
        QXDllExport::WaitScope wait;
        result = cashbank::WriteStatementLines(target, lines);
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(MessageOf(e));
        return;
    }
    // One line with a date that is not allowed stops the import as a whole. The message lists the
    // refused lines, and the list is not reloaded because nothing was written.
    if (!result.refused.isEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("以下行的交易日期早于账户当前的出纳期间或不在任何会计期间内，"
                                                "没有导入任何银行对账单记录：\r\n") +
                                 result.refused.join(QStringLiteral("\r\n")));
        return;
    }
    if (result.lines == 0)
        return;
    LoadData(true);
}

void TTreasuryJournalBForm::ShowVoucherOfLine()
{
    // Levels 1 to 3 may look at vouchers, a wider range than MayWrite allows. On the statement
    // side the level is 0, so the method would end here.
    if (!(m_voucherLevel >= 1 && m_voucherLevel <= 3)) {
        QXUtils::ShowInformation(QStringLiteral("查阅凭证权限被管理员限制。"));
        return;
    }
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The voucher's type decides which module opens. A type without a module gives an empty code
    // and nothing happens.
    const QString code = QXDllExport::ObjTypeToModuleCode(Int(*cdsData, "ObjType"));
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                                cdsData->FieldByName(QStringLiteral("DocEntry")).Value());
}

void TTreasuryJournalBForm::ShowSourceOfLine()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int type = Int(*cdsData, "BaseType");
    // The right is checked for the type of the source document, which varies from line to line,
    // and not for vouchers in general.
    const int level = QXDllExport::CheckRight(type);
    if (!(level >= 1 && level <= 3)) {
        QXUtils::ShowInformation(QStringLiteral("查阅原始凭证权限被管理员限制。"));
        return;
    }
    const QString code = QXDllExport::ObjTypeToModuleCode(type);
    // The value comes from BaseEntry but is passed under the name DocEntry, because that is what
    // the key is called in the document being opened.
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                                cdsData->FieldByName(QStringLiteral("BaseEntry")).Value());
}

void TTreasuryJournalBForm::ReloadKeepingPosition()
{
    // This reload does not pass through LoadData, so the callback repeats what would follow there:
    // balances and display texts first, then the currency columns if cdsCurrFC has been closed.
    treasury::ReloadKeepingPosition(*this, *cdsData, QStringLiteral("JournalID"), [this] {
        AfterLoadData();
        if (!IsStatement() && !cdsCurrFC->Active())
            SetupCurrencyColumns();
    });
    // Runs after the position has been restored, so the buttons match the row that is then
    // current.
    UpdateState();
}
