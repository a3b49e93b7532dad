/*
 * Builds and runs a form on which the user ticks cash accounts and closes their current period or
 * re-opens a closed one. LoadAccounts fills the one client dataset behind the grid, and the ticks
 * live in its SelectTag field, so the row helpers, the select buttons and the run button all work
 * on the same rows. The two radio buttons decide the direction, and the bulk handlers raise
 * m_guard so that their own writes do not set off the tick check. A run gathers the ticked rows,
 * may compare them with the ledger, asks for confirmation, hands them to the periodclose code and
 * then loads the accounts again.
 */
#include "modules/till/TillAccountPostForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/rules/FinanceOptions.h"
#include "modules/cashbank/DetailMessages.h"
#include "modules/cashbank/LineFields.h"
#include "modules/till/TillPeriodClose.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using cashbank::FieldInt;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
namespace pc = till::periodclose;

namespace {

constexpr int AccountPostType = 2159;

const QString& NeutralText()
{
    static const QString t = QStringLiteral(
        "执行期末扎账后，当前会计期间的现金日记账、现金盘点单、银行存款日记账、银行对账单等数据将不能再进行修改。因此在扎账之前应确保"
        "当前会计期间的所有业务已正确处理完毕。");
    return t;
}
const QString& CloseText()
{
    static const QString t = QStringLiteral(
        "执行期末结账后，当前会计期间的现金日记账、现金盘点单、银行存款日记账、银行对账单等数据将不能再进行修改。因此在结账之前应确保"
        "当前会计期间的所有业务已正确处理完毕。");
    return t;
}
const QString& ReopenText()
{
    static const QString t = QStringLiteral("可以利用“反结账”选项将当前会计期间返回到已结账的期间。反结账功能应当慎重使用。");
    return t;
}

// A row counts as closed once its last period has moved off its begin period. This relies on
// LoadAccounts having filled LastPeriod first: with BeginPeriod 5 and LastPeriod 0 a raw row would
// look closed, but after the fill both are 5 and it does not.
bool Closed(const ClientDataSet& ds)
{
    return FieldInt(ds, "BeginPeriod") != FieldInt(ds, "LastPeriod");
}

// A null tick counts as not ticked.
bool Ticked(const ClientDataSet& ds)
{
    const Field& f = ds.FieldByName(QStringLiteral("SelectTag"));
    return !f.IsNull() && f.AsBoolean();
}

// Writes only when the tick really differs, so a row with a null tick is not put into edit just to
// be unticked. The change is posted at once, which lets the caller move on to the next row.
void Tick(ClientDataSet& ds, bool on)
{
    if (Ticked(ds) == on)
        return;
    ds.Edit();
    ds.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(on);
    ds.Post();
}

// Reads the option from the current row of the shell's option list. A missing list, a closed or
// empty dataset or an absent field all give false, so the ledger comparison is then skipped.
bool Option51()
{
    if (!QXDllExport::ListData)
        return false;
    try {
        ClientDataSet& options = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_FinOption"));
        if (options.Active() && !options.IsEmpty())
            if (const Field* f = options.FindField(QStringLiteral("BooleanStr")))
                return FinanceOptions::IsOn(f->AsString(), 51);
    } catch (const platform::Error&) {
        // No finance options written: every option is off.
    }
    return false;
}

// Gives 0 when the session data is absent, closed or empty; callers get no other sign that the
// value was not found.
int SessionValue(const char* name)
{
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    return info && info->Active() && !info->IsEmpty() ? FieldInt(*info, name) : 0;
}

} // namespace

TTillAccountPostForm::TTillAccountPostForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("TillAccountPostForm"));
    setWindowTitle(QStringLiteral("出纳扎账"));
    SetObjType(AccountPostType);
    m_data = std::make_unique<ClientDataSet>();
    // m_data owns the dataset; cdsData is a plain pointer to it for use in the methods. Nothing is
    // opened here, as the connection is set in LoadAccounts.
    cdsData = m_data.get();
    cdsData->SetProviderName(QStringLiteral("QX_TillAccount"));
    cdsData->SetCommandText(QStringLiteral("WHERE IsStop = 0 ORDER BY IsCash, AcctCode"));
    AddDataSet(cdsData);

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("在下表中选择需要扎账或反结账的出扎账户："), this);
    heading->setObjectName(QStringLiteral("Label2"));
    head->addWidget(heading);
    head->addStretch(1);
    btnRefresh = new QToolButton(this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新出纳账户"));
    head->addWidget(btnRefresh);
    outer->addLayout(head);

    auto* grid = new platform::ui::Grid(this);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("CAccountID"));
    grdData->SetEditing(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {{"SelectTag", "选择", 40, true},          {"AcctCode", "科目代码", 90, true},
                   {"FullName", "科目描述", 200, true},      {"CurrName", "币种", 70, true},
                   {"LastPeriodName", "当前期间", 100, true}, {"BankName", "银行名称", 140, true},
                   {"BankAccountCode", "银行账号", 140, true}, {"CAccountID", "CAccountID", 60, false},
                   {"AcctName", "科目名称", 100, false},      {"CurrCode", "货币代码", 60, false},
                   {"IsBank", "银行账户", 50, false},         {"LastPeriod", "当前期间ID", 60, false},
                   {"IsStop", "停用", 40, false},             {"LastCashierPost", "LastCashierPost", 40, false}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = grdData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        // The view as a whole is editable, so each column but the tick has to be locked one by
        // one.
        column->SetReadOnly(qstrcmp(c.field, "SelectTag") != 0);
        if (qstrcmp(c.field, "SelectTag") == 0)
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    outer->addWidget(grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* modes = new QVBoxLayout;
    ckOk = new QRadioButton(QStringLiteral("扎账"), this);
    ckOk->setObjectName(QStringLiteral("ckOk"));
    ckOk->setChecked(true);
    ckCancel = new QRadioButton(QStringLiteral("反扎账"), this);
    ckCancel->setObjectName(QStringLiteral("ckCancel"));
    modes->addWidget(ckOk);
    modes->addWidget(ckCancel);
    bottom->addLayout(modes);
    lbDesc = new QLabel(NeutralText(), this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setWordWrap(true);
    bottom->addWidget(lbDesc, 1);
    auto* buttons = new QVBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("选择全部"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnUnSelectAll = new QPushButton(QStringLiteral("取消选择"), this);
    btnUnSelectAll->setObjectName(QStringLiteral("btnUnSelectAll"));
    btnRun = new QPushButton(QStringLiteral("执行扎账"), this);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    for (QPushButton* b : {btnSelectAll, btnUnSelectAll, btnRun})
        buttons->addWidget(b);
    bottom->addLayout(buttons);
    outer->addLayout(bottom);

    connect(btnRefresh, &QToolButton::clicked, this, [this] {
        QXDllExport::WaitScope wait;
        LoadAccounts();
    });
    // The radio buttons are tied through clicked, which Qt does not emit for setChecked. Code that
    // switches the mode itself must therefore also set the description text, as LoadAccounts does.
    connect(ckOk, &QRadioButton::clicked, this, [this] { ckOkClick(); });
    connect(ckCancel, &QRadioButton::clicked, this, [this] { ckCancelClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnUnSelectAll, &QPushButton::clicked, this, [this] { btnUnSelectAllClick(); });
    connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(); });
}

// The dataset is taken off the form's list here, while m_data still holds it; the member is
// destroyed only after this body has run.
TTillAccountPostForm::~TTillAccountPostForm()
{
    RemoveDataSet(cdsData);
}

void TTillAccountPostForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("出纳结账"));
    SetSubTitle(QStringLiteral("处理"));
}

void TTillAccountPostForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    LoadAccounts();
    // The grid shows its rows, at most ten (ten when empty).
    const int rows = cdsData->IsEmpty() ? 10 : std::min(cdsData->RecordCount(), 10);
    // Three rows give 24 + 3 * 22 = 90 pixels, and ten or more give 244. The accounts must be
    // loaded before this, since the height follows the record count.
    grdData->setMinimumHeight(24 + rows * 22);
}

bool TTillAccountPostForm::Reopening() const
{
    return ckCancel->isChecked();
}

// Runs the step with the cursor on each row in turn, then puts the cursor back and turns the
// controls on again, also when the step throws. A return inside a step skips just that row. Steps
// must not move the cursor themselves, as the loop depends on it.
void TTillAccountPostForm::ForEachRow(const std::function<void()>& step)
{
    const int at = cdsData->RecNo();
    cdsData->DisableControls();
    try {
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
            step();
    } catch (...) {
        cdsData->SetRecNo(at);
        cdsData->EnableControls();
        throw;
    }
    // The old position is restored only if there was one, so a record number of 0 is left alone.
    if (at > 0)
        cdsData->SetRecNo(at);
    cdsData->EnableControls();
}

void TTillAccountPostForm::LoadAccounts()
{
    m_guard = true;
    cdsData->Close();
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->Open();
    // These fields are written locally below, so they are made writable after the open and before
    // the loop.
    for (const char* name : {"SelectTag", "LastPeriod", "LastCashierPost", "LastPeriodName"})
        if (Field* f = cdsData->FindField(QLatin1String(name)))
            f->SetReadOnly(false);
    bool anyClosed = false;
    ForEachRow([this, &anyClosed] {
        // A row without a last period takes its begin period, post mark and period name instead,
        // so it shows a current period and Closed yields false for it.
        if (FieldInt(*cdsData, "LastPeriod") <= 0) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("LastPeriod")).SetValue(cdsData->FieldByName(QStringLiteral("BeginPeriod")).Value());
            cdsData->FieldByName(QStringLiteral("LastCashierPost"))
                .SetValue(cdsData->FieldByName(QStringLiteral("CashierPost")).Value());
            cdsData->FieldByName(QStringLiteral("LastPeriodName"))
                .SetValue(cdsData->FieldByName(QStringLiteral("PeriodName")).Value());
            cdsData->Post();
        }
        Tick(*cdsData, false);
        anyClosed = anyClosed || Closed(*cdsData);
    });
    // Folds the fill and the cleared ticks into the base data, so they do not remain as pending
    // changes.
    cdsData->MergeChangeLog();
    cdsData->First();
    // With no closed account there is nothing to re-open, so the form is forced back to closing.
    // Otherwise the chosen mode and its text stay as they were.
    if (!anyClosed) {
        ckOk->setChecked(true);
        ckCancel->setEnabled(false);
        lbDesc->setText(CloseText());
    } else {
        ckCancel->setEnabled(true);
    }
    if (Field* f = cdsData->FindField(QStringLiteral("SelectTag")))
        f->OnChange = [this](Field&) { TickChanged(); };
    m_guard = false;
    UpdateState();
}

// Runs on a change of SelectTag by the user. The guard is raised around the correction because it
// writes to the same field whose change leads here.
void TTillAccountPostForm::TickChanged()
{
    if (m_guard || !Reopening())
        return;
    // Nothing to re-open: the tick does not hold.
    if (!Closed(*cdsData) && Ticked(*cdsData)) {
        m_guard = true;
        cdsData->FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(false);
        m_guard = false;
    }
}

// Running needs open data and access level 1 or 2; any other level leaves the button disabled.
void TTillAccountPostForm::UpdateState()
{
    const int level = AccessLevel();
    btnRun->setEnabled(cdsData->Active() && (level == 1 || level == 2));
}

void TTillAccountPostForm::ckOkClick()
{
    lbDesc->setText(CloseText());
}

// Ticks made for closing may sit on accounts that cannot be re-opened, so these are dropped on the
// switch while ticks on closed accounts stay. Switching back in ckOkClick leaves the ticks
// untouched.
void TTillAccountPostForm::ckCancelClick()
{
    lbDesc->setText(ReopenText());
    if (!cdsData->Active())
        return;
    QXDllExport::WaitScope wait;
    m_guard = true;
    ForEachRow([this] {
        if (Ticked(*cdsData) && !Closed(*cdsData))
            Tick(*cdsData, false);
    });
    cdsData->MergeChangeLog();
    m_guard = false;
}

void TTillAccountPostForm::btnSelectAllClick()
{
    if (!cdsData->Active())
        return;
    const int now = SessionValue("CashierNowPeriodID");
    m_guard = true;
    ForEachRow([this, now] {
        if (!Reopening()) {
            // With a current period of 8, an account at 8 is ticked and one at 9 is passed over,
            // keeping whatever tick it had. If the session value is missing it is 0, and no
            // account with a positive period gets ticked.
            if (now < FieldInt(*cdsData, "LastPeriod"))
                return;
            Tick(*cdsData, true);
        } else {
            // Unlike the closing branch, this one also clears ticks, on accounts that are not
            // closed.
            Tick(*cdsData, Closed(*cdsData));
        }
    });
    cdsData->MergeChangeLog();
    m_guard = false;
}

void TTillAccountPostForm::btnUnSelectAllClick()
{
    if (!cdsData->Active())
        return;
    m_guard = true;
    ForEachRow([this] { Tick(*cdsData, false); });
    cdsData->MergeChangeLog();
    m_guard = false;
}

void TTillAccountPostForm::btnRunClick()
{
    if (!cdsData->Active())
        return;
    // A tick still in edit is posted first, so that the last box the user clicked counts and the
    // row loop starts from a settled row.
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    const bool reopen = Reopening();
    // The ledger comparison applies only to closing, and only with the option on.
    const bool check = !reopen && Option51();
    const int glNow = SessionValue("GLNowPeriodID"), glStart = SessionValue("GLStartPeriodID");
    const pc::Session session = pc::ShellSession();
    QList<pc::Account> chosen;
    QStringList failures;
    QXDllExport::BeginWait();
    try {
        ForEachRow([&] {
            if (!Ticked(*cdsData))
                return;
            const pc::Account a = pc::FromRow(*cdsData, cdsData->RecNo());
            chosen.append(a);
            // Failures are collected over all ticked rows rather than stopping at the first, so
            // one message can list them all. A single failure still blocks the whole run,
            // including the accounts that passed.
            if (check)
                if (const QString block = pc::CheckAgainstGL(session, a, glNow, glStart); !block.isEmpty())
                    failures << block;
        });
    } catch (const std::exception& e) {
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
        return;
    }
    // The wait state is ended by hand before any dialog opens; every way out of this method after
    // a BeginWait needs its own EndWait.
    QXDllExport::EndWait();
    if (chosen.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("必须选择需要扎账的出纳账户！"));
        return;
    }
    if (!failures.isEmpty()) {
        (ShowDetail ? ShowDetail : cashbank::ShowWarningDetail)(QStringLiteral("日记账期末余额与总账期末余额核对失败。"),
                                                               failures.join(QStringLiteral("\r\n")));
        return;
    }
    if (QXUtils::AskQuestion(reopen ? QStringLiteral("确定对选择的出纳账户执行反扎账？")
                                    : QStringLiteral("确定对选择的出纳账户执行期末扎账？")) != 1)
        return;
    QXDllExport::BeginWait();
    // The form is disabled during the run, so the ticks and the mode cannot be changed by the user
    // meanwhile.
    setEnabled(false);
    try {
        pc::Run(session, reopen ? pc::Mode::Reopen : pc::Mode::Close, chosen);
    } catch (const std::exception& e) {
        setEnabled(true);
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
        return;
    }
    // The session list is reopened before the accounts are loaded. LoadAccounts then clears all
    // ticks, so a further run needs a fresh choice.
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->ReopenListDataSet(QStringLiteral("CDS_SysInitInfo"));
    LoadAccounts();
    setEnabled(true);
    QXDllExport::EndWait();
}
