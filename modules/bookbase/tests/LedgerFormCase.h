#pragma once
// The gtest base of a book form's tests on the test ledger: the steps of
// BookFormSteps.h with the ledger, a load over a period range and the
// list's texts. The derived fixture's SetUp seeds the ledger and logs in
// (OpenShellOnLedger or its own steps), then makes the in-process plug-in.

#include "modules/bookbase/tests/BookFormSteps.h"
#include "ledger/tests/LedgerBookFixture.h"

#include "modules/glqueryframes/FinGLIfDBFrame.h"
#include "modules/glqueryframes/GLFramePeriods.h"

#include <memory>

namespace ledgertest {

template <class TForm>
class LedgerFormCase : public BookFormSteps<TForm> {
protected:
    // The period inputs as year/number pairs, then a load.
    void Load(int beginYear, int beginNo, int endYear, int endNo)
    {
        this->form->QueryFrame->periods->SetBegin(beginYear, beginNo);
        this->form->QueryFrame->periods->SetEnd(endYear, endNo);
        this->form->LoadData(true);
    }
    QString Text(const char* field) { return this->form->cdsData->FieldByName(QLatin1String(field)).AsString(); }
    QString Shown(const char* field) { return this->form->cdsData->FieldByName(QLatin1String(field)).DisplayText(); }
    // The ledger forms name their columns themselves.
    platform::ui::GridColumn* Col(const char* field) override { return this->form->Column(QLatin1String(field)); }

    bool withRight = true;
    std::unique_ptr<LedgerBook> ledger;
};

} // namespace ledgertest
