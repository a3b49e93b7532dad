/*
 * Pairs open journal lines with open statement lines, records a balanced selection as one group
 * and lets the history dialog undo such groups. The form works on four lists: the open lines of
 * both sides above, the selected lines below. LoadData builds the condition; AfterLoadData reuses
 * it for the statement side, keeps full copies for saving and empties the selection. MoveJournal,
 * MoveRecord and AutoMatch move rows between the lists, and Collate hands the selected ids to the
 * writer. LoadData and Collate locate cdsCur first, since direction and first period are read from
 * its current row.
 */
#include "modules/treasury/TreasuryCollateBForm.h"
#include "modules/treasury/TreasuryColumns.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/cashbank/CashierListParts.h"
#include "modules/cashbank/DialogParts.h"
#include "modules/cashbank/LineFields.h"
#include "platform/core/ErrorText.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using cashbank::FieldInt;
using cashbank::FieldText;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
namespace rec = cashbank::reconcile;

namespace {

constexpr int CollateType = 2142;

// Falls back on a two-decimal pattern when the system settings hold no format.
QString LocalFormat()
{
    return QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00") : QXDllExport::SysValues.CurFormat;
}

// The line columns of the four grids and of the history's two line grids;
// the statement grids leave out DocSNum, PayDate, OffsettingDesc and Handler.
void AddLineColumns(platform::ui::GridView& view, bool journal)
{
    // The local-currency columns ItDebit and ItCredit start hidden. JournalID is hidden too but
    // cannot be dropped, because SetKeyFieldNames below names it as the row key.
    const struct {
        const char* field;
        const char* caption;
        bool shown;
        bool journalOnly;
        int width;
    } columns[] = {{"JournalID", "", false, false, 0},        {"DocDate", "日期", true, false, 80},
                   {"DocSNum", "凭证字号", true, true, 80},   {"ItDebit", "借方本币", false, false, 100},
                   {"ItDebitFC", "借方金额", true, false, 100}, {"ItCredit", "贷方本币", false, false, 100},
                   {"ItCreditFC", "贷方金额", true, false, 100}, {"ItTotalFC", "", false, false, 0},
                   {"PayMethod", "结算方式", true, false, 60},  {"PayNum", "结算号", true, false, 80},
                   {"ItExplanation", "摘要", true, false, 160}, {"PayDate", "业务日期", true, true, 80},
                   {"OffsettingDesc", "对方科目", true, true, 120}, {"Maker", "制单人", true, false, 60},
                   {"SourceDesc", "数据来源", true, false, 100}, {"Handler", "经办人", true, true, 60},
                   {"Remark", "备注", true, false, 100},         {"FormatStr", "", false, false, 0}};
    for (const auto& c : columns) {
        if (c.journalOnly && !journal)
            continue;
        // The view's object name is passed along for each column, so AddGrid has to name the view
        // before it calls this function.
        platform::ui::GridColumn* column =
            TreasuryColumns::Add(view, view.objectName(), c.field, c.caption, c.shown, c.width);
        const QLatin1String field(c.field);
        // The debit and credit columns carry a footer sum. Until SetFooterFormats supplies the
        // currency's own pattern, ItDebitFC shows its sum with two to six decimals, while ItDebit
        // uses the local format.
        if (TreasuryColumns::IsDebitOrCredit(c.field)) {
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
            column->SetSummary(platform::ui::SummaryKind::Sum);
            column->SetSummaryFormat(field.endsWith(QLatin1String("FC")) ? QStringLiteral(",0.00####;-,0.00####")
                                                                         : LocalFormat());
        }
    }
    view.SetEditing(false);
    view.SetRowSelect(true);
    view.SetKeyFieldNames(QStringLiteral("JournalID"));
    view.SetShowFooter(true);
}

// The amounts of a line list in the row's own currency format.
void FormatLineFields(TQXCustomForm& form, ClientDataSet& ds)
{
    // The handlers sit on the field objects, so callers attach them again after a reload; on a
    // closed dataset nothing is attached. A handler looks up FormatStr in the current row of ds,
    // which lets lines of different currencies keep their own pattern, and an empty one gives two
    // to six decimals. Both form and ds are captured by reference and must live as long as the
    // fields do.
    if (!ds.Active())
        return;
    for (const char* name : {"ItDebitFC", "ItCreditFC", "ItTotalFC"})
        if (Field* f = ds.FindField(QLatin1String(name)))
            f->OnGetText = [&form, &ds](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString shown = FieldText(ds, "FormatStr");
                form.FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
            };
}

// A footer has one pattern for the whole column, so it follows the chosen currency or the current
// group, not the format of a single row. A column the view does not have is skipped.
void SetFooterFormats(platform::ui::GridView& view, const QString& format)
{
    for (const char* name : {"ItDebitFC", "ItCreditFC"})
        if (platform::ui::GridColumn* c = view.ColumnByFieldName(QLatin1String(name)))
            c->SetSummaryFormat(format);
    for (const char* name : {"ItDebit", "ItCredit"})
        if (platform::ui::GridColumn* c = view.ColumnByFieldName(QLatin1String(name)))
            c->SetSummaryFormat(LocalFormat());
}

// Three object names come from one argument: "grdJournal" gives the label lbgrdJournal, the grid
// gdgrdJournal and the view grdJournal. The columns have to exist before ShowPayMethodNames is
// called, as it works on the PayMethod column. The view is returned, not the grid, so a caller
// that needs the grid must go through the parent widget.
platform::ui::GridView* AddGrid(QWidget* parent, QBoxLayout* layout, const char* name, const char* caption,
                                const char* empty, ClientDataSet* ds, bool journal)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QStringLiteral("lb") + QLatin1String(name));
    layout->addWidget(label);
    auto* grid = new platform::ui::Grid(parent);
    grid->setObjectName(QStringLiteral("gd") + QLatin1String(name));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QLatin1String(name));
    view->SetDataSet(ds);
    AddLineColumns(*view, journal);
    cashbank::ShowPayMethodNames(*view, {"PayMethod"});
    view->SetNoDataText(QString::fromUtf8(empty));
    layout->addWidget(grid, 1);
    return view;
}

TQXBitBtn* Bit(QWidget* parent, QBoxLayout* layout, const char* name, const QString& text)
{
    auto* b = new TQXBitBtn(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    layout->addWidget(b);
    return b;
}

} // namespace

// ---------------------------------------------------------------- options

TTreasuryAutoCollateHForm::TTreasuryAutoCollateHForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("TreasuryAutoCollateHForm"));
    setWindowTitle(QStringLiteral("银行对账处理 - 自动勾对"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 银行存款对账: 自动勾对处理"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* conditions = new QGroupBox(QStringLiteral("自动勾对条件    "), this);
    auto* c = new QVBoxLayout(conditions);
    const auto box = [](QWidget* owner, QBoxLayout* to, const char* name, const char* caption, bool ticked) {
        auto* b = new platform::ui::CheckBox(QString::fromUtf8(caption), owner);
        b->setObjectName(QLatin1String(name));
        b->setChecked(ticked);
        to->addWidget(b);
        return b;
    };
    // These ticks are only the starting values. AutoDialog keeps one instance of the dialog, so a
    // later run opens with the choices the user made last.
    ckDate = box(conditions, c, "ckDate", "日期相同", true);
    ckExplanation = box(conditions, c, "ckExplanation", "摘要相同", false);
    ckPayMethod = box(conditions, c, "ckPayMethod", "结算方式相同", true);
    ckPayNum = box(conditions, c, "ckPayNum", "结算号相同", true);
    layout->addWidget(conditions);
    auto* control = new QGroupBox(QStringLiteral("自动勾对控制    "), this);
    auto* k = new QVBoxLayout(control);
    ckNotNULL = box(control, k, "ckNotNULL", "结算方式与结算号都为空不允许勾对", false);
    layout->addWidget(control);
    layout->addWidget(new QLabel(QStringLiteral("说明：自动勾对的基本条件是金额相等"), this));
    const ListFormBars::DialogButtons buttons =
        ListFormBars::AddDialogButtons(this, layout, QStringLiteral("确认"), QStringLiteral("取消"));
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QAbstractButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

// Called after the dialog has closed, which works because the form keeps the dialog object and its
// check boxes alive.
rec::MatchOptions TTreasuryAutoCollateHForm::Options() const
{
    rec::MatchOptions o;
    o.date = ckDate->isChecked();
    o.explanation = ckExplanation->isChecked();
    o.payMethod = ckPayMethod->isChecked();
    o.payNum = ckPayNum->isChecked();
    o.notNull = ckNotNULL->isChecked();
    return o;
}

// ---------------------------------------------------------------- history

TTreasuryCollateHForm::TTreasuryCollateHForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("TreasuryCollateHForm"));
    setWindowTitle(QStringLiteral("撤销勾对"));
    resize(900, 560);
    cdsData = cashbank::RemoteDataSet(*this, "cdsData", QStringLiteral("QX_FINDocCollate"));
    // Matches no row, so the list has a harmless command until LoadGroups sets the real one.
    cdsData->SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsJournal = cashbank::RemoteDataSet(*this, "cdsJournal", QStringLiteral("QX_FINDocBankJournal"));
    cdsRecord = cashbank::RemoteDataSet(*this, "cdsRecord", QStringLiteral("QX_FINDocBankRecord"));

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 银行存款对账: 历史勾对记录"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    const ListFormBars::SearchRow search = ListFormBars::AddSearchRow(this, layout, QStringLiteral("查找历史勾对记录 - "));
    edValue = search.value;
    edTop = search.top;
    edTop->setValue(m_top);
    // editingFinished also arrives when the field merely loses the focus, so the value is compared
    // with m_top to avoid a needless query.
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        if (edTop->value() != m_top)
            SetTop(edTop->value());
    });
    connect(edValue, &QLineEdit::editingFinished, this, [this] { SetSearch(edValue->text()); });

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("gdData"));
    grdData = grid->CreateView();
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetDataSet(cdsData);
    grdData->SetKeyFieldNames(QStringLiteral("CollateID"));
    grdData->SetEditing(false);
    grdData->SetRowSelect(true);
    const struct {
        const char* field;
        const char* caption;
        bool shown;
        int width;
    } groups[] = {{"AcctCode", "科目代码", true, 80},         {"AcctName", "科目名称", true, 120},
                  {"CurrCode", "货币代码", false, 0},         {"BankName", "银行名称", true, 120},
                  {"BankAccountCode", "银行账号", true, 120}, {"CurrName", "币种", true, 60},
                  {"CollateDebitFC", "借方金额", true, 100},  {"CollateCreditFC", "贷方金额", true, 100},
                  {"CollateDate", "勾对日期", true, 80},      {"Maker", "勾对人", true, 70},
                  {"Remark", "备注", false, 0},               {"TypeDesc", "类型", false, 0}};
    for (const auto& g : groups)
        TreasuryColumns::Add(*grdData, QStringLiteral("grdData"), g.field, g.caption, g.shown, g.width);
    layout->addWidget(grid, 2);
    AttachGrid(grid);
    SetGridView(grdData);
    SetMainDataSet(cdsData);
    // Moving to another group reloads the two line lists. m_loading silences this while LoadGroups
    // and UndoCurrent work on cdsData and the current row is only passing through; both call
    // LoadGroupLines themselves afterwards.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_loading)
            LoadGroupLines();
    };

    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("plBottom"));
    auto* sides = new QHBoxLayout(lower);
    sides->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    grdJournal = AddGrid(lower, left, "grdJournal", "银行存款日记账 - 勾对记录", "", cdsJournal, true);
    grdRecord = AddGrid(lower, right, "grdRecord", "银行对账单 - 勾对记录", "", cdsRecord, false);
    sides->addLayout(left, 5);
    sides->addLayout(right, 4);
    layout->addWidget(lower, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCancel = Bit(this, buttons, "btnCancel", QStringLiteral("撤销勾对(&R)"));
    btnClose = Bit(this, buttons, "btnClose", QStringLiteral("关闭(&C)"));
    layout->addLayout(buttons);
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { UndoCurrent(); });
    connect(btnClose, &QAbstractButton::clicked, this, [this] { accept(); });
}

// One dialog object serves repeated showings, so the groups are queried here and not in the
// constructor; collations made since the last showing then appear. Passing true also clears the
// mark that something was undone.
void TTreasuryCollateHForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    LoadGroups(true);
}

// GroupCommandText(50, "") gives "TOP 50 WHERE (1 = 1) ORDER BY CollateDate DESC, AcctCode,
// CurrCode"; a count of 0 or less leaves out the TOP part and so lists every match. The brackets
// keep a search condition made of several OR terms together as one condition.
QString TTreasuryCollateHForm::GroupCommandText(int top, const QString& condition)
{
    const QString where = condition.isEmpty() ? QStringLiteral("1 = 1") : condition;
    const QString order = QStringLiteral(" ORDER BY CollateDate DESC, AcctCode, CurrCode");
    if (top <= 0)
        return QStringLiteral("WHERE (") + where + QStringLiteral(") ") + order;
    return QStringLiteral("TOP ") + QString::number(top) + QStringLiteral(" WHERE (") + where + u')' + order;
}

// Codes, currency name, bank account and maker must equal the text, while account name and bank
// name need only contain it. Quotes are doubled in the LIKE pattern, so A'B becomes '%A''B%' and
// does not end the literal early. Empty text gives an empty condition, which GroupCommandText
// turns into 1 = 1.
QString TTreasuryCollateHForm::SearchCondition(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString t = cashbank::QuotedText(text);
    QString like = text;
    like.replace(u'\'', QStringLiteral("''"));
    const QString contains = QStringLiteral("'%") + like + QStringLiteral("%'");
    return QStringLiteral("CurrCode = ") + t + QStringLiteral(" OR CurrName = ") + t + QStringLiteral(" OR AcctCode = ") +
           t + QStringLiteral(" OR AcctName LIKE ") + contains + QStringLiteral(" OR BankAccountCode = ") + t +
           QStringLiteral(" OR BankName LIKE ") + contains + QStringLiteral(" OR Maker = ") + t;
}

// The inner block limits the life of the rollback object: m_loading has to be false again before
// LoadGroupLines is called, or that method would return at once and the lines of the old group
// would stay. m_undone is cleared only on opening, so a new search or row limit within the same
// showing does not lose the fact that a group was undone.
void TTreasuryCollateHForm::LoadGroups(bool opening)
{
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        cdsData->Close();
        if (opening)
            m_undone = false;
        cdsData->SetCommandText(GroupCommandText(m_top, m_condition));
        cdsData->Open();
        btnCancel->setEnabled(!cdsData->IsEmpty());
        for (const char* name : {"CollateDebitFC", "CollateCreditFC"})
            if (Field* f = cdsData->FindField(QLatin1String(name)))
                f->OnGetText = [this](Field& field, QString& text, bool) {
                    text = field.IsNull() ? QString() : field.AsString();
                    const QString shown = FieldText(*cdsData, "FormatStr");
                    FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
                };
    }
    LoadGroupLines();
    grdData->setFocus();
}

// A negative count becomes 0, which means no limit: SetTop(-5) lists all matching groups. The
// corrected value is written back so that the edit and m_top agree when editing next ends.
void TTreasuryCollateHForm::SetTop(int top)
{
    m_top = top < 0 ? 0 : top;
    edTop->setValue(m_top);
    LoadGroups(false);
}

// Leaving an empty search field while no search is active does nothing. Clearing an active search
// does query again, because m_condition is still filled at that point.
void TTreasuryCollateHForm::SetSearch(const QString& text)
{
    const QString condition = SearchCondition(text);
    if (condition.isEmpty() && m_condition.isEmpty())
        return;
    m_condition = condition;
    LoadGroups(false);
}

// Lines are read by the CollateID of the current group, with one command text for both sides. The
// amount handlers are attached after each Open, when the fields are there to take them.
void TTreasuryCollateHForm::LoadGroupLines()
{
    if (m_loading)
        return;
    // Without a current group the lists are still reopened, with CollateID = -1, so the lines of
    // the group shown before do not stay on screen.
    int id = -1;
    if (cdsData->Active() && !cdsData->IsEmpty()) {
        id = FieldInt(*cdsData, "CollateID");
        const QString format = FieldText(*cdsData, "FormatStr");
        SetFooterFormats(*grdJournal, format);
        SetFooterFormats(*grdRecord, format);
    }
    const QString text = QStringLiteral("WHERE CollateID = ") + QString::number(id) +
                         QStringLiteral(" ORDER BY DocDate, DocPeriodNo, JournalID");
    for (ClientDataSet* lines : {cdsJournal, cdsRecord}) {
        lines->Close();
        lines->SetCommandText(text);
        lines->Open();
        FormatLineFields(*this, *lines);
    }
}

// Undoes the current group once the user has confirmed with answer 1, and returns true only when
// UndoCollation finished without an exception. It relies on cdsJournal and cdsRecord holding
// exactly the lines of the current group, which LoadGroupLines provides. m_undone tells
// ShowHistory that the lists of the main form are out of date.
bool TTreasuryCollateHForm::UndoCurrent()
{
    if (QXUtils::AskQuestion(QStringLiteral("确定撤销已经勾对的记录？")) != 1 || !cdsData->Active() || cdsData->IsEmpty())
        return false;
    bool done = false;
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        try {
            rec::UndoCollation(*cdsData, *cdsJournal, *cdsRecord);
            m_undone = true;
            done = true;
        } catch (const std::exception& e) {
            // The rollback object is still alive inside this handler, so the flag is lowered by
            // hand; otherwise LoadGroupLines would return without reading the lines again.
            m_loading = false;
            LoadGroupLines();
            QXUtils::ShowWarningInfo(platform::MessageOf(e));
            return false;
        }
    }
    // The block above has ended and m_loading is back to its former value, so the lines of the
    // group that is now current can be read. The undo button goes off when no group is left.
    LoadGroupLines();
    btnCancel->setEnabled(!cdsData->IsEmpty());
    return done;
}

// ---------------------------------------------------------------- reconciliation

TTreasuryCollateBForm::TTreasuryCollateBForm()
{
    setObjectName(QStringLiteral("TreasuryCollateBForm"));
    setWindowTitle(QStringLiteral("银行存款对账"));
    LayoutNo = QStringLiteral("10");
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    // Turns the object type in the current row into a module code and opens that module on the
    // entry number. A type without a module code opens nothing. The field names are parameters
    // because the voucher and its source document differ only in the pair of fields they use.
    const auto open = [this](const char* typeField, const char* entryField) {
        const QString module = QXDllExport::ObjTypeToModuleCode(FieldInt(*cdsData, typeField));
        if (module.isEmpty())
            return;
        AutoRefresh = false;
        QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                                Variant(FieldInt(*cdsData, entryField)));
    };
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅凭证"), QStringLiteral("btnShow"),
                                   QStringLiteral("联查记帐凭证"), [open] { open("ObjType", "DocEntry"); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("原始凭证"), QStringLiteral("btnShowRef"),
                                   QStringLiteral("联查记帐凭证的原始凭证"), [open] { open("BaseType", "BaseEntry"); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("历史勾对"), QStringLiteral("edImport"),
                                   QString(), [this] { ShowHistory(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    // cdsData and cdsSRecord hold the open lines, cdsJournal and cdsRecord the selected ones. The
    // two cdsSave datasets keep the lists as loaded and are what WriteCollation receives. The
    // datasets of one side share a provider, so their rows have the same fields and can move from
    // one list to the other.
    cdsData = RemoteDataSet("cdsData", "QX_FINDocBankJournal");
    cdsSRecord = RemoteDataSet("cdsSRecord", "QX_FINDocBankRecord");
    cdsJournal = RemoteDataSet("cdsJournal", "QX_FINDocBankJournal");
    cdsRecord = RemoteDataSet("cdsRecord", "QX_FINDocBankRecord");
    cdsSaveJournal = RemoteDataSet("cdsSaveJournal", "QX_FINDocBankJournal");
    cdsSaveRecord = RemoteDataSet("cdsSaveRecord", "QX_FINDocBankRecord");
    cdsCollate = RemoteDataSet("cdsCollate", "QX_FINDocCollate");
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    edDate = AddAccountDateStrip(layout, QStringLiteral("银行科目 - "));

    auto* upper = new QHBoxLayout;
    auto* upperLeft = new QVBoxLayout;
    auto* upperRight = new QVBoxLayout;
    auto* lower = new QHBoxLayout;
    auto* lowerLeft = new QVBoxLayout;
    auto* lowerRight = new QVBoxLayout;
    grdData = AddGrid(this, upperLeft, "grdData", "银行存款日记账 - 未勾对记录", "没有需要勾对的银行存款日记账记录",
                      cdsData, true);
    grdSRecord = AddGrid(this, upperRight, "grdSRecord", "银行对账单 - 未勾对记录", "没有需要勾对的银行对账单记录",
                         cdsSRecord, false);
    grdJournal = AddGrid(this, lowerLeft, "grdJournal", "银行存款日记账 - 选择勾对记录",
                         "没有选择准备勾对的银行存款日记账记录", cdsJournal, true);
    grdRecord = AddGrid(this, lowerRight, "grdRecord", "银行对账单 - 选择勾对记录", "没有选择准备勾对的银行对账单记录",
                        cdsRecord, false);
    if (platform::ui::GridColumn* c = grdRecord->ColumnByFieldName(QStringLiteral("ItCredit")))
        c->SetCaption(QStringLiteral("贷方"));
    upper->addLayout(upperLeft, 4);
    upper->addLayout(upperRight, 3);
    lower->addLayout(lowerLeft, 4);
    lower->addLayout(lowerRight, 3);
    layout->addLayout(upper, 1);
    layout->addLayout(lower, 1);
    // AddGrid returns the view, while AttachGrid wants the grid around it, so the grid is reached
    // through the parent; with a parent of another type the call is left out.
    if (auto* g = qobject_cast<platform::ui::Grid*>(grdData->parentWidget()))
        AttachGrid(g);
    SetGridView(grdData);
    SetMainDataSet(cdsData);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("plBottom"));
    auto* bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(4, 2, 4, 2);
    ckJournal = new platform::ui::CheckBox(QStringLiteral("允许日记账相互勾对"), bottom);
    ckJournal->setObjectName(QStringLiteral("ckJournal"));
    bar->addWidget(ckJournal);
    edRemark = new platform::ui::TextEdit(bottom);
    edRemark->setObjectName(QStringLiteral("edRemark"));
    edRemark->setVisible(false);
    bar->addStretch(1);
    btnCollate = ListFormBars::AddCommandButton(this, bottom, bar, QStringLiteral("勾对"), QStringLiteral("btnCollate"),
                                                QString(), [this] { Collate(); });
    btnAutoSelect = ListFormBars::AddCommandButton(this, bottom, bar, QStringLiteral("自动勾对"),
                                                   QStringLiteral("btnAutoSelect"), QString(), [this] { AutoSelect(); });
    layout->addWidget(bottom);

    // A double click in an upper grid selects the current row, and one in a lower grid puts it
    // back among the open lines.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { MoveJournal(true); });
    connect(grdJournal, &QAbstractItemView::doubleClicked, this, [this] { MoveJournal(false); });
    connect(grdSRecord, &QAbstractItemView::doubleClicked, this, [this] { MoveRecord(true); });
    connect(grdRecord, &QAbstractItemView::doubleClicked, this, [this] { MoveRecord(false); });
    Timer = cashbank::FollowRows(this, *cdsData, [this] { UpdateState(); });
    connect(edItAcct, &platform::ui::CustomEdit::EditValueChanged, this, [this] { AccountChanged(); });
    connect(edItCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] { CurrencyChanged(); });
}

TTreasuryCollateBForm::~TTreasuryCollateBForm() = default;

// For a period from 1 to 31 March, 12 April gives 31 March, while 20 March and 10 February both
// give the last day of February. Without a valid start the result is today, unless today lies
// after a valid end.
QDate TTreasuryCollateBForm::DefaultCutOff(const QDate& from, const QDate& to, const QDate& today)
{
    if (to.isValid() && today > to)
        return to;
    return from.isValid() ? from.addDays(-1) : today;
}

void TTreasuryCollateBForm::PrepareModule(bool& canShow)
{
    SetObjType(CollateType);
    // Level 1 allows collating and the history, level 2 the history alone. The level is read once
    // here and UpdateState applies it again on later calls.
    m_level = AccessLevel();
    m_guard = true;
    btnCollate->setEnabled(m_level == 1);
    btnAutoSelect->setEnabled(m_level == 1);
    SetTitle(QStringLiteral("银行存款对账"));
    SetSubTitle(QStringLiteral("处理"));
    // Both selection lists are opened with a condition that matches nothing, to obtain their field
    // structure. The snapshots taken next are what ResetSelected restores, so they have to exist
    // before the first load runs.
    for (ClientDataSet* ds : {cdsJournal, cdsRecord}) {
        ds->SetCommandText(QStringLiteral("WHERE -1=1"));
        ds->Open();
    }
    m_emptyJournal = cdsJournal->Data();
    m_emptyRecord = cdsRecord->Data();
    cashbank::OpenListAccounts(*cdsAccount, *cdsCur, QStringLiteral("WHERE IsBank = 1 AND IsStop = 0 ORDER BY AcctCode"));
    QDate from, to;
    if (ClientDataSet* info = QXDllExport::SysInitInfoData; info && info->Active() && !info->IsEmpty()) {
        from = cashbank::FieldDate(*info, "GLNowPostingFrom");
        to = cashbank::FieldDate(*info, "GLNowPostingTo");
    }
    edDate->SetEditValue(Variant(platform::DateTime::FromDate(
        DefaultCutOff(from, to, QXDllExport::GetSysDate().Date()))));
    TopCount = 0;
    FixedWhereText = QStringLiteral("IsBank = 1 AND CollateTag <> 'Y' AND CollateTag <> 'C'");
    FixedOrderText = QStringLiteral("DocDate, DateIndex");
    OrderText = QStringLiteral("DocSNum, DocPeriodNo, JournalID");
    if (!cdsAccount->IsEmpty()) {
        edItAcct->SetEditValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        AccountChanged();
    }
    WhereDataSet = cdsWhere;
    SaveLayouts = false;
    TChildBrowseForm::PrepareModule(canShow);
    m_guard = false;
}

// Tells whether the balance direction of the currency row equals that of the ledger account. The
// answer belongs to the current row of cdsCur, so the currency must be located before this is
// called.
bool TTreasuryCollateBForm::SameDirection() const
{
    return FieldText(*cdsCur, "BalanceDC") == FieldText(*cdsCur, "AcctDC");
}

QString TTreasuryCollateBForm::CurrencyFormat() const
{
    const QString f = FieldText(*cdsCur, "FormatStr");
    return f.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : f;
}

// Account and currency are required; without them the lists stay as they are. An empty date is
// allowed and simply removes the date limit.
void TTreasuryCollateBForm::LoadData(bool reload)
{
    if (edItAcct->EditValue().IsEmpty() || edItCur->EditValue().IsEmpty())
        return;
    cdsAccount->Locate(QStringLiteral("AcctID"), edItAcct->EditValue());
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    const QString acctCode = FieldText(*cdsAccount, "AcctCode");
    const QString currCode = edItCur->EditValue().ToString();
    const QDate cutOff = edDate->EditValue().IsEmpty() ? QDate() : edDate->EditValue().ToDateTime().Date();
    // The condition is built from the start on each load, so limits of an earlier account,
    // currency or date cannot pile up. A date limit includes the cut-off day itself.
    FixedWhereText = QStringLiteral("IsBank = 1 AND CollateTag <> 'Y' AND CollateTag <> 'C'");
    if (cutOff.isValid())
        FixedWhereText += QStringLiteral(" AND DocDate <= ") + cashbank::IsoDateText(cutOff);
    FixedWhereText += QStringLiteral(" AND AcctCode = ") + cashbank::QuotedText(acctCode) +
                      QStringLiteral(" AND ItCur = ") + cashbank::QuotedText(currCode);
    cashbank::FillCondition(*cdsWhere, acctCode, FieldText(*cdsAccount, "FullName"), currCode,
                            FieldText(*cdsCur, "CurrName"), cutOff, cutOff);
    TChildBrowseForm::LoadData(reload);
    // The footers have to follow a change of currency, and the format comes from the cdsCur row
    // located above.
    const QString format = CurrencyFormat();
    for (platform::ui::GridView* view : {grdData, grdSRecord, grdJournal, grdRecord})
        SetFooterFormats(*view, format);
}

// Completes a load by reading the statement side, since the base load covers cdsData alone. The
// copies for saving are taken while both lists are still whole; rows selected later leave cdsData
// or cdsSRecord but can still be found by id in the copies. Selected lines are then dropped,
// because they belong to the previous load.
void TTreasuryCollateBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (!cdsData->Active())
        return;
    cdsSRecord->Close();
    // The command text is reused as it stands, so both sides obey the same account, currency,
    // cut-off and tag limits. A field added to the condition must therefore exist in both
    // providers.
    cdsSRecord->SetCommandText(cdsData->CommandText());
    cdsSRecord->Open();
    const QString order = QStringLiteral("DocDate;DocPeriodNo;JournalID");
    // Both lists get the same order, and ResetSelected gives it to the selection lists too, so a
    // moved row takes its place by date, period and id.
    cdsData->SetIndexFieldNames(order);
    cdsSRecord->SetIndexFieldNames(order);
    cdsSaveJournal->Close();
    cdsSaveJournal->SetData(cdsData->Data());
    cdsSaveRecord->Close();
    cdsSaveRecord->SetData(cdsSRecord->Data());
    ResetSelected();
    for (ClientDataSet* ds : {cdsData, cdsSRecord, cdsJournal, cdsRecord})
        FormatLineFields(*this, *ds);
    ShowRowCount();
    UpdateState();
}

// Restores the empty snapshots instead of deleting rows one by one, which leaves no deletions
// behind as pending changes. The order and the amount handlers are set again because the data has
// been replaced.
void TTreasuryCollateBForm::ResetSelected()
{
    cdsJournal->SetData(m_emptyJournal);
    cdsRecord->SetData(m_emptyRecord);
    cdsJournal->SetIndexFieldNames(QStringLiteral("DocDate;DocPeriodNo;JournalID"));
    cdsRecord->SetIndexFieldNames(QStringLiteral("DocDate;DocPeriodNo;JournalID"));
    FormatLineFields(*this, *cdsJournal);
    FormatLineFields(*this, *cdsRecord);
}

// With 12 journal and 9 statement rows the message reads "查询到 12 行银行存款日记账， 9 行银行对账单记录。". Only the
// upper lists are counted, so the numbers fall after a collation.
void TTreasuryCollateBForm::ShowRowCount()
{
    if (!cdsData->Active() || !cdsSRecord->Active())
        return;
    m_rowCount = cdsData->IsEmpty() ? QStringLiteral("未查询到银行存款日记账记录")
                                    : QStringLiteral("查询到 ") + QString::number(cdsData->RecordCount()) +
                                          QStringLiteral(" 行银行存款日记账，");
    m_rowCount += cdsSRecord->IsEmpty()
                      ? QStringLiteral("和银行对账单记录。")
                      : u' ' + QString::number(cdsSRecord->RecordCount()) + QStringLiteral(" 行银行对账单记录。");
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellMessage(m_rowCount);
}

// Cancels a waiting timer call first, as this method is also called directly. The voucher buttons
// depend on the current journal row, and a type below 1 counts as none; the other buttons depend
// on the access level alone. The shell action follows btnShow and is set after it.
void TTreasuryCollateBForm::UpdateState()
{
    Timer->stop();
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    Button("btnShow")->setEnabled(rows && FieldInt(*cdsData, "ObjType") >= 1);
    Button("btnShowRef")->setEnabled(rows && FieldInt(*cdsData, "BaseType") >= 1);
    Button("edImport")->setEnabled(m_level == 1 || m_level == 2);
    btnCollate->setEnabled(m_level == 1);
    btnAutoSelect->setEnabled(m_level == 1);
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}

// The listed actions are switched off after the base class has set its own states, so its values
// do not overwrite these.
void TTreasuryCollateBForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    cashbank::DisableListActions({"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy", "BillSetup", "sbAccessories"});
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("sbKJDoc"), Button("btnShow")->isEnabled(), true);
}

// One method serves both directions; toSelected only swaps source and target. MoveRows takes row
// positions counted from 0 while RecNo counts from 1, so the third row is passed as 2. An empty
// source is turned away first, as it has no current row to move.
void TTreasuryCollateBForm::MoveJournal(bool toSelected)
{
    ClientDataSet& from = toSelected ? *cdsData : *cdsJournal;
    if (!from.Active() || from.IsEmpty())
        return;
    rec::MoveRows(from, toSelected ? *cdsJournal : *cdsData, {from.RecNo() - 1});
}

void TTreasuryCollateBForm::MoveRecord(bool toSelected)
{
    ClientDataSet& from = toSelected ? *cdsSRecord : *cdsRecord;
    if (!from.Active() || from.IsEmpty())
        return;
    rec::MoveRows(from, toSelected ? *cdsRecord : *cdsSRecord, {from.RecNo() - 1});
}

// Created on first use with this form as parent, so Qt deletes it together with the form. Keeping
// it also keeps the user's ticks between runs.
TTreasuryAutoCollateHForm& TTreasuryCollateBForm::AutoDialog()
{
    if (!m_auto)
        m_auto = new TTreasuryAutoCollateHForm(this);
    return *m_auto;
}

TTreasuryCollateHForm& TTreasuryCollateBForm::HistoryDialog()
{
    if (!m_history)
        m_history = new TTreasuryCollateHForm(this);
    return *m_history;
}

// The button's enabled state carries the access right, so it is tested here as well for calls that
// do not come from a click.
void TTreasuryCollateBForm::AutoSelect()
{
    if (!btnAutoSelect->isEnabled())
        return;
    if (Run(AutoDialog()) != QDialog::Accepted)
        return;
    AutoMatch(AutoDialog().Options());
}

// Finds pairs among the open lines of both sides and moves them to the selection lists, next to
// any rows already chosen by hand. The group is not written yet; the user can still put rows back
// before Collate.
void TTreasuryCollateBForm::AutoMatch(const rec::MatchOptions& options)
{
    QList<ClientDataSet*> lists{cdsData, cdsSRecord, cdsJournal, cdsRecord};
    for (ClientDataSet* ds : lists)
        ds->DisableControls();
    // The guard runs on the early return below too, so the controls cannot stay disabled. It
    // captures lists by reference, which holds because lists is declared first and therefore
    // destroyed later.
    const auto restore = qScopeGuard([&] {
        for (ClientDataSet* ds : lists) {
            ds->EnableControls();
            if (ds->Active())
                ds->First();
        }
    });
    if (!cdsData->Active() || !cdsSRecord->Active())
        return;
    const QList<rec::Pair> pairs =
        rec::MatchPairs(rec::ReadLines(*cdsData), rec::ReadLines(*cdsSRecord), SameDirection(), options);
    // All row positions are gathered before the first move, because taking out a row shifts those
    // after it. Pairs (0, 2) and (1, 0) give journal {0, 1} and statement {2, 0}; moved one at a
    // time, journal row 1 would already have become row 0.
    QList<int> journal, statement;
    journal.reserve(pairs.size());
    statement.reserve(pairs.size());
    for (const rec::Pair& p : pairs) {
        journal.append(p.journal);
        statement.append(p.statement);
    }
    rec::MoveRows(*cdsData, *cdsJournal, journal);
    rec::MoveRows(*cdsSRecord, *cdsRecord, statement);
}

// Checks the selection and the date in turn, and leaves the lists untouched when a test or the
// write fails, so the user can correct the choice and try again. It returns true only after the
// group has been written.
bool TTreasuryCollateBForm::Collate()
{
    if (!btnCollate->isEnabled())
        return false;
    const rec::Sums sums = rec::SumsOf(*cdsJournal, *cdsRecord);
    // SameDirection and the BeginPeriod test below read the current row of cdsCur, so it is put on
    // the chosen currency first.
    cdsCur->Locate(QStringLiteral("CurrCode"), edItCur->EditValue());
    if (const QString problem = rec::BalanceProblem(sums, SameDirection(), ckJournal->isChecked()); !problem.isEmpty()) {
        QXUtils::ShowWarningInfo(problem);
        return false;
    }
    const QDate today = QXDllExport::GetSysDate().Date();
    ClientDataSet periods;
    periods.SetRemoteServer(QXDllExport::ShellConnection);
    periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    // Looks for the posting period that contains the server's date, both ends included. Without
    // one the group would have no period id, so the collation is refused.
    periods.SetCommandText(QStringLiteral("WHERE PostingFrom <= ") + cashbank::IsoDateText(today) +
                           QStringLiteral(" AND PostingTo >= ") + cashbank::IsoDateText(today));
    periods.Open();
    if (periods.IsEmpty()) {
        QXUtils::ShowWarningInfo(QStringLiteral("当前勾兑日期无效，未查找到当前日期对应的会计期间。"));
        return false;
    }
    rec::Group group;
    group.periodID = FieldInt(periods, "PeriodID");
    // The first period itself is accepted: with BeginPeriod 5, period 4 is refused and period 5
    // passes.
    if (group.periodID < FieldInt(*cdsCur, "BeginPeriod")) {
        QXUtils::ShowWarningInfo(QStringLiteral("当前勾兑日期不能小于出纳系统的启用会计期间。"));
        return false;
    }
    group.acctID = edItAcct->EditValue().ToInt();
    group.currCode = edItCur->EditValue().ToString();
    group.remark = edRemark->EditValue().IsEmpty() ? QString() : edRemark->EditValue().ToString();
    // Collects the ids by row number, so the current record of the selection lists does not move
    // while they are read.
    const auto ids = [](ClientDataSet& ds) {
        QList<int> out;
        const int key = ds.FieldByName(QStringLiteral("JournalID")).Index();
        for (int row = 0; row < ds.RecordCount(); ++row)
            out.append(ds.ValueAt(row, key).ToInt());
        return out;
    };
    // The wait scope lives inside the try block, so it has already ended when the handler shows
    // its warning.
    try {
        QXDllExport::WaitScope wait;
        rec::WriteCollation(*cdsCollate, *cdsSaveJournal, *cdsSaveRecord, ids(*cdsJournal), ids(*cdsRecord), group, sums);
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(platform::MessageOf(e));
        return false;
    }
    // The selected rows have left the upper lists, and merging makes that their settled state, so
    // the lists show the remaining open lines without a new query. This comes after the write,
    // because a failed write must leave the selection as it was.
    cdsData->MergeChangeLog();
    cdsSRecord->MergeChangeLog();
    ResetSelected();
    // The permission to collate journal lines with each other is given for one group at a time, so
    // the tick is taken back after success.
    ckJournal->setChecked(false);
    edRemark->SetEditValue(Variant(QString()));
    ShowRowCount();
    return true;
}

// The id of the current journal line is noted before the dialog runs, because the reload
// afterwards loses the position. A value of 0 stands for no current line.
void TTreasuryCollateBForm::ShowHistory()
{
    if (!Button("edImport")->isEnabled())
        return;
    TTreasuryCollateHForm& d = HistoryDialog();
    const int current = cdsData->Active() && !cdsData->IsEmpty() ? FieldInt(*cdsData, "JournalID") : 0;
    Run(d);
    // Only an undone group makes the lists out of date, so a visit that merely looks at the
    // history keeps them and the selection as they were. After a reload the former line is looked
    // up again if there was one.
    if (d.Undone()) {
        LoadData(true);
        if (current > 0)
            cdsData->Locate(QStringLiteral("JournalID"), Variant(current));
    }
}
