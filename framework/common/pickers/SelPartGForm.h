#pragma once
// The item-set pickers: the items of one customer's or supplier's set,
// which the trade documents prepare in the session table #TCustMarque or
// #TSuppMarque before showing the picker. A click on a row marks or
// unmarks it (SelTag); on OK the caller reads every row of cdsData whose
// SelTag is true (PartID, PartCode, PartDesc). The two are twins of one
// engine that differ in their title, provider and empty-list message; the
// customer picker also takes property values through TEnterPartPropForm.

#include "framework/common/pickers/SelListForm.h"

class TEnterPartPropForm;

class TSelPartGForm : public TSelListForm {
    Q_OBJECT
public:
    struct Side {
        QString title;
        QString provider;
        QString emptyMessage;
    };
    TSelPartGForm(const Side& side, QWidget* parent = nullptr);

    TQXBitBtn* btnSelAll = nullptr;     // "选择全部"
    TQXBitBtn* btnUnSelAll = nullptr;   // "撤销全部选择"

    // Marks or unmarks the current row (unmarked rows start empty).
    void ToggleRow();
    // Marks or unmarks every row, back on the row that was current.
    void MarkAll(bool marked);
    // The rows marked, in list order: their PartID.
    QList<int> MarkedPartIDs() const;

protected:
    void EmptyList() override;
    void RowDoubleClicked() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_emptyMessage;
};

class TSelCustPartGForm : public TSelPartGForm {
    Q_OBJECT
public:
    explicit TSelCustPartGForm(QWidget* parent = nullptr);
    ~TSelCustPartGForm() override;

    TQXBitBtn* btnProp = nullptr;   // "指定属性"
    // The property values given through "指定属性": ID, Desc, Value.
    platform::ClientDataSet* cdsProp = nullptr;

    // Opens the property entry (made once) and on OK takes its rows.
    void SpecifyProperties();
    // Replaces the rows of cdsProp by the entry's rows.
    void TakeProperties(platform::ClientDataSet& entered);

private:
    TEnterPartPropForm* m_propForm = nullptr;
};

class TSelSuppPartGForm : public TSelPartGForm {
    Q_OBJECT
public:
    explicit TSelSuppPartGForm(QWidget* parent = nullptr);
};
