#pragma once
// A check box usable alone or bound to a dataset field: checked when the
// field holds ValueChecked, unchecked for ValueUnchecked, grayed for
// anything else (null among them). Toggling writes the value through the
// field, putting the dataset in edit state.

#include "platform/core/Variant.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/FieldDataLink.h"

#include <QCheckBox>
#include <QPointer>

namespace platform::ui {

class EditStyle;

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);
    ~CheckBox() override;

    void SetDataBinding(ClientDataSet* dataSet, const QString& fieldName);
    ClientDataSet* DataSet() const { return m_link.DataSet(); }
    const QString& DataField() const { return m_link.FieldName(); }
    bool IsDataBound() const { return m_link.IsBound(); }
    Field* GetField() const { return m_link.GetField(); }

    const Variant& ValueChecked() const { return m_checked; }
    void SetValueChecked(const Variant& value);
    const Variant& ValueUnchecked() const { return m_unchecked; }
    void SetValueUnchecked(const Variant& value);

    // ValueChecked, ValueUnchecked or Null (grayed).
    Variant EditValue() const;
    void SetEditValue(const Variant& value);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    bool EffectiveReadOnly() const;

    EditStyle* StyleController() const { return m_style; }
    void SetStyleController(EditStyle* style);

signals:
    // The user toggled the box and the value was accepted.
    void EditValueChanged();

protected:
    void nextCheckState() override;

private:
    void Init();
    void Reload();
    void ApplyStyle();
    void ShowValue(const Variant& value);

    FieldDataLink m_link;
    Variant m_checked = Variant(true);
    Variant m_unchecked = Variant(false);
    Variant m_value = Variant::Null();
    QPointer<EditStyle> m_style;
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_styleFont = false;
};

} // namespace platform::ui
