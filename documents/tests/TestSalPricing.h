#pragma once
// A sales module over the return tables for the pricing tests and the
// pricing benchmark (the object type is the caller's). ValidateDocument
// records whether it ran inside the approval and then stops the save
// (stopSave), so an approval that got past the credit check leaves nothing
// behind.

#include "documents/entry/EntryData.h"
#include "documents/sales/SalEntryDM.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace salpricingtest {

using platform::ClientDataSet;
using platform::Variant;

class TPricingDM : public TSalEntryDM {
public:
    explicit TPricingDM(int objType) : TSalEntryDM(nullptr, objType)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        cdsItem.SetProviderName(QStringLiteral("QX_SALDocReturnIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        cdsExpns.SetProviderName(QStringLiteral("QX_SALDocReturnExpns"));
        RegisterDataSets({&cdsEntry, &cdsItem, &cdsExpns});
    }
    std::vector<bool> validations;
    bool stopSave = true;
    bool ValidateDocument() override
    {
        validations.push_back(InAudit());
        if (!TSalEntryDM::ValidateDocument())
            return false;
        ValidationText = QStringLiteral("stop");
        return !stopSave;
    }
    void AutoPost() override {}
    QString Header(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
    void SetPricingChanged(bool on) { m_pricingChanged = on; }
    void SetHeader(std::initializer_list<std::pair<const char*, Variant>> fields)
    {
        PartLineRules::EnsureEdit(cdsEntry);
        for (const auto& [name, value] : fields)
            cdsEntry.FieldByName(QLatin1String(name)).SetValue(value);
        cdsEntry.Post();
    }
    void SetLine(std::initializer_list<std::pair<const char*, Variant>> fields)
    {
        PartLineRules::EnsureEdit(cdsItem);
        for (const auto& [name, value] : fields)
            cdsItem.FieldByName(QLatin1String(name)).SetValue(value);
        cdsItem.Post();
    }
    // Every list that is not a draft, as the pricing of one line reads them.
    void OpenAllLists()
    {
        EntryData::OpenLookup(cdsPL, QStringLiteral("QX_BMListSalPL"), QStringLiteral("WHERE DocStatus <> 'CG'"));
        EntryData::OpenLookup(cdsDiscList, QStringLiteral("QX_BMListSalDisc"), QStringLiteral("WHERE DocStatus <> 'CG'"));
    }
};

} // namespace salpricingtest
