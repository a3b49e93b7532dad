// The profit-and-loss carry-forward form: the set-up grid and its
// synchronisation with the chart, the target account editor, the run's
// checks, the posting before and after the run, and the hand-over to the
// period-end module.

#include "modules/periodclose/FinGLCarryForwardMForm.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/GLPostRun.h"
#include "modules/periodclose/PeriodCloseDM.h"
#include "modules/periodclose/ShellFinanceOptions.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Pairs profit-and-loss accounts with target accounts in a grid and runs the carry-forward over
// those pairs. ShowModule opens cdsData, binds the code editor and brings the rows into step with
// the chart; the target editors then change the current row, and Run checks the rows, fills the
// parameters and hands both to the period-end module. cdsData is the shared state: the editors
// leave its row in edit mode and Run completes that edit before reading. ApprovalFirst and
// CashierFirst are set in ShowModule and used by PostPeriodVouchers, so a show has to come before
// a run.
const TPeriodEndVoucherForm::Texts& CarryTexts()
{
    // Built once on first use and kept for the program's life, so the returned reference stays
    // valid. The values are matched to the members of Texts by position; a reordering there must
    // be repeated here.
    static const TPeriodEndVoucherForm::Texts texts{
        QStringLiteral("结转损益"),
        2053,
        QStringLiteral("结转期间"),
        QStringLiteral("产生分类"),
        QStringLiteral("结转损益"),
        QStringLiteral("结转收益"),
        QStringLiteral("结转损失"),
        QStringLiteral("转"),
        QStringLiteral("结转本期损益"),
        QStringLiteral("提示：未设置总账启用会计期间不能进行期末结转损益处理。"),
        QStringLiteral("是否进行期末损益结转？"),
    };
    return texts;
}

// The profit-and-loss account types.
const QString ProfitAndLossTypes = QStringLiteral("(SELECT AcctType FROM T0102011 WHERE SYAdjust = 1)");
// The chart's wording for an account without check items. SynchroniseSetUp treats it like an empty
// description, so it does not stay in the set-up rows.
const QString NoItems = QStringLiteral("无辅助核算项");

// One target account: id, direction, code, name, full name, check-item format.
struct Target {
    // The members start as null, so a default Target written by StoreIn blanks the whole target of
    // a row.
    Variant id = Variant::Null(), dc = Variant::Null(), code = Variant::Null(), name = Variant::Null(),
            fullName = Variant::Null(), format = Variant::Null();
    // Copies the values out of the account's current row, so the result no longer depends on where
    // that dataset moves next. The list is matched by position and must follow the member order
    // above.
    static Target Of(const ClientDataSet& account)
    {
        const auto v = [&](const char* f) { return account.FieldByName(QLatin1String(f)).Value(); };
        return {v("AcctID"), v("DC"), v("AcctCode"), v("AcctName"), v("FullName"), v("ACItemFormat")};
    }
    // Writes the six Dug fields together, so that code, names, direction and format describe the
    // same account. The row must already be in edit or insert state, and posting it is left to the
    // caller.
    void StoreIn(ClientDataSet& rows) const
    {
        const auto set = [&](const char* f, const Variant& value) { rows.FieldByName(QLatin1String(f)).SetValue(value); };
        set("DugAcctID", id);
        set("DugAcctDC", dc);
        set("DugAcctCode", code);
        set("DugAcctName", name);
        set("DugFullName", fullName);
        set("DugACItemFormat", format);
    }
};

void EditRow(ClientDataSet& rows)
{
    // A row that is already being edited or inserted is left in that state, as happens when the
    // code is typed into the grid.
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
}

} // namespace

TFinGLCarryForwardMForm::TFinGLCarryForwardMForm(QWidget* parent) : TPeriodEndVoucherForm(CarryTexts(), parent)
{
    setObjectName(QStringLiteral("FinGLCarryForwardMForm"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINGLCarryForward"));

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("AcctID"));
    tvData->SetEditing(true);
    const auto column = [this](const char* field, const QString& caption, int width, bool readOnly, bool visible) {
        return AddColumn(*tvData, field, caption, width, readOnly, visible);
    };
    column("AcctCode", QStringLiteral("损益科目代码"), 100, true, true);
    column("AcctName", QStringLiteral("损益科目名称"), 120, true, false);
    column("FullName", QStringLiteral("科目名称"), 160, true, true);
    column("ACItemDesc", QStringLiteral("损益科目核算项"), 120, true, true);
    // The one column open to typing; the rest of the target's fields follow from the account found
    // for the code.
    platform::ui::GridColumn* target = column("DugAcctCode", QStringLiteral("结转科目"), 100, false, true);
    target->SetEditorKind(platform::ui::EditorKind::Button);
    column("DugAcctName", QStringLiteral("结转科目名称"), 120, true, false);
    column("DugFullName", QStringLiteral("结转科目名称"), 160, true, true);
    // Errors are shown here because an exception must not leave a slot and pass through Qt's event
    // loop.
    connect(target, &platform::ui::GridColumn::ButtonClick, this, [this] {
        try {
            PickTarget();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    Body()->addWidget(grdData, 1);

    // Both static casts in this constructor rely on the base form having built a grid layout in
    // the voucher box and a vertical layout on the form. Nothing tests this at run time.
    auto* vg = static_cast<QGridLayout*>(VoucherBox()->layout());
    ckDueTag = new QCheckBox(QStringLiteral("按其余额相反方向结转"), VoucherBox());
    ckDueTag->setChecked(true);
    ckSelAll = new QCheckBox(QStringLiteral("自动登帐未登帐凭证"), VoucherBox());
    ckSelAll->setChecked(true);
    ckAutoDZ = new QCheckBox(QStringLiteral("自动登帐产生的损益凭证"), VoucherBox());
    vg->addWidget(ckDueTag, NextVoucherRow(), 1);
    vg->addWidget(ckSelAll, NextVoucherRow() + 1, 1);
    vg->addWidget(ckAutoDZ, NextVoucherRow() + 2, 1);

    lbInfo1 = new QLabel(QStringLiteral("提示：开始结转本期损益之前，应将所有的凭证登帐，否则可能会出现不正确的结果。"), this);
    lbInfo1->setStyleSheet(QStringLiteral("color: red"));
    lbInfo1->setWordWrap(true);
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // Placed directly under lbInfo, since ShowModule shows lbInfo1 when lbInfo is hidden and the
    // two share one spot.
    outer->insertWidget(outer->indexOf(lbInfo) + 1, lbInfo1);
}

TFinGLCarryForwardMForm::~TFinGLCarryForwardMForm() = default;

// ------------------------------------------------------------------ show

void TFinGLCarryForwardMForm::ShowModule(bool& canShow)
{
    TPeriodEndVoucherForm::ShowModule(canShow);
    // Both options are read again at each show and kept for the postings of a later run.
    ApprovalFirst = ShellFinanceOptions::ShellFinanceOption(9);
    CashierFirst = ShellFinanceOptions::ShellFinanceOption(10);
    cdsData->Close();
    cdsData->SetIndexFieldNames(QString());
    cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode"));
    cdsData->Open();
    // Set after opening, so that accounts appended by SynchroniseSetUp take their place in chart
    // order instead of standing at the end.
    cdsData->SetIndexFieldNames(QStringLiteral("LevelCode"));
    // The handler hangs on a field of cdsData, so it is bound once the dataset is open.
    BindTargetEditor();
    SynchroniseSetUp();
    cdsData->First();

    const int limit = SmallScreen() ? 5 : 12;
    // The grid takes the row count up to the limit: 8 rows give 8, 40 rows give 12, or 5 on a
    // small screen. An empty set-up gets the full limit, so the grid does not shrink to nothing.
    FitGridRows(*grdData, *tvData, cdsData->IsEmpty() ? limit : std::min(cdsData->RecordCount(), limit));

    ShowPeriod();
    // isHidden() tells whether the label itself was hidden, whereas isVisible() would also be
    // false while the form is not yet on screen. ShowPeriod() has to run first.
    lbInfo1->setVisible(lbInfo->isHidden());
}

void TFinGLCarryForwardMForm::BindTargetEditor()
{
    // Typed text goes through SetTargetCode, which looks up the account and fills the whole
    // target, not just the code field.
    cdsData->FieldByName(QStringLiteral("DugAcctCode")).OnSetText = [this](platform::Field&, const QString& text) {
        SetTargetCode(text.trimmed());
    };
}

// Works in three passes: drop rows whose account is no longer listed, append accounts without a
// row, then fill empty targets. The changes are made in cdsData; Run passes them on to the module.
void TFinGLCarryForwardMForm::SynchroniseSetUp()
{
    // The default target: the leaf account named "本年利润".
    bool hasDefault = false;
    Target fallback;
    {
        // The account is copied into fallback inside this block, so nothing depends on the found
        // row when Public() is called again below. A non-leaf account is not accepted as default.
        ClientDataSet& found = Public(QStringLiteral("QX_BMListAccounting"), QStringLiteral("WHERE AcctName = '本年利润'"));
        if (!found.IsEmpty() && found.FieldByName(QStringLiteral("IsNode")).AsBoolean()) {
            hasDefault = true;
            fallback = Target::Of(found);
        }
    }
    ClientDataSet& accounts = Public(
        QStringLiteral("QX_BMListAccounting"),
        QStringLiteral("WHERE IsNode = 1 AND AcctType IN %1 ORDER BY LevelCode").arg(ProfitAndLossTypes));
    QSet<int> listed;
    for (accounts.First(); !accounts.Eof(); accounts.Next())
        listed.insert(Int(accounts, "AcctID"));

    QSet<int> kept;
    cdsData->First();
    while (!cdsData->Eof()) {
        const int id = Int(*cdsData, "AcctID");
        if (!listed.contains(id)) {
            // Deleting moves the cursor to the following row, so Next() is skipped here; calling
            // it would leave that row unchecked.
            cdsData->Delete();
            continue;
        }
        kept.insert(id);
        if (Text(*cdsData, "ACItemDesc") == NoItems) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("ACItemDesc")).Clear();
            cdsData->Post();
        }
        cdsData->Next();
    }
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        if (kept.contains(Int(accounts, "AcctID")))
            continue;
        cdsData->Append();
        for (const char* f : {"AcctID", "AcctCode", "AcctName", "FullName", "AcctType", "LevelCode"})
            cdsData->FieldByName(QLatin1String(f)).SetValue(accounts.FieldByName(QLatin1String(f)).Value());
        // The account's direction is called DC in the chart and AcctDC in the set-up, so it cannot
        // join the loop above.
        cdsData->FieldByName(QStringLiteral("AcctDC")).SetValue(accounts.FieldByName(QStringLiteral("DC")).Value());
        const QString items = Text(accounts, "ACItemDesc");
        if (!items.isEmpty() && items != NoItems)
            cdsData->FieldByName(QStringLiteral("ACItemDesc")).SetAsString(items);
        cdsData->Post();
    }
    // Without a default the empty targets stay empty, and Run refuses them until the user picks an
    // account.
    if (!hasDefault)
        return;
    // Rows that already name a target keep it. A target that is still empty when the form is shown
    // again receives the default here.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
        if (Text(*cdsData, "DugAcctName").isEmpty()) {
            cdsData->Edit();
            fallback.StoreIn(*cdsData);
            cdsData->Post();
        }
}

// ------------------------------------------------------------------ target editor

void TFinGLCarryForwardMForm::SetTarget(const ClientDataSet* account)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The row is left in edit state; Run completes it through CheckBrowseMode(). A null account
    // stores an empty Target, which clears the fields.
    EditRow(*cdsData);
    (account ? Target::Of(*account) : Target{}).StoreIn(*cdsData);
}

void TFinGLCarryForwardMForm::SetTargetCode(const QString& code)
{
    if (code.isEmpty()) {
        SetTarget(nullptr);
        return;
    }
    // Profit-and-loss accounts are excluded as targets, since a balance carried to one of them
    // would itself have to be carried forward.
    SetTarget(&TypedAccount(code, QStringLiteral("AcctType NOT IN %1").arg(ProfitAndLossTypes)));
}

void TFinGLCarryForwardMForm::PickTarget()
{
    // Tested before the picker opens, so the user is not asked to choose an account when there is
    // no row to take it.
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // A null result leaves the target as it was. It must not reach SetTarget, where null means
    // clear.
    if (const ClientDataSet* row = PickAccount(QStringLiteral("AcctType NOT IN %1").arg(ProfitAndLossTypes)))
        SetTarget(row);
}

// ------------------------------------------------------------------ run

void TFinGLCarryForwardMForm::Run()
{
    // Completes an edit still open in the grid, so that the checks and the data handed over
    // include the last target entered.
    cdsData->CheckBrowseMode();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const QString account = Text(*cdsData, "AcctCode") + QStringLiteral(" - ") + Text(*cdsData, "AcctName");
        // A throw leaves the cursor on the offending row, so the grid stands at the account named
        // in the message.
        if (Int(*cdsData, "DugAcctID") <= 0)
            throw platform::Error(QStringLiteral("损益科目： %1 需要指定结转科目。").arg(account));
        if (KeepsItems(Text(*cdsData, "DugACItemFormat")))
            throw platform::Error(QStringLiteral("损益科目： %1 不支持结转到具有核算项的科目。").arg(account));
    }
    cdsData->First();
    // Row and field checks come before the wait state and the first posting, so bad input stops
    // the run before anything is written.
    const int docPeriod = CheckVoucherFields();

    QXDllExport::BeginWait();
    if (ckAutoDZ->isChecked())
        PostPeriodVouchers();
    else if (HasUnpostedVoucher(PeriodID))
        throw platform::Error(QStringLiteral("结转期间存在未登帐凭证，必须登帐后才可以继续！"));

    // Declares the parameter names and types. A name used with SetParam below has to appear in
    // this list.
    NewParameterRecord(QStringLiteral("PeriodID:I DiffGain:B DiffLoss:B ALLType:B DocPeriodID:I DocDate:D NumCa:I "
                                      "Explanation:S128 TaxDateTo:D ValueDateTo:D DueTag:B CaDesc:S32 SelAll:B"));
    FillVoucherParameters(docPeriod);
    SetParam("DueTag", Variant(ckDueTag->isChecked()));
    SetParam("SelAll", Variant(ckSelAll->isChecked()));

    TPeriodCloseDM& module = HandOver();
    module.cdsCarryForward->Close();
    module.cdsCarryForward->SetData(cdsData->Data());
    // On failure the change log of cdsData is kept, so another run still hands over the same
    // set-up changes.
    if (!module.RunCarryForward())
        return;
    // The set-up went to the server with the vouchers.
    cdsData->MergeChangeLog();
    // The second posting covers the vouchers just created. They are already saved by then, so an
    // error here does not take them back.
    if (ckAutoDZ->isChecked())
        PostPeriodVouchers();
}

void TFinGLCarryForwardMForm::PostPeriodVouchers()
{
    GLPostRun::Request r;
    r.period = PeriodID;
    r.optionDate = VoucherDate();
    r.approvalFirst = ApprovalFirst;
    r.cashierFirst = CashierFirst;
    r.userName = QXDllExport::GetUserName();
    r.currencyDigits = QXDllExport::SysValues.CurDigit;
    // The texts are prepared here and passed along, so the posting step can report in this form's
    // words, with year and period filled in.
    r.periodChanged = QStringLiteral("会计当前期间已改变，无法对 %1 年第 %2 期的凭证执行登帐。")
                          .arg(edYear->value())
                          .arg(edPeriodNo->value());
    r.approvalRefused = QStringLiteral("部分凭证未进行审核，账套参数控制不能进行登帐。");
    r.cashierRefused = QStringLiteral("部分凭证未进行出纳签字，账套参数控制不能进行登帐。");
    try {
        GLPostRun::Run(*QXDllExport::AppServer, r, QXDllExport::SysValues.SysCur);
    } catch (const platform::Error&) {
        // The wait state is ended before the error travels on. Rethrowing is what stops Run: when
        // the first posting fails, nothing is handed to the module.
        QXDllExport::EndWait(true);
        QApplication::beep();
        throw;
    }
}
