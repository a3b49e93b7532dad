#pragma once
// TEnterInvifForm ("筛选"): the price entry's filter dialog. It collects the
// price to set (edPrice, empty: clear; a negative value refused with
// "单价不可为负数。"), the date range, the document kind (a copy of the price
// entry's kind list), whether lines with a price are updated too (ckPrice
// "更新已输入单价记录"), the code ranges of item class, item, warehouse,
// department, employee, supplier and customer (the latter six with their
// pickers) and the values of the shown item properties (PartPropCount of
// them, captioned from PartCustom, each with "包含" and its picker: the
// check items of the property's class, else the property's values). Filter() hands the
// values to the server's batch update; Condition() is the same filter as a
// condition text on the price entry's columns (values quoted, quotes
// doubled; "to" only is an upper bound), for showing and for tests.

#include "controls/forms/QXFrame.h"
#include "platform/core/Decimal.h"

#include <QDate>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TSelListForm;

namespace platform::ui {
class DateEdit;
}

class TEnterInvifForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TEnterInvifForm(QWidget* parent = nullptr);
    ~TEnterInvifForm() override;

    // The kinds the price entry lists (ObjType, ObjName).
    void SetKinds(const QList<std::pair<int, QString>>& kinds);
    void SetDates(const QDate& begin, const QDate& end);

    // The code ranges in the dialog's order.
    enum Range { ItemClass, Item, Warehouse, Department, Employee, Supplier, Customer, RangeCount };
    struct Values {
        std::optional<platform::Decimal> price;
        QDate begin, end;
        int objType = 0;
        bool withPriced = false;
        std::array<QString, RangeCount> from, to;
        std::array<QString, 10> props;
        std::array<bool, 10> contains{};
    };
    Values Filter() const;
    QString Condition() const;
    // The parameters of the server's batch update for entry number n, as a
    // text of literals in the routine's order.
    QString BatchCall(int enterID) const;
    // Validates the price editor; false (and the message) when refused.
    bool PriceValid(QString* message = nullptr) const;

    // The property picker of row j (check items or property values).
    void PickProperty(int j);

    // The shown property rows.
    int PropertyCount() const { return m_propCount; }

    QLineEdit* edPrice = nullptr;
    platform::ui::DateEdit* edBeginDate = nullptr;
    platform::ui::DateEdit* edEndDate = nullptr;
    QComboBox* edObjType = nullptr;
    QCheckBox* ckPrice = nullptr;
    std::array<QLineEdit*, RangeCount> edFrom{};
    std::array<QLineEdit*, RangeCount> edTo{};
    std::array<QLineEdit*, 10> edPartProd{};
    std::array<QCheckBox*, 10> ckPartProp{};
    std::array<QLabel*, 10> lbPartProp{};
    std::array<QWidget*, 10> propRows{};

private:
    void Pick(Range range, QLineEdit* editor);
    void Accept();

    int m_propCount = 0;
    std::array<TSelListForm*, RangeCount> m_pickers{};
};
