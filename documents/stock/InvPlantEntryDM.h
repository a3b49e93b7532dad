#pragma once
// TInvPlantEntryDM: the stock bill module of the bills that revalue or
// convert stock of a whole plant (the cost allocation, the form
// conversion): their items come from the plant's items (QX_BMListFTMateriel,
// one row per item and plant) through the plant item picker
// TSelFTPartForm, not from one warehouse's items. It replaces the three
// item operations of the stock bill module:
//
// - PickItems: the picker of the plant (empty: the header's FTCode), made
//   on first use and kept, several rows at once; with a search text the
//   picker opens on the text's search condition. The chosen rows fill the
//   current line and the lines after the last one (TakeItems over
//   OpenPlantItem), the line position restored also on failure.
// - LoadItemById: on an editable bill, the item's row of the header's
//   plant fills the current line.
// - PartCodeEntered: on an editable bill not being loaded, a typed value
//   other than the line's code: empty clears the line; otherwise the first
//   plant item (most recent movement first, then code) whose code begins
//   with it or whose bar code, search key or SWWData equals it fills the
//   line with no picker, and the value becomes its code; none clears the
//   line and refuses "输入<item word>编码无效。".
//
// Texts enter every condition as quoted literals with their quotes doubled.

#include "documents/stock/InvEntryDM.h"

class TSelFTPartForm;

class TInvPlantEntryDM : public TInvEntryDM {
public:
    // The bill's header provider (also its navigation) and line provider,
    // and the JrnlMemo of a new bill. As the stock issues, only the save
    // that approves the bill runs the document hooks (the server's
    // approving hook moves the stock); no save writes batch and serial
    // records.
    TInvPlantEntryDM(QObject* owner, int objType, const QString& headerProvider, const QString& lineProvider,
                     const QString& memo);
    ~TInvPlantEntryDM() override;

    void PickItems(const QString& plant, const QString& warehouse, QString& firstCode,
                   const QString& searchText = QString()) override;
    void PartCodeEntered(platform::Variant& value, QString& errorText, bool& error) override;
    virtual void LoadItemById(int partID);

    TSelFTPartForm* PlantItemPicker();

    // The before-apply sets its flags from the document alone.
    bool BeforeApplyRunsAhead() const override { return true; }

protected:
    // The stock defaults, then the bill's JrnlMemo.
    void EntryAfterInsert() override;

private:
    TSelFTPartForm* m_plantPicker = nullptr;
    QString m_memo;
};
