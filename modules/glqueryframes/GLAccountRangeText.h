#pragma once
// The account range of a GL frame's condition record as condition texts,
// one rule for the frames that pick a begin and an end account from the
// chart (BeginAcctCode/EndAcctCode decide which ends are set,
// BeginLevelCode/EndLevelCode are compared). Every level code enters as a
// quoted literal with its quotes doubled (ShellText::Quoted); the end bound
// of a range is the end level code followed by "A", so that codes going on
// from the end account's code with digits fall inside it.

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace glqueryframes {

struct AccountRange {
    QString beginCode, endCode;     // account codes (empty: that end is open)
    QString beginLevel, endLevel;   // their level codes

    // Reads the four fields of a condition record (absent or null: empty).
    static AccountRange Of(const platform::ClientDataSet& where);
    bool Empty() const { return beginCode.isEmpty() && endCode.isEmpty(); }
};

// The range on the chart of accounts joined as TA: "(TA.LevelCode Like
// 'x%') " for one account (or equal codes, or one end only), "(TA.LevelCode
// >= 'x' AND TA.LevelCode <= 'yA') " for two; empty without an account.
QString RangeOnAccounts(const AccountRange& range);

// @AcctWhere of a balance batch: the range on TA, "(TA.IsNode = 1) AND "
// in front with onlyIsNode, "(TA.Frozen = 0) AND " in front without
// frozen (either alone when there is no range), wrapped as " AND (" ... ")
// "; empty when nothing restricts.
QString AccountWhereOnAccounts(const AccountRange& range, bool onlyIsNode, bool frozen);

// The range on the result rows, appended to a level condition: equal codes
// " AND (LevelCode = 'x' OR AcctType <=0 ) " (the account itself), two
// codes " AND ((LevelCode >= 'x' AND LevelCode <= 'yA') OR AcctType <=0 ) ",
// one end " AND (LevelCode Like 'x%' OR AcctType <=0 ) "; empty without an
// account. Rows of AcctType 0 or below (type and total rows) always pass.
QString RangeOnRows(const AccountRange& range);

// The display condition on the result rows of a condition record:
// "IsNode = 1" with OnlyIsNode, else "(Levels >= b AND Levels <= e)" (in a
// second pair of brackets with doubleBrackets), " AND Frozen = 0" without
// Frozen, then RangeOnRows.
QString LevelWhere(const platform::ClientDataSet& where, bool doubleBrackets);

// The row filter for rows without an account code: one account (or equal
// codes, or one end) "(LevelCode Like 'x%' OR AcctType <=0 ) ", two codes
// "((LevelCode >= 'x' AND LevelCode <= 'yA') OR AcctType <=0 ) ", wrapped as
// "((" ... ") OR (AcctType = 9))"; empty without an account.
QString BalanceRowWhere(const AccountRange& range);

} // namespace glqueryframes
