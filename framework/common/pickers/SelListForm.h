#pragma once
// The common parts of the pickers: the modal lists through which a module
// lets the user choose one master-data row. A picker reads its rows from
// one provider through the shell's connection (command texts only) and
// never writes.
//
// Fields of the lookup base used by the pickers: KeyValue is the picked
// key (Null until a row is picked), FixedWhereText the caller's fixed
// condition, ExtraWhereText the condition of the picker's options,
// WhereText the user's condition (quick search, filter dialog), OrderText
// the sort and TopText the row limit.

#include "framework/QXDialogForms.h"

#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QWidget;
class TQXBitBtn;

namespace platform::ui {
class GridColumn;
class GridView;
} // namespace platform::ui

class TSelListForm : public TDocFindForm {
    Q_OBJECT
public:
    // How the typed text is compared with a column.
    enum class Match { Begins, Contains, Equals, Ends };
    struct SearchField {
        QString field;
        Match match;
    };

    // title: the strip above the list; provider: the list's provider;
    // keyField: the grid's row identity; searchLabel: the search bar's label.
    TSelListForm(const QString& title, const QString& provider, const QString& keyField, bool findButton,
                 QWidget* parent = nullptr, const QString& searchLabel = QStringLiteral("查找(&B) - "));

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    QWidget* plIf = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnFind = nullptr;
    QWidget* plBottom = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    // Select every row / clear the selection of the grid; hidden unless a
    // member shows them (ShowSelectButtons), enabled only while the grid
    // allows multiple selection.
    TQXBitBtn* btnSelectAll = nullptr;
    TQXBitBtn* btnUnSelectAll = nullptr;

    // Lets the user select several rows (callers read them in view order
    // through tvData's SelectedRows/SelectedValues); "选择" still takes the
    // focused row's key.
    void SetMultiSelect(bool on);

    // The OR of the search patterns over text: a quoted literal with every
    // single quote doubled; typed % and _ keep their LIKE meaning.
    static QString BuildSearchCondition(const QList<SearchField>& fields, const QString& text);
    static QString Quoted(const QString& text);

    // The search box was validated: sets or clears the user's condition
    // and reloads; a text that gives the condition already applied (also
    // no text and no condition) reads nothing.
    void ApplySearch();
    // "选择": the focused row's key and OK; an empty list goes to EmptyList.
    virtual void Choose();

protected:
    // Adds a grid column; hidden ones are made but not shown.
    platform::ui::GridColumn* AddColumn(const QString& field, const QString& caption, int width,
                                        bool visible = true);
    // A bar button (no auto-default) named name, added to row.
    static TQXBitBtn* AddBarButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name);
    // Adds a column of an editing grid, read-only or not.
    platform::ui::GridColumn* AddEditColumn(const QString& field, const QString& caption, int width,
                                            bool readOnly = false, bool visible = true);
    // Gives a column an ellipsis button that runs click, guarded.
    platform::ui::GridColumn* AddButtonColumn(platform::ui::GridColumn* column, std::function<void()> click);
    // Runs a button's action; a refusal goes to the error dialog.
    void Guarded(const std::function<void()>& action);
    // For the editing pickers: "选择" (under its current caption) and the
    // grid's double-click show a refusal instead of passing it on.
    void GuardChoose();
    // Called by Choose on an empty list; closes with Cancel unless a
    // member shows its message and stays open.
    virtual void EmptyList();
    // Takes the picked row into the result fields (KeyValue by default).
    virtual void TakeRow();
    // A double-click on a row: "选择" when the list has rows.
    virtual void RowDoubleClicked();
    // Puts the focus on the grid when the list has rows, else on the
    // search box; a failing focus change is ignored.
    void FocusAfterLoad();
    // Shows the select-all and clear-selection buttons.
    void ShowSelectButtons();

    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    QList<SearchField> m_searchFields;
    QString m_keyField;
    QHBoxLayout* m_bottomRow = nullptr;

private:
    bool m_guardChoose = false;
};
