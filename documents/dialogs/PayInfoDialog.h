#pragma once
// The payment details dialog of a document's header, for the stock bills
// and the trade documents: one sequence with the field map as parameter.
//
// The header's one row of payment details (pay, QX_DOCPayInfo) is opened
// empty when closed; a document without one gets a new row with a new
// PayID; the mapped header fields are copied in and an empty PayDate takes
// the header's DocDate. The dialog (made on first use into dialog) shows
// the row in the edit mode given; on OK, when writable, the row takes the
// dialog's values and the mapped fields go back into the header (edited).
// A field pair is skipped where either side lacks its field.

#include "platform/data/ClientDataSet.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TShowPayInfoForm;

namespace PayInfoDialog {

struct FieldMap {
    // (payment details field, header field) copied into the row.
    std::vector<std::pair<QString, QString>> toDetails;
    // (header field, payment details field) copied back after OK.
    std::vector<std::pair<QString, QString>> toHeader;
};

// The header fields of the bills and the one-table documents: PayMethod,
// the cheque number BizNum (ChequeNo) and the remark PayRemark, both ways.
const FieldMap& ChequeFields();

// Nothing without an open header that has PayID (and a row or an edit).
void Show(platform::ClientDataSet& header, platform::ClientDataSet& pay, QPointer<TShowPayInfoForm>& dialog,
          QWidget* parent, int editMode, const std::function<bool()>& writable, const FieldMap& map);

} // namespace PayInfoDialog
