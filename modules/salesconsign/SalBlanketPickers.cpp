// The consignment delivery's picker record and its finder.

#include "modules/salesconsign/SalBlanketPickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalShipDM.h"

#include <algorithm>

const SourcePickerKind& SalesBlanketSources()
{
    static const SourcePickerKind kind = [] {
        SourcePickerKind r = SalShipSources::Record(false);
        // The document picker's title before its first use.
        r.docPickerTitle = QStringLiteral(" 待发货销售源凭证");
        // The orders' open delivery amount after their total.
        const auto total = std::find_if(r.docColumns.begin(), r.docColumns.end(),
                                        [](const SourcePickerColumn& c) { return qstrcmp(c.field, "DocTotal") == 0; });
        r.docColumns.insert(total + 1, {"OpenDlvBalance", QStringLiteral("未清存货"), 110, true});
        r.kinds = {
            SalShipSources::Kind("rbForOrder", QStringLiteral("销售订单"), "QX_SALDocOrder", "QX_SALDocOrderList"),
            SalShipSources::StockIssueKind(),
        };
        r.kinds[1].hiddenDocColumns = {QStringLiteral("OpenDlvBalance")};
        return r;
    }();
    return kind;
}

TSalBlanketFindForm::TSalBlanketFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Blanket(), parent) {}
