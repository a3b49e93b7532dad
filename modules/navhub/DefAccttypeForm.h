#pragma once
// The account-type dialog: the user's own account types (the main classes
// of the chart) for an account set set up without an industry chart. It
// saves nothing: the caller hands its packet in (or none: the set's own
// types are listed) and takes the rows back on OK.
//
// Use (the set-up wizard):
//   auto* f = TQXCustomForm::Create<TDefAccttypeForm>(owner);
//   f->AccttypePacket = typesSoFar;          // std::nullopt the first time
//   if (f->exec() == QDialog::Accepted) typesSoFar = f->AccttypeData();
// AcctType of a new row is the row count plus one, provisional: the writer
// numbers the types after those the set already has.

#include "framework/QXDialogForms.h"
#include "platform/data/DataPacket.h"

#include <optional>

class TQXBitBtn;

namespace platform::ui {
class GridView;
}

class TDefAccttypeForm : public TDefDialogForm {
    Q_OBJECT
public:
    explicit TDefAccttypeForm(QWidget* parent = nullptr);

    std::optional<platform::DataPacket> AccttypePacket;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnInsert = nullptr;
    TQXBitBtn* btnDelete = nullptr;
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnClose = nullptr;

    // A new row (AcctType the row count plus one, direction "D"), posted
    // and put back into edit for the code and the name.
    void InsertType();
    // "保存": warns "必须输入科目类别。" on an empty list, else OK.
    void SaveClick();
    // The rows (unfiltered, change log merged).
    platform::DataPacket AccttypeData();

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ClientDataSet* m_dcList = nullptr;
};
