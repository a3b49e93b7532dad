#pragma once
// TGroupBForm: the grouped queries of the sales and purchase sides, one
// engine for the detail queries (one row per document line: 销售明细,
// 采购明细) and the summary queries (one row per document: 销售概要,
// 采购概要). A side names its differences in a GroupSide (its condition
// frame, group items and columns, name columns, party columns, red types,
// the word for "Y", the document button's hint, the level texts of the
// DataType column, the column set-up step); each query in a Kind (its
// object type at creation, the object type and provider of each source, the
// averaged fields, the flags cleared on group rows, the amount pairs, the
// status fields and its own columns).
//
// Load: nothing unless the condition frame shows a source, a level text and
// a currency and the date frame a begin and an end date. Then the source's
// object type and provider; FixedWhereText "DocDate >= 'begin' AND DocDate
// <= 'end'" (ISO literals of the date editors), " AND (DocStatus = 'AC' OR
// DocStatus = 'CL')" unless ckDocState, " AND DocCur = 'code'" for one
// currency; SortText the frame's levels; a new source clears the user's
// filter and resets the default order "ORDER BY DocDate, DocNum". The
// grouped query engine runs after the list opened (TGroupedQueryForm).

#include "modules/querykit/GroupedQueryForm.h"
#include "platform/ui/GridColumns.h"

#include <QDate>

#include <vector>

class TDateifFrame;
class TQueryIfFrame;
class QToolButton;

// What one side's grouped queries share.
struct GroupSide {
    TQueryIfFrame* (*createFrame)(QWidget* parent);
    QList<querykit::GroupItem> (*groupItems)();
    // Columns after RowID, DataType, DocNum, DocDate: the keys and names of
    // the group items.
    std::vector<platform::ui::ColumnSpec> groupColumns;
    // Name column -> code column (TGroupedQueryForm::NameColumns).
    QList<QPair<QString, QString>> nameColumns;
    // Extra name -> code pairs counted when the form closes.
    QHash<QString, QString> closeCodes;
    QSet<QString> nameOnlyItems;
    // The party's code and name columns: first without levels; the name is
    // the summary query's total label without levels.
    QString partyCode;
    QString partyName;
    QSet<int> redTypes;
    QString yWord;
    QString documentHint;
    // The detail row's contact fields in its level text.
    QString contactName = QStringLiteral("LinkMan");
    QString contactPhone = QStringLiteral("LinkPhone");
    // Closing the column set-up dialog records the name-column choices and
    // saves the layout at once.
    bool recordOnSetup = false;
};

class TGroupBForm : public TGroupedQueryForm {
    Q_OBJECT
public:
    struct Source {
        const char* code;
        int objType;
        const char* provider;
    };
    struct Kind {
        const GroupSide& side;
        const char* objectName;
        const char* title;
        int createType;
        const char* defaultOrder;   // at prepare
        std::vector<Source> sources;
        QStringList averaged;
        QStringList clearedFlags;
        QList<QPair<QString, QString>> amountPairs;
        QStringList statusFields;
        bool withStockItems;
        // The form's own columns after the group columns.
        std::vector<platform::ui::ColumnSpec> columns;
        // The total's label places without levels (empty: the item's, then
        // the party's).
        QStringList totalLabels = {};
        const char* showRefCaption = "查阅单据";
        // The DataType column shows the level texts (title and subtotal
        // codes and names, the detail rows' party or item, indented by the
        // level count).
        bool levelTexts = false;
        // Boolean fields cleared on the total row only.
        QStringList totalClearedFlags = {};
    };

    explicit TGroupBForm(const Kind& kind);
    ~TGroupBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;
    void Setup() override;

    const Source* SourceOf(const QString& code) const;
    // The amount format of the last load.
    QString AmountFormat() const { return m_amountFormat; }
    bool LocalAmounts() const { return m_local; }
    QString LastSource() const { return m_lastSource; }
    // The DataType column's text of the current row (Kind::levelTexts).
    QString LevelText() const;

    // Handlers.
    void ShowDocument();
    void ShowVoucher();

    TQueryIfFrame* Frame = nullptr;
    TDateifFrame* DateFrame = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QToolButton* btnShow = nullptr;
    QToolButton* btnShowRef = nullptr;
    QWidget* plNote = nullptr;

    static constexpr const char* NoDataHint = "请指定查询条件后，单击刷新数据按钮！";

private:
    const Kind& m_kind;
    QString m_lastSource;
    QString m_amountFormat;
    QString m_indent;
    bool m_partyLevel = false;
    bool m_itemLevel = false;
    bool m_local = true;
    bool m_prepared = false;
};
