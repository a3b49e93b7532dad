/*
 * Keeps a list of day buckets consistent while a grid or code edits it. Field validators refuse a
 * bad value, then the AfterPost hook calls Posted, which adds or removes the last bucket before
 * the caller's callback runs. The rules judge a row against the count in m_state, so Rebuild has
 * to fill it before editing starts. m_adjusting silences the hooks during the editor's own posts,
 * and open limits the focus rules to the time the drop-down is in use. RebuildBucketColumns stands
 * apart and fits a report grid's columns to the bucket titles.
 */
#include "modules/recordkit/BucketEditor.h"

#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QRegularExpression>

namespace recordkit {

namespace {

using platform::Variant;

const QString kRow = QStringLiteral("RowID");
const QString kTitle = QStringLiteral("DayDesc");
const QString kDays = QStringLiteral("Days");

} // namespace

// The pattern refuses "", "0", "007" and "-5"; toInt then catches overflow, so 2147483648 matches
// but returns false. value is untouched when the pattern fails and becomes 0 on overflow, so read
// it only after true.
bool WholeNumber(const QString& text, int* value)
{
    static const QRegularExpression number(QStringLiteral("^[1-9][0-9]*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (value)
        *value = v;
    return ok;
}

BucketEditor::BucketEditor(platform::ClientDataSet& days, BucketRules rules) : m_days(days), m_rules(rules) {}

void BucketEditor::Attach(std::function<void()> afterPost)
{
    m_days.FieldByName(kTitle).OnValidate = [this](platform::Field& f) {
        if (m_adjusting)
            return;
        const int row = m_days.FieldByName(kRow).AsInteger();
        // With 4 buckets a blank title on row 2 is refused, while on row 4 it passes because
        // Posted turns it into the removal of that bucket.
        if (f.AsString().trimmed().isEmpty() && row < m_state.count)
            throw platform::Error(QStringLiteral("输入标题无效！"));
    };
    m_days.FieldByName(kDays).OnValidate = [this](platform::Field& f) {
        if (m_adjusting)
            return;
        const int row = m_days.FieldByName(kRow).AsInteger();
        const QString value = f.AsString().trimmed();
        const bool open = value == QLatin1String(OpenBound) && row == m_state.count;
        if ((m_rules.daysOnBucketsOnly && row > m_state.count) || !(WholeNumber(value) || open))
            throw platform::Error(QStringLiteral("输入天数无效！"));
    };
    m_days.AfterPost = [this, afterPost = std::move(afterPost)](platform::ClientDataSet&) {
        if (m_adjusting)
            return;
        // Posted posts again from inside this hook. Without the flag it would be re-entered, and
        // the validator would refuse "---" on a row that is not yet the last one by m_state.count.
        m_adjusting = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_adjusting};
        // The list is corrected first, so the callback reads the final rows.
        Posted();
        if (afterPost)
            afterPost();
    };
    m_days.AfterScroll = [this](platform::ClientDataSet& ds) {
        if (!open || m_adjusting || ds.IsEmpty())
            return;
        const QPair<int, int> cell = AllowedCell(ds.RecNo(), 0);
        if (cell.first != ds.RecNo())
            ds.SetRecNo(cell.first);
    };
}

// After a slot was posted: a title in the first spare slot adds the last
// bucket; the last bucket's title emptied removes it.
void BucketEditor::Posted()
{
    int& count = m_state.count;
    const int row = m_days.FieldByName(kRow).AsInteger();
    const QString title = m_days.FieldByName(kTitle).AsString().trimmed();
    const QString days = m_days.FieldByName(kDays).AsString().trimmed();
    // With 4 buckets, a title posted on row 5 gets the bound "---" and the count becomes 5.
    // Without emptySpareSlot, days already typed there are kept and the count is not raised here.
    if (row == count + 1) {
        if (!title.isEmpty() && (m_rules.emptySpareSlot || days.isEmpty())) {
            m_days.Edit();
            m_days.FieldByName(kDays).SetValue(Variant(QString::fromLatin1(OpenBound)));
            m_days.Post();
            ++count;
        } else if (title.isEmpty() && m_rules.emptySpareSlot) {
            m_days.Edit();
            m_days.FieldByName(kTitle).Clear();
            m_days.FieldByName(kDays).Clear();
            m_days.Post();
        }
    } else if (row == count && title.isEmpty() && count > 0) {
        m_days.Edit();
        m_days.FieldByName(kTitle).Clear();
        m_days.FieldByName(kDays).Clear();
        m_days.Post();
        // Removing bucket 4 leaves the cursor on row 3, now open-ended. Removing bucket 1 has no
        // row before it to open, and the count drops to 0.
        if (row > 1) {
            m_days.Prior();
            m_days.Edit();
            m_days.FieldByName(kDays).SetValue(Variant(QString::fromLatin1(OpenBound)));
            m_days.Post();
        }
        --count;
    }
}

void BucketEditor::GuardFocus(platform::ui::GridView& grid, QObject* context)
{
    // The lambda refers to this editor and to grid. The connection ends with grid or context, so
    // the editor must live until one of them is gone.
    QObject::connect(&grid, &platform::ui::GridView::FocusedColumnChanged, context,
                     [this, &grid](platform::ui::GridColumn* column) {
                         if (!open || !column || !m_days.Active() || m_days.IsEmpty() || column->FieldName() != kDays)
                             return;
                         if (AllowedCell(m_days.RecNo(), 1).second == 0)
                             grid.SetFocusedColumn(grid.ColumnByFieldName(kTitle));
                     });
}

void BucketEditor::AddColumns(platform::ui::GridView& grid)
{
    if (grid.ColumnCount() != 0)
        return;
    platform::ui::GridColumn* title = grid.CreateColumn(kTitle);
    title->SetCaption(QStringLiteral("标题"));
    title->SetWidth(120);
    platform::ui::GridColumn* days = grid.CreateColumn(kDays);
    days->SetCaption(QStringLiteral("天数"));
    days->SetWidth(70);
    days->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    platform::ui::EditorProperties mask = days->Properties();
    // The mask lets "30", "---" and an empty text through on any row, since it cannot know the
    // row; the validator set by Attach decides whether "---" fits there.
    mask.editMask = QStringLiteral("[1-9][0-9]*|(---)?");
    mask.maskKind = platform::ui::MaskKind::RegExpr;
    days->SetProperties(mask);
}

const BucketState& BucketEditor::Rebuild()
{
    m_state = ReadBuckets(m_days);
    return m_state;
}

bool BucketEditor::Post(const std::function<void()>& edit, QString& errorText)
{
    try {
        m_days.Edit();
        edit();
        m_days.Post();
        return true;
    } catch (const platform::Error& e) {
        // An error can also come from the AfterPost callback, when the row is already posted and
        // there is no edit left to cancel.
        if (m_days.State() != platform::dsBrowse)
            m_days.Cancel();
        errorText = e.Message();
        return false;
    }
}

QPair<int, int> BucketEditor::AllowedCell(int row, int column) const
{
    // With 4 buckets, row 9 becomes 5 and row 0 becomes 1. The inner max keeps the upper limit
    // from falling below the lower one, which std::clamp requires.
    row = std::clamp(row, 1, std::max(1, m_state.count + 1));
    // The slot past the twelfth (every slot a bucket) has no title to stay on.
    if (row <= m_days.RecordCount() &&
        m_days.ValueAt(row - 1, m_days.FieldByName(kTitle).Index()).ToString().trimmed().isEmpty())
        column = 0;
    return {row, column};
}

int RebuildBucketColumns(platform::ui::GridView& grid, const QStringList& titles, int before, const QStringList& patterns,
                         const QString& base, const std::function<void(platform::ui::GridColumn&, int bucket)>& place,
                         const platform::ClientDataSet* data)
{
    const int count = int(titles.size());
    // Going from 6 buckets to 4 removes the columns numbered 5 and 6 for each pattern. A before
    // that is too small would leave stale columns behind.
    for (int i = count + 1; i <= before; ++i)
        for (const QString& pattern : patterns)
            if (platform::ui::GridColumn* gone = grid.ColumnByFieldName(pattern.arg(i)))
                grid.RemoveColumn(gone);
    platform::ui::GridColumn* baseColumn = grid.ColumnByFieldName(base);
    for (int i = 1; i <= count; ++i) {
        for (const QString& pattern : patterns) {
            const QString name = pattern.arg(i);
            if (data && !data->FindField(name))
                continue;
            // An existing column keeps its width and alignment; only its caption and place are
            // renewed.
            platform::ui::GridColumn* column = grid.ColumnByFieldName(name);
            if (!column) {
                column = grid.CreateColumn(name);
                column->setObjectName(QStringLiteral("grdData") + name);
                column->SetWidth(baseColumn ? baseColumn->Width() : 100);
                column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            column->SetCaption(titles[i - 1]);
            if (place)
                place(*column, i);
        }
    }
    return count;
}

} // namespace recordkit
