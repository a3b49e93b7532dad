#pragma once
// The account range of a batch print of the general or the detailed
// ledger, as the account-range dialog TFinGLPrintForm ("科目选择") gives it
// back, and the dialog's entry point.

#include "platform/core/DateTime.h"

#include <QString>
#include <functional>

class QWidget;

namespace GLPrintRange {

// What the book proposes in the dialog.
struct Proposal {
    int beginLevels = 1;
    int endLevels = 1;
    int beginYear = 0;
    int beginPeriod = 1;
    int endYear = 0;
    int endPeriod = 12;
    bool onlyIsNode = false;
};

// The dialog's record after OK, the periods resolved.
struct Range {
    int beginLevels = 1;
    int endLevels = 1;
    int beginAcctID = 0;
    QString beginCode, beginLevelCode;
    int endAcctID = 0;
    QString endCode, endLevelCode;
    int beginYear = 0, beginPeriod = 0, beginPeriodID = 0;
    platform::DateTime beginDate;
    QString beginPeriodCode;
    int endYear = 0, endPeriod = 0, endPeriodID = 0;
    platform::DateTime endDate;
    QString endPeriodCode;
    bool onlyIsNode = false;           // "仅打印明细科目"
    bool noMovement = true;            // ck1 "不打印无发生额的科目"
    bool noMovementNoBalance = false;  // false when ck1 is ticked, else ck2

    // "LevelCode >= 'b' AND LevelCode <= 'eA' AND Levels >= x AND Levels <= y"
    // (level codes as quoted literals; the "A" after the end code takes in
    // the end account's descendants).
    QString AccountFilter() const;
    // The account list's command text: "WHERE IsNode = 1 AND " (leaf
    // accounts only) or "WHERE 1 = 1 AND " + AccountFilter() +
    // " ORDER BY AcctType, LevelCode".
    QString AccountCommandText() const;
};

// Shows TFinGLPrintForm modally over owner with the proposal; true on OK
// with range filled, false on cancel. Tests replace it with SetRangeAsker
// (an empty function restores the dialog).
bool AskRange(QWidget* owner, const Proposal& proposal, Range& range);
using RangeAsker = std::function<bool(QWidget* owner, const Proposal& proposal, Range& range)>;
void SetRangeAsker(RangeAsker asker);

} // namespace GLPrintRange
