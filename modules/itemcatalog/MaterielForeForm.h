#pragma once
// TMaterielForeForm (module "BDFC", object type 1130, "预测库存量查询"): for
// one site, item by item and date by date, the open document lines that
// will change the site's stock up to an end date, each with the projected
// stock after it, starting from the item's stock on hand.
//
// - The provider (QX_BMListForestock) gives per item a stock row
//   (DocEntry 0) and one row per open line with exactly one of InQty,
//   OutQty; the rows come in site, item code, date order.
// - The projection runs on the loaded rows only: a line whose unit is not
//   the site's stock unit is converted through the server (the provider
//   converts every line whose item's rows allow it, so this is rare); the
//   running stock restarts at each item from its own FTCurr. Quantities
//   are kept to 6 decimals at every step. Nothing is sent.
// - The end date counts lines due any time on that day.
// - "包含未审核单据" off leaves out lines of unapproved documents,
//   "不预测请购量" on leaves out requisitions, and demand suggestions never
//   count (the box is hidden and checked).
// - "查阅单据" (and a double-click) opens the line's document by its kind's
//   module (PO 3301, PQ 3308, WO/WI 6201, SO 8101; CD none); "仓库存量"
//   the shell's item dialog for the row's site and item.

#include "modules/itemcatalog/CatalogListForm.h"

#include "platform/core/DateTime.h"

class QCheckBox;

namespace platform::ui {
class DateEdit;
}

class TMaterielForeForm : public TCatalogListForm {
    Q_OBJECT
public:
    TMaterielForeForm();

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void AfterLoadData() override;
    void UpdateState() override;
    QString TextCondition(const QString& text) const override;

    // The fixed condition of a load: the site, stocked items, stock rows
    // and lines due by the end of endDate, then the boxes' conditions.
    static QString ForecastCondition(const QString& site, const platform::DateTime& endDate, bool unconfirmed,
                                     bool suggestions, bool requisitions);
    // The object type a kind's document opens (0: none).
    static int KindObjType(const QString& kind);

    // "查阅单据".
    void ShowDocument();

    platform::ui::DateEdit* edEndDate = nullptr;
    QCheckBox* ckEnter = nullptr;
    QCheckBox* ckDem = nullptr;
    QCheckBox* ckReq = nullptr;
    platform::ClientDataSet* cdsEnd = nullptr;   // the end date editor's one row

protected:
    void SiteChanged() override;

private:
    void Project();
};
