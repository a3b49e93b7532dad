// The consignment delivery's picker record and its finder.

#include "modules/salesconsign/SalBlanketPickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalShipDM.h"

const SourcePickerKind& SalesBlanketSources()
{
    static const SourcePickerKind kind = [] {
        SourcePickerKind r = SalShipSources::Record(false);
        r.kinds = {
            SalShipSources::Kind("rbForOrder", QStringLiteral("销售订单"), "QX_SALDocOrder", "QX_SALDocOrderList"),
            SalShipSources::StockIssueKind(),
        };
        return r;
    }();
    return kind;
}

TSalBlanketFindForm::TSalBlanketFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Blanket(), parent) {}
