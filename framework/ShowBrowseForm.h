#pragma once
// TShowBrowseForm ("浏览"): the detail lines behind a row of a summary list
// or month report. A find dialog over cdsData whose provider, conditions
// and order the caller sets; each load makes one column per field of the
// rows and then applies the stored layout of the provider (view "0"; the
// data-object catalogue when none is stored). "关闭" (Enter, Escape) closes.
#include "framework/QXDialogForms.h"

class QLabel;
class QPushButton;

class TShowBrowseForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TShowBrowseForm(QWidget* parent = nullptr);
    ~TShowBrowseForm() override;

    void LoadData(bool reload) override;

    platform::ClientDataSet* Data() const { return m_data; }
    QLabel* TitleLabel() const { return m_title; }
    QPushButton* btnClose() const { return m_close; }

private:
    platform::ClientDataSet* m_data = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
};
