// TVoucherEntryFrame: the shared frame of the voucher and the voucher
// template entry forms (VoucherEntryFrame.h).

#include "modules/voucherdesk/entry/VoucherEntryFrame.h"

#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QTimer>

using platform::ClientDataSet;
using platform::ui::GridColumn;

TVoucherEntryFrame::TVoucherEntryFrame(const FrameTraits& traits, QWidget* parent) : TBillEntryForm(parent), m_traits(traits) {}

TVoucherEntryFrame::~TVoucherEntryFrame() = default;

void TVoucherEntryFrame::ReleaseFrame(bool stopRowTimer, const std::function<void()>& deleteDialogs)
{
    SetClosing(true);
    disconnect(m_focusWatch);
    if (stopRowTimer && tiItemChanged)
        tiItemChanged->stop();
    if (HasModule()) {
        ClientDataSet& lines = DataModule()->cdsItem;
        if (lines.Active()) {
            for (int i = 0; i < lines.FieldCount(); ++i) {
                lines.Fields(i).OnGetText = nullptr;
                lines.Fields(i).OnSetText = nullptr;
            }
        }
        lines.AfterOpen = nullptr;
    }
    if (grdItem)
        grdItem->OnGetContentStyle = nullptr;
    if (deleteDialogs)
        deleteDialogs();
    ReleaseLineGrid();
    DeleteDataModule();
}

GridColumn* TVoucherEntryFrame::Column(const char* field) const
{
    return voucherwidgets::ColumnOf(grdItem, field);
}

bool TVoucherEntryFrame::ColumnFocused(const char* field) const
{
    return voucherwidgets::ColumnFocused(grdItem, field);
}

void TVoucherEntryFrame::SetEditorWritable(QWidget* editor, bool writable)
{
    voucherwidgets::SetWritable(editor, writable, GetWriteStyle(), GetReadStyle());
}

bool TVoucherEntryFrame::EditorWritable(const QWidget* editor) const
{
    return voucherwidgets::Writable(editor);
}

int TVoucherEntryFrame::RunModal(QDialog& dialog)
{
    return RunDialog ? RunDialog(dialog) : dialog.exec();
}

voucheraux::CheckItemLookup& TVoucherEntryFrame::Lookup()
{
    if (!m_lookup)
        m_lookup = std::make_unique<voucheraux::CheckItemLookup>(this, &DataModule()->cdsItem, m_traits.lookupKind);
    return *m_lookup;
}
