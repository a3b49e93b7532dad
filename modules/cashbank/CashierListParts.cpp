/*
 * Holds the data set, grid and shell steps that several cashier lists have in common, as free
 * functions that keep no state of their own. OpenListAccounts fills a pair of data sets, one row
 * per account and one row per account and currency, and ChooseAccountCurrency later narrows the
 * second to the chosen account. FollowRows and ReloadKeepingPosition work together through the
 * controls' lock: row moves made during a reload do not run the state update.
 */
#include "modules/cashbank/CashierListParts.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"

#include "framework/ListFormBars.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QSet>
#include <QTimer>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace cashbank {

bool OpenListAccounts(ClientDataSet& accounts, ClientDataSet& currencies, const QString& commandText)
{
    accounts.SetCommandText(commandText);
    accounts.Open();
    const bool any = !accounts.IsEmpty();
    if (!any) {
        accounts.Append();
        for (const char* f : {"CAccountID", "AcctID"})
            accounts.FieldByName(QLatin1String(f)).SetAsInteger(-100);
        for (const char* f : {"CurrCode", "CurrName", "AcctCode", "AcctName", "FullName", "AcctCodeName"}) {
            Field& field = accounts.FieldByName(QLatin1String(f));
            // Lifted before the write, since some of these fields may be read-only in the data set
            // while the placeholder needs a text in each.
            field.SetReadOnly(false);
            field.SetAsString(QStringLiteral("无"));
        }
        accounts.FieldByName(QStringLiteral("AcctDC")).SetAsString(QStringLiteral("D"));
        // Looked up with FindField because an account list may come without a statement direction.
        if (Field* f = accounts.FindField(QStringLiteral("BalanceDC")))
            f->SetAsString(QStringLiteral("D"));
        accounts.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(0);
        accounts.Post();
    }
    // The copy must come before the reduction below. From the rows (1, RMB), (1, USD), (2, RMB)
    // the currencies keep all three while accounts ends with two; copied afterwards, account 1
    // would lose USD.
    currencies.SetData(accounts.Data());
    // The placeholder's −100 does not match either, so the currency list stays empty until
    // ChooseAccountCurrency sets another filter.
    currencies.SetFilter(QStringLiteral("AcctID = -1"));
    currencies.SetFiltered(true);
    QSet<int> seen;
    accounts.First();
    const Field& id = accounts.FieldByName(QStringLiteral("AcctID"));
    while (!accounts.Eof()) {
        if (seen.contains(id.AsInteger())) {
            // Delete leaves the cursor on the row that followed, so the loop goes on without Next;
            // calling it here would skip a row unchecked.
            accounts.Delete();
            continue;
        }
        seen.insert(id.AsInteger());
        accounts.Next();
    }
    // The placeholder and the deletions become part of the base data, so they do not remain as
    // pending changes.
    accounts.MergeChangeLog();
    // Searches the reduced rows, where an account is present only with its first currency: one
    // read as USD, then RMB is found here under USD only.
    if (!accounts.Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur)))
        accounts.Last();
    return any;
}

QString ChooseAccountCurrency(ClientDataSet& accounts, ClientDataSet& currencies, const Variant& acct, const Variant& shown)
{
    // An empty or unknown account filters on −1, which leaves no rows and gives an empty answer;
    // AccountChanged then skips its load.
    const bool known = !acct.IsEmpty() && accounts.Locate(QStringLiteral("AcctID"), acct);
    currencies.SetFilter(QStringLiteral("AcctID = %1").arg(known ? acct.ToInt() : -1));
    if (currencies.IsEmpty())
        return {};
    // The shown currency is kept if the new account has it, so switching between two USD accounts
    // stays on USD. The second Locate runs only when that fails.
    if (shown.IsEmpty() || !currencies.Locate(QStringLiteral("CurrCode"), shown))
        if (!currencies.Locate(QStringLiteral("CurrCode"), Variant(QXDllExport::SysValues.SysCur)))
            currencies.First();
    return currencies.FieldByName(QStringLiteral("CurrCode")).AsString();
}

platform::ui::LookupComboBox* AccountLookup(QWidget* parent, const char* name, ClientDataSet* list, const char* key,
                                           const char* shown)
{
    auto* box = new platform::ui::LookupComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->SetListDataSet(list);
    box->SetKeyFieldNames(QLatin1String(key));
    box->SetListFieldNames(QLatin1String(shown));
    box->SetShowListHeader(false);
    return box;
}

void FillCondition(ClientDataSet& ds, const QString& acctCode, const QString& acctName, const QString& currCode,
                   const QString& currName, const QDate& begin, const QDate& end)
{
    // Closing and dropping the old fields and definitions lets the same data set be filled again
    // for each printing or drill-down.
    ds.Close();
    ds.ClearFields();
    auto& defs = ds.GetFieldDefs();
    defs.Clear();
    defs.Add(QStringLiteral("AcctID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("AcctCode"), platform::FieldType::WideString, 128);
    defs.Add(QStringLiteral("AcctName"), platform::FieldType::WideString, 128);
    defs.Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    defs.Add(QStringLiteral("CurrName"), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("BeginDate"), platform::FieldType::Date);
    defs.Add(QStringLiteral("EndDate"), platform::FieldType::Date);
    ds.CreateDataSet();
    ds.Append();
    const auto text = [&ds](const char* name, const QString& value) {
        if (!value.isEmpty())
            ds.FieldByName(QLatin1String(name)).SetAsString(value);
    };
    text("AcctCode", acctCode);
    text("AcctName", acctName);
    text("CurrCode", currCode);
    text("CurrName", currName);
    if (begin.isValid())
        ds.FieldByName(QStringLiteral("BeginDate")).SetAsDateTime(platform::DateTime::FromDate(begin));
    if (end.isValid())
        ds.FieldByName(QStringLiteral("EndDate")).SetAsDateTime(platform::DateTime::FromDate(end));
    ds.Post();
    ds.MergeChangeLog();
}

QTimer* FollowRows(QObject* owner, ClientDataSet& data, const std::function<void()>& update)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(QStringLiteral("Timer"));
    timer->setSingleShot(true);
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, owner, update);
    data.AfterScroll = [timer, update](ClientDataSet& ds) {
        // A reload (controls off) ends with its own state update: the
        // grid's selection still names rows of the data before it.
        if (ds.ControlsDisabled())
            return;
        // Moves at 0, 50 and 100 ms run update at 0, because the timer is idle, and then once at
        // 300, because each start begins the 200 ms anew. A single move therefore updates twice,
        // at once and after 200 ms.
        if (!timer->isActive())
            update();
        timer->start();
    };
    return timer;
}

void ReloadKeepingPosition(TChildBrowseForm& form, ClientDataSet& data, const QString& keyField,
                           const std::function<void()>& after)
{
    // The key and record number are read before Close, while the old row can still be reached.
    // With no old row, recNo stays 0 and the reload ends on the last row.
    const bool had = data.Active() && !data.IsEmpty();
    const Variant key = had ? data.FieldByName(keyField).Value() : Variant();
    const int recNo = had ? data.RecNo() : 0;
    form.BeginGridUpdate();
    data.DisableControls();
    try {
        data.Close();
        data.Open();
        // Runs before the row is sought, so the position is found among the rows as this step
        // leaves them, and still under both locks.
        after();
        // If the row at record 5 of 10 is gone, the cursor goes to the new record 5. If it was
        // record 10 and 9 remain, 10 exceeds the count and the last row is taken.
        if (!had || !data.Locate(keyField, key)) {
            if (recNo > 0 && recNo <= data.RecordCount())
                data.SetRecNo(recNo);
            else
                data.Last();
        }
        form.ShowRowCount();
    } catch (...) {
        // Both locks are released here too, in reverse order of taking them; otherwise a failed
        // Open would leave the grid frozen. The error still goes on to the caller.
        data.EnableControls();
        form.EndGridUpdate();
        throw;
    }
    data.EnableControls();
    form.EndGridUpdate();
}

void ShowPayMethodNames(platform::ui::GridView& view, std::initializer_list<const char*> fields)
{
    ClientDataSet* list = nullptr;
    if (QXDllExport::ListData) {
        try {
            list = QXDllExport::ListData->DataSourceByName(QStringLiteral("PayMethod")).DataSet();
        } catch (const std::exception&) {
            // A shell without this list is no error: the null list is passed on to each column
            // below.
            list = nullptr;
        }
    }
    for (const char* field : fields)
        platform::ui::SetListColumn(view.ColumnByFieldName(QLatin1String(field)), list, "PayMethod", "PayMthDesc");
}

platform::ui::Grid* AddReportGrid(QWidget* form, QBoxLayout* layout, ClientDataSet* data, const QString& key,
                                  const std::vector<ReportColumn>& columns)
{
    platform::ui::Grid* grid = ListFormBars::AddSplitGrid(form, layout, QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(key);
    view->SetEditing(false);
    view->SetRowSelect(true);
    // Columns are created in the order given. A hidden one is created as well and only made
    // invisible, so it can still be found by its field.
    for (const ReportColumn& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        if (c.figure)
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c.hidden)
            column->SetVisible(false);
    }
    return grid;
}

void DisableListActions(std::initializer_list<const char*> actions)
{
    // Without a shell there are no actions to change, and the call does nothing.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        for (const char* action : actions)
            shell->SetActionState(QLatin1String(action), false, true);
}

void OpenConditionList(const QString& module, int parentHandle, const QString& packetXml)
{
    QXDllExport::WaitScope wait;
    QXDllExport::LockShellUpdate();
    try {
        QXDllExport::OpenModule(module, parentHandle, QStringLiteral("S:W"), QString(), Variant(packetXml));
    } catch (...) {
        // The update lock, unlike the wait scope, is not tied to a scope, so it is released by
        // hand on both paths; missing it here would leave the shell locked after a failed opening.
        QXDllExport::UnlockShellUpdate(true);
        throw;
    }
    QXDllExport::UnlockShellUpdate(true);
}

} // namespace cashbank
