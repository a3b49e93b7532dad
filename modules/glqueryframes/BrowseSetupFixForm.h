#pragma once
// The books' column set-up ("设置 - 清单"): the list set-up dialog without
// the columns the list's view definition pins to the left edge of the grid
// (ENV_EnvDataObject rows of DataObject and ShowNo with LeftFixTag set
// whose field the bound dataset has). "确认" applies the offered rows and
// leaves the pinned columns as they are; in design mode "更新配置" asks the
// caller to store the layout. The caller sets DataObject and ShowNo, then
// SetDataSet and LoadColumns, and shows it modally.

#include "framework/BrowseSetupForm.h"

class TBrowseSetupFixForm : public TBrowseSetupForm {
    Q_OBJECT
public:
    // connection: where the catalogue is read; the plug-in's shell
    // connection when null.
    explicit TBrowseSetupFixForm(QWidget* parent = nullptr, platform::remote::ServerConnection* connection = nullptr);
};
