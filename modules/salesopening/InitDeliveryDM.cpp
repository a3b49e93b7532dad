// TInitDeliveryDM: the opening open delivery's kind of the shipping engine.

#include "modules/salesopening/InitDeliveryDM.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/salesopening/InitDeliveryFindForm.h"

const SalShipKind& TInitDeliveryDM::Kind()
{
    static const SalShipKind kind = [] {
        SalShipKind k{};
        k.objType = ObjType;
        k.headerProvider = "QX_SALDocDelivery";
        k.lineProvider = "QX_SALDocDeliveryIt";
        k.expenseProvider = "QX_SALDocDeliveryExpns";
        k.sources = nullptr;
        k.finder = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInitDeliveryFindForm>(parent); };
        // The condition repeats ObjType as text. Both have to change together, or the finder and
        // the navigation would look for another type than the module's own.
        k.listCondition = QStringLiteral("ObjType = 8112");
        k.opening = true;
        return k;
    }();
    return kind;
}

// Kind() is static, so it can be called before the base class is constructed.
TInitDeliveryDM::TInitDeliveryDM(QObject* owner) : TSalShipDM(owner, Kind()) {}
