#pragma once
// The write-off's rules without widgets: the opening of the chosen check
// item, the ticking of voucher lines with its two sums, and the rows a
// write-off writes. All amounts are exact decimals (NULL counts as 0) and
// are compared exactly.
//
// Sides: a line is a debit line when ItDebit is not 0, else a credit line.
// A ticked line adds its open amount (amount − cleared, foreign currency)
// to its own side only; unticking takes it off again. The opening's
// foreign remainder starts the sum of the account's own side.
//
//   TickState state;
//   state.StartLoad(direction, format, ReadOpening(openings, direction));
//   TickOutcome o = state.Tick(lines, askSystemLine);  // the current row of lines
//   state.CanWriteOff();                                // count > 0 and the sums equal
//   WriteOffRows rows = PrepareWriteOff(state, lines, openings, history, maker, date);

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>

namespace platform {
class ClientDataSet;
}

namespace contrareconcile::writeoff {

// A field as an exact decimal; NULL, a missing field and blanks are 0.
platform::Decimal Amount(const platform::ClientDataSet& ds, const char* field);

// The openings of the chosen item summed in the account's direction:
// rows whose InitDC is the direction add, others subtract.
struct Opening {
    platform::Decimal local, foreign, localCleared, foreignCleared;
    platform::Decimal Remainder() const { return foreign - foreignCleared; }
};
Opening ReadOpening(platform::ClientDataSet& openings, const QString& direction);

// The check-item columns a format entry ("S:Y" …) compares, in format order.
struct ItemMark {
    const char* entry;
    const char* column;
    bool text;   // a code (NULL as ""), else an id (NULL as 0)
};
extern const ItemMark kItemMarks[9];

enum class TickOutcome {
    Ticked,
    Unticked,
    Cleared,        // "此笔分录已经清算完成，不可以重复清算！"
    Declined,       // the system-line question answered "否"
    OtherItem,      // "此分录核销项目与已选择分录核销项目不一致，不可以与此分录核销！"
};
// The message of a refused tick; empty for the others.
QString TickMessage(TickOutcome outcome);

extern const QString kSystemLineQuestion;   // "此项为系统自动产生分录，是否继续进行手工核销！"

class TickState {
public:
    // A new load: no tick, the reference emptied, the system-line agreement
    // withdrawn, the sums the opening's remainder on the account's side.
    void StartLoad(const QString& direction, const QString& format, const Opening& opening);

    // Ticks or unticks the current row of lines (ComeAndGoTag inverted and
    // posted). ask answers the system-line question (true: go on); it is
    // asked once per load, before the first system-made line is ticked.
    TickOutcome Tick(platform::ClientDataSet& lines, const std::function<bool()>& ask);

    int Count() const { return m_count; }
    const platform::Decimal& DebitFC() const { return m_debitFC; }
    const platform::Decimal& CreditFC() const { return m_creditFC; }
    const Opening& OpeningSums() const { return m_opening; }
    bool SystemLineAgreed() const { return m_systemAgreed; }
    bool Balanced() const { return m_debitFC == m_creditFC; }
    bool CanWriteOff() const { return m_count > 0 && Balanced(); }
    // How the sums are drawn: plain (nothing ticked, no opening remainder),
    // unequal (red) or equal (blue, with a beep).
    enum class Looks { Plain, Unequal, Equal };
    Looks SumLooks() const;

private:
    bool SameItem(const platform::ClientDataSet& lines) const;
    void TakeReference(const platform::ClientDataSet& lines);

    QString m_direction, m_format;
    Opening m_opening;
    int m_count = 0;
    platform::Decimal m_debitFC, m_creditFC;
    bool m_systemAgreed = false;
    QHash<QString, QString> m_reference;   // column -> value as compared
};

// A line's side and amounts.
struct LineSide {
    bool debit;
    platform::Decimal amount, amountFC;
};
LineSide SideOf(const platform::ClientDataSet& lines);
// A line is cleared in full when its foreign cleared amount equals its
// foreign amount on its side.
bool ClearedInFull(const platform::ClientDataSet& lines);

// Writes the client side of a write-off into the three lists (each in
// its change log): with an opening remainder every opening is cleared in
// full and gets a history row (DocEntry -1, DocIt its InitID); every ticked
// line not yet cleared in both currencies is cleared in full and gets a
// history row of the amount it clears. History rows carry
// ComeAndGoCheckID -1 until the write-off id is known. Returns whether the
// openings were cleared.
struct WriteOffWrite {
    bool openingsCleared = false;
    int lines = 0;      // lines cleared
    int historyRows = 0;
};
WriteOffWrite PrepareWriteOff(const TickState& state, platform::ClientDataSet& lines, platform::ClientDataSet& openings,
                              platform::ClientDataSet& history, const QString& maker, const QDate& date);
// The write-off id into every history row, and the row ids firstRecord,
// firstRecord + 1, … in row order.
void SetWriteOffIds(platform::ClientDataSet& history, int id, int firstRecord);

} // namespace contrareconcile::writeoff
