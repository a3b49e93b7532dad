#pragma once
// TInvDetailsBForm (W005, 3590, "出入库流水账查询"): the stock movement journal
// of one site over a date range (QX_INVDetailsList), read as an outline.
// After each load the form inserts, on the client only, an item title
// (DataType -1) and a warehouse title (-2) before each group and a
// warehouse subtotal (2) and an item subtotal (1) of the received and
// issued quantities after it (Outline); the inserted rows have RowIDs
// "TTTT-n" / "FFFF-n" (n the list's row count + 1 at the insertion) and
// never reach the server. The warehouse balance after each movement is the
// provider's DocInvCurr. The site starts as the session's ("无" when the
// site list has no such site) and is changed with btnSelFT.

#include "modules/stockplus/InvLineListForm.h"

class QLabel;
class TSelFTForm;

class TInvDetailsBForm : public TInvLineListForm {
    Q_OBJECT
public:
    TInvDetailsBForm();
    ~TInvDetailsBForm() override;

    static constexpr int FormObjType = 3590;

    // Inserts the title and subtotal rows into a loaded journal ordered by
    // item, site, warehouse and time; site is the chosen site's code, which
    // the last warehouse subtotal carries.
    static void Outline(platform::ClientDataSet& list, const QString& site);
    // The outline column's text of the current row, and the quantity's.
    static QString DataTypeText(const platform::ClientDataSet& list);
    static QString QtyText(const platform::ClientDataSet& list, const QString& quantityFormat);

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;

    // The site: its code and the name shown.
    void SetSite(const QString& code);
    QString Site() const { return m_site; }
    void ChooseSite();

    QWidget* plFTLabel = nullptr;
    QLabel* lbFTDesc = nullptr;
    QToolButton* btnSelFT = nullptr;

protected:
    QString LineCondition() const override;
    QString NoDataText() const override { return {}; }

private:
    QString m_site;
    TSelFTForm* m_sitePicker = nullptr;
};
