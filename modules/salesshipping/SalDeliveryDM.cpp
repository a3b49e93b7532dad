// TSalDeliveryDM: the delivery's kind of the shipping documents' engine.

#include "modules/salesshipping/SalDeliveryDM.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/salesshipping/SalDeliveryPickers.h"

const SalShipKind& TSalDeliveryDM::Kind()
{
    // The lambda runs once, on the first call. The values in the braces are matched to
    // SalShipKind's members by position, so their order must be kept. SalesDeliverySources is
    // handed over uncalled, and each picker lambda creates its dialog only when it is invoked.
    static const SalShipKind kind = [] {
        SalShipKind k{
            ObjType,
            "QX_SALDocDelivery",
            "QX_SALDocDeliveryIt",
            "QX_SALDocDeliveryExpns",
            &SalesDeliverySources,
            {8101, 8103, 8104, 3522},
            QStringLiteral(" 待发货处理源凭证"),
            QStringLiteral(" 需复制的发货源凭证"),
            QStringLiteral("待发货处理源凭证行"),
            QStringLiteral("需要拷贝的发货处理行"),
            true,
            [] { return TQXCustomForm::Create<TSelRefdocForm>(nullptr); },
            [] { return TQXCustomForm::Create<TSelRefitForm>(nullptr); },
            [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalDeliveryFindForm>(parent); },
        };
        // The opening open deliveries (8112) share the tables.
        k.listCondition = QStringLiteral("ObjType = 8102");
        return k;
    }();
    return kind;
}

// Kind() is static, so it can be called here, before the base object exists.
TSalDeliveryDM::TSalDeliveryDM(QObject* owner) : TSalShipDM(owner, Kind()) {}
