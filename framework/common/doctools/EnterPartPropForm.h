#pragma once
// The item property entry: one value for each item property the account
// set defines (PartPropCount of the system row; names DefProp i and check
// classes CheckID i of the PartCustom packet). A property whose CheckID is
// above 0 takes the values of that check class, any other the free values
// common to all items (QX_DMMaterielPropValue, PropType 0, PartID 0). The
// button of a value cell picks one; a typed text must be a value's code or
// name. After OK the caller reads every row of cdsData (ID, Desc, Value).

#include "controls/forms/QXFrame.h"

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class GridView;
} // namespace platform::ui

class TEnterPartPropForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TEnterPartPropForm(QWidget* parent = nullptr);
    ~TEnterPartPropForm() override;

    // ID = property number + 1, Desc its name, Value the value entered.
    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The value of a typed text for the current row: an empty text gives
    // Null; a text that is no value of the property throws the message
    // naming the property.
    platform::Variant ValueOfText(const QString& text);
    // The ellipsis button of the current row: the property value picker or
    // the check-item picker; the picked value goes into Value.
    void PickValue();
    // "确认": posts a pending edit; with no property the warning, else OK.
    void Confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int CheckClassOf(int propertyNumber) const;
    std::unique_ptr<platform::ClientDataSet> m_lookup;
};
