#pragma once
// TPaymentRecordForm: the payment records of a side (the customers'
// receipts, the suppliers' payments), one engine: the payment documents of
// a date range grouped on the client by one item (the party, the staff
// member or the account), each group opened by a title row and closed by a
// subtotal row, a total row last. A side names its differences in a Kind.
//
// Grouping (GroupPayments, after every load): DataType 1 title ("TTTT-n"),
// -1 subtotal ("FFFF-n"), -1000 total ("ZZZZ-n"), n the row count plus one
// when the row is written, so no RowID repeats. A document row of
// Kind::addType adds its amounts, every other type subtracts them; the sums
// are exact decimals. A group shows its foreign sums in the format of its
// rows when all its rows share the currency of its first row (the total:
// of the list's first row), else its local sums in the session's currency
// format.
//
// A kind may take a cut-off date instead of the date range, a row-limit
// box, two state boxes instead of three, eight amounts instead of four
// (the unsettled prepayments); see Kind.

#include "modules/querykit/QueryBrowseForm.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/ui/GridColumns.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TDateifFrame;

class QSpinBox;

namespace platform::ui {
class DateEdit;
class LookupComboBox;
} // namespace platform::ui

namespace querykit {

struct PaymentGrouping {
    QString code;   // the grouping field
    QString name;   // its name field
};

// The grouping of one loaded list (open, ordered by the grouping code):
// rows inserted as above. partyCode/partyName are the document rows' party
// (their DataType text when not grouped by the party). Returns the rows
// added.
struct PaymentSums {
    int addType;
    QString curFormat;   // the session's currency format
    // The local amounts summed, each with its foreign twin (name + "FC");
    // empty: DocTotal, TaxSum, NetTotal, FeeSum.
    QStringList amounts = {};
};
int GroupPayments(platform::ClientDataSet& data, const PaymentGrouping& grouping, const PaymentSums& sums);

} // namespace querykit

class TPaymentRecordForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    struct Choice {
        const char* code;
        const char* desc;
        const char* nameField;
    };
    struct Kind {
        const char* objectName;
        const char* caption;
        int objType;
        const char* provider;
        const char* partyCode;
        const char* partyName;
        std::vector<Choice> choices;   // the first is the default
        int addType;
        int maroonType;
        const char* valueLabel;
        const char* showCaption;
        const char* showHint;
        bool openByEntry;   // open when DocEntry > 0 (else when ObjType <> 0)
        std::vector<querykit::ValueTerm> valueTerms;
        std::vector<platform::ui::ColumnSpec> columns;
        // A cut-off date edEndDate ("截止日期", the server date at start:
        // DocDate <= 'YYYYMMDD') and the refresh button btnRefresh in place
        // of the date range frame.
        bool cutOff = false;
        // Appended to the date condition (" AND ...").
        const char* fixedCondition = nullptr;
        // The row-limit box edTop beside the value box (the client's
        // CFindTopCount at start).
        bool topBox = false;
        // Only ckDocState1 and ckDocState2 (approved checked at start);
        // neither checked lists nothing ("-1=1").
        bool twoStates = false;
        // The amounts the groups sum (PaymentSums::amounts).
        QStringList amounts = {};
        // Document rows in the subtotals' colour (else the grid's, refunds
        // maroon).
        bool oliveRows = false;
    };

    explicit TPaymentRecordForm(const Kind& kind);
    ~TPaymentRecordForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateState() override;

    // The state condition of the three boxes (empty: none).
    QString StateCondition() const;
    // The DataType column's text of the current row.
    QString RowText() const;
    void ShowDocument();
    void ValueValidated();
    QString Grouping() const;
    void SetGrouping(const QString& code);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsFor = nullptr;
    platform::ui::GridView* grdData = nullptr;
    platform::ui::LookupComboBox* edFor = nullptr;
    QLineEdit* edValue = nullptr;
    TDateifFrame* DateFrame = nullptr;
    platform::ui::DateEdit* edEndDate = nullptr;   // Kind::cutOff, with btnRefresh
    QToolButton* btnRefresh = nullptr;
    QSpinBox* edTop = nullptr;                     // Kind::topBox
    QToolButton* btnShow = nullptr;
    QCheckBox* ckDocState1 = nullptr;
    QCheckBox* ckDocState2 = nullptr;
    QCheckBox* ckDocState3 = nullptr;
    QWidget* plNote = nullptr;

private:
    const Choice* ChoiceOf(const QString& code) const;
    const Kind& m_kind;
    QString m_grouping;
};
