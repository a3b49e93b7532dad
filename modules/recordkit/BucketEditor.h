#pragma once
// The bucket editor shared by the ageing condition frames: the rules on the
// list of 12 slots (AgeingBuckets.h) as the drop-down grid edits it, the
// grid's two columns, and the bucket columns of a report's list.
//
// Rules, on every post of the list (typed or by code):
// - a title cannot be emptied on a bucket but the last ("输入标题无效！");
// - the last bucket's days may be "---" or a whole number without a leading
//   zero, every other bucket's a whole number ("输入天数无效！");
// - a title posted in the first spare slot makes it the new open-ended last
//   bucket ("---"); emptying the last bucket's title removes it and makes the
//   one before open-ended;
// - while the editor is open the focus never reaches a slot past the first
//   spare one, and stays on the title of a row without one.
// Where the frames differ, BucketRules names it.

#include "modules/recordkit/AgeingBuckets.h"

#include <QPair>
#include <QStringList>

#include <functional>

class QObject;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class GridColumn;
class GridView;
} // namespace platform::ui

namespace recordkit {

// A bound: a whole number above 0 without a leading zero that fits an int.
bool WholeNumber(const QString& text, int* value = nullptr);

struct BucketRules {
    // Days are refused on the first spare slot (else a bound typed there
    // makes it a bucket without a title).
    bool daysOnBucketsOnly = false;
    // A post on the first spare slot without a title leaves the slot empty.
    bool emptySpareSlot = false;
};

class BucketEditor {
public:
    BucketEditor(platform::ClientDataSet& days, BucketRules rules);

    // Puts the rules on the list's fields and its AfterPost / AfterScroll
    // (after LoadBuckets or FillDefaultBuckets made its fields); afterPost
    // runs after the rules of every post but the editor's own.
    void Attach(std::function<void()> afterPost = {});
    // The grid's focus rule while the editor is open.
    void GuardFocus(platform::ui::GridView& grid, QObject* context);
    // The grid's columns "标题" and "天数" (once).
    static void AddColumns(platform::ui::GridView& grid);

    // Reads the count, text and titles from the list's rows.
    const BucketState& Rebuild();
    const BucketState& State() const { return m_state; }
    // Edits the current row and posts; a refused value cancels the edit and
    // returns false with its message.
    bool Post(const std::function<void()>& edit, QString& errorText);
    // The cell (row 1-based, column 0 title / 1 days) the focus may take
    // when it goes to (row, column).
    QPair<int, int> AllowedCell(int row, int column) const;

    bool open = false;

private:
    void Posted();

    platform::ClientDataSet& m_days;
    BucketRules m_rules;
    BucketState m_state;
    bool m_adjusting = false;
};

// The bucket columns of a report's list after the load: the columns of the
// buckets past titles (up to before, the count of the last rebuild) are
// freed; each bucket i gets a column per name pattern ("BalanceSUM%1"),
// created with base's width when missing, titled titles[i - 1]; place, when
// set, positions it. With data set, a bucket field the list lacks gets no
// column. Returns the new count.
int RebuildBucketColumns(platform::ui::GridView& grid, const QStringList& titles, int before,
                         const QStringList& patterns, const QString& base,
                         const std::function<void(platform::ui::GridColumn&, int bucket)>& place = {},
                         const platform::ClientDataSet* data = nullptr);

} // namespace recordkit
