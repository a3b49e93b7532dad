#pragma once
// TQueryIfFrame: the condition strip of the grouped queries (one engine for
// the sales frame TSalBaseIfFrame and the purchase frame TPurBaseIfFrame,
// each naming its sources and items in an IfFrameKind): the data source
// edFor (cdsFor, the kind's sources in order, "I" chosen at start), the
// currency edCur (cdsCur: QX_BMListCurrency with a first row
// "ALLCUR" "(综合本位币)") and the level list edType, a pop-up over the level
// rows cdsTypes (RowID, TypeCode) whose items come from cdsType (RowID,
// TypeCode, TypeDesc; " - " first). The chosen levels are the rows from row 1
// up to the first empty TypeCode; GroupCount counts them and no item is
// chosen twice (a repeat is removed when the pop-up closes).
//
// Host order: create with Initializing true, SetStyle, set OnConditionChanged
// and the switches, InitConditions, show, clear Initializing. A change of
// source or currency calls OnConditionChanged(true) unless Initializing; a
// change of levels does not (the host reloads at its next load).

#include "modules/querykit/LevelList.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class EditStyle;
class Grid;
class GridView;
class LookupComboBox;
class PopupEdit;
} // namespace platform::ui

// What a side's frame offers.
struct IfFrameKind {
    struct Offered {
        const char* code;
        const char* desc;
    };
    struct Item {
        const char* code;
        const char* desc;
        const char* nameField;   // GroupNameField (null: the code itself)
    };
    const char* objectName;
    // cdsFor's rows in order.
    std::vector<Offered> sources;
    // The items always offered after the empty one, in order (the stock
    // items PartCode, MCCode, WHCode go in front of them with WithStockItems,
    // the date items after them with WithDateItems).
    std::vector<Item> items;
    // Level rows without options (2 more with date items, 2 more with stock
    // items, PartPropCount more with item properties).
    int levelRows;
    // An item offered only when this says so (null: every item), read at
    // InitConditions.
    bool (*offered)(const char* code) = nullptr;
    // Widths of the source, level and currency boxes.
    int forWidth = 100;
    int typeWidth = 200;
    int curWidth = 120;
};

class TQueryIfFrame : public QWidget {
    Q_OBJECT
public:
    TQueryIfFrame(const IfFrameKind& kind, QWidget* parent = nullptr);
    ~TQueryIfFrame() override;

    void SetStyle(platform::ui::EditStyle* style);
    void InitConditions();
    // The chosen TypeCodes joined by "," (no spaces); the cursor of cdsTypes
    // on the first row.
    QString GetGroupFields();
    QStringList Levels() const;
    QString Source() const;
    QString Currency() const;
    // A choice as the user's: the change step runs when the value changes.
    void SetSource(const QString& code);
    void SetCurrency(const QString& code);
    // The FormatStr of a currency in cdsCur (empty when unknown).
    QString CurrencyFormat(const QString& code) const;
    // The item caption (CDS_SysInitInfo's CaptionPartName, "存货" when empty).
    static QString ItemCaption();

    // ---- level editing (the pop-up's steps)
    // The value of level row `row` (1-based) changed to code
    // (grdTypeTypeCodePropertiesEditValueChanged).
    void SetLevel(int row, const QString& code);
    // The pop-up closed (edTypePropertiesCloseUp): repeats removed,
    // GroupCount and edType's text made again.
    void LevelsClosed();
    // The pop-up opens (edTypePropertiesPopup): the first level row current,
    // PopupOpen set.
    void PopupOpened();
    QString TypeText() const;
    // The name field of a grouping code (the kind's table; PartDesc, MCName,
    // WHName for the stock items); any other code (date and property items)
    // unchanged.
    QString GroupNameField(const QString& code) const;

    // The level list (querykit::LevelList) and its state.
    std::unique_ptr<querykit::LevelList> LevelBox;
    int& GroupCount;
    bool& PopupOpen;
    bool WithStockItems = false;
    bool WithItemProps = false;
    bool WithDateItems = false;
    bool DefaultToItem = false;
    bool Initializing = false;
    std::function<void(bool)> OnConditionChanged;
    std::function<void(const QString& source, bool itemLevel)> OnGroupItemsChanged;

    QLabel* lbFor = nullptr;
    QLabel* lbType = nullptr;
    QLabel* lbCur = nullptr;
    platform::ui::LookupComboBox* edFor = nullptr;
    platform::ui::LookupComboBox* edCur = nullptr;
    platform::ui::PopupEdit* edType = nullptr;
    QWidget* plType = nullptr;
    platform::ui::Grid* grdTypeGrid = nullptr;
    platform::ui::GridView* grdType = nullptr;
    platform::ClientDataSet* cdsFor = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;
    platform::ClientDataSet* cdsType = nullptr;
    platform::ClientDataSet* cdsTypes = nullptr;

private:
    void SourceChanged();
    void AddStockItems();
    bool ItemLevelChosen() const;
    const IfFrameKind& m_kind;
};
