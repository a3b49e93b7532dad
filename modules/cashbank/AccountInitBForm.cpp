/*
 * Lists the cashier's bank or cash accounts and runs the commands on the current row. The
 * constructor builds toolbar, grid and datasets for its side; PrepareModule then sets object type,
 * access level and fixed filter before handing over to the base class. AfterLoadData attaches the
 * display formatting, and UpdateState derives the button states from the current row and m_level.
 * Adding and editing share one dialog, which loads by EditID when shown and reports through
 * IsSaved; a save leads to ReloadKeepingPosition. Disabling an account is written from the list's
 * own dataset.
 */
#include "modules/cashbank/AccountInitBForm.h"
#include "platform/core/ErrorText.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/AccountInitMForm.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using platform::MessageOf;

constexpr int BankListType = 2140;
constexpr int CashListType = 2150;

} // namespace

TAccountInitBForm::TAccountInitBForm(ListSide side) : m_side(side)
{
    setObjectName(IsBank() ? QStringLiteral("TreasuryInitBForm") : QStringLiteral("TillInitBForm"));
    setWindowTitle(IsBank() ? QStringLiteral("银行账户初始化") : QStringLiteral("现金账户初始化"));
    LayoutNo = QStringLiteral("1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { Move(&TChildBrowseForm::First); }, [this] { Move(&TChildBrowseForm::Prior); },
        [this] { Move(&TChildBrowseForm::Next); }, [this] { Move(&TChildBrowseForm::Last); });
    // One toolbar button: UTF-8 caption, object name, hint and the method it runs. The object name
    // is the key Button() searches by, so a name changed here must also change where the states
    // are set.
    struct Command {
        const char* text;
        const char* name;
        const char* hint;
        void (TAccountInitBForm::*action)();
    };
    // sbNew, sbEdit and sbStop exist on both sides; sbInitRecord, sbInitJournal and sbAdjust only
    // on the bank side, sbWB only on the cash side. Code that looks up one of the latter has to
    // test IsBank() first.
    static const Command bankCommands[] = {{"添加", "sbNew", "添加出纳银行账户", &TAccountInitBForm::AddAccount},
                                           {"修改", "sbEdit", "修改出纳银行账户", &TAccountInitBForm::EditAccount},
                                           {"禁用", "sbStop", "禁用出纳银行账户", &TAccountInitBForm::ToggleStop},
                                           {"企业未达账", "sbInitRecord", "", &TAccountInitBForm::OpenInitRecords},
                                           {"银行未达账", "sbInitJournal", "", &TAccountInitBForm::OpenInitJournals},
                                           {"余额表", "sbAdjust", "", &TAccountInitBForm::OpenAdjustment}};
    static const Command cashCommands[] = {{"添加", "sbNew", "添加出纳现金账户", &TAccountInitBForm::AddAccount},
                                           {"修改", "sbEdit", "修改出纳现金账户", &TAccountInitBForm::EditAccount},
                                           {"禁用", "sbStop", "禁用出纳现金账户", &TAccountInitBForm::ToggleStop},
                                           {"流水账初始化", "sbWB", "现金收付流水账初始化",
                                            &TAccountInitBForm::OpenWasteBookInit}};
    const auto commands = IsBank() ? QList<Command>(std::begin(bankCommands), std::end(bankCommands))
                                   : QList<Command>(std::begin(cashCommands), std::end(cashCommands));
    for (const auto& c : commands) {
        // The lambda keeps its own copy of the method pointer, because the commands list is local
        // and gone by the time a button is clicked.
        const auto action = c.action;
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), [this, action] { (this->*action)(); });
    }
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    // Both sides read the same provider; FixedWhereText, set in PrepareModule, is what separates
    // bank rows from cash rows.
    cdsData->SetProviderName(QStringLiteral("QX_TillAccount"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsPublic->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("CAccountID"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    // The cash columns show the amounts in local currency beside the account's own; the bank
    // columns show the statement opening and the adjusted balances instead.
    static const platform::ui::ColumnSpec cashColumns[] = {
        {"AcctCode", "科目代码", 80, true},        {"AcctName", "科目名称", 110, true},
        {"CurrName", "币种", 60, true},            {"PeriodName", "启用期间", 100, true},
        {"LastPeriodName", "当前出纳期间", 100, true}, {"AcctDC", "余额方向", 60, true},
        {"BalanceFC", "期初余额", 110, true},      {"DebitFC", "期初借方累计", 100, true},
        {"CreditFC", "期初贷方累计", 100, true},   {"Balance", "期初余额(本币)", 110, true},
        {"Debit", "期初借方累计(本币)", 110, false}, {"Credit", "期初贷方累计(本币)", 110, false},
        {"IsStop", "禁用", 45, true},              {"CashierPost", "已结账", 55, false},
        {"FullName", "科目全称", 150, false},      {"Maker", "创建人", 70, false},
        {"MakeDate", "创建日期", 90, false}};
    const platform::ui::ColumnSpec columns[] = {{"AcctCode", "科目代码", 80, true},          {"AcctName", "科目名称", 110, true},
                   {"CurrName", "币种", 60, true},              {"BankName", "银行名称", 120, true},
                   {"BankAccountCode", "银行账号", 160, true},  {"PeriodName", "启用期间", 100, true},
                   {"LastPeriodName", "当前出纳期间", 100, true}, {"AcctDC", "余额方向", 60, true},
                   {"BalanceFC", "日记账期初余额", 110, true},   {"DebitFC", "期初借方累计", 100, true},
                   {"CreditFC", "期初贷方累计", 100, true},     {"BankBalanceFC", "对账单期初余额", 110, true},
                   {"AdjustBalanceFC", "调整后日记账余额", 120, true},
                   {"AdjustBankBalanceFC", "调整后对账单余额", 120, true},
                   {"IsStop", "禁用", 45, true},                {"FullName", "科目全称", 150, false},
                   {"Maker", "创建人", 70, false},              {"MakeDate", "创建日期", 90, false}};
    if (IsBank())
        platform::ui::AddColumns(*view, QStringLiteral("col"), columns);
    else
        platform::ui::AddColumns(*view, QStringLiteral("col"), cashColumns);
    // A cell opens the row as "修改" would: the bank list on a double
    // click, the cash list on a single one.
    connect(view, IsBank() ? &QAbstractItemView::doubleClicked : &QAbstractItemView::clicked, this, [this] {
        if (Button("sbEdit")->isEnabled())
            ListFormBars::Run(this, [this] { EditAccount(); });
    });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        UpdateState();
    });
    // Example: scrolls at 0, 50 and 100 ms. The first finds the timer idle and updates at once;
    // each one restarts the 200 ms, so the timeout comes at 300 ms and updates for the row reached
    // last. The idle test has to stand before start(), which makes the timer active.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!Timer->isActive())
            UpdateState();
        Timer->start();
    };
}

TAccountInitBForm::~TAccountInitBForm()
{
    // The handler captures this. Child objects are destroyed after this class's own part is gone,
    // so a scroll during teardown must no longer reach UpdateState.
    cdsData->AfterScroll = nullptr;
}

// Searches the child widgets by object name on every call and returns null when this side has no
// such button; the callers here use the result unchecked.
QToolButton* TAccountInitBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

QWidget* TAccountInitBForm::Arrow(const char* name) const
{
    return findChild<QWidget*>(QLatin1String(name));
}

// The arrow buttons pass the base class's row moves through here, so that a click before the list
// is open does nothing.
void TAccountInitBForm::Move(void (TChildBrowseForm::*move)())
{
    if (cdsData->Active())
        (this->*move)();
}

void TAccountInitBForm::PrepareModule(bool& canShow)
{
    // m_level is read once, after the object type is set, and later permission tests use this
    // copy. It is 0 until then, which permits neither adding nor editing nor toggling.
    SetObjType(IsBank() ? BankListType : CashListType);
    m_level = AccessLevel();
    Button("sbNew")->setEnabled(CanAdd());
    // These two buttons depend on the access level and not on the row, so they are set here and
    // UpdateState leaves them alone.
    if (IsBank())
        for (const char* name : {"sbInitRecord", "sbInitJournal"})
            Button(name)->setEnabled(m_level == 1);
    SetTitle(IsBank() ? QStringLiteral("银行账户") : QStringLiteral("现金账户"));
    SetSubTitle(QStringLiteral("初始化"));
    TopCount = 0;
    FixedWhereText = IsBank() ? QStringLiteral("IsBank = 1") : QStringLiteral("IsCash = 1");
    FixedOrderText = QStringLiteral("AcctCode, CurrCode");
    WhereText.clear();
    OrderText.clear();
    // Called last, so that the base class finds the side's filter and order already in place.
    TChildBrowseForm::PrepareModule(canShow);
}

void TAccountInitBForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

void TAccountInitBForm::AfterLoadData()
{
    // The handlers below change only the displayed text; the field values stay as loaded.
    // ReloadKeepingPosition reopens the dataset itself and therefore calls this method too.
    TChildBrowseForm::AfterLoadData();
    if (cdsData->Active()) {
        // The currency amounts in the row's own format; the journal
        // direction as 借 and 贷.
        const auto formatted = [this](platform::Field& field, QString& text, bool) {
            // A missing amount shows as blank, which keeps it distinct from a real zero, shown as
            // 0.00 when there is no format.
            if (field.IsNull()) {
                text.clear();
                return;
            }
            // The format is looked up at each call rather than captured, because it belongs to the
            // row and can differ between currencies. Without one, 1234.5 is shown as 1234.50.
            const platform::Field* format = cdsData->FindField(QStringLiteral("FormatStr"));
            const QString f = format && !format->IsNull() ? format->AsString() : QString();
            text = f.isEmpty() ? QString::number(field.AsFloat(), 'f', 2) : platform::FieldFormat::FormatFloat(f, field.AsFloat());
        };
        for (const char* name : {"BankBalanceFC", "DebitFC", "CreditFC", "BalanceFC", "AdjustBalanceFC",
                                 "AdjustBankBalanceFC"})
            if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
                f->OnGetText = formatted;
        // The local amounts in the session's money format.
        for (const char* name : {"Balance", "Debit", "Credit"})
            if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
                f->OnGetText = [](platform::Field& field, QString& text, bool) {
                    const QString format = QXDllExport::SysValues.CurFormat;
                    text = field.IsNull() ? QString()
                           : format.isEmpty() ? QString::number(field.AsFloat(), 'f', 2)
                                              : platform::FieldFormat::FormatFloat(format, field.AsFloat());
                };
        if (platform::Field* f = cdsData->FindField(QStringLiteral("AcctDC")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                // Values other than D and C are shown unchanged.
                const QString v = field.AsString();
                text = v == u"D" ? QStringLiteral("借") : v == u"C" ? QStringLiteral("贷") : v;
            };
        if (platform::Field* f = cdsData->FindField(QStringLiteral("IsStop")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                // False and null both show as blank, so that the disabled accounts stand out.
                text = !field.IsNull() && field.AsBoolean() ? QStringLiteral("是") : QString();
            };
    }
    UpdateState();
}

// The one place where row-dependent buttons are switched. It can be called at any time after
// construction, since a closed or empty list counts as having no rows.
void TAccountInitBForm::UpdateState()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const int count = rows ? cdsData->RecordCount() : 0;
    const int at = rows ? cdsData->RecNo() : 0;
    // With 5 rows, row 1 enables only the two forward moves, row 5 only the two backward ones, and
    // row 3 all four. With a single row, position and count are both 1 and all four are off.
    Arrow("sbFrist")->setEnabled(rows && at != 1);
    Arrow("sbPrior")->setEnabled(rows && at != 1);
    Arrow("sbNext")->setEnabled(rows && at != count);
    Arrow("sbLast")->setEnabled(rows && at != count);
    // Null reads as 0, so an account with neither period set counts as one without a closing.
    const auto period = [this](const char* field) {
        const platform::Field& f = cdsData->FieldByName(QLatin1String(field));
        return f.IsNull() ? 0 : f.AsInteger();
    };
    // Bank: while the account has had no cashier closing; cash: while its
    // start period is not cashier-closed (a closed-through row opens
    // read-only in the dialog).
    const platform::Field* closed = rows ? cdsData->FindField(QStringLiteral("CashierPost")) : nullptr;
    // Example for the bank side: start period 27 and current period 27 can be edited; once the
    // current period is 28 it can't. On the cash side a missing or null CashierPost counts as not
    // closed.
    const bool editable = IsBank() ? period("BeginPeriod") == period("LastPeriod")
                                   : !(closed && !closed->IsNull() && closed->AsBoolean());
    Button("sbEdit")->setEnabled(rows && m_level == 1 && editable);
    const bool stopped = rows && !cdsData->FieldByName(QStringLiteral("IsStop")).IsNull() &&
                         cdsData->FieldByName(QStringLiteral("IsStop")).AsBoolean();
    QToolButton* toggle = Button("sbStop");
    toggle->setEnabled(rows && m_level == 1);
    // The caption names what a click will do, not the present state. ToggleStop builds its
    // question from this text.
    toggle->setText(!rows || stopped ? QStringLiteral("启用") : QStringLiteral("禁用"));
    if (IsBank())
        Button("sbAdjust")->setEnabled(toggle->isEnabled());
    else
        Button("sbWB")->setEnabled(CanAdd());   // it writes openings: full or draft access
}

void TAccountInitBForm::UpdateShellActions()
{
    // The base class sets its actions first; the reverse order would let it enable these three
    // again.
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions({"sbDemandList", "sbPartQuery", "sbLastPrice"});
}

bool TAccountInitBForm::CanAdd() const
{
    // A bank account is added with full access; a cash account with full
    // or draft access.
    return IsBank() ? m_level == 1 : m_level == 1 || m_level == 2;
}

TAccountInitMForm* TAccountInitBForm::NewDialog(bool wasteBook)
{
    using Side = TAccountInitMForm::AccountSide;
    // The list is passed as parent, so Qt deletes the dialog together with it. The side is fixed
    // at construction, which is why the running ledger needs a dialog object of its own.
    return new TAccountInitMForm(wasteBook ? Side::CashWasteBook : IsBank() ? Side::Bank : Side::Cash, this);
}

// Created at first use and then reused for adding and editing; the running-ledger dialog is held
// separately in m_wbDialog.
TAccountInitMForm& TAccountInitBForm::Dialog()
{
    if (!m_dialog)
        m_dialog = NewDialog(false);
    return *m_dialog;
}

void TAccountInitBForm::RunInit(int editID, bool continuous)
{
    TAccountInitMForm& dialog = Dialog();
    // EditID has to be set before exec(), because the dialog loads its row while being shown. The
    // same load resets IsSaved, so a result from an earlier use can't be mistaken for this one.
    dialog.EditID = editID;
    dialog.ckEnter->SetEditValue(Variant(continuous));
    dialog.exec();
    if (dialog.IsSaved) {
        // When Save accepts the dialog it leaves its wait state open; it is ended here, after the
        // list has been reloaded.
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}

void TAccountInitBForm::AddAccount()
{
    // With an ID that finds no row the dialog appends a new one. The second argument ticks the box
    // for entering accounts one after another.
    if (CanAdd())
        RunInit(0, true);
}

void TAccountInitBForm::EditAccount()
{
    // After quick scrolling the button may still reflect an earlier row until the timer fires, so
    // its state is brought up to date before it is trusted as the permission to edit.
    UpdateState();
    if (!Button("sbEdit")->isEnabled())
        return;
    RunInit(cdsData->FieldByName(QStringLiteral("CAccountID")).AsInteger(), false);
}

void TAccountInitBForm::ReloadKeepingPosition()
{
    const bool had = cdsData->Active() && !cdsData->IsEmpty();
    // Key and record number are copied before Close() takes the row away. They belong to the row
    // that was current, so after adding an account the list returns to that row and not to the new
    // one.
    const Variant key = had ? cdsData->FieldByName(QStringLiteral("CAccountID")).Value() : Variant();
    const int recNo = had ? cdsData->RecNo() : 0;
    BeginGridUpdate();
    cdsData->DisableControls();
    try {
        cdsData->Close();
        cdsData->Open();
        AfterLoadData();
        if (!had || !cdsData->Locate(QStringLiteral("CAccountID"), key)) {
            // Example: the list stood on record 7 and its key is gone. With 9 rows left it goes to
            // record 7, with 6 left to the last one. A list that was empty before has recNo 0 and
            // also ends on the last row.
            if (recNo > 0 && cdsData->RecordCount() >= recNo)
                cdsData->SetRecNo(recNo);
            else
                cdsData->Last();
        }
    } catch (...) {
        // Both suspensions are lifted before the error goes on; otherwise the grid would stay
        // frozen after a failed reload.
        cdsData->EnableControls();
        EndGridUpdate();
        throw;
    }
    cdsData->EnableControls();
    EndGridUpdate();
    ShowRowCount();
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    UpdateState();
}

void TAccountInitBForm::ToggleStop()
{
    // Tested again here, independently of the button's state, so a direct call is held to the same
    // condition.
    if (!cdsData->Active() || cdsData->IsEmpty() || m_level != 1)
        return;
    const QString caption = Button("sbStop")->text();
    if (QXUtils::AskQuestion(QStringLiteral("确定") + caption +
                             (IsBank() ? QStringLiteral("选择的出纳银行账户吗？") : QStringLiteral("选择的出纳现金账户吗？"))) != 1)
        return;
    QXDllExport::BeginWait();
    try {
        // A null IsStop counts as not disabled, so the first toggle turns it to true.
        platform::Field& stop = cdsData->FieldByName(QStringLiteral("IsStop"));
        const bool stopped = !stop.IsNull() && stop.AsBoolean();
        cdsData->Edit();
        stop.SetAsBoolean(!stopped);
        cdsData->Post();
        // Post() above has changed only the local row. The change is sent inside the transaction
        // and becomes final with Commit(); an exception before that leads to the catch below.
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
        UpdateState();
        QXDllExport::EndWait();
    } catch (const std::exception& e) {
        // The pending change is dropped, so the row shows its stored state again and a later apply
        // doesn't send the refused toggle a second time.
        const QString message = MessageOf(e);
        cdsData->CancelUpdates();
        QXUtils::ShowWarningInfo(message);
        QXDllExport::EndWait();
        UpdateState();
    }
}

void TAccountInitBForm::OpenCalls(const QList<std::tuple<QString, QString, Variant>>& calls)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QXDllExport::BeginWait();
    QXDllExport::LockShellUpdate();
    try {
        // Each entry is one call of a module with a mode and a value. Several entries with the
        // same code hand the same module its conditions one at a time, in list order.
        for (const auto& [code, mode, value] : calls) {
            AutoRefresh = false;
            QXDllExport::OpenModule(code, Handle(), mode, QString(), value);
        }
    } catch (...) {
        // Wait state and shell lock are released on the error path as well, in the reverse of the
        // order in which they were taken.
        QXDllExport::UnlockShellUpdate(true);
        QXDllExport::EndWait();
        throw;
    }
    QXDllExport::UnlockShellUpdate(true);
    QXDllExport::EndWait();
}

void TAccountInitBForm::OpenInitRecords()
{
    const Variant curr = cdsData->FieldByName(QStringLiteral("CurrCode")).Value();
    const Variant acct = cdsData->FieldByName(QStringLiteral("AcctCode")).Value();
    // S:C carries the currency code and S:A the account code; OpenInitJournals and OpenAdjustment
    // use the same two modes.
    OpenCalls({{QStringLiteral("FBJY"), QStringLiteral("S:C"), curr}, {QStringLiteral("FBJY"), QStringLiteral("S:A"), acct}});
}

void TAccountInitBForm::OpenInitJournals()
{
    const Variant curr = cdsData->FieldByName(QStringLiteral("CurrCode")).Value();
    const Variant acct = cdsData->FieldByName(QStringLiteral("AcctCode")).Value();
    OpenCalls({{QStringLiteral("FBJX"), QStringLiteral("S:C"), curr}, {QStringLiteral("FBJX"), QStringLiteral("S:A"), acct}});
}

void TAccountInitBForm::OpenAdjustment()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const platform::Field& from = cdsData->FieldByName(QStringLiteral("PostingFrom"));
    // The cut-off is the day before the start period begins: a PostingFrom of 2024-03-01 gives
    // 2024-02-29. Without a start date, Null is passed.
    const Variant cutOff = from.IsNull() ? Variant::Null()
                                         : Variant(platform::DateTime::FromDate(from.AsDateTime().Date().addDays(-1)));
    OpenCalls({{QStringLiteral("FBJA"), QStringLiteral("S:F"), Variant(false)},
               {QStringLiteral("FBJA"), QStringLiteral("S:C"), cdsData->FieldByName(QStringLiteral("CurrCode")).Value()},
               {QStringLiteral("FBJA"), QStringLiteral("S:A"), cdsData->FieldByName(QStringLiteral("AcctCode")).Value()},
               {QStringLiteral("FBJA"), QStringLiteral("D"), cutOff},
               {QStringLiteral("FBJA"), QStringLiteral("S:S"), Variant(QString())}});
}

void TAccountInitBForm::OpenWasteBookInit()
{
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("进行现金流水账初始化前，必须首先进行现金账户的初始化。"));
        return;
    }
    if (!m_wbDialog)
        m_wbDialog = NewDialog(true);
    // The dialog copies the cash account's fields from the list's current
    // row, which stays put while the dialog is modal.
    m_wbDialog->CashAccount = cdsData;
    // The opening has the same key as its cash account, so this ID finds an existing opening; if
    // there is none, the dialog appends one. CashAccount and EditID must both be set before
    // exec().
    m_wbDialog->EditID = cdsData->FieldByName(QStringLiteral("CAccountID")).AsInteger();
    m_wbDialog->exec();
    if (m_wbDialog->IsSaved) {
        ReloadKeepingPosition();
        QXDllExport::EndWait(true);
    }
}
