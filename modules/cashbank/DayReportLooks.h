#pragma once
// How the cashier's account reports (the bank and cash daily reports, the
// bank statement's, the funds position) look: their local money format,
// the colours of the currency subtotals and the grand total, and the texts
// of their figures.

#include <QString>

class QObject;
class TQXCustomForm;
namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class GridView;
}

namespace cashbank {

// The session's money format, ",0.00;-,0.00" when it has none.
QString LocalMoneyFormat();

// The "小计" rows olive, the "总计" row green (by AcctName), except the
// focused row, which keeps the selection colours. The styles belong to
// owner; the form clears grid.OnGetContentStyle before data goes.
void ColourCurrencyTotals(QObject* owner, platform::ui::GridView& grid, platform::ClientDataSet& data);

// The texts of the report's figures: local amounts in LocalMoneyFormat(),
// currency amounts in the row's FormatStr (six decimals when it has none),
// and no currency code on the grand total (CurrCode "ZZZZZZZZ").
void ShowFigureTexts(TQXCustomForm& form, platform::ClientDataSet& data);

} // namespace cashbank
