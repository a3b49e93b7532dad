#pragma once
// The two dialogs of the batch line entry of the trade documents
// (TDocEntryDM::EnterMultiQty, TDocEntryDM::EnterBatchInfoPrice), made once
// by the data module and reused:
//
// TEnterMQtyForm ("数量批入") works on a copy of the document's lines
// (cdsData): the user marks lines (the copy's IsBatch field is the mark;
// nothing of it returns to the document), types a total and spreads it over
// the marked lines in proportion to their quantities. On "输入" the data
// module takes every line of the copy back by DocIt (TakeSpreadQuantities).
//
// TEnterMPriceForm ("指定批录单价") asks for one list price.
//
// BatchEntryForms: the quantity rules both the dialog and the data module use,
// exact decimals throughout.

#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"

#include <vector>

class QCheckBox;
class QLabel;
class TQXBitBtn;

namespace platform::ui {
class CurrencyEdit;
class Grid;
class GridView;
} // namespace platform::ui

namespace BatchEntryForms {

// A total spread over quantities in proportion: each becomes
// round(q x total / sum, its digits); the last takes what the rounding left
// (total − the others), rounded to its digits. A sum of 0 leaves the
// quantities as they are. digits holds one entry per quantity.
std::vector<platform::Decimal> Spread(const std::vector<platform::Decimal>& quantities, const platform::Decimal& total,
                                      const std::vector<int>& digits);
// The open quantity of a line whose quantity changes from oldQty to newQty:
// the processed part (oldQty − oldOpen) stays processed.
platform::Decimal OpenAfterChange(const platform::Decimal& oldQty, const platform::Decimal& oldOpen,
                                  const platform::Decimal& newQty);

} // namespace BatchEntryForms

class TEnterMQtyForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TEnterMQtyForm(QWidget* parent = nullptr);
    ~TEnterMQtyForm() override;

    // The copy of the document's lines; the mark field.
    platform::ClientDataSet* cdsData = nullptr;
    QString MarkField = QStringLiteral("IsBatch");
    // The entry form's line view: captions, widths and visibility of the
    // columns both show.
    platform::ui::GridView* ReferenceView = nullptr;

    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::CurrencyEdit* edSum = nullptr;
    TQXBitBtn* btnSpread = nullptr;
    TQXBitBtn* btnSelAll = nullptr;
    TQXBitBtn* btnUnSelAll = nullptr;
    QCheckBox* ckOnlySelected = nullptr;
    QLabel* lbSum = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The lines to show, as a copy (blank rows are not taken).
    void SetLines(const platform::ClientDataSet& lines, int lineCount);
    // What a showing does: the reference view's columns adopted, only
    // dynamic-unit lines where the copy says so, every mark cleared, the
    // totals 0, the status "无选择记录", the total empty.
    void Prepare();
    // Marks or unmarks the current line, adding or taking its quantities.
    void SetMarked(bool marked);
    // Marks every shown line (true) or clears every mark (false).
    void MarkAll(bool marked);
    // "仅显示选择的存货": only the marked lines shown.
    void ShowOnlyMarked(bool only);
    // "按数量重新分配": the total of edSum over the marked lines.
    void Redistribute();
    // "输入": the filter cleared, closed with OK.
    void Accept();

    const platform::Decimal& MarkedQty() const { return m_qty; }
    const platform::Decimal& MarkedPackQty() const { return m_packQty; }
    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool IsMarked() const;
    int QtyDigits() const;
    void AdoptReferenceColumns();
    void ShowStatus();

    platform::Decimal m_qty;
    platform::Decimal m_packQty;
    bool m_marking = false;
};

class TEnterMPriceForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TEnterMPriceForm(QWidget* parent = nullptr);
    ~TEnterMPriceForm() override;

    platform::ui::CurrencyEdit* edValue = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The list-price column's display format and decimals.
    void SetFormat(const QString& displayFormat, int decimals);
    platform::Decimal Value() const;

protected:
    void showEvent(QShowEvent* event) override;
};
