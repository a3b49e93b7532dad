#pragma once
// A drop-down edit whose popup is a list of check boxes. The owner adds the
// items (text and checked state); the edit shows the texts of the checked
// items in list order, joined by the delimiter (", " by default), and is
// read-only: the choice is made in the list only.
//
// What a caller relies on is the checked state of each item (Checked,
// CheckedIndexes), never the shown text: two items whose texts contain one
// another stay apart. The text is for showing and for storing a readable
// copy of the choice.
//
// Opening: the button, Alt+Down or F4 in the edit. In the list a click on a
// row or Space toggles the current item (each toggle takes effect at once
// and raises CheckedChanged and Changed); Enter and Escape close the list,
// as does a click outside it. DropDownRows rows are shown at most (a scroll
// bar beyond that). The edit takes the looks of the other editors
// (CustomEdit: style controller, own style).

#include "platform/ui/CustomEdit.h"

#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;

namespace platform::ui {

class PopupWindow;

class CheckListEdit : public CustomEdit {
    Q_OBJECT
public:
    explicit CheckListEdit(QWidget* parent = nullptr);
    ~CheckListEdit() override;

    // ---- items
    // Adds an item at the end; its index.
    int AddItem(const QString& text, bool checked = false);
    void ClearItems();
    int Count() const { return int(m_items.size()); }
    QString ItemText(int index) const;
    bool Checked(int index) const;
    // Changes an item's state; raises CheckedChanged and Changed when it
    // changed. Out of range: nothing.
    void SetChecked(int index, bool checked);
    // Unchecks every item (one Changed when anything changed).
    void UncheckAll();
    QList<int> CheckedIndexes() const;
    QStringList CheckedTexts() const;

    // ---- the shown text
    const QString& Delimiter() const { return m_delimiter; }
    void SetDelimiter(const QString& delimiter);
    // The checked items' texts joined by the delimiter; empty when none.
    QString Text() const;

    // ---- the list
    int DropDownRows() const { return m_dropDownRows; }
    void SetDropDownRows(int rows);   // at least 1
    bool IsDroppedDown() const;
    void DropDown();
    void CloseUp();
    // The list of the popup (created on first DropDown; nullptr before).
    QListWidget* ListView() const { return m_list; }

signals:
    // One item's state changed (by the user or through SetChecked).
    void CheckedChanged(int index, bool checked);
    // The choice changed; the text is already the new one.
    void Changed();

protected:
    void ButtonPressed(int index) override;
    void SetInnerReadOnly(bool on) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QString text;
        bool checked = false;
    };
    void ShowText();
    void FillList();
    void Toggle(int index);

    QList<Item> m_items;
    QString m_delimiter = QStringLiteral(", ");
    int m_dropDownRows = 8;
    PopupWindow* m_popup = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace platform::ui
