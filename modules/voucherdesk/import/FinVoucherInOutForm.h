#pragma once
// TFinVoucherInOutForm ("导入\导出设置", " 记帐凭证:导入\导出"): a period and
// file dialog the GL journal offers only through its hidden button and menu
// entry; its answer is not used. "导出" accepts only a period that exists
// ("指定会计期间无效。") and is neither posted nor before the current GL
// period ("指定会计期间已经登帐，不能导入新记帐凭证。"); nothing is imported
// or exported.

#include "framework/QXDialogForms.h"

#include <functional>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
}

class TFinVoucherInOutForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinVoucherInOutForm(QWidget* parent = nullptr);
    ~TFinVoucherInOutForm() override;

    // The save dialog of the export file box (tests set it): the chosen
    // name, empty when cancelled.
    static std::function<QString(QWidget* parent)> RunSaveDialog;

    void btnOkClick();
    void edFileNamePropertiesButtonClick();

    QSpinBox* sbBeginYear = nullptr;     // 1500 to 2500
    QSpinBox* sbBeginPeriod = nullptr;   // 1 to 60
    QRadioButton* rbImport = nullptr;    // "导入凭证"
    QRadioButton* rbExport = nullptr;    // "导出凭证" (default)
    QRadioButton* rbSelected = nullptr;  // "序时簿中选中的记帐凭证"
    QRadioButton* rbListed = nullptr;    // "序时簿中显示的全部记帐凭证"
    QRadioButton* rbPeriod = nullptr;    // "指定期间的记帐凭证" (default)
    QLineEdit* edFileName = nullptr;     // "导出记帐凭证文件："
    QLineEdit* edImportFile = nullptr;   // "需要导入的凭证文件"
    QLineEdit* edFormatFile = nullptr;   // "需要导入的文件格式定义"
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    platform::ClientDataSet* cdsPeriods = nullptr;   // QX_FINPostingPeriods
};
