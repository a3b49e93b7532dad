#pragma once
// TPriceBaseListForm: the base price list ("销售基础价格清单", 8021): a browse
// of the base list's lines (PLCode 1, most recently sold first) with a
// search box ("查找销售存货 - ": code begins with, description contains, or
// class code or name equals the text) and a row limit (0: all rows). Any
// right browses; "修改" (full or draft rights) or a double-click opens the
// focused item in TPriceBaseListMForm.
//
// TPriceBaseListMForm ("定义存货基础价格"): one item's base price and its
// breaks. A typed base price re-prices every break (SalBasePrice = SalPrice
// = the price, Price = R(price less DiscRat %)). "保存" applies the line and
// its breaks in one server transaction; the server's apply carries a
// changed base price into the item's sales base price and into every other
// list's and discount's rows of the item (the same repricing routine as
// the item save), so the editor needs no right on those lists. A failure
// rolls everything back and leaves the entered values in the editor.

#include "framework/QXBrowseForm.h"
#include "modules/tariffbooks/TariffBreakForm.h"

class QLineEdit;
class QSpinBox;
class TPriceBaseListMForm;

namespace platform::ui {
class TextEdit;
} // namespace platform::ui

class TPriceBaseListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TPriceBaseListForm();
    ~TPriceBaseListForm() override;

    void PrepareModule(bool& canShow) override;
    // The search condition of a typed text (empty for an empty text).
    static QString SearchCondition(const QString& text);
    void Search(const QString& text);
    void ApplyTop(int count);
    // The editor on the focused row; nothing without rows. Answers the
    // dialog's result (0 when none was shown).
    int EditCurrentItem();
    TPriceBaseListMForm* Editor() const { return m_editor; }

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;

private:
    TPriceBaseListMForm* m_editor = nullptr;
    int m_level = 0;
};

class TPriceBaseListMForm : public TTariffBreakForm {
    Q_OBJECT
public:
    explicit TPriceBaseListMForm(QWidget* parent = nullptr);

    // The line of PLItem from the browse row's list; browse mode for a
    // view-only user.
    void Open(platform::ClientDataSet& browse, bool browseOnly);
    // A typed base price (empty: 0).
    void BasePriceEntered(const platform::Variant& value);
    // "保存": true when committed (the browse row takes the new values);
    // false with the failure shown.
    bool SaveItem();
    const QString& FailureText() const { return m_failure; }
    bool Accept() override { return SaveItem(); }

    platform::ClientDataSet cdsItem{QStringLiteral("cdsItem")};
    platform::ClientDataSet cdsBreaks{QStringLiteral("cdsBreaks")};
    platform::ui::TextEdit* edPartCode = nullptr;
    platform::ui::TextEdit* edPartDesc = nullptr;
    platform::ui::TextEdit* edUMName = nullptr;
    platform::ui::TextEdit* edPrice = nullptr;
    platform::ui::TextEdit* edRemark = nullptr;

private:
    platform::ClientDataSet* m_browse = nullptr;
    QString m_failure;
};
