#pragma once
// TFinGLComeGoDaysIfDBFrame: the condition strip of the ageing analysis,
// the current-account frame engine (ComeGoIfFrame) with the ageing's
// settings and additions:
//
// - the currency list starts with "ALLCUR" "(综合本位币)";
// - an item range: the begin box (the engine's item boxes) and the end box
//   edEndItemCode (S C D E W P: typed codes looked up as the begin box's,
//   the type's picker), edEndCode (OG, SO, PO: the code list) or
//   edEndProject (PJ: the project list); the end boxes follow the begin
//   boxes' visibility, a type change clears both ends; the prior and next
//   buttons stay hidden;
// - the bucket box edDays (ComeGoDaysBuckets);
// - the checks need account, item type, currency and a bucket (no item); the
//   account and the currency ask for a refresh when the account, item-type,
//   currency and bucket boxes show text.
//
// One picker per type serves both ends; the supplier and customer pickers
// start without their open-only box ticked and sort by code only when the
// begin box made them. A begin pick takes the row and nothing more; an end
// pick takes it into the End fields, copies the picker's list into the item
// list and asks for a refresh.

#include "modules/contrareconcile/ComeGoIfFrame.h"

#include <QDate>

namespace contrareconcile {

class ComeGoDaysBuckets;

inline constexpr ItemTarget kEndItem{"EndItemID", "EndItemCode", "EndItemDesc", "EndItemFTCode"};

class TFinGLComeGoDaysIfDBFrame : public ComeGoIfFrame {
    Q_OBJECT
public:
    explicit TFinGLComeGoDaysIfDBFrame(QWidget* parent);
    ~TFinGLComeGoDaysIfDBFrame() override;

    // The buckets first (file or defaults), then the engine's set-up, and
    // the opening date: the day before GLNowPostingFrom.
    void InitFrame() override;
    bool CheckConditions() override;
    bool BoxesShowText() const override;

    ComeGoDaysBuckets& Buckets() const { return *m_buckets; }
    int BucketCount() const;
    // The day openings are aged from.
    QDate OpeningDate() const { return m_openingDate; }
    // The range codes the rows' ItemCode is compared with: a warehouse as
    // plant " - " warehouse, a project by its code.
    QString RangeBegin() const;
    QString RangeEnd() const;

    // The end boxes (public for the tests and the form).
    void EndCodeTyped(platform::Variant& value, QString& errorText, bool& error);
    void EndPickClick();
    void BeginPickClick();

    platform::ui::ButtonEdit* edEndItemCode = nullptr;   // shows EndItemDesc
    platform::ui::LookupComboBox* edEndCode = nullptr;   // EndItemCode of OG, SO, PO
    platform::ui::LookupComboBox* edEndProject = nullptr;   // EndProject
    QLabel* lbEndItem = nullptr;                            // "至"
    QLabel* lbDays = nullptr;                               // "账龄段"

protected:
    void AddRecordFields(std::vector<glqueryframes::RecordField>& fields) override;
    void ItemTypeChanged(const QString& itemType) override;
    void PickerCreated(const QString& itemType, TSelListForm& picker) override;

private:
    void ShowEndItem();
    void EndCodeChanged();
    ComeGoDaysBuckets* m_buckets = nullptr;
    QDate m_openingDate;
    bool m_endPicking = false;
    bool m_showing = false;
};

} // namespace contrareconcile
