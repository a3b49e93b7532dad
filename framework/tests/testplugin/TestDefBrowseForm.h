#pragma once
// A definition-driven list for the tests: a plain grid over cdsData, no
// columns until the first load.
#include "framework/DefCustomBrowseForm.h"

class TTestDefBrowseForm : public TDefCustomBrowseBForm {
    Q_OBJECT
public:
    TTestDefBrowseForm();
    platform::ClientDataSet* Data() const { return m_data; }

private:
    platform::ClientDataSet* m_data = nullptr;
};
