#pragma once
// TMaterielFindForm (module "BDFS", object type 1120, "场所现存量查询"):
// the items kept in stock at one site with the site's figures, as the stock
// documents keep them in the site rows (T0101015; nothing is summed over
// documents). The list starts at the session's site; "选择场所" changes it.
// It finds items by a text (code, bar code, mnemonic and search keys by
// their start, description anywhere, class code and name exactly), by a
// class (its items and those of every sub-class) or by the warning stock
// ("警戒库存": usable at or above a set maximum, or at or below a set
// minimum; a level of 0 is no level); "仓库存量" and a double-click show
// the shell's item dialog of the row. It writes nothing.

#include "modules/itemcatalog/CatalogListForm.h"

class TMaterielFindForm : public TCatalogListForm {
    Q_OBJECT
public:
    TMaterielFindForm();

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    QString TextCondition(const QString& text) const override;

    // "警戒库存".
    void ShowWarningStock();
    static QString WarningCondition();
    // The fixed condition of a site: active items kept in stock there.
    static QString SiteCondition(const QString& site);

protected:
    void SiteChanged() override;
};
