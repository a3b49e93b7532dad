/*
 * Collects the choices for importing vouchers into a journal and hands them, with a ticked list of
 * accounts, to RunImport. The constructor builds the controls and already queries the server for
 * the voucher words and the current period, so the shell connection must be there by then. The
 * opener calls FillAccounts to load or re-tick the list; each click on the import button then
 * gathers the controls into an options value. The dialog stays open after an import, and a flag
 * remembers whether one of them succeeded during this showing.
 */
#include "modules/cashbank/FinJournalImportForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Each button's id is its index in texts, and Options() reads those ids as numbers. The order of
// the texts is therefore part of the meaning: inserting or moving one changes what is imported.
// The chosen index must exist in texts, because the button found for it is used unchecked.
QButtonGroup* Choices(QWidget* owner, QBoxLayout* into, const QString& caption, const QStringList& texts, int chosen)
{
    auto* box = new QGroupBox(caption, owner);
    auto* l = new QVBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i], box);
        group->addButton(b, i);
        l->addWidget(b);
    }
    group->button(chosen)->setChecked(true);
    into->addWidget(box);
    return group;
}

// A missing field and a null one both give an empty string, so callers can compare and join texts
// without testing first.
QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

TFinJournalImportForm::TFinJournalImportForm(const cashbank::ImportTarget& target, QWidget* parent)
    : TChildDialogForm(parent), m_target(target)
{
    setObjectName(QStringLiteral("FinJournalImportForm"));
    setWindowTitle(QStringLiteral("引入"));
    cdsAccount = CreateClientDataSet(QStringLiteral("cdsAccount"));
    cashbank::CreateImportAccounts(*cdsAccount);
    cdsNumCa = CreateClientDataSet(QStringLiteral("cdsNumCa"));
    cdsNumCa->SetRemoteServer(QXDllExport::ShellConnection);
    cdsNumCa->SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    cdsNumCa->Open();
    cdsNumCa->First();
    // Inserting at the first record puts the "全部凭证字" entry above the words sorted by SortNo. Its
    // key -1 is the same number that Options() uses when the box is empty, so both mean no choice
    // of word.
    cdsNumCa->Insert();
    cdsNumCa->FieldByName(QStringLiteral("NumCa")).SetAsInteger(-1);
    cdsNumCa->FieldByName(QStringLiteral("NumDesc")).SetAsString(QStringLiteral("全部凭证字"));
    cdsNumCa->Post();
    // The added entry exists only for the drop-down; merging the log keeps it from counting as a
    // pending change to the server's list.
    cdsNumCa->MergeChangeLog();

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(target.title, this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("凭证年"), this));
    edYear = new QSpinBox(this);
    edYear->setObjectName(QStringLiteral("edYear"));
    edYear->setRange(1900, 3000);
    top->addWidget(edYear);
    top->addWidget(new QLabel(QStringLiteral("期间"), this));
    edPeriodNo = new QSpinBox(this);
    edPeriodNo->setObjectName(QStringLiteral("edPeriodNo"));
    edPeriodNo->setRange(1, 300);
    top->addWidget(edPeriodNo);
    top->addStretch(1);
    layout->addLayout(top);

    layout->addWidget(new QLabel(QStringLiteral("引入账户"), this));
    auto* grid = new platform::ui::Grid(this);
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsAccount);
    // FillAccounts numbers the rows from 1, which gives each a key of its own even where one
    // account code appears in several currencies.
    grdData->SetKeyFieldNames(QStringLiteral("RowID"));
    for (auto [field, caption, width] : {std::tuple{"SelectTag", "选择", 40}, std::tuple{"AcctDesc", "账户", 240},
                                         std::tuple{"ResultDesc", "状态", 220}}) {
        platform::ui::GridColumn* c = grdData->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
    }
    grid->setMinimumHeight(7 * 20 + 24);
    layout->addWidget(grid, 1);

    auto* options = new QHBoxLayout;
    // Id 0 is the target's own basis and id 1 the offsetting account; Options() passes the id on
    // as the basis.
    rgImportCase = Choices(this, options, QStringLiteral(" 引入方式 "), {target.ownBasisCaption, QStringLiteral("按对方科目")}, 0);
    rgImportDate = Choices(this, options, QStringLiteral(" 日期 "), {QStringLiteral("使用凭证日期"), QStringLiteral("使用系统日期")}, 0);
    rgImportMode = Choices(this, options, QStringLiteral(" 期间模式 "),
                           {QStringLiteral("只引入本日凭证"), QStringLiteral("引入本期所有凭证")}, 0);
    // Here and in the next group the default id 2 is "全部", so neither approval nor posting narrows
    // a new dialog's import.
    rgApproveTag = Choices(this, options, QStringLiteral(" 审核状态 "),
                           {QStringLiteral("已审核"), QStringLiteral("未审核"), QStringLiteral("全部")}, 2);
    rgDueTag = Choices(this, options, QStringLiteral(" 登帐状态 "),
                       {QStringLiteral("已登帐"), QStringLiteral("未登帐"), QStringLiteral("全部")}, 2);
    layout->addLayout(options);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("凭证字"), this));
    edNumCa = new platform::ui::LookupComboBox(this);
    edNumCa->setObjectName(QStringLiteral("edNumCa"));
    edNumCa->SetListDataSet(cdsNumCa);
    edNumCa->SetKeyFieldNames(QStringLiteral("NumCa"));
    edNumCa->SetListFieldNames(QStringLiteral("NumDesc"));
    edNumCa->SetShowListHeader(false);
    // Selects the entry inserted above, so the box shows its text from the start.
    edNumCa->SetEditValue(Variant(-1));
    filters->addWidget(edNumCa);
    filters->addWidget(new QLabel(QStringLiteral("制单人"), this));
    edMaker = new platform::ui::TextEdit(this);
    edMaker->setObjectName(QStringLiteral("edMaker"));
    filters->addWidget(edMaker);
    filters->addWidget(new QLabel(QStringLiteral("凭证号"), this));
    edDocNum = new platform::ui::TextEdit(this);
    edDocNum->setObjectName(QStringLiteral("edDocNum"));
    filters->addWidget(edDocNum);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    edDocNumto = new platform::ui::TextEdit(this);
    edDocNumto->setObjectName(QStringLiteral("edDocNumto"));
    filters->addWidget(edDocNumto);
    layout->addLayout(filters);

    auto* buttons = new QHBoxLayout;
    auto* all = new TQXBitBtn(this);
    all->SetCaption(QStringLiteral("全选(&A)"));
    auto* none = new TQXBitBtn(this);
    none->SetCaption(QStringLiteral("全清(&L)"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    btnSave = new TQXBitBtn(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("引入(&I)"));
    btnClose = new TQXBitBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("关闭(&C)"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // Both button handlers keep a copy of this lambda after the constructor has returned, so it
    // captures only the form and none of the constructor's locals. It changes the ticks and leaves
    // the result texts of an earlier import standing.
    const auto tickAll = [this](bool on) {
        for (cdsAccount->First(); !cdsAccount->Eof(); cdsAccount->Next()) {
            cdsAccount->Edit();
            cdsAccount->FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(on);
            cdsAccount->Post();
        }
        cdsAccount->First();
    };
    connect(all, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });

    // The current GL period's year and number.
    int now = 0;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty())
        if (const platform::Field* f = info->FindField(QStringLiteral("GLNowPeriodID")); f && !f->IsNull())
            now = f->AsInteger();
    ClientDataSet p;
    p.SetRemoteServer(QXDllExport::ShellConnection);
    p.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    p.SetCommandText(QStringLiteral("WHERE PeriodID = %1").arg(now));
    p.Open();
    // When no period is found, the boxes keep the lowest values of their ranges, 1900 and 1, and
    // the user has to enter the period.
    if (!p.IsEmpty()) {
        edYear->setValue(p.FieldByName(QStringLiteral("Year")).AsInteger());
        edPeriodNo->setValue(p.FieldByName(QStringLiteral("No")).AsInteger());
    }
    resize(760, 460);
}

TFinJournalImportForm::~TFinJournalImportForm() = default;

void TFinJournalImportForm::showEvent(QShowEvent* event)
{
    // The same form can be shown more than once, so the flag is cleared on each showing and tells
    // only of imports made since then.
    m_imported = false;
    TChildDialogForm::showEvent(event);
}

// The first call builds the list from rows; later calls leave its rows as they are and only set
// the ticks and clear the results. Either way, exactly the rows matching both the given account
// and currency end up ticked, and ticks from an earlier showing are lost.
void TFinJournalImportForm::FillAccounts(ClientDataSet& rows, const QString& acctCode, const QString& currCode)
{
    // The caller's filter is switched off so that the list also takes accounts the caller
    // currently hides. It is put back at the end, so an early return added in between would leave
    // rows unfiltered.
    const bool filtered = rows.Filtered();
    rows.SetFiltered(false);
    // The code alone is not enough: with account 1002 kept in both CNY and USD, only the row in
    // the currency asked for is ticked.
    const auto shown = [&](const QString& code, const QString& cur) { return code == acctCode && cur == currCode; };
    if (!m_filled) {
        int n = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString code = Text(rows, "AcctCode"), cur = Text(rows, "CurrCode");
            QString desc = Text(rows, "AcctName");
            // Code and currency name are added only where the name lacks them. Code "1002", name
            // "Bank" and currency "Dollar" give "1002 Bank - Dollar", while a name "1002 Bank
            // Dollar" stays as it is. An empty currency name counts as contained, so no dangling
            // dash appears.
            if (!desc.contains(code))
                desc = code + u' ' + desc;
            if (!desc.contains(Text(rows, "CurrName")))
                desc += QStringLiteral(" - ") + Text(rows, "CurrName");
            cdsAccount->Append();
            cdsAccount->FieldByName(QStringLiteral("RowID")).SetAsInteger(++n);
            // These go over as raw values, not through Text(), so numbers keep their type and a
            // null is not turned into an empty string. A field added to this list must exist in
            // both datasets.
            for (const char* f : {"AcctID", "AcctCode", "CurrCode", "DeciDigit", "BeginPeriod", "LastPeriod"})
                cdsAccount->FieldByName(QLatin1String(f)).SetValue(rows.FieldByName(QLatin1String(f)).Value());
            cdsAccount->FieldByName(QStringLiteral("AcctDesc")).SetAsString(desc);
            cdsAccount->FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(shown(code, cur));
            cdsAccount->Post();
        }
        m_filled = true;
    } else {
        for (cdsAccount->First(); !cdsAccount->Eof(); cdsAccount->Next()) {
            cdsAccount->Edit();
            cdsAccount->FieldByName(QStringLiteral("SelectTag"))
                .SetAsBoolean(shown(Text(*cdsAccount, "AcctCode"), Text(*cdsAccount, "CurrCode")));
            // The status shown belongs to an earlier import and would be misleading beside the new
            // ticks.
            cdsAccount->FieldByName(QStringLiteral("ResultDesc")).Clear();
            cdsAccount->Post();
        }
    }
    cdsAccount->First();
    rows.SetFiltered(filtered);
}

// Takes a fresh snapshot of the controls, so a changed control counts at the next click on the
// import button. Nothing is checked here; the values go to RunImport as they stand.
cashbank::ImportOptions TFinJournalImportForm::Options() const
{
    cashbank::ImportOptions o;
    o.year = edYear->value();
    o.periodNo = edPeriodNo->value();
    o.basis = rgImportCase->checkedId();
    // These two test for opposite ids: 1 is "使用系统日期" and 0 is "只引入本日凭证". With the defaults, both
    // at id 0, systemDate is false and todayOnly is true.
    o.systemDate = rgImportDate->checkedId() == 1;
    o.todayOnly = rgImportMode->checkedId() == 0;
    // An emptied editor is tested before its value is converted. The box then gives -1, as for
    // "全部凭证字", and the text editors give empty strings.
    o.numCa = edNumCa->EditValue().IsEmpty() ? -1 : edNumCa->EditValue().ToInt();
    o.maker = edMaker->EditValue().IsEmpty() ? QString() : edMaker->EditValue().ToString();
    o.numFrom = edDocNum->EditValue().IsEmpty() ? QString() : edDocNum->EditValue().ToString().trimmed();
    o.numTo = edDocNumto->EditValue().IsEmpty() ? QString() : edDocNumto->EditValue().ToString().trimmed();
    o.approve = rgApproveTag->checkedId();
    o.posted = rgDueTag->checkedId();
    // The date is asked for at each import and not kept from when the dialog was opened.
    o.today = QXDllExport::GetSysDate().Date();
    return o;
}

// RunImport works on the form's own account list, ticks included. The result is also returned, so
// code calling this directly can look at it; the button's handler drops it.
cashbank::ImportResult TFinJournalImportForm::btnSaveClick()
{
    const cashbank::ImportResult r = cashbank::RunImport(m_target, Options(), *cdsAccount);
    // The flag is only ever raised here, so a failed second attempt does not hide that an earlier
    // one brought in vouchers.
    if (r.imported)
        m_imported = true;
    // The focus moves to the control the result names before the message is shown, so the user is
    // back at it once the message is closed. Other focus values leave it where it is.
    if (r.focus == cashbank::ImportResult::Year)
        edYear->setFocus();
    else if (r.focus == cashbank::ImportResult::Period)
        edPeriodNo->setFocus();
    else if (r.focus == cashbank::ImportResult::Accounts)
        grdData->setFocus();
    if (r.information)
        QXUtils::ShowInformation(r.message);
    else
        QXUtils::ShowWarningInfo(r.message);
    return r;
}
