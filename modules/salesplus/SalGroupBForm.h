#pragma once
// TSalGroupBForm: the grouped sales queries, one engine for the sales
// detail query TSalDetailBForm (S002, "销售明细", one row per document line)
// and the sales summary query TSalGeneralBForm (S003, "销售概要", one row per
// document). Each names its differences in a Kind: its object type at
// creation, the object type and provider of each source, the averaged
// fields, the flags cleared on group rows, the amount pairs, the status
// fields and the designed columns.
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

#include <QDate>

class TDateifFrame;
class TSalBaseIfFrame;
class QToolButton;

class TSalGroupBForm : public TGroupedQueryForm {
    Q_OBJECT
public:
    struct Source {
        const char* code;
        int objType;
        const char* provider;
    };
    struct Kind {
        const char* objectName;
        const char* title;
        int createType;
        const char* defaultOrder;   // at prepare
        Source sources[4];
        QStringList averaged;
        QStringList clearedFlags;
        QList<QPair<QString, QString>> amountPairs;
        QStringList statusFields;
        bool withStockItems;
    };

    explicit TSalGroupBForm(const Kind& kind);
    ~TSalGroupBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    const Source* SourceOf(const QString& code) const;
    // The amount format of the last load.
    QString AmountFormat() const { return m_amountFormat; }
    bool LocalAmounts() const { return m_local; }
    QString LastSource() const { return m_lastSource; }

    // Handlers.
    void ShowDocument();
    void ShowVoucher();

    TSalBaseIfFrame* Frame = nullptr;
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
    bool m_local = true;
    bool m_prepared = false;
};

// "销售明细": the lines of one kind of sales document.
class TSalDetailBForm : public TSalGroupBForm {
    Q_OBJECT
public:
    TSalDetailBForm();
    static constexpr int FormObjType = 8167;
};

// "销售概要": the documents of one kind.
class TSalGeneralBForm : public TSalGroupBForm {
    Q_OBJECT
public:
    TSalGeneralBForm();
    static constexpr int FormObjType = 8162;
};
