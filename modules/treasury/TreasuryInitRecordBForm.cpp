/*
 * Lists the opening unreconciled items of one bank account and currency, and adds, edits and
 * deletes them. LoadData turns the chosen account and currency into the fixed WHERE text,
 * AfterLoadData attaches the display texts to the loaded fields, and UpdateState sets the buttons
 * from the current row, the selection and the account's periods. The side given at construction
 * decides the provider, the wording, the entry dialog and the direction shown. Every change to the
 * items ends in ReloadKeepingPosition, so that rows and buttons follow the server's data.
 */
#include "modules/treasury/TreasuryInitRecordBForm.h"
#include "modules/treasury/TreasuryColumns.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/DetailMessages.h"
#include "modules/cashbank/LineFields.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/treasury/TreasuryJournalMForm.h"
#include "modules/treasury/TreasuryRecordMForm.h"
#include "platform/core/ErrorText.h"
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

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Both sides register under this one object type.
constexpr int InitType = 2140;

// The strings that differ between the two sides. They point at literals, so the struct can be
// copied and returned freely without owning anything.
struct SideTexts {
    const char* caption;
    const char* title;
    const char* who;        // in the hints and messages: "企业" or "银行"
    const char* provider;
    const char* entryText;
};

// The wording names the party that had not recorded the item, not the source of the rows: the
// Statement side says 企业 but reads the bank record provider, and the Journal side says 银行 but
// reads the bank journal provider.
SideTexts TextsOf(TTreasuryInitRecordBForm::ItemSide side)
{
    if (side == TTreasuryInitRecordBForm::ItemSide::Statement)
        return {"企业期初未达账", "企业未达账", "企业", "QX_FINDocBankRecord", "保存后添加新的企业期初未达记录"};
    return {"银行期初未达账", "银行未达账", "银行", "QX_FINDocBankJournal", "保存后添加新的银行期初未达记录"};
}

// The format of local currency amounts: the system's setting, or a two-decimal pattern when that
// is empty.
QString Money()
{
    return QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00") : QXDllExport::SysValues.CurFormat;
}

} // namespace

TTreasuryInitRecordBForm::TTreasuryInitRecordBForm(ItemSide side) : m_side(side)
{
    const SideTexts texts = TextsOf(side);
    const QString who = QString::fromUtf8(texts.who);
    setObjectName(IsStatement() ? QStringLiteral("TreasuryInitRecordBForm") : QStringLiteral("TreasuryInitJournalBForm"));
    setWindowTitle(QString::fromUtf8(texts.caption));
    LayoutNo = QStringLiteral("10");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("新增"), QStringLiteral("btnNew"),
                                   QStringLiteral("新增") + who + QStringLiteral("期初未达账条目"), [this] { NewItem(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("修改"), QStringLiteral("btnEdit"),
                                   QStringLiteral("修改") + who + QStringLiteral("期初未达账条目"), [this] { EditItem(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("删除"), QStringLiteral("btnDelete"),
                                   QStringLiteral("删除") + who + QStringLiteral("期初未达账条目"), [this] { DeleteItems(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    // DeleteItems uses the same provider, so the JournalID of a listed row finds the same record
    // there.
    cdsData = RemoteDataSet("cdsData", texts.provider);
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    AddAccountStrip(layout, QStringLiteral("银行科目 - "));

    platform::ui::Grid* grid = AddLineGrid(layout);
    grdData->SetShowFooter(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"DocDate", "日期", 80},         {"DateIndex", "序号", 40},      {"ItExplanation", "摘要", 160},
                   {"ItDebitFC", "借方金额", 100},  {"ItCreditFC", "贷方金额", 100}, {"AcctDC", "方向", 36},
                   {"ItDebit", "借方本币", 100},    {"ItCredit", "贷方本币", 100},  {"PayMethod", "结算方式", 60},
                   {"PayNum", "结算号", 80},        {"CollateTag", "勾对", 50},     {"SourceDesc", "来源", 120},
                   {"Maker", "制单人", 60}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column =
            TreasuryColumns::Add(*grdData, QStringLiteral("col"), c.field, c.caption, true, c.width);
        const QLatin1String field(c.field);
        // Four of the thirteen columns pass: ItDebitFC, ItCreditFC, ItDebit and ItCredit. The two
        // local ones get their footer format here, while the FC ones must wait for AfterLoadData,
        // because their format belongs to the chosen currency.
        if (TreasuryColumns::IsDebitOrCredit(c.field)) {
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
            column->SetSummary(platform::ui::SummaryKind::Sum);
            if (!field.endsWith(QLatin1String("FC")))
                column->SetSummaryFormat(Money());
        }
    }
    AttachList(grid, [this] { EditItem(); });
}

void TTreasuryInitRecordBForm::PrepareModule(bool& canShow)
{
    SetObjType(InitType);
    m_level = AccessLevel();
    // Stays set until the end of the preparation, while the account, the filter and the order are
    // still being put in place.
    m_guard = true;
    const SideTexts texts = TextsOf(m_side);
    SetTitle(QString::fromUtf8(texts.title));
    SetSubTitle(QStringLiteral("清单"));
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode"));
    TopCount = 0;
    // A starting filter without an account; LoadData replaces it once both an account and a
    // currency are chosen.
    FixedWhereText = QStringLiteral("IsBank = 1 AND InitTag = 1");
    FixedOrderText = QStringLiteral("DocDate, DateIndex");
    OrderText = QStringLiteral("DocSNum, JournalID");
    // With no bank account the editor stays empty, and LoadData then returns without reading
    // anything.
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    WhereDataSet = cdsWhere;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

void TTreasuryInitRecordBForm::ShowModule(bool& canShow)
{
    // Showing the list again keeps its rows.
    AutoRefresh = false;
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

// "S:A" looks the account up by its code and leaves the present account alone when the code is not
// in the list. "S:C" takes the currency code as given and loads the list. Other kinds are ignored.
void TTreasuryInitRecordBForm::SetModuleParams(const QString& kind, const QString& name, const Variant& data)
{
    Q_UNUSED(name);
    if (kind == u"S:A") {
        if (!cdsAccount->IsEmpty() && cdsAccount->Locate(QStringLiteral("AcctCode"), data)) {
            edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
            AccountChanged();
        }
    } else if (kind == u"S:C") {
        // The earlier value is put back instead of false, so a call made while the guard is
        // already set does not clear it too soon. The load then happens once, through the explicit
        // call below.
        const bool saved = m_guard;
        m_guard = true;
        edItCur->SetEditValue(data);
        m_guard = saved;
        LoadData(true);
    }
}

// Without an account or a currency nothing is read and the former filter stays. Otherwise the
// method also moves cdsAccount and cdsCur to the chosen rows. That step must not be dropped:
// AfterLoadData takes the currency's format and direction from cdsCur, and AccountOpen its
// periods.
void TTreasuryInitRecordBForm::LoadData(bool reload)
{
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty())
        return;
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    const QString acctCode = FieldText(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().ToString();
    FixedWhereText = QStringLiteral("IsBank = 1 AND InitTag = 1 AND AcctCode = ") + cashbank::QuotedText(acctCode) +
                     QStringLiteral(" AND ItCur = ") + cashbank::QuotedText(currCode);
    // The opening list has no date range, so both dates of the condition are null.
    cashbank::FillCondition(*cdsWhere, acctCode, FieldText(*cdsAccount, "FullName"), currCode, FieldText(*cdsCur, "CurrName"),
                            QDate(), QDate());
    TChildBrowseForm::LoadData(reload);
}

// Handlers are set on the fields of the loaded data set, so this has to run after each load.
// Fields that the data does not carry are passed over.
void TTreasuryInitRecordBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (!cdsData->Active())
        return;
    // The footer sums a whole column and so takes the format of the chosen currency, whereas each
    // cell below takes the FormatStr of its own row.
    const QString format = FieldText(*cdsCur, "FormatStr");
    for (const char* name : {"ItDebitFC", "ItCreditFC"})
        if (platform::ui::GridColumn* c = grdData->ColumnByFieldName(QLatin1String(name)))
            c->SetSummaryFormat(format);
    for (const char* name : {"ItDebitFC", "ItCreditFC", "ItTotalFC"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = FieldText(*cdsData, "FormatStr");
                // With no format on the row, two decimals are kept and up to four more are shown
                // when the value has them.
                FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
    for (const char* name : {"ItDebit", "ItCredit"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = [this](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                FormatNumberText(text, Money());
            };
    // The enterprise list shows the statement's direction in every row.
    const QString bank = FieldText(*cdsCur, "BalanceDC") == u"D" ? QStringLiteral("借") : QStringLiteral("贷");
    if (Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
        f->OnGetText = [this, bank](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            // The statement side ignores the field's value and shows the bank's direction; the
            // journal side translates D and C and leaves other text as it is.
            text = IsStatement() ? bank : v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
        };
    if (Field* f = cdsData->FindField(QStringLiteral("CollateTag")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"Y" ? QStringLiteral("已勾对") : v == u"N" ? QStringLiteral("未勾对") : v;
        };
    if (Field* f = cdsData->FindField(QStringLiteral("ItDC")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            const QString v = field.AsString();
            text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
        };
    UpdateState();
}

void TTreasuryInitRecordBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions({"sbDemandList", "sbPartQuery", "sbLastPrice", "sbAccessories", "sbKJDoc"});
}

// True while the account has not been closed since its first period: BeginPeriod 5 with LastPeriod
// 5 gives true, 5 with 6 gives false. The test on AcctID keeps out a currency row with no real
// account behind it.
bool TTreasuryInitRecordBForm::AccountOpen() const
{
    return cdsCur->Active() && !cdsCur->IsEmpty() && FieldInt(*cdsCur, "AcctID") > 0 &&
           FieldInt(*cdsCur, "BeginPeriod") == FieldInt(*cdsCur, "LastPeriod");
}

// The row numbers of the selected items, in the order of the selection. Rows whose JournalID is
// not above 0 are left out, since no stored item stands behind them.
QList<int> TTreasuryInitRecordBForm::SelectedItemRows() const
{
    QList<int> rows;
    if (!cdsData->Active() || cdsData->IsEmpty())
        return rows;
    const int key = cdsData->FieldByName(QStringLiteral("JournalID")).Index();
    const int count = cdsData->RecordCount();
    // Right after a reload the selection may still name rows of the data before it.
    for (int row : grdData->SelectedRows())
        if (row < count && cdsData->ValueAt(row, key).ToInt() > 0)
            rows.append(row);
    return rows;
}

// Decides from access level, account and data which commands are open. NewItem and EditItem test
// the buttons' enabled state instead of repeating these conditions, so a rule changed here changes
// them as well.
void TTreasuryInitRecordBForm::UpdateState()
{
    Timer->stop();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const bool open = AccountOpen();
    Button("btnNew")->setEnabled(m_level == 1 && open);
    // On the statement side editing takes level 1 and a row with HandWrtten set; on the journal
    // side level 1 or 2 is enough. The tests for an open, filled data set come first so that the
    // field is read only when there is a row.
    const bool byLevel = IsStatement() ? m_level == 1 && cdsData->Active() && !cdsData->IsEmpty() &&
                                             cdsData->FieldByName(QStringLiteral("HandWrtten")).AsBoolean()
                                       : m_level == 1 || m_level == 2;
    // Editing concerns the current row, not the selection. The row must be a stored item that is
    // not reconciled, and the account must still be open.
    Button("btnEdit")->setEnabled(rows && FieldInt(*cdsData, "JournalID") >= 1 && open &&
                                  FieldText(*cdsData, "CollateTag") != u"Y" && byLevel);
    // Deleting concerns the whole selection, and one reconciled item is enough to turn it off: of
    // three selected items with one tagged Y, none can be deleted. The count then keeps the button
    // off when no stored item is selected.
    bool del = rows && open && (m_level == 1 || m_level == 2);
    int count = 0;
    if (del) {
        const int tag = cdsData->FieldByName(QStringLiteral("CollateTag")).Index();
        for (int row : SelectedItemRows()) {
            if (cdsData->ValueAt(row, tag).ToString() == u"Y") {
                del = false;
                break;
            }
            ++count;
        }
    }
    Button("btnDelete")->setEnabled(del && count > 0);
}

// The entry dialog is made on first use and kept for later calls. This form is its parent, so Qt
// deletes it with the form. Opening mode is set once, as the dialog serves this list alone.
TTreasuryJournalMForm& TTreasuryInitRecordBForm::Entry()
{
    if (!m_entry) {
        if (IsStatement())
            m_entry = new TTreasuryRecordMForm(this);
        else
            m_entry = new TTreasuryJournalMForm(this);
        m_entry->IsOpening = true;
        m_entry->ckEnter->setText(QString::fromUtf8(TextsOf(m_side).entryText));
    }
    return *m_entry;
}

void TTreasuryInitRecordBForm::NewItem()
{
    if (edItAcct->EditValue().IsEmpty() || !Button("btnNew")->isEnabled())
        return;
    TTreasuryJournalMForm& d = Entry();
    // An EditID of 0 asks the dialog for a new item; EditItem passes the JournalID of the current
    // row instead.
    d.EditID = 0;
    d.DefAcctID = edItAcct->EditValue().ToInt();
    d.DefCurrCode = edItCur->EditValue().IsEmpty() ? QString() : edItCur->EditValue().ToString();
    // Ticked for new items so that entry can go on after a save, and cleared in EditItem, where a
    // single item is meant.
    d.ckEnter->setChecked(true);
    Run(d);
    // IsSaved tells whether the dialog wrote something, so a cancelled dialog costs no reload.
    if (d.IsSaved) {
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TTreasuryInitRecordBForm::EditItem()
{
    // The list's row action calls this method without going through the button, so the button's
    // state has to be tested here too.
    if (!Button("btnEdit")->isEnabled())
        return;
    TTreasuryJournalMForm& d = Entry();
    d.EditID = FieldInt(*cdsData, "JournalID");
    d.DefAcctID = edItAcct->EditValue().ToInt();
    d.DefCurrCode = edItCur->EditValue().ToString();
    d.ckEnter->setChecked(false);
    Run(d);
    if (d.IsSaved) {
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TTreasuryInitRecordBForm::DeleteItems()
{
    const QList<int> rows = SelectedItemRows();
    const QString who = QString::fromUtf8(TextsOf(m_side).who);
    // An empty selection ends the method before the question is asked. An answer other than 1
    // counts as no.
    if (rows.isEmpty() || QXUtils::AskQuestion(QStringLiteral("确定删除选择的") + who + QStringLiteral("期初未达记录吗？")) != 1)
        return;
    QXDllExport::WaitScope wait;
    // One delta of the line provider: the server's line rule checks each
    // item (opening item, unreconciled, no closing yet) and recomputes the
    // account's adjusted balances under its lock, all in this transaction.
    ClientDataSet lines;
    lines.SetRemoteServer(QXDllExport::ShellConnection);
    lines.SetProviderName(QString::fromUtf8(TextsOf(m_side).provider));
    QStringList keys;
    const int key = cdsData->FieldByName(QStringLiteral("JournalID")).Index();
    // Row numbers mean something only within cdsData, so they are turned into keys before the
    // second data set is read. The conversion through int also means that the command text
    // receives nothing but digits.
    for (int row : rows)
        keys << QString::number(cdsData->ValueAt(row, key).ToInt());
    try {
        lines.SetCommandText(QStringLiteral("WHERE InitTag = 1 AND JournalID IN (") + keys.join(u',') + u')');
        lines.Open();
        // Fewer records than keys means that an item has been deleted or is no longer an opening
        // item. With 3 selected and 2 found the method stops here, before the transaction begins,
        // and none of the 3 is deleted.
        if (lines.RecordCount() != keys.size())
            throw platform::Error(QStringLiteral("选择的期初未达记录已经被其他用户删除或修改。"));
        QXDllExport::ServerTransaction transaction;
        lines.First();
        // Deleting takes the current record out of the data set and the next one moves up, so the
        // loop runs until the set is empty and needs no Next.
        while (!lines.IsEmpty())
            lines.Delete();
        // All deletes go to the server together. Commit has to come after this call, because a
        // refused item throws here and the transaction then ends without a commit.
        QXDllExport::ApplyUpdatesChecked(lines);
        transaction.Commit();
    } catch (const std::exception& e) {
        cashbank::ShowWarningDetail(QStringLiteral("删除") + who + QStringLiteral("期初未达记录失败。"), platform::MessageOf(e));
        // Nothing was changed, so the list is not reloaded and the rows stay in view.
        return;
    }
    ReloadKeepingPosition();
}

void TTreasuryInitRecordBForm::ReloadKeepingPosition()
{
    // AfterLoadData is passed along because this way of reloading does not go through LoadData,
    // and the refreshed fields need their display handlers again.
    cashbank::ReloadKeepingPosition(*this, *cdsData, QStringLiteral("JournalID"), [this] { AfterLoadData(); });
    // Comes last, so that the buttons are judged by the row that is current once the position has
    // been restored.
    UpdateState();
}
