#pragma once
// What the voucher entry form's commands and save decide without the form:
// the reading of the module parameters, the look-ups by voucher date and
// number, the condition of the waiting vouchers of a sign-off mode, the
// condition record the detailed ledger ("F062") is opened with and the
// print rows handed to the printing module ("PRTB").
//
// Dates enter SQL as ISO literals ('2026-03-31'); texts as quoted literals
// with embedded quotes doubled (EntryData::Quoted).

#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QString>
#include <functional>

class TFinVoucherDM;

namespace FinVoucherMRules {

// ---- module parameters

enum class OpenAction {
    SignOff,   // open the value's voucher for approval, review or signing
    Copy,      // a new voucher copied from the value's voucher
    Reverse,   // a new voucher reversing the value's voucher
    Entry,     // open the value's voucher for entry
    Base,      // the bill form's own handling ("C": a new voucher)
};

struct ModuleParams {
    QString moduleMode;    // the form's ModuleMode ("B" and "O" read as "E")
    QString voucherMode;   // the data module's VoucherMode
    OpenAction action = OpenAction::Base;
    bool remarkReadOnly = false;
};

// mode "Approve", "Check", "Cashier": SignOff in that mode; "C" with
// "Copy" or "Redoc": Copy or Reverse in entry mode; "B", "O", "E": Entry;
// any other: Base. Entry and Base make the remark read only.
ModuleParams ReadModuleParams(const QString& mode, const QString& subMode);

// ---- look-ups

// QX_FINPostingPeriods' command for the period containing the date.
QString PeriodOfDateCommand(const QDate& date);
// The find list's condition for the vouchers of a period, or "(PeriodID =
// -1)" when no period was found (an invalid from).
QString PeriodVouchersCondition(const QDate& from, const QDate& to);
// The header provider's command for another voucher or template (DocEntry
// differs) of the same period (periodID below 0: of any period), word and
// number; a null word matches the ones without one.
QString DuplicateNumberCommand(int docEntry, int periodID, const platform::Variant& numCa, const QString& docNum);
// The navigation condition of the vouchers waiting for the mode's step:
// "Cashier" unsigned, "Check" unchecked (both approved and unposted), any
// other unapproved and unposted.
QString SignOffNavigationWhere(const QString& mode);

// ---- detailed ledger

inline constexpr int LedgerDataType = 1001;
// The structure of the condition record cdsOpenWhere.
void CreateLedgerCondition(platform::ClientDataSet& record);
// The record emptied, then one row for the account in the period (all
// currencies, base currency sysCur, levels 1 to 10, posted and frozen
// vouchers included), posted and merged; its packet as XML text.
QString LedgerConditionPacket(platform::ClientDataSet& record, int acctID, int periodID, const QString& sysCur);

// ---- printing

// For each of the first lineCount rows of lines, one row appended to print
// (which is open, usually without rows): every field takes the value of
// the header's same-named field, then of the line's (line values win).
// Read-only flags of print's fields are lifted first; lines' position is
// kept; print's change log is merged.
void FillPrintRows(platform::ClientDataSet& print, const platform::ClientDataSet& header,
                   platform::ClientDataSet& lines, int lineCount);

// ---- the save check

// Where a failed check puts the focus: an editor of the header or the
// auxiliary panel ("edDocNum", "edPayMethod", ...), a grid column (its
// field name) or the grid.
struct CheckFocus {
    enum Kind { None, Editor, Column, Grid };
    Kind kind = None;
    QString name;
};

// What the check reads of the form.
struct SaveCheckInput {
    QString docNumText;      // the number editor's text
    QString docDateText;     // the date editor's text
    bool projectReadOnly = false;   // the lines cannot be edited now
    bool cashFlowRequired = false;
    bool settlementRequired = false;
    bool dropCarriedLine = false;   // character 1 of CAcctEnterOption
    QString itemCaption;            // the account set's item word
    // The text the code label of slot 1 .. 8 shows.
    std::function<QString(int slot)> slotLabel;
};

struct SaveCheckOutcome {
    bool ok = false;
    // A header failure the form shows itself (CheckErrorText stays empty);
    // a line failure is in the module's CheckErrorText.
    QString warning;
    CheckFocus focus;
};

// The form's check before every save, on the module's voucher: number,
// date and lines present; nothing more while the lines are read only; the
// period of the date (into the header's PeriodID) and no other voucher of
// that period with the same word and number (both through publicData, the
// form's scratch dataset); a carried blank last line dropped; each line's
// explanation (line 1), account, amount, cash-flow assignment, settlement
// and required check items, the last three only on an unposted voucher;
// unassigned cash lines that do not cancel out; the word's account rules
// for a voucher neither made by the system nor approved. The line
// position is restored on success and on a broken word rule.
SaveCheckOutcome RunSaveCheck(TFinVoucherDM& dm, platform::ClientDataSet& publicData, const SaveCheckInput& in);

// The last of lineCount lines of lines deleted when it holds no debit, no
// credit and no account code (an entry row that took only carried fields);
// true when it went.
bool DropEmptyLastLine(platform::ClientDataSet& lines, int lineCount);

} // namespace FinVoucherMRules
