#pragma once
// The parts the cashier's lists share (the journal list engine, the bank
// opening-item lists, the bank daily reports and the funds position): the
// account and currency look-ups (the active accounts of the list's account
// provider reduced to one row per ledger account, beside them every
// account-and-currency row filtered to the chosen account), the one-row
// condition table of printing and drill-down, the 200 ms timer that makes
// the command states follow the row, and the reload that keeps the row.

#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QTimer;
class QWidget;
class TChildBrowseForm;

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform

namespace platform::ui {
class Grid;
class GridView;
class LookupComboBox;
} // namespace platform::ui

namespace cashbank {

// Opens accounts with commandText; without rows appends the placeholder
// "无" (keys −100, direction "D", 0 digits), which is never stored. Copies
// every row into currencies (filtered to no account), reduces accounts to
// the first row of each AcctID and positions it on the local currency
// (else the last row). Answers whether real accounts were read.
bool OpenListAccounts(platform::ClientDataSet& accounts, platform::ClientDataSet& currencies, const QString& commandText);

// Filters currencies to the rows of account acct (none when accounts has
// not that account) and positions them on shown, else the local currency,
// else the first row. Answers the currency found, empty without rows.
QString ChooseAccountCurrency(platform::ClientDataSet& accounts, platform::ClientDataSet& currencies,
                              const platform::Variant& acct, const platform::Variant& shown);

// A look-up box on list by key, showing the field shown, without header.
platform::ui::LookupComboBox* AccountLookup(QWidget* parent, const char* name, platform::ClientDataSet* list,
                                           const char* key, const char* shown);

// Makes ds the one-row condition table (AcctID, AcctCode, AcctName,
// CurrCode, CurrName, BeginDate, EndDate) with the values given (empty
// texts and invalid dates stay NULL); its change log is merged.
void FillCondition(platform::ClientDataSet& ds, const QString& acctCode, const QString& acctName, const QString& currCode,
                   const QString& currName, const QDate& begin, const QDate& end);

// The timer "Timer" (200 ms, single shot, owned by owner) that runs update
// after the last of a burst of row moves of data; the first move runs it at
// once. Moves while data's controls are off (a reload) are left to the
// reload. The caller clears data.AfterScroll before data goes.
QTimer* FollowRows(QObject* owner, platform::ClientDataSet& data, const std::function<void()>& update);

// Reopens data with its command text and runs after (the list's after-load
// step), back on the row of the same keyField value, else the same record
// number, else the last row; the grid and the controls are locked meanwhile.
void ReloadKeepingPosition(TChildBrowseForm& form, platform::ClientDataSet& data, const QString& keyField,
                           const std::function<void()>& after);

// The columns of view on the given pay-method fields show the method's
// description (PayMthDesc) from the shell's list "PayMethod"; without the
// list (or the column) they show the stored number.
void ShowPayMethodNames(platform::ui::GridView& view, std::initializer_list<const char*> fields);

// One column of a report grid; right-aligned ones hold figures.
struct ReportColumn {
    const char* field;
    const char* caption;
    int width;
    bool figure;
    bool hidden = false;
};

// The read-only report grid "gdbData" of form added to layout, its view
// "grdData" on data keyed by key, whole rows selected, with the columns
// (object names "col" + field). The caller attaches the grid to its form.
platform::ui::Grid* AddReportGrid(QWidget* form, QBoxLayout* layout, platform::ClientDataSet* data, const QString& key,
                                  const std::vector<ReportColumn>& columns);

// The shell's actions named off (shown, disabled); by default those the
// reports have no use for: no demand, part or price look-up, no user sort
// and no find.
void DisableListActions(std::initializer_list<const char*> actions = {"sbDemandList", "sbPartQuery", "sbLastPrice",
                                                                      "sbSortBy", "DataFind"});

// Opens the list module (the cash journal "FCJL", the bank journal "FBJL",
// the bank statement "FBJR") in its "S:W" mode on the one-row condition
// packet packetXml (FillCondition's), the shell's updates locked meanwhile
// and released also when the opening fails.
void OpenConditionList(const QString& module, int parentHandle, const QString& packetXml);

} // namespace cashbank
