#pragma once
// TRightsListForm: the one list design of the user list (TSMUserForm) and
// the group list (TSMUGroupForm). A toolbar with the four arrows, "添加",
// "修改", the button that opens the other list and "删除"; a find box over
// one name column ("<column> Like 'text%'", the text trimmed) with the row
// limit; a read-only grid of fixed columns over one provider. A manager
// counts as level 1; "添加" and "修改" need level 1 or 2 (or a manager), the
// other list's button a right on it. Deleting sends the focused row in one
// server transaction. The lists name their differences (ListKind, the
// columns) and their own button states, double click and dialog.

#include "framework/QXBrowseForm.h"

#include <span>

class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;

class TRightsListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    struct ListKind {
        const char* objectName;
        const char* caption;       // window title
        const char* title;         // module title
        const char* findCaption;   // before the find box
        const char* provider;
        const char* keyField;
        const char* findField;
        const char* orderText;     // the list's order, empty: none
        int objType;
        int otherType;             // the other list's object type
        const char* otherModule;   // its module
        const char* otherText;     // its button's caption
        const char* otherName;     // its button's name
        const char* otherHint;     // its button's hint, null: none
        // True: a burst of scrolling updates the buttons at its start and
        // 200 ms after its end; false: only after its end.
        bool statesAtScrollStart;
    };
    struct Column {
        const char* field;
        const char* caption;
        int width;
        bool visible = true;
        bool check = false;
        const char* format = nullptr;   // display format, null: none
    };

    void PrepareModule(bool& canShow) override;
    void AfterLoadData() override;

    // The find box: "<find column> Like 'text%'"; an empty text clears an
    // existing condition and reloads, and does nothing without one.
    void ApplyFind(const QString& text);
    void ApplyTop(int count);

    bool Manager() const { return m_manager; }
    // The level the form works at: 1 for a manager, else its right.
    int Level() const { return m_level; }
    platform::ClientDataSet* cdsList() const { return m_list; }
    QToolButton* Button(const char* name) const;
    QLineEdit* edFind() const { return m_find; }
    QSpinBox* edTop() const { return m_top; }

protected:
    TRightsListForm(const ListKind& kind, std::span<const Column> columns);
    ~TRightsListForm() override;

    // The buttons after the rows, the current row and the level.
    virtual void States() = 0;
    virtual void AddCommand() = 0;
    virtual void EditCommand() = 0;
    virtual void DeleteCommand() = 0;
    virtual void DoubleClicked() = 0;
    // The columns that show amounts in the system currency's format.
    QStringList AmountColumns;
    // Opens the other list (the list keeps its rows).
    void OpenOther();
    // Deletes the focused row in one server transaction; on failure the
    // row comes back and "<failure><reason>。" is shown. True when deleted.
    bool DeleteFocused(const QString& failure);

    platform::ClientDataSet* m_list = nullptr;
    bool m_manager = false;
    int m_level = 0;

private:
    const ListKind& m_kind;
    QLineEdit* m_find = nullptr;
    QSpinBox* m_top = nullptr;
    QTimer* m_scrollTimer = nullptr;
};
