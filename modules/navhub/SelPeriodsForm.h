#pragma once
// The period picker: one posting period, from QX_FINPostingPeriods or from
// a table the caller hands over (which may not be saved yet). On OK
// KeyValue is the row's PeriodID and the caller reads the other fields
// from cdsData's current row. An empty list closes with Cancel.
//
// Use (the set-up wizard, once per picking):
//   picker->SetFixedWhere("-1=1");                       // no server rows
//   picker->cdsData->SetFilter("PeriodID >= 12"); SetFiltered(...) // optional
//   picker->cdsData->SetIndexFieldNames("Year;No");
//   picker->PeriodPacket = myPeriods.Data();
//   if (picker->exec() == QDialog::Accepted) ... cdsData's PeriodID, PeriodName
// PeriodPacket is cleared whenever the picker closes; a showing without one
// queries the server (with the search bar).

#include "framework/common/pickers/SelListForm.h"
#include "platform/data/DataPacket.h"

#include <optional>

class TSelPeriodsForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelPeriodsForm(QWidget* parent = nullptr);

    std::optional<platform::DataPacket> PeriodPacket;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    platform::ClientDataSet* m_activeList = nullptr;
};
