/*
 * Joins a text editor's button to a popup window that holds a tree. Opening emits InitPopup first,
 * so the tree can be filled before it is shown and scrolled to its current node. A double click or
 * Enter in the tree leads to Choose, which closes the popup before it emits NodeChosen; the
 * popup's own closing callback is passed on as PopupClosed.
 */
#include "platform/ui/TreePopupEdit.h"

#include "platform/ui/DataTreeView.h"
#include "platform/ui/PopupWindow_p.h"

#include <QKeyEvent>
#include <QLayout>

namespace platform::ui {

TreePopupEdit::TreePopupEdit(QWidget* parent) : TextEdit(parent)
{
    AddButton(EditButtonKind::Down);
    m_popup = new PopupWindow(this);
    m_tree = new DataTreeView(m_popup);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_popup->layout()->addWidget(m_tree);
    // The tree has the focus while the popup is open, so Enter has to be caught there.
    m_tree->installEventFilter(this);
    m_popup->OnClosed = [this](bool accepted) { emit PopupClosed(accepted); };
    connect(m_tree, &DataTreeView::NodeDoubleClicked, this, &TreePopupEdit::Choose);
}

TreePopupEdit::~TreePopupEdit()
{
    // The popup goes with the editor; nothing may be reported from its hiding.
    m_popup->OnClosed = nullptr;
}

void TreePopupEdit::SetPopupHeight(int height)
{
    m_popupHeight = std::max(height, 40);
}

void TreePopupEdit::SetPopupWidth(int width)
{
    m_popupWidth = std::max(width, 0);
}

bool TreePopupEdit::IsDroppedDown() const
{
    return m_popup->isVisible();
}

void TreePopupEdit::ButtonPressed(int index)
{
    CustomEdit::ButtonPressed(index);
    // Index 0 is the Down button added in the constructor; pressing it again closes without
    // accepting.
    if (index == 0)
        IsDroppedDown() ? CloseUp(false) : DropDown();
}

void TreePopupEdit::DropDown()
{
    if (!isEnabled() || IsDroppedDown())
        return;
    emit InitPopup();
    m_tree->setFont(window()->font());
    const int width = m_popupWidth > 0 ? m_popupWidth : std::max(this->width(), 200);
    m_popup->ShowUnder(this, QSize(width, m_popupHeight));
    if (QTreeWidgetItem* node = m_tree->currentItem())
        m_tree->scrollToItem(node);
    m_tree->setFocus();
}

void TreePopupEdit::CloseUp(bool accept)
{
    if (IsDroppedDown())
        m_popup->Close(accept);
}

void TreePopupEdit::Choose()
{
    // With no current node the popup stays open, though eventFilter still swallows the Enter.
    if (!m_tree->currentItem())
        return;
    CloseUp(true);
    emit NodeChosen();
}

bool TreePopupEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return TextEdit::eventFilter(watched, event);
}

} // namespace platform::ui
