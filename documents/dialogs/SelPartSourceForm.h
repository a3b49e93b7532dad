#pragma once
// The single-line partner item pickers: the known sources of items with
// one customer (TSelCustPartForm, QX_BMListSalSource) or one supplier
// (TSelSuppPartForm, QX_BMListPurSource), with the partner's own item
// number. Both are twins of one engine (TSelPartSourceForm) that differ
// only in their SourceSide.
//
// Use: the caller makes the picker once and keeps it, gives it its fixed
// condition through SetFixedWhere (its own SQL built from ids, e.g.
// "CustomerID = 12 AND PartID = 34", never user text), shows it modally
// and, on OK, reads the current row of cdsData; KeyValue is the row's
// SourceID.
//
// Load: "Source = 1" (valid sources only) unless "显示禁用存货" (ckStop) is
// checked; order "PartCode, PartNum, PartIndex"; the find base's row
// limit. The quick search ORs: PartNum begins with the text, the
// partner's description contains it, MCCode begins with it, MCName and
// each of DefProp0..DefProp9 equal it (quoted literals, quotes doubled).
// OK on an empty list warns and stays open.
//
// A side may name its own columns, order and option caption (the
// requisition's quotation picker: supplier, price and lead columns, order
// AskDate, "显示失效货源记录"); without an empty-list warning OK on an empty
// list closes as cancelled.

#include "framework/common/pickers/SelListForm.h"

#include <vector>

class QCheckBox;

class TSelPartSourceForm : public TSelListForm {
    Q_OBJECT
public:
    // Where the twins differ.
    struct SourceSide {
        QString title;           // " 客户存货"
        QString provider;        // QX_BMListSalSource
        QString numCaption;      // PartNum's caption
        QString descField;       // CustPDesc / SuppPDesc (searched, not shown)
        QString priceCaption;    // Price's caption (hidden column)
        QString qtyCaption;      // Qty's caption
        QString stockCaption;    // CurrStock's caption; empty: no column
        QString emptyMessage;    // the warning on OK with an empty list
        bool classAfterCode;     // MCName right after PartCode, else last
        // A column of a side's own set.
        struct Column {
            const char* field;
            QString caption;
            int width;
            bool visible = true;
            QString format;      // a fixed display format; empty: none
            bool check = false;  // shown as a check box
        };
        std::vector<Column> columns = {};   // empty: the standard set
        QString order = {};                 // empty: PartCode, PartNum, PartIndex
        QString showAllCaption = {};        // empty: "显示禁用存货"
    };

    TSelPartSourceForm(const SourceSide& side, QWidget* parent = nullptr);

    QCheckBox* ckStop = nullptr;   // "显示禁用存货"

    const SourceSide& PickerSide() const { return m_side; }

    // The option's condition ("Source = 1" unless ckStop), then the find
    // base's load.
    void LoadData(bool reload) override;

    // The search fields of a side (in the order the disjunction lists them).
    static QList<SearchField> SearchFields(const SourceSide& side);

protected:
    void EmptyList() override;

private:
    void AddStandardColumns();
    SourceSide m_side;
};

class TSelCustPartForm : public TSelPartSourceForm {
    Q_OBJECT
public:
    explicit TSelCustPartForm(QWidget* parent = nullptr);
    static const SourceSide& Side();
};

class TSelSuppPartForm : public TSelPartSourceForm {
    Q_OBJECT
public:
    explicit TSelSuppPartForm(QWidget* parent = nullptr);
    static const SourceSide& Side();
};
