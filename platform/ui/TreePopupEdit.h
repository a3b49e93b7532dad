#pragma once
// A text editor with a drop-down button at its right that shows a
// data-aware tree (DataTreeView) in a popup window under the editor. The
// tree takes the font of the editor's form each time it drops down; its
// height is settable. Double-clicking a node, or Enter on it, closes the
// popup and reports the node (the tree's dataset is on its row).

#include "platform/ui/Editors.h"

namespace platform::ui {

class DataTreeView;
class PopupWindow;

class TreePopupEdit : public TextEdit {
    Q_OBJECT
public:
    explicit TreePopupEdit(QWidget* parent = nullptr);
    ~TreePopupEdit() override;

    DataTreeView* Tree() const { return m_tree; }
    // Height of the popup in pixels.
    int PopupHeight() const { return m_popupHeight; }
    void SetPopupHeight(int height);
    // Width of the popup; 0: the editor's width (at least 200).
    int PopupWidth() const { return m_popupWidth; }
    void SetPopupWidth(int width);

    bool IsDroppedDown() const;
    void DropDown();
    void CloseUp(bool accept);

signals:
    // Before the popup shows: the place to open the tree's dataset.
    void InitPopup();
    // A node was chosen (the popup is closed; the tree's dataset is on the node's row).
    void NodeChosen();
    // The popup closed; accepted when a node was chosen.
    void PopupClosed(bool accepted);

protected:
    void ButtonPressed(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose();

    PopupWindow* m_popup;
    DataTreeView* m_tree;
    int m_popupHeight = 240;
    int m_popupWidth = 0;
};

} // namespace platform::ui
