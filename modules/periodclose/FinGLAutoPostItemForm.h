#pragma once
// TFinGLAutoPostItemForm (" 核算项：编辑"): the check items of one line or
// formula term of an automatic transfer, edited on the bound row (left in
// edit state; the caller posts or cancels it). Project, supplier, customer,
// department, employee, warehouse and item: a code field is editable only
// when the row's ACItemFormat requires the item ("S:Y", "C:Y", "D:Y",
// "E:Y", "W:Y", "P:Y"; the project always); each has its picker and a
// typed-code look-up (the first code that begins with the text); an empty
// code clears id, code and name. "确认" writes ItemDesc (BuildItemDesc,
// empty when no item is set) and closes with OK.

#include "framework/QXDialogForms.h"

#include <QString>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TSelListForm;

namespace platform {
class ClientDataSet;
}

class TFinGLAutoPostItemForm : public TChildDialogForm {
    Q_OBJECT
public:
    // The items in the order of the text.
    enum Item { Supplier, Customer, Dept, Employee, Warehouse, Part, ItemCount };

    explicit TFinGLAutoPostItemForm(QWidget* parent = nullptr);
    ~TFinGLAutoPostItemForm() override;

    // Binds the row (its current record; put in edit state) and shows its
    // items; the fields' editability follows its ACItemFormat.
    void Bind(platform::ClientDataSet& row);
    platform::ClientDataSet* Row() const { return m_row; }

    // Whether the item's code is editable for the format.
    static bool Editable(const QString& acItemFormat, Item item);
    // A typed code: empty clears the item; else the first row of the item's
    // provider whose code begins with it, copied into the row; false (with
    // the warning) when there is none.
    bool SetCode(Item item, const QString& code);
    // The picker's choice (current row of its cdsData) copied into the row.
    void TakePicked(Item item, const platform::ClientDataSet& picked);
    void SetProject(const QString& project);
    // The text of the row's items.
    QString BuildItemDesc() const;

    void btnOkClick();
    // The editor (made once, owned by owner) on row: OK posts the row,
    // cancel cancels its edit; whether it was accepted.
    static bool EditRow(QWidget* owner, TFinGLAutoPostItemForm*& form, platform::ClientDataSet& row);

    QComboBox* edProject = nullptr;
    std::array<QLineEdit*, ItemCount> edCode{};
    std::array<QLineEdit*, ItemCount> edName{};
    std::array<QToolButton*, ItemCount> btnPick{};
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ShowRow();
    void CodeEdited(Item item);
    void Pick(Item item);

    platform::ClientDataSet* m_row = nullptr;
    std::unique_ptr<platform::ClientDataSet> m_lookup;
    std::array<TSelListForm*, ItemCount> m_pickers{};
};
