#pragma once
// The payment-term dialog of a trade document ("详情", " 付款条款：详情"):
// the term, its discount and due days (for the cases 4 and 6 days of the
// month, "1号" .. "30号", "月底"), the two percentages, and the dates and
// amounts they give for the document. Edits go to a private copy of the
// shell's CDS_PayTerm, reloaded at every showing; the shell's list never
// changes. The document data module (TDocEntryDM::ShowPayTermDialog) makes
// the dialog once, sets FDocDate, FPayTerm, FDocTotal, FFormatStr, the two
// percentages and the header's dates, and writes the result on "确认".
//
// Opening derives the days from the header's dates (not from the term), so
// a document whose dates were set by hand reopens as it is and "确认"
// moves no date.
//
// ShowPayTermForm: the date and text rules that the data module and the dialog
// share.

#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"

#include <QDate>

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class CurrencyEdit;
class LookupComboBox;
} // namespace platform::ui

namespace ShowPayTermForm {

// The date of a term's days counted from the document date: case 4 a day
// of the document's month, case 6 a day of the next month (each clamped to
// the month's last day; 0 counts as 1), case 5 days from the first of the
// next month, any other case days from the document date.
QDate TermDate(int termCase, QDate docDate, int days);
// The days a date stands for under a case, as the dialog shows them: cases
// 4 and 6 the day of the month (the month's last day as 31), case 5 days
// from the first of the next month, other cases days from the document
// date (0 for a date before it).
int TermDays(int termCase, QDate docDate, QDate date);
// The term text; dialog: the dialog's description (due days 0 name the
// case without a discount clause).
QString TermText(int termCase, int discDays, int dueDays, const platform::Decimal& discPrcnt, bool dialog);
// A percentage as the text shows it: no trailing zeros ("2", "2.5").
QString PercentText(const platform::Decimal& percent);

} // namespace ShowPayTermForm

class TShowPayTermForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TShowPayTermForm(QWidget* parent = nullptr);
    ~TShowPayTermForm() override;

    int FPayTerm = 0;
    QDate FDocDate;
    platform::Decimal FDocTotal;
    QString FFormatStr;
    bool FUpdating = false;

    platform::ClientDataSet* cdsPayTerm = nullptr;
    platform::ClientDataSet* cdsDays = nullptr;
    QLabel* lbTitle = nullptr;
    platform::ui::LookupComboBox* edPayTerm = nullptr;
    platform::ui::CurrencyEdit* edDiscDays = nullptr;
    platform::ui::CurrencyEdit* edDueDays = nullptr;
    platform::ui::LookupComboBox* edListDiscDays = nullptr;
    platform::ui::LookupComboBox* edListDueDays = nullptr;
    platform::ui::CurrencyEdit* edTermDiscPrcnt = nullptr;
    platform::ui::CurrencyEdit* edTermFeePrcnt = nullptr;
    QLabel* lbTaxDate = nullptr;
    QLabel* lbDueDate = nullptr;
    QLabel* lbTaxValue = nullptr;
    QLabel* lbDueValue = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The term's case in the copy (0 without a term).
    int TermCase() const;
    // The days of the visible editor of each pair.
    int DiscDays() const;
    int DueDays() const;
    platform::Decimal DiscPrcnt() const;
    platform::Decimal FeePrcnt() const;
    bool DayListsShown() const;

    void FormShow();
    void btnOkClick();
    void btnCancelClick();
    void edPayTermPropertiesEditValueChanged();
    // Editor reactions: an empty entry takes its default, then the dates.
    void NumberValidated(platform::ui::CurrencyEdit* editor);
    void DayListValidated(platform::ui::LookupComboBox* editor, int emptyDay);
    void RecalcDates();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString BuildTermDesc() const;
    void ShowDayLists(bool lists);
    QLabel* m_dayCaptions[2] = {};
    bool m_lists = false;
};
