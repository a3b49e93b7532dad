#pragma once
// TFollowUpListForm: the follow-up lists of the sales and purchase sides
// (orders waiting for delivery, deliveries not invoiced, open receivables
// and their purchase twins), one engine on the grouped query layer. A list
// names its differences in a Kind: object type, captions, provider, default
// order, the condition it builds from its cut-off date and check boxes, the
// value box's terms, the group-item catalogue of its level box, the columns.
//
// The levels come from the form's own level box (querykit::LevelList, Kind::
// levelRows rows), not a condition frame; the choice lives only in the form
// (it starts at "没有分组" at every creation) and takes effect at the next
// load.
//
// Load: nothing while the level box's text or the cut-off date is empty.
// Then FixedWhereText = Kind::condition with %1 the date (an ISO literal of
// the date editor), Kind::draftCondition appended unless ckDocState is
// checked, Kind::dlvCondition unless ckDlv (when the kind has one); SortText
// the chosen levels joined by ","; the list (no row limit) opens and the
// grouped query engine merges its group rows (GroupedQueryForm). Then the
// name columns are restored and arranged, the foreign amounts shown in the
// row's currency format, the status letters and the year and month items
// as words.

#include "modules/querykit/GroupedQueryForm.h"
#include "modules/querykit/LevelList.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/ui/GridColumns.h"

#include <memory>
#include <vector>

class QLineEdit;
class QToolButton;

namespace platform::ui {
class DateEdit;
}

class TFollowUpListForm : public TGroupedQueryForm {
    Q_OBJECT
public:
    struct Item {
        const char* code;
        const char* desc;   // "@" the item caption, "@分类" the caption and 分类
        // Offered only when this says so (null: always).
        bool (*offered)() = nullptr;
    };
    struct Kind {
        const char* objectName;
        const char* caption;
        const char* title;
        int objType;
        const char* provider;
        const char* defaultOrder;
        const char* valueLabel;
        const char* showHint;
        std::vector<querykit::ValueTerm> valueTerms;
        std::vector<Item> items;
        QList<querykit::GroupItem> groupItems;
        // %1: the cut-off date.
        const char* condition;
        const char* draftCondition;
        // ckDlv's caption and the condition appended while it is unchecked
        // (null: the list has no such box).
        const char* dlvText;
        const char* dlvCondition;
        std::vector<platform::ui::ColumnSpec> columns;
        QList<QPair<QString, QString>> nameColumns;
        // Name columns hidden at the first load whatever the saved layout.
        QStringList hiddenAtFirst;
        // Columns placed first without levels (the first the list has).
        QList<QPair<QString, QString>> noLevelColumns;
        QStringList foreignFields;
        QStringList statusFields;
        // Amount columns in the session's currency format.
        QStringList curFormatFields;
        QSet<int> redTypes;
        QStringList totalLabels;
        QStringList clearedFlags;
        int levelRows = 11;
        bool focusRules = true;
        // Fields averaged in the sums instead of summed (any case).
        QStringList averaged = {};
        // The cut-off date as a 'YYYYMMDD' literal (else ISO).
        bool compactDate = false;
    };

    explicit TFollowUpListForm(const Kind& kind);
    ~TFollowUpListForm() override;

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;
    void UpdateState() override;

    void ShowDocument();
    void ValueValidated();
    // The condition the next load sends (without the value box's filter).
    QString FixedCondition() const;

    std::unique_ptr<querykit::LevelList> LevelBox;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QToolButton* btnShow = nullptr;
    QToolButton* btnRefresh = nullptr;
    QLineEdit* edValue = nullptr;
    platform::ui::DateEdit* edEndDate = nullptr;
    QCheckBox* ckDlv = nullptr;
    QWidget* plNote = nullptr;

private:
    void FillCatalogue();
    const Kind& m_kind;
    bool m_firstLoad = true;
};
