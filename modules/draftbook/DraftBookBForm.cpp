/*
 * Shows the cheques in a grid, narrowed by a drop-down tree of accounts, currencies, cheque types
 * and books, and starts buying, take-out, editing, deletion and printing. The chosen tree node and
 * the query dialog each give a condition; LoadData joins them into FixedWhereText, the base form
 * loads, and AfterLoadData adds display texts and summary rows. Summary rows sit in the same
 * dataset as the cheques and are told apart by a negative CheckID, which the commands on a cheque
 * test for. m_level, set in PrepareModule, decides which buttons UpdateState enables. The dialogs
 * are created on first use and kept, and a change they report leads to a reload.
 */
#include "modules/draftbook/DraftBookBForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/draftbook/CheckNumbers.h"
#include "modules/draftbook/DraftBookActions.h"
#include "modules/draftbook/DraftBookDialogs.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/TreePopupEdit.h"
#include "platform/sql/SqlLiteral.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::FieldType;
using platform::Variant;

namespace {

// Null, missing and blank fields all come back as the empty string.
QString Text(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

TDraftBookBForm::TDraftBookBForm()
{
    setObjectName(QStringLiteral("DraftBookBForm"));
    setWindowTitle(QStringLiteral("支票管理"));
    LayoutNo = QStringLiteral("1");
    // The navigation lambdas read cdsData when clicked, so they can be handed over here although
    // the dataset is created further down.
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { if (cdsData->Active()) First(); }, [this] { if (cdsData->Active()) Prior(); },
        [this] { if (cdsData->Active()) Next(); }, [this] { if (cdsData->Active()) Last(); });
    // The object names in the second column are the keys by which Button() finds these buttons
    // later. A name changed here has to be changed in UpdateState, DeleteCheque and EditCheque as
    // well.
    const struct {
        const char* text;
        const char* name;
        const char* hint;
        void (TDraftBookBForm::*action)();
    } commands[] = {{"购置支票", "sbBuy", "购置支票", &TDraftBookBForm::BuyBooks},
                    {"领用支票", "sbUser", "领用支票", &TDraftBookBForm::TakeOut},
                    {"修改", "btnEdit", "修改领用支票", &TDraftBookBForm::EditCheque},
                    {"删除", "btnDelete", "删除领用支票", &TDraftBookBForm::DeleteCheque},
                    {"支票套打", "sbPrintDoc", "套打领用支票", &TDraftBookBForm::PrintCheques}};
    for (const auto& c : commands) {
        // Copied out of the table because the table is local to the constructor, while the lambda
        // lives on with the button.
        const auto action = c.action;
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), [this, action] { (this->*action)(); });
    }
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("购置支票"), toolbar));
    edCheck = new platform::ui::TreePopupEdit(toolbar);
    edCheck->setObjectName(QStringLiteral("edCheck"));
    // The text cannot be typed; it changes through a chosen node, LoadData or a rebuilt tree.
    edCheck->SetReadOnly(true);
    edCheck->setMinimumWidth(320);
    edCheck->SetPopupHeight(360);
    tools->addWidget(edCheck);
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINDocCheck"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    cdsBankAccount = CreateClientDataSet(QStringLiteral("cdsBankAccount"));
    platform::ui::DataTreeView* tree = edCheck->Tree();
    tree->setObjectName(QStringLiteral("tvCheck"));
    tree->SetKeyField(QStringLiteral("ID"));
    tree->SetParentField(QStringLiteral("PID"));
    tree->SetListField(QStringLiteral("Desc"));
    // Nodes with a null PID are the top level, so "全部银行支票" stands beside the accounts and not
    // above them.
    tree->SetRootValue(Variant::Null());
    // RecNo() counts from 1, while m_node and ValueAt() count rows from 0, hence the 1 taken off.
    connect(edCheck, &platform::ui::TreePopupEdit::NodeChosen, this, [this] {
        ListFormBars::Run(this, [this] { ChooseNode(cdsBankAccount->RecNo() - 1); });
    });
    cdsPrintWhere = CreateClientDataSet(QStringLiteral("cdsPrintWhere"));
    cdsPrintData = CreateClientDataSet(QStringLiteral("cdsPrintData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    // Summary rows get CheckIDs of their own, so the key stays unique with them in the grid.
    tvData->SetKeyFieldNames(QStringLiteral("CheckID"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    // Several rows can be selected for printing; UpdateState switches deletion off in that case.
    tvData->SetMultiSelect(true);
    const platform::ui::ColumnSpec columns[] = {{"CheckID", "序号", 50, false},        {"BankName", "银行名称", 110, true},
                   {"BankAccountCode", "银行账号", 130, true}, {"CheckType", "支票类型", 70, true},
                   {"DocDate", "领用日期", 85, true},      {"DocNum", "支票号码", 170, true},
                   {"AcctCode", "科目代码", 70, true},     {"FullName", "科目名称", 110, true},
                   {"CurrCode", "币种代码", 50, false},    {"CurrName", "币种", 50, true},
                   {"DocStatus", "单据状态", 50, false},   {"CheckStatus", "支票状态", 60, true},
                   {"LimitMoney", "使用限额", 100, true},  {"CheckMoney", "金额", 100, true},
                   {"Maker", "制单", 60, true},            {"MakeDate", "制单日期", 85, true},
                   {"DeciDigit", "小数位", 40, false},     {"FormatStr", "格式", 40, false}};
    platform::ui::AddColumns(*tvData, QStringLiteral("grdData"), columns);
    // Text colours by status; the summary rows' backgrounds.
    auto* taken = new platform::ui::GridStyle(this);
    // The styles have the form as their parent and so outlive the handler below, which returns
    // plain pointers to them.
    taken->SetTextColor(Qt::blue);
    auto* written = new platform::ui::GridStyle(this);
    written->SetTextColor(QColor(0, 128, 0));
    auto* voided = new platform::ui::GridStyle(this);
    voided->SetTextColor(Qt::red);
    auto* subtotal = new platform::ui::GridStyle(this);
    subtotal->SetColor(QColor(255, 255, 225));
    auto* total = new platform::ui::GridStyle(this);
    total->SetColor(QColor(225, 238, 225));
    // Reads the asked row through ValueAt(), as the row being drawn need not be the current
    // record. It compares the stored codes such as "A", not the texts that AfterLoadData sets for
    // display.
    tvData->OnGetContentStyle = [=, this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        const platform::Field* id = cdsData->FindField(QStringLiteral("CheckID"));
        const platform::Field* status = cdsData->FindField(QStringLiteral("CheckStatus"));
        const platform::Field* type = cdsData->FindField(QStringLiteral("CheckType"));
        if (!id || !status || !type)
            return nullptr;
        // A negative CheckID marks a summary row. insertRow fills CheckType for a subtotal and
        // leaves it empty for a total, and that tells the two backgrounds apart.
        if (cdsData->ValueAt(row, id->Index()).ToInt() < 0)
            return cdsData->ValueAt(row, type->Index()).ToString().isEmpty() ? total : subtotal;
        const QString s = cdsData->ValueAt(row, status->Index()).ToString();
        return s == u"A" ? taken : s == u"C" ? written : s == u"D" ? voided : nullptr;
    };
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { EditCheque(); }); });
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    TimerScroll = new QTimer(this);
    TimerScroll->setObjectName(QStringLiteral("TimerScroll"));
    TimerScroll->setSingleShot(true);
    TimerScroll->setInterval(200);
    connect(TimerScroll, &QTimer::timeout, this, [this] {
        TimerScroll->stop();
        UpdateState();
    });
    // The first scroll after a pause updates the buttons at once; those that follow within 200 ms
    // just restart the timer, whose end brings one last update. Scrolls at 0, 100 and 200 ms give
    // updates at 0 and at 400 ms.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (Loading())
            return;
        if (!TimerScroll->isActive())
            UpdateState();
        TimerScroll->start();
    };
}

// The handler uses the form's members, so it is taken off before they go; a scroll while the base
// class is being torn down would otherwise still call it.
TDraftBookBForm::~TDraftBookBForm()
{
    cdsData->AfterScroll = nullptr;
}

// Gives null for a name that no button has. The callers use the result without a test, so they may
// pass just the names from the constructor's table.
QToolButton* TDraftBookBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Everything the base class needs for loading is set before its PrepareModule is called at the
// end.
void TDraftBookBForm::PrepareModule(bool& canShow)
{
    SetObjType(draftbook::ChequeListType);
    m_level = AccessLevel();
    SetTitle(QStringLiteral("支票管理"));
    SetSubTitle(QStringLiteral("清单"));
    BuildAccountTree();
    TopCount = 0;
    // Beginning with account, currency and cheque type keeps the rows of a group together.
    // AfterLoadData closes a group when one of these changes, so another leading order would split
    // it into several subtotals.
    FixedOrderText = QStringLiteral("AcctCode, CurrCode, CheckType, DocNum, BuyDate, DocDate");
    // Creates the query dialog without showing it, to take its initial condition for the first
    // load.
    QueryCondition = QueryDialog().WhereText;
    OrderText.clear();
    TChildBrowseForm::PrepareModule(canShow);
}

void TDraftBookBForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

void TDraftBookBForm::UpdateShellActions()
{
    // The base class sets its states first, so that those set below are the ones that remain.
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : {"sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy"})
            shell->SetActionState(QLatin1String(action), false, true);
}

// Flattens the books into tree rows of four levels, each ID being its parent's ID plus one key.
// Account 12, currency RMB, type 1 and book 7 give "12.", "12.RMB.", "12.RMB.1." and
// "12.RMB.1.7.". The dots keep account 1 with currency 23 apart from account 12 with currency 3.
void TDraftBookBForm::BuildAccountTree()
{
    ClientDataSet books(QStringLiteral("cdsCheckGroup"));
    draftbook::OpenOn(books, QStringLiteral("QX_FINDocCheckGroup"),
                      QStringLiteral("WHERE 1 = 1 ORDER BY AcctCode, CurrCode, CheckType, BeginNum"));
    // The field list is emptied as well because the tree is built again after books were bought,
    // and the definitions would otherwise be added twice.
    cdsBankAccount->Close();
    cdsBankAccount->GetFieldDefs().Clear();
    for (const char* name : {"ID", "PID", "Desc", "FullDesc"})
        cdsBankAccount->GetFieldDefs().Add(QLatin1String(name), FieldType::WideString, 128);
    cdsBankAccount->GetFieldDefs().Add(QStringLiteral("AcctID"), FieldType::Integer);
    cdsBankAccount->GetFieldDefs().Add(QStringLiteral("CurrCode"), FieldType::WideString, 8);
    cdsBankAccount->GetFieldDefs().Add(QStringLiteral("CheckType"), FieldType::WideString, 1);
    cdsBankAccount->GetFieldDefs().Add(QStringLiteral("CheckGroupID"), FieldType::Integer);
    cdsBankAccount->CreateDataSet();
    QSet<QString> ids;
    const auto add = [&](const QString& id, const QString& pid, const QString& desc, const QString& full,
                         const Variant& acct, const Variant& curr, const Variant& type, const Variant& book) {
        // Books of one account, currency or type repeat their parent nodes; the first book creates
        // them and the later ones pass here.
        if (ids.contains(id))
            return;
        ids.insert(id);
        cdsBankAccount->AppendRecord({Variant(id), pid.isEmpty() ? Variant::Null() : Variant(pid), Variant(desc),
                                      Variant(full), acct, curr, type, book});
    };
    // Has to be the first row: NodeCondition takes row 0 as "no restriction". Its ID has no dot
    // and so cannot meet that of an account.
    add(QStringLiteral("0"), QString(), QStringLiteral("全部银行支票"), QStringLiteral("全部银行支票"), Variant::Null(),
        Variant::Null(), Variant::Null(), Variant::Null());
    for (books.First(); !books.Eof(); books.Next()) {
        const QString acct = Text(books, "AcctID");
        const QString curr = Text(books, "CurrCode");
        const QString type = Text(books, "CheckType");
        const QString bank = Text(books, "BankName");
        const QString currName = Text(books, "CurrName");
        const QString typeText = draftbook::CheckTypeText(type);
        const QString a = acct + u'.';
        const QString c = a + curr + u'.';
        const QString t = c + type + u'.';
        const QString b = t + Text(books, "CheckGroupID") + u'.';
        const QString pattern = Text(books, "FormatNum");
        // With the pattern "ZP****" and the numbers 1 and 20 this gives "支票号码：ZP0001 - ZP0020".
        const QString bookDesc = QStringLiteral("支票号码：") +
                                 draftbook::FormatNumber(pattern, books.FieldByName(QStringLiteral("BeginNum")).Value().ToInt64()) +
                                 QStringLiteral(" - ") +
                                 draftbook::FormatNumber(pattern, books.FieldByName(QStringLiteral("EndNum")).Value().ToInt64());
        const Variant vAcct(acct.toInt());
        // The keys a level does not fix are left null, and NodeCondition turns just the filled
        // ones into conditions.
        add(a, QString(), bank, bank, vAcct, Variant::Null(), Variant::Null(), Variant::Null());
        add(c, a, currName, bank + u'-' + currName, vAcct, Variant(curr), Variant::Null(), Variant::Null());
        add(t, c, typeText, bank + u'-' + currName + u'-' + typeText, vAcct, Variant(curr), Variant(type),
            Variant::Null());
        add(b, t, bookDesc, bank + u'-' + bookDesc, vAcct, Variant(curr), Variant(type),
            Variant(Text(books, "CheckGroupID").toInt()));
    }
    cdsBankAccount->MergeChangeLog();
    edCheck->Tree()->SetDataSet(cdsBankAccount);
    cdsBankAccount->First();
    // A row number from the old tree means nothing in the new one, so the choice falls back to all
    // cheques.
    m_node = 0;
    edCheck->SetEditValue(Variant(QStringLiteral("全部银行支票")));
}

// Builds the filter from the keys stored in the node's row: an account node restricts AcctID
// alone, a book node all four fields. Row 0, a row out of range and a closed tree give an empty
// text, which LoadData leaves out.
QString TDraftBookBForm::NodeCondition(int node) const
{
    if (!cdsBankAccount->Active() || node <= 0 || node >= cdsBankAccount->RecordCount())
        return {};
    // ValueAt() takes the row as an argument, so the tree's current record is not moved. The
    // fields were created by BuildAccountTree, so no test for null is made.
    const auto value = [&](const char* name) {
        const platform::Field* f = cdsBankAccount->FindField(QLatin1String(name));
        return cdsBankAccount->ValueAt(node, f->Index());
    };
    QString where = QStringLiteral("AcctID = ") + QString::number(value("AcctID").ToInt());
    if (!value("CurrCode").IsNull())
        where += QStringLiteral(" AND CurrCode = ") + platform::sql::QuotedLiteral(value("CurrCode").ToString());
    if (!value("CheckType").IsNull())
        where += QStringLiteral(" AND CheckType = ") + platform::sql::QuotedLiteral(value("CheckType").ToString());
    if (!value("CheckGroupID").IsNull())
        where += QStringLiteral(" AND CheckGroupID = ") + QString::number(value("CheckGroupID").ToInt());
    return where;
}

void TDraftBookBForm::ChooseNode(int node)
{
    // Kept as a member so that later reloads apply the same node.
    m_node = node;
    LoadData(true);
}

void TDraftBookBForm::LoadData(bool reload)
{
    // A button update still waiting from the old rows is dropped; AfterLoadData makes a new one.
    TimerScroll->stop();
    if (cdsBankAccount->Active() && m_node >= 0 && m_node < cdsBankAccount->RecordCount()) {
        const platform::Field* f = cdsBankAccount->FindField(QStringLiteral("FullDesc"));
        // Shows FullDesc, which names the bank too, since the short text of a node is not clear
        // outside its tree.
        edCheck->SetEditValue(cdsBankAccount->ValueAt(m_node, f->Index()));
    }
    QString where;
    const QString node = NodeCondition(m_node);
    // Each part gets its own brackets, so that an OR inside the query's condition cannot reach
    // past the node's. An empty part is left out, and with both empty there is no restriction.
    for (const QString& part : {QueryCondition, node})
        if (!part.trimmed().isEmpty())
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + u'(' + part + u')';
    FixedWhereText = where;
    TChildBrowseForm::LoadData(reload);
}

void TDraftBookBForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (!cdsData->Active())
        return;
    // The number format is taken from the dataset's FormatStr, with two decimals when that is
    // empty. insertRow copies FormatStr into the summary rows so that their sums look like the
    // amounts above them.
    const auto money = [this](platform::Field& field, QString& text, bool) {
        if (field.IsNull()) {
            text.clear();
            return;
        }
        const QString f = Text(*cdsData, "FormatStr");
        text = f.isEmpty() ? QString::number(field.AsFloat(), 'f', 2) : platform::FieldFormat::FormatFloat(f, field.AsFloat());
    };
    for (const char* name : {"LimitMoney", "CheckMoney"})
        if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
            f->OnGetText = money;
    if (platform::Field* f = cdsData->FindField(QStringLiteral("CheckType")))
        f->OnGetText = [this](platform::Field& field, QString& text, bool) {
            // The test for null is needed because CheckTypeText gives 普通支票 for an unknown type,
            // and a total row, which has no type, would show it.
            text = field.IsNull() ? QString() : draftbook::CheckTypeText(field.AsString());
        };
    if (platform::Field* f = cdsData->FindField(QStringLiteral("CheckStatus")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = draftbook::CheckStatusText(field.AsString());
        };
    if (cdsData->IsEmpty() || (!ShowSubtotals && !ShowTotals)) {
        UpdateState();
        return;
    }
    // Summary rows: a "小计" after each cheque type of an account and
    // currency, a "合计" after each account and currency; client rows only.
    struct Sums {
        // Both sums run side by side: typeSums restarts at each subtotal and groupSums at each
        // total.
        Decimal limit, money;
    } typeSums, groupSums;
    QString acct, curr, type, bank, bankCode, currName, format;
    bool started = false;
    // A null amount counts as zero.
    const auto sum = [](const ClientDataSet& ds, const char* name) {
        const platform::Field* f = ds.FindField(QLatin1String(name));
        return f && !f->IsNull() ? Decimal::FromVariant(f->Value()) : Decimal();
    };
    // Writes one summary row in front of the current record, with the texts of the group just
    // ended. These variables are captured by reference, so the call has to come before the loop
    // takes over the next row's values.
    const auto insertRow = [&](bool subtotalRow, const Sums& s) {
        // The record count grows with each inserted row, so the IDs do not repeat: a list of 3
        // rows gets -4, then -5.
        const int id = -(cdsData->RecordCount() + 1);
        // At the end of the data there is no row to insert before. After the Post and Next below
        // the dataset is at its end again, so a total written there lands after its subtotal.
        if (cdsData->Eof())
            cdsData->Append();
        else
            cdsData->Insert();
        cdsData->FieldByName(QStringLiteral("CheckID")).SetAsInteger(id);
        cdsData->FieldByName(QStringLiteral("DocNum")).SetAsString(subtotalRow ? QStringLiteral("小计") : QStringLiteral("合计"));
        if (subtotalRow)
            cdsData->FieldByName(QStringLiteral("CheckType")).SetAsString(type);
        cdsData->FieldByName(QStringLiteral("BankName")).SetAsString(bank);
        cdsData->FieldByName(QStringLiteral("BankAccountCode")).SetAsString(bankCode);
        cdsData->FieldByName(QStringLiteral("CurrName")).SetAsString(currName);
        cdsData->FieldByName(QStringLiteral("CurrCode")).SetAsString(curr);
        cdsData->FieldByName(QStringLiteral("FormatStr")).SetAsString(format);
        // A sum of zero stays null and is shown as an empty cell.
        if (!s.limit.IsZero())
            cdsData->FieldByName(QStringLiteral("LimitMoney")).SetValue(s.limit.ToVariant());
        if (!s.money.IsZero())
            cdsData->FieldByName(QStringLiteral("CheckMoney")).SetValue(s.money.ToVariant());
        cdsData->Post();
        cdsData->Next();   // past the summary row, onto the row it stands before
    };
    cdsData->DisableControls();
    try {
        cdsData->First();
        // Goes round once more at the end of the data, with empty keys, to close the last type and
        // group. Rows of 100 and 50 in type "1" and 30 in type "2" of one account and currency
        // give subtotals of 150 and 30 and a total of 180.
        while (true) {
            const bool end = cdsData->Eof();
            const QString rowAcct = end ? QString() : Text(*cdsData, "AcctID");
            const QString rowCurr = end ? QString() : Text(*cdsData, "CurrCode");
            const QString rowType = end ? QString() : Text(*cdsData, "CheckType");
            if (started) {
                // A new account or currency also ends the type, even when the next row has the
                // same one; otherwise two accounts would share a subtotal.
                const bool groupBreak = end || rowAcct != acct || rowCurr != curr;
                if (groupBreak || rowType != type) {
                    if (ShowSubtotals)
                        insertRow(true, typeSums);
                    // Reset even when subtotals are not shown, so the sums do not depend on the
                    // options.
                    typeSums = {};
                }
                if (groupBreak) {
                    if (ShowTotals)
                        insertRow(false, groupSums);
                    groupSums = {};
                }
            }
            if (end)
                break;
            started = true;
            acct = rowAcct;
            curr = rowCurr;
            type = rowType;
            bank = Text(*cdsData, "BankName");
            bankCode = Text(*cdsData, "BankAccountCode");
            currName = Text(*cdsData, "CurrName");
            format = Text(*cdsData, "FormatStr");
            // insertRow has come back to this row by now, so the amounts read are the cheque's
            // own.
            const Decimal limit = sum(*cdsData, "LimitMoney");
            const Decimal amount = sum(*cdsData, "CheckMoney");
            typeSums.limit = typeSums.limit + limit;
            typeSums.money = typeSums.money + amount;
            groupSums.limit = groupSums.limit + limit;
            groupSums.money = groupSums.money + amount;
            cdsData->Next();
        }
        // The summary rows never reach a delta.
        cdsData->MergeChangeLog();
        cdsData->First();
    } catch (...) {
        // Controls have to be enabled again on the way out of an error too, or the grid would stay
        // frozen.
        cdsData->EnableControls();
        throw;
    }
    cdsData->EnableControls();
    UpdateState();
}

// Keeps the position by row number, not by cheque: after deleting row 5 the cheque that moved up
// into row 5 is current. When the new list is shorter than that, the record stays where the load
// left it.
void TDraftBookBForm::ReloadKeepingRow()
{
    TimerScroll->stop();
    QXDllExport::WaitScope wait;
    const int row = cdsData->Active() ? cdsData->RecNo() : 0;
    LoadData(true);
    if (cdsData->Active() && row > 0 && row <= cdsData->RecordCount())
        cdsData->SetRecNo(row);
}

// Level 1 enables buying, levels 1 and 2 take-out, editing and deletion; printing asks just for
// rows. The buttons must exist, so this cannot run before the constructor has built the toolbar.
void TDraftBookBForm::UpdateState()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const bool changes = m_level == 1 || m_level == 2;
    Button("sbBuy")->setEnabled(m_level == 1);
    Button("sbUser")->setEnabled(changes);
    Button("btnEdit")->setEnabled(changes && rows);
    Button("btnDelete")->setEnabled(changes && rows && tvData->SelectedRowCount() <= 1);
    Button("sbPrintDoc")->setEnabled(rows);
}

void TDraftBookBForm::DeleteCheque()
{
    if (!Button("btnDelete")->isEnabled() || !cdsData->Active() || cdsData->IsEmpty())
        return;
    // Subtotals and totals are rows like the others to the dataset, but there is no cheque behind
    // them.
    if (cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger() <= 0)
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除当前支票使用信息？")) != 1)
        return;
    // The text is kept and shown after the reload, so the message appears over the list as the
    // server now has it, also when another user's change caused the failure.
    QString failure;
    try {
        draftbook::DeleteCheque(*cdsData);
    } catch (const platform::Error& e) {
        failure = e.Message();
    }
    ReloadKeepingRow();
    if (!failure.isEmpty())
        QXUtils::ShowErrorInfo(failure);
}

void TDraftBookBForm::PrintCheques()
{
    IQXShell* shell = QXDllExport::ShellIntf;
    if (!shell || !cdsData->Active() || cdsData->IsEmpty())
        return;
    const QList<Variant> ids = tvData->SelectedValues(QStringLiteral("CheckID"));
    if (ids.isEmpty())
        return;
    QXDllExport::WaitScope wait;
    // Locate() below moves the current record, so the row is noted here and set again at the end.
    const int row = cdsData->RecNo();
    cdsPrintWhere->Close();
    cdsPrintWhere->GetFieldDefs().Clear();
    cdsPrintWhere->GetFieldDefs().Add(QStringLiteral("CheckID"), FieldType::Integer);
    cdsPrintWhere->GetFieldDefs().Add(QStringLiteral("PrintTemplateID"), FieldType::WideString, 128);
    cdsPrintWhere->CreateDataSet();
    cdsPrintData->Close();
    cdsPrintData->GetFieldDefs().Clear();
    cdsPrintData->GetFieldDefs().Add(QStringLiteral("CheckID"), FieldType::Integer);
    cdsPrintData->GetFieldDefs().Add(QStringLiteral("XMLData"), FieldType::WideMemo);
    cdsPrintData->CreateDataSet();
    // A one-row packet of each selected cheque, on the cheque provider's
    // structure.
    ClientDataSet cdsCheck(QStringLiteral("cdsCheck"));
    draftbook::OpenOn(cdsCheck, QStringLiteral("QX_FINDocCheck"), QStringLiteral("WHERE -1=1"));
    cdsData->DisableControls();
    for (const Variant& id : ids) {
        // Leaves out selected summary rows and IDs that are no longer in the list.
        if (id.ToInt() <= 0 || !cdsData->Locate(QStringLiteral("CheckID"), id))
            continue;
        // The same dataset is used for each cheque, so it is emptied to keep one row per packet.
        cdsCheck.EmptyDataSet();
        cdsCheck.Append();
        for (int i = 0; i < cdsCheck.FieldCount(); ++i) {
            platform::Field& target = cdsCheck.Fields(i);
            // Copied by field name; what the list does not carry stays as Append left it.
            if (const platform::Field* source = cdsData->FindField(target.FieldName()))
                target.SetValue(source->Value());
        }
        cdsCheck.Post();
        cdsCheck.MergeChangeLog();
        cdsPrintWhere->AppendRecord({id, Variant(Text(*cdsData, "PrintTemplateID"))});
        cdsPrintData->AppendRecord({id, Variant(cdsCheck.XMLData())});
    }
    cdsData->EnableControls();
    // Stays empty when just summary rows were selected, and then no print module is opened.
    if (!cdsPrintWhere->IsEmpty()) {
        const int handle = shell->OpenModule(QStringLiteral("PRTB"), Handle(), QStringLiteral("O"),
                                             QStringLiteral("支票套打"), Variant(draftbook::ChequeTemplateType));
        if (handle > 0) {
            // The template of the last cheque added is the one passed as TemplateID, while each
            // row of cdsPrintWhere still carries its own.
            cdsPrintWhere->Last();
            const QString templateID = Text(*cdsPrintWhere, "PrintTemplateID");
            shell->SetFormParams(handle, QStringLiteral("S"), QStringLiteral("XMLData"), Variant(QStringLiteral("CheckID")));
            shell->SetFormParams(handle, QStringLiteral("Value"), QStringLiteral("TemplateID"), Variant(templateID));
            shell->SetFormParams(handle, QStringLiteral("D"), QStringLiteral("DATA"), PacketWithoutChangeLog(*cdsPrintData));
            shell->SetFormParams(handle, QStringLiteral("D"), QStringLiteral("WHERE"), PacketWithoutChangeLog(*cdsPrintWhere));
            shell->SetFormParams(handle, QStringLiteral("R"), QStringLiteral("KeyFieldName"), Variant(QStringLiteral("CheckID")));
        }
    }
    cdsPrintWhere->Close();
    cdsPrintData->Close();
    if (row > 0 && row <= cdsData->RecordCount())
        cdsData->SetRecNo(row);
}

TDraftBookFindForm& TDraftBookBForm::QueryDialog()
{
    // One dialog serves the whole life of the form, so the criteria are still there at the next
    // call.
    if (!m_query)
        m_query = new TDraftBookFindForm(this);
    return *m_query;
}

void TDraftBookBForm::Find()
{
    TDraftBookFindForm& query = QueryDialog();
    if (query.exec() != QDialog::Accepted)
        return;
    QueryCondition = query.WhereText;
    // The summary options take effect through the reload, as AfterLoadData is where the rows are
    // built.
    ShowSubtotals = query.ckSum->isChecked();
    ShowTotals = query.ckTotal->isChecked();
    ReloadKeepingRow();
}

void TDraftBookBForm::BuyBooks()
{
    if (!BookList)
        BookList = new TFinBuyCheckBForm(this);
    BookList->CanChange = m_level == 1 || m_level == 2;
    BookList->Changed = false;
    BookList->setGeometry(geometry());
    BookList->LoadData();
    BookList->exec();
    // The tree is rebuilt before the reload because LoadData reads the node from it. The rebuild
    // also resets the choice, so the list then shows all cheques that meet the query.
    if (BookList->Changed) {
        BuildAccountTree();
        ReloadKeepingRow();
    }
}

void TDraftBookBForm::TakeOut()
{
    if (!TakeOutDialog)
        TakeOutDialog = new TFinUseCheckSForm(this);
    TakeOutDialog->CanTake = m_level == 1 || m_level == 2;
    TakeOutDialog->Prepare();
    TakeOutDialog->exec();
    // No new tree is needed here: its nodes show a book's first and last number, which a take-out
    // does not change.
    if (TakeOutDialog->Taken)
        ReloadKeepingRow();
}

void TDraftBookBForm::EditCheque()
{
    if (!cdsData->Active() || cdsData->IsEmpty() || cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger() <= 0)
        return;
    // A double click arrives here without going through the button, so its state is tested again
    // and the user gets a message.
    if (!Button("btnEdit")->isEnabled()) {
        QXUtils::ShowInformation(QStringLiteral("请在购置支票中进行操作。"));
        return;
    }
    if (!ChequeDialog)
        ChequeDialog = new TFinUseCheckEForm(this);
    ChequeDialog->RightLevel = m_level;
    // The dialog is reused, so the cheque, the level and the list's command are set anew before
    // each Prepare().
    ChequeDialog->CheckID = cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger();
    ChequeDialog->ListCommandText = cdsData->CommandText();
    ChequeDialog->Prepare();
    ChequeDialog->exec();
    if (ChequeDialog->Changed)
        ReloadKeepingRow();
}

void TDraftBookBForm::resizeEvent(QResizeEvent* event)
{
    TChildBrowseForm::resizeEvent(event);
    edCheck->SetPopupWidth(std::max(200, edCheck->width() - 4));
    // Four fifths of the form's height but at least 120; the division comes first and drops the
    // rest, so 604 gives 480.
    edCheck->SetPopupHeight(std::max(120, height() / 5 * 4));
}
