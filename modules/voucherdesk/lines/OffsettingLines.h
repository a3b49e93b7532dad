#pragma once
// The offsetting lines of GL vouchers and voucher templates: one engine for
// the pick list of the lines a line may name as its offsetting line
// (cdsOffsettingAcct, VoucherLineRules::DefineOffsettingList), kept in step
// when a line is posted, and the repair of the lines' references and of
// line 1's explanation when a line is deleted. What the two modules do
// differently is in Options; the guards around a call (loading, the
// module's own busy flag, a closed list) stay with the module.

#include "platform/data/ClientDataSet.h"

#include <QString>

namespace OffsettingLines {

struct Options {
    // Every row of the lines gets a list row, the blank rows after the
    // lines too (else only the counted lines).
    bool listBlankRows = false;
    // A row without a line number shows it as 0, and a posted line stores
    // 0 for it (else it stays empty).
    bool missingNumberIsZero = false;
    // A reference that moves up with its line takes the account and
    // explanation of the line it now names (else only its number changes).
    bool repointToLine = false;
};

// A module's lines and list; busy is set while the engine edits the lines
// itself (the module's after-post handler then leaves the list alone).
struct Lines {
    platform::ClientDataSet& items;
    platform::ClientDataSet& list;
    bool& busy;
    int lineCount;
    Options options;
};

// "2   - 6601     - 销售费用": the line number padded to 3, the code to 8
// (longer texts are not cut), the name.
QString LineText(const QString& number, const QString& code, const QString& name);

// The list anew from the lines, read in place; the list's filter is off and
// its controls held meanwhile, both back also on failure. A cursor outside
// the lines then goes to the first one.
void RebuildList(const Lines& lines);

// The current line's row of the list (found by its DocIt, else appended):
// its number (ItNum), account and texts.
void PostLineRow(const Lines& lines);

// After line deletedDocIt went and the later ones moved up by one: the
// references to it are cleared, those to later lines follow them; the
// cursor comes back to its line.
void RepairReferences(const Lines& lines, int deletedDocIt);

// After line 1 went: the new line 1 takes its explanation when it has none
// of its own. handlers, when given, is cleared meanwhile (the module's
// field handlers stay quiet) and set back after.
void CarryFirstExplanation(const Lines& lines, int deletedDocIt, const QString& explanation, bool* handlers = nullptr);

} // namespace OffsettingLines
