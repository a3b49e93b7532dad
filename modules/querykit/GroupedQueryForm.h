#pragma once
// TGroupedQueryForm: the list layer of every grouped query (the sales detail
// and summary queries, the sales follow-up lists, the purchase queries and
// their follow-up lists) on TQueryBrowseForm. A form gives
//   - Spec: its group items, averaged fields, flags cleared on added rows and
//     the total's label places (GroupedQuery.h), set once;
//   - Levels: the chosen TypeCodes in level order, set before each load;
//   - the check boxes ckMGroupBy, ckTitleVisible, ckSumVisible (and ckRed)
//     made by AddGroupSwitches;
// and gets, after every load of its main dataset (AfterLoadData):
//   - the engine's merge (MergeGroups) into the list, cdsSUM holding the total;
//     a fetch that failed leaves its error text in LastMerge.error, shown on
//     the status line after the load;
//   - the rows' colours (GroupRowColor; the focused row in the window
//     colours; red detail rows by the red-row rule, group rows never);
//   - the name columns' first visibility remembered (NameColumns) and the
//     level columns placed first (ArrangeGroupColumns).
// Amount pairs, status letters and foreign amounts in the row's format are
// helpers the forms call with their own field lists after the load.

#include "modules/querykit/GroupedQuery.h"
#include "modules/querykit/QueryBrowseForm.h"

#include <QHash>
#include <QPair>

class QCheckBox;
class QBoxLayout;

class TGroupedQueryForm : public TQueryBrowseForm {
    Q_OBJECT
public:
    explicit TGroupedQueryForm(QWidget* parent = nullptr);
    ~TGroupedQueryForm() override;

    // The engine over the main dataset.
    void AfterLoadData() override;

    // The bottom panel plCK in layout: ckDocState (text docStateText; empty:
    // none), ckRed "红字单据用红色显示" (checked), ckMGroupBy, ckTitleVisible,
    // ckSumVisible. Every box but ckRed runs reload (with the grid locked).
    QWidget* AddGroupSwitches(QBoxLayout* layout, const QString& docStateText, const std::function<void()>& reload);
    // Colours of the view's rows (group, focused, red).
    void AttachGroupRows(platform::ui::GridView* view, platform::ClientDataSet* data);

    // ---- columns
    // Name column -> its code column (empty: none, the column follows its
    // own first visibility).
    QList<QPair<QString, QString>> NameColumns;
    // On the first call records each name column's visibility; on later
    // calls makes each name column visible again when it was at first or its
    // code column is visible (one without a code column takes its first
    // visibility). Nothing before the first record.
    // closeCodes: code columns that count too (name -> code) for this call
    // only (the purchase forms' close step: StateName with StateCode).
    void RestoreNameColumns(bool recordFirst, const QHash<QString, QString>& closeCodes = {});
    // Records the current visibility of the name columns as the user's
    // choice (after the column set-up dialog).
    void RecordNameColumns();
    bool NameColumnsRecorded() const { return m_namesRecorded; }
    // The level columns first in level order (code then name, the name
    // visible; an item without a code column only its name column), then
    // DocNum visible; with no level, noLevel's two columns.
    void ArrangeGroupColumns(const QStringList& noLevel = {QStringLiteral("CustCode"), QStringLiteral("DocCustName")});
    // Items whose level shows only their name column (CustGroupID, ObjType).
    QSet<QString> NameOnlyItems{QStringLiteral("CustGroupID"), QStringLiteral("ObjType")};

    // Amount pairs (local, foreign) that the data and the grid have: a pair
    // is shown when either column was visible; then the local column in a
    // local view, else the foreign one, which shows its value in the row's
    // FormatStr (the amount format when the row has none).
    void ShowAmountPairs(const QList<QPair<QString, QString>>& pairs, bool local, const QString& amountFormat);
    // Status letters as words: Y StatusYWord (已执行; the purchase forms
    // 部分执行), C 已完成, A 已撤销, other non-empty 未执行, empty nothing.
    void ShowStatusWords(const QStringList& fields);
    static QString StatusWord(const QString& letter, const QString& yWord = QStringLiteral("已执行"));
    QString StatusYWord = QStringLiteral("已执行");

    querykit::GroupSpec Spec;
    QStringList Levels;
    querykit::GroupResult LastMerge;
    // The fetch of the group data; the shell's GetReportData by default.
    querykit::ReportFetch Fetch;

    platform::ClientDataSet* cdsSUM = nullptr;
    QCheckBox* ckDocState = nullptr;
    QCheckBox* ckRed = nullptr;
    QCheckBox* ckMGroupBy = nullptr;
    QCheckBox* ckTitleVisible = nullptr;
    QCheckBox* ckSumVisible = nullptr;

private:
    QHash<QString, bool> m_firstVisible;
    bool m_namesRecorded = false;
    QHash<int, platform::ui::GridStyle*> m_groupStyles;
};
