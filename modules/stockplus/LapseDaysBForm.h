#pragma once
// TLapseDaysBForm (W003, 3573, "保质期查询表"): batches whose shelf life
// runs out within a number of days ("距离失效期 - "), from the list of its
// module definition (LapseDays: days left, OpenQty: quantity still in
// stock). At first the fixed condition is "LapseDays <= 30" whether or not
// stock is left; a day limit typed in edDays replaces it by "OpenQty > 0
// AND LapseDays <= d", a cleared box by "OpenQty > 0 " (the stock test
// stays). The box does not reload: the limit applies at the next load
// (btnRefresh, the value box, the row limit or the class tree). A double
// click on the grid does nothing.

#include "modules/stockplus/StockDefBrowseForm.h"

#include <optional>

class QLabel;
class QLineEdit;

class TLapseDaysBForm : public TStockDefBrowseForm {
    Q_OBJECT
public:
    TLapseDaysBForm();
    ~TLapseDaysBForm() override;

    static constexpr int FormObjType = 3573;
    static inline const QString StartCondition = QStringLiteral("LapseDays <= 30");
    // The fixed condition of a day limit (none: the stock test alone).
    static QString DaysCondition(std::optional<int> days);

    void PrepareModule(bool& canShow) override;

    // edDaysPropertiesValidate; the box's value, nullopt when cleared.
    void DaysValidated();
    std::optional<int> Days() const;

    QLabel* Label3 = nullptr;
    // A whole number (a minus sign allowed) or empty, "天内" after it.
    QLineEdit* edDays = nullptr;
    QToolButton* btnRefresh = nullptr;
};
