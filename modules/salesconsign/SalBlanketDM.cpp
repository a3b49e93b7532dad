// TSalBlanketDM: the consignment delivery's kind of the shipping documents'
// engine.

#include "modules/salesconsign/SalBlanketDM.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/salesconsign/SalBlanketPickers.h"

// Describes the consignment delivery to the shared shipping engine in one record, built on first
// use and handed over by the constructor.
const SalShipKind& TSalBlanketDM::Kind()
{
    // Each dialog lambda makes a new form per call. The two source pickers are created without a
    // parent, while the finder gets the caller's.
    static const SalShipKind kind{
        ObjType,
        "QX_SALDocBlanket",
        "QX_SALDocBlanketIt",
        "QX_SALDocBlanketExpns",
        &SalesBlanketSources,
        {8101, 3522},
        QStringLiteral(" 待发货处理源凭证"),
        QStringLiteral(" 需拷贝的发货源凭证"),
        QStringLiteral("待发货处理源凭证行"),
        QStringLiteral("需要拷贝的发货处理行"),
        false,
        [] { return TQXCustomForm::Create<TSelRefdocForm>(nullptr); },
        [] { return TQXCustomForm::Create<TSelRefitForm>(nullptr); },
        [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalBlanketFindForm>(parent); },
    };
    return kind;
}

TSalBlanketDM::TSalBlanketDM(QObject* owner) : TSalShipDM(owner, Kind()) {}
