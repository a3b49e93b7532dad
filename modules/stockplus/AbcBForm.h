#pragma once
// TAbcBForm (W004, 3576, "库存价值比重分析"): stock rows of a module
// definition (its provider named by the module parameters) with each row's
// share of the listed stock value in percent (ValueRate), the footer sums
// and the class tree. Every row is loaded (TopCount 0), so the shares cover
// the whole list; a class or a quick find narrows the list and the shares
// then refer to the narrowed total.

#include "modules/stockplus/StockDefBrowseForm.h"
#include "platform/core/Decimal.h"

#include <optional>
#include <vector>

class TAbcBForm : public TStockDefBrowseForm {
    Q_OBJECT
public:
    TAbcBForm();
    ~TAbcBForm() override;

    static constexpr int FormObjType = 3576;

    // The shares of the values in percent, in exact decimals: every row but
    // the last rounded half away from zero to 4 decimals, the last 100
    // minus the others, so they add up to exactly 100. A total of 0 leaves
    // every share empty (no division by 0).
    static std::vector<std::optional<platform::Decimal>> Shares(const std::vector<platform::Decimal>& values);

    void PrepareModule(bool& canShow) override;
    void LoadDefinition() override;
    void DataLoaded() override;

private:
    void FillShares();
};
