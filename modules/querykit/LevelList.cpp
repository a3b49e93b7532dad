/*
 * Keeps the ordered choice of group levels behind a popup editor. cdsTypes holds one row per level
 * and cdsType the items a level can pick; GroupCount is the number of levels in use, counted from
 * the top. Opened sets PopupOpen, which lets the scroll and change handlers act, and edits then
 * reach SetLevel through the event queue. Close removes repeated levels, recounts, writes the
 * captions into the editor and calls OnClosed. It also saves the result in m_good, to which a
 * failed close returns. Reset creates the level rows, so it comes before the first opening.
 */
#include "modules/querykit/LevelList.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QMetaObject>

#include <algorithm>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace querykit {

const QString LevelList::NoGroup = QStringLiteral("没有分组");

LevelList::LevelList(QWidget* host, int typeWidth) : m_host(host)
{
    // Both data sets are made without an owner and are deleted in the destructor.
    cdsType = new ClientDataSet(QStringLiteral("cdsType"));
    cdsType->AddField(QStringLiteral("RowID"), FieldType::Integer);
    cdsType->AddField(QStringLiteral("TypeCode"), FieldType::String, 16);
    cdsType->AddField(QStringLiteral("TypeDesc"), FieldType::String, 64);
    cdsType->CreateDataSet();
    cdsTypes = new ClientDataSet(QStringLiteral("cdsTypes"));
    cdsTypes->AddField(QStringLiteral("RowID"), FieldType::Integer);
    cdsTypes->AddField(QStringLiteral("TypeCode"), FieldType::String, 16);
    cdsTypes->CreateDataSet();
    ClearItems();

    edType = new platform::ui::PopupEdit(host);
    edType->setObjectName(QStringLiteral("edType"));
    edType->SetTextReadOnly(true);
    edType->setFixedWidth(typeWidth);

    plType = new QWidget;
    plType->setObjectName(QStringLiteral("plType"));
    auto* popupLine = new QVBoxLayout(plType);
    popupLine->setContentsMargins(0, 0, 0, 0);
    grdTypeGrid = new platform::ui::Grid(plType);
    popupLine->addWidget(grdTypeGrid);
    grdType = grdTypeGrid->CreateView();
    grdType->setObjectName(QStringLiteral("grdType"));
    grdType->SetDataSet(cdsTypes);
    grdType->SetKeyFieldNames(QStringLiteral("RowID"));
    grdType->SetShowHeader(false);
    platform::ui::GridColumn* rowId = grdType->CreateColumn(QStringLiteral("RowID"));
    rowId->setObjectName(QStringLiteral("grdTypeRowID"));
    rowId->SetVisible(false);
    platform::ui::GridColumn* code = grdType->CreateColumn(QStringLiteral("TypeCode"));
    code->setObjectName(QStringLiteral("grdTypeTypeCode"));
    code->SetCaption(QStringLiteral("指定分级汇总项"));
    code->SetWidth(typeWidth - 10);
    platform::ui::SetListColumn(code, cdsType, "TypeCode", "TypeDesc");
    edType->SetPopupControl(plType);
    plType->resize(typeWidth, 200);

    connect(edType, &platform::ui::PopupEdit::InitPopup, this, [this] { Opened(); });
    connect(edType, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) { Close(); });
    // The focus rules: a move below the first free row goes back to the row
    // that had the focus; an empty level keeps the focus on its code.
    cdsTypes->AfterScroll = [this](ClientDataSet& ds) {
        // m_holdFocus stops the SetRecNo below, which scrolls again, from re-entering these rules.
        if (!PopupOpen || !FocusRules || m_holdFocus || ds.RecNo() < 1)
            return;
        // With two levels chosen, rows 1 to 3 can take the focus; a move to row 5 goes back to
        // m_focusRow.
        if (ds.RecNo() > GroupCount + 1) {
            m_holdFocus = true;
            ds.SetRecNo(std::min(m_focusRow, ds.RecordCount()));
            m_holdFocus = false;
            return;
        }
        m_focusRow = ds.RecNo();
        if (ds.FieldByName(QStringLiteral("TypeCode")).AsString().isEmpty())
            FocusCode();
    };
    // A level edited in the grid: the change step on its row.
    cdsTypes->FieldByName(QStringLiteral("TypeCode")).OnChange = [this](platform::Field&) {
        // Rebuild and SetLevel write TypeCode with PopupOpen off, so their own writes do not queue
        // another change step.
        if (!PopupOpen)
            return;
        const int row = cdsTypes->RecNo();
        const QString value = cdsTypes->FieldByName(QStringLiteral("TypeCode")).AsString();
        // Queued because SetLevel may post the row or rebuild the whole data set, which must not
        // happen inside the field's own change event. Row and value are taken now, as the cursor
        // may have moved by then.
        QMetaObject::invokeMethod(this, [this, row, value] { SetLevel(row, value); }, Qt::QueuedConnection);
    };
}

LevelList::~LevelList()
{
    // The editor lets go of the popup before it is deleted, and the popup's grid goes before the
    // data sets it reads.
    edType->SetPopupControl(nullptr);
    delete plType;
    delete cdsType;
    delete cdsTypes;
}

void LevelList::ClearItems()
{
    cdsType->EmptyDataSet();
    // The blank item is what a user picks to clear a level; its empty code is the mark for an
    // unused row throughout this class.
    cdsType->AppendRecord({Variant(1), Variant(QString()), Variant(QStringLiteral(" - "))});
    cdsType->MergeChangeLog();
}

void LevelList::AddItem(const QString& code, const QString& desc)
{
    // RowID continues from the row count, so the first item after ClearItems gets 2.
    cdsType->AppendRecord({Variant(cdsType->RecordCount() + 1), Variant(code), Variant(desc)});
    cdsType->MergeChangeLog();
}

bool LevelList::HasItem(const QString& code) const
{
    return !cdsType->Lookup(QStringLiteral("TypeCode"), Variant(code), QStringLiteral("RowID")).IsEmpty();
}

QString LevelList::Caption(const QString& code) const
{
    const Variant desc = cdsType->Lookup(QStringLiteral("TypeCode"), Variant(code), QStringLiteral("TypeDesc"));
    // A code that is not among the items is shown as it stands.
    return desc.IsEmpty() ? code : desc.ToString();
}

void LevelList::Reset(int rows)
{
    Rebuild(QStringList(rows, QString()), 1);
    GroupCount = 0;
    SetText(NoGroup);
    // Saved here so that a first close that fails already has a state to return to. It comes after
    // the rows, count and text are set, since it copies all three.
    m_good = {AllRows(), 0, m_text};
    plType->resize(plType->width(), PopupHeight());
}

int LevelList::PopupHeight() const
{
    // 18 stands in until the grid has a row height; eight rows then give 8 x 18 + 4 = 148.
    const int rowHeight = grdType->DataRowHeight() > 0 ? grdType->DataRowHeight() : 18;
    return RowCount() * rowHeight + 4;
}

int LevelList::RowCount() const
{
    return cdsTypes->RecordCount();
}

QStringList LevelList::AllRows() const
{
    // Read by position, so the cursor stays put and no scroll handler runs.
    QStringList all;
    const int code = cdsTypes->FieldByName(QStringLiteral("TypeCode")).Index();
    for (int r = 0; r < cdsTypes->RecordCount(); ++r)
        all << cdsTypes->ValueAt(r, code).ToString();
    return all;
}

QStringList LevelList::Levels() const
{
    QStringList levels;
    // Stops at the first gap, unlike ChosenLevels, which goes by GroupCount and skips blanks: rows
    // A, empty, B with a count of 3 give A here and A, B there.
    for (const QString& value : AllRows()) {
        if (value.isEmpty())
            break;
        levels << value;
    }
    return levels;
}

QStringList LevelList::ChosenLevels() const
{
    QStringList levels = AllRows();
    levels = levels.mid(0, std::clamp(GroupCount, 0, int(levels.size())));
    levels.removeAll(QString());
    return levels;
}

void LevelList::Rebuild(const QStringList& rows, int current)
{
    const bool open = PopupOpen;
    PopupOpen = false;   // the focus and change checks held off
    cdsTypes->EmptyDataSet();
    for (int i = 0; i < rows.size(); ++i)
        cdsTypes->AppendRecord({Variant(i + 1), Variant(rows[i])});
    cdsTypes->MergeChangeLog();
    cdsTypes->SetRecNo(std::clamp(current, 1, std::max(1, int(rows.size()))));
    // The former value returns, not simply true, because Close rebuilds with the popup already
    // marked closed.
    PopupOpen = open;
}

void LevelList::RemoveLevel(int row)
{
    QStringList after = AllRows();
    after.removeAt(row - 1);
    // The blank row keeps the number of rows: removing row 2 of A, B, C, empty leaves A, C, empty,
    // empty. GroupCount is left to the caller, and row must be an existing one.
    after << QString();
    Rebuild(after, row);
}

void LevelList::SetLevel(int row, const QString& code)
{
    // A queued call can arrive after the rows were rebuilt, so the row is checked again.
    if (row < 1 || row > RowCount())
        return;
    const bool open = PopupOpen;
    PopupOpen = false;
    cdsTypes->SetRecNo(row);
    // After an edit in the grid the field already holds the code and nothing is written; a call
    // from code takes this branch.
    if (cdsTypes->FieldByName(QStringLiteral("TypeCode")).AsString() != code) {
        cdsTypes->Edit();
        cdsTypes->FieldByName(QStringLiteral("TypeCode")).SetAsString(code);
        cdsTypes->Post();
        cdsTypes->MergeChangeLog();
    }
    PopupOpen = open;
    if (!code.isEmpty()) {
        // Filling the first free row adds a level; replacing the code of an earlier row leaves the
        // count alone.
        if (row == GroupCount + 1)
            ++GroupCount;
        return;
    }
    // Clearing the last of three levels just lowers the count to 2 and moves to row 2. Clearing
    // the first moves the other two up, so the levels stay without a gap. A blank below the count
    // changes nothing.
    if (row == GroupCount) {
        GroupCount = std::max(0, GroupCount - 1);
        cdsTypes->SetRecNo(std::max(1, row - 1));
    } else if (row < GroupCount) {
        RemoveLevel(row);
        GroupCount = std::max(0, GroupCount - 1);
    }
}

bool LevelList::Close()
{
    PopupOpen = false;
    try {
        // Posts an edit still open in the grid, which may throw.
        cdsTypes->CheckBrowseMode();
    } catch (...) {
        // The pending change is dropped and the last good choice returns
        // whole: rows, count and text.
        if (cdsTypes->State() != platform::dsBrowse)
            cdsTypes->Cancel();
        Rebuild(m_good.rows, 1);
        GroupCount = m_good.count;
        SetText(m_good.text);
        return false;
    }
    // Counted afresh from the rows, so the running count kept by SetLevel does not matter here.
    GroupCount = 0;
    QStringList captions;
    QStringList seen;
    const int code = cdsTypes->FieldByName(QStringLiteral("TypeCode")).Index();
    for (int r = 0; r < cdsTypes->RecordCount();) {
        const QString value = cdsTypes->ValueAt(r, code).ToString();
        if (value.isEmpty())
            break;
        if (seen.contains(value)) {
            RemoveLevel(r + 1);
            // r stays, because the next level has moved up into this row: A, B, A, C becomes A, B,
            // C. Each removal adds a blank at the end, so the loop still ends.
            continue;
        }
        seen << value;
        ++GroupCount;
        captions << Caption(value);
        ++r;
    }
    SetText(captions.isEmpty() ? NoGroup : captions.join(u';'));
    cdsTypes->First();
    if (OnClosed)
        OnClosed();
    // Taken after OnClosed, so level changes made by that handler belong to the state a later
    // failed close restores. A failed close does not call OnClosed.
    m_good = {AllRows(), GroupCount, m_text};
    return true;
}

void LevelList::Opened()
{
    const int rowHeight = grdType->DataRowHeight() > 0 ? grdType->DataRowHeight() : 18;
    grdType->SetDataRowHeight(rowHeight);
    grdType->setFont(m_host->font());
    // PopupOpen is still off, so the scroll handler ignores this move and m_focusRow is set by
    // hand.
    cdsTypes->First();
    m_focusRow = 1;
    PopupOpen = true;
    FocusCode();
}

void LevelList::FocusCode()
{
    platform::ui::GridColumn* code = grdType->ColumnByFieldName(QStringLiteral("TypeCode"));
    // Record numbers start at 1 and model rows at 0; an empty data set has no row to focus.
    if (code && cdsTypes->RecNo() >= 1)
        grdType->setCurrentIndex(grdType->model()->index(cdsTypes->RecNo() - 1, code->Index()));
}

void LevelList::SetText(const QString& text)
{
    // Kept beside the editor's value so that Close can save and restore the text with the rows.
    m_text = text;
    edType->SetEditValue(Variant(m_text));
}

} // namespace querykit
