/*
 * Keeps a list of texts with checked flags in m_items and shows the checked ones as joined text in
 * the edit. m_items holds the state; the popup's list is a copy that FillList rebuilds and
 * SetChecked patches row by row. Keys and clicks in the list are caught by eventFilter and go
 * through Toggle to SetChecked, which updates the row, then the text, then raises the signals.
 * DropDown creates the popup on first use and keeps it for later openings.
 */
#include "platform/ui/CheckListEdit.h"

#include "platform/ui/PopupWindow_p.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace platform::ui {

CheckListEdit::CheckListEdit(QWidget* parent) : CustomEdit(parent)
{
    // This must stay the first button: ButtonPressed opens the list for index 0.
    AddButton(EditButtonKind::Down);
    // Called here, where the virtual call reaches this class's SetInnerReadOnly, so the line edit
    // starts out read-only.
    UpdateReadOnly();
    ShowText();
}

CheckListEdit::~CheckListEdit() = default;

// ---- items

int CheckListEdit::AddItem(const QString& text, bool checked)
{
    m_items.append(Item{text, checked});
    FillList();
    if (checked)
        ShowText();
    return int(m_items.size()) - 1;
}

void CheckListEdit::ClearItems()
{
    // Taken before the items go, as afterwards nothing is checked. Changed is raised only if the
    // choice was not already empty; CheckedChanged is not raised for the removed items.
    const bool any = !CheckedIndexes().isEmpty();
    m_items.clear();
    FillList();
    ShowText();
    if (any)
        emit Changed();
}

QString CheckListEdit::ItemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].text : QString();
}

bool CheckListEdit::Checked(int index) const
{
    return index >= 0 && index < m_items.size() && m_items[index].checked;
}

void CheckListEdit::SetChecked(int index, bool checked)
{
    // An unchanged state returns early too, so repeating a call raises no signals.
    if (index < 0 || index >= m_items.size() || m_items[index].checked == checked)
        return;
    m_items[index].checked = checked;
    if (m_list && index < m_list->count()) {
        // The row only follows m_items here, so the list's own signals are held back. Before the
        // first DropDown there is no list and this step is skipped.
        const QSignalBlocker block(m_list);
        m_list->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    ShowText();
    emit CheckedChanged(index, checked);
    emit Changed();
}

void CheckListEdit::UncheckAll()
{
    bool any = false;
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].checked)
            continue;
        m_items[i].checked = false;
        any = true;
        // Handlers run while the shown text is still the old one; the list and text are rebuilt
        // once, after the loop.
        emit CheckedChanged(i, false);
    }
    if (!any)
        return;
    FillList();
    ShowText();
    emit Changed();
}

QList<int> CheckListEdit::CheckedIndexes() const
{
    QList<int> out;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].checked)
            out.append(i);
    }
    return out;
}

QStringList CheckListEdit::CheckedTexts() const
{
    QStringList out;
    for (const Item& item : m_items) {
        if (item.checked)
            out.append(item.text);
    }
    return out;
}

// ---- text

void CheckListEdit::SetDelimiter(const QString& delimiter)
{
    m_delimiter = delimiter;
    ShowText();
}

QString CheckListEdit::Text() const
{
    // With A and C checked, B unchecked and the default delimiter, this gives "A, C".
    return CheckedTexts().join(m_delimiter);
}

void CheckListEdit::ShowText()
{
    // Goes through the normal value path of CustomEdit: with a data binding the joined text is
    // written to the field, otherwise it becomes the edit's own value.
    SetEditValue(Variant(Text()));
    setToolTip(Text());
}

void CheckListEdit::SetInnerReadOnly(bool /*on*/)
{
    // The text is the choice: it is never typed.
    CustomEdit::SetInnerReadOnly(true);
}

// ---- the list

void CheckListEdit::SetDropDownRows(int rows)
{
    // The lower bound also keeps the range valid for the std::clamp in DropDown, whose upper limit
    // this is.
    m_dropDownRows = std::max(rows, 1);
}

bool CheckListEdit::IsDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

void CheckListEdit::ButtonPressed(int index)
{
    // The base call raises ButtonClick first, so a handler can still change the items before the
    // list opens.
    CustomEdit::ButtonPressed(index);
    if (index == 0)
        IsDroppedDown() ? CloseUp() : DropDown();
}

void CheckListEdit::FillList()
{
    if (!m_list)
        return;
    const QSignalBlocker block(m_list);
    // Clearing the list loses the current row, so it is kept and clamped afterwards: row 4 with
    // three items left becomes row 2, and -1 (no current row) becomes 0.
    const int current = m_list->currentRow();
    m_list->clear();
    for (const Item& item : m_items) {
        auto* row = new QListWidgetItem(item.text, m_list);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::clamp(current, 0, m_list->count() - 1));
}

void CheckListEdit::Toggle(int index)
{
    if (index >= 0 && index < m_items.size())
        SetChecked(index, !m_items[index].checked);
}

void CheckListEdit::DropDown()
{
    if (EffectiveReadOnly() || IsDroppedDown())
        return;
    if (!m_popup) {
        m_popup = new PopupWindow(this);
        m_list = new QListWidget(m_popup);
        m_list->setObjectName(QStringLiteral("CheckList"));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setUniformItemSizes(true);
        // Both need the filter: key presses reach the list itself, mouse events its viewport.
        m_list->installEventFilter(this);
        m_list->viewport()->installEventFilter(this);
        m_popup->layout()->addWidget(m_list);
    }
    m_list->setFont(font());
    // Refilled after the font is set, so the size hints below measure the present items.
    FillList();
    // An empty list still gets the height of one row. With 12 items, a limit of 8 and rows of 20
    // pixels, the popup is 8 * 20 + 4 = 164 high and leaves width for the scroll bar.
    const int rows = std::clamp(int(m_items.size()), 1, m_dropDownRows);
    const int hinted = m_list->count() > 0 ? m_list->sizeHintForRow(0) : 0;
    const int rowHeight = hinted > 0 ? hinted : m_list->fontMetrics().height() + 4;
    int width = (m_list->count() > 0 ? m_list->sizeHintForColumn(0) : 0) + 8;
    if (m_items.size() > m_dropDownRows)
        width += m_list->verticalScrollBar()->sizeHint().width();
    m_popup->ShowUnder(this, QSize(std::max(width, this->width()), rows * rowHeight + 4));
    if (m_list->count() > 0 && m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
    m_list->setFocus();
}

void CheckListEdit::CloseUp()
{
    if (IsDroppedDown())
        m_popup->Close(true);
}

bool CheckListEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Select:
            Toggle(m_list->currentRow());
            // Swallowed, or the list's own handling of Space would flip the check mark a second
            // time.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            CloseUp();
            return true;
        default:
            break;
        }
    }
    // A click anywhere on a row toggles it once (the check mark included);
    // the press only makes the row current.
    if (m_list && watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                // There is no item below the last row; such a release is swallowed without a
                // toggle.
                if (QListWidgetItem* item = m_list->itemAt(me->position().toPoint())) {
                    m_list->setCurrentItem(item);
                    Toggle(m_list->row(item));
                }
                return true;
            }
        }
        // A double click comes as press, release, double click, release. The two releases toggle
        // twice, so this event must add nothing of its own.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return CustomEdit::eventFilter(watched, event);
}

} // namespace platform::ui
