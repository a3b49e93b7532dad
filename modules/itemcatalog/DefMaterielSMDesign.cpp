// TDefMaterielSMForm: the design tab's picture (cdsImage, QX_DMMaterielImage,
// one row per item, ItNo 1) and its sizing; the attachments page.

#include "modules/itemcatalog/DefMaterielSMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/AccessoriesPage.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>

using platform::ClientDataSet;

// Optional replacement for the file dialog of the load button: when set, it is called with the
// form and its result is used as the path. An empty result means nothing was chosen and leaves the
// picture alone.
std::function<QString(QWidget*)> TDefMaterielSMForm::ChooseImageFile;

namespace {

// 16777216 bytes; a file of exactly this size still passes, because the test in LoadImageFile is
// "greater than".
constexpr int MaxImageBytes = 16 * 1024 * 1024;

} // namespace

// Builds the picture group in the given grid row, across four columns. The grid must already be
// installed on a widget, which becomes the parent of the box, and cdsImage must exist because the
// remark editor is bound to it here.
void TDefMaterielSMForm::BuildImage(QGridLayout* grid, int row)
{
    QWidget* page = grid->parentWidget();
    auto* box = new QGroupBox(QStringLiteral("产品图"), page);
    box->setObjectName(QStringLiteral("gbImage"));
    auto* column = new QVBoxLayout(box);
    auto* bar = new QHBoxLayout;
    ckRealSize = new QCheckBox(QStringLiteral("显示实际图像大小"), box);
    ckRealSize->setObjectName(QStringLiteral("ckRealSize"));
    bar->addWidget(ckRealSize);
    bar->addStretch(1);
    const auto tool = [&](const char* name, const QString& caption, auto step) {
        auto* b = new QToolButton(box);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        // The step is captured by value since it has to outlive this function. Exceptions are
        // reported here so that none leaves the slot into Qt's event loop.
        connect(b, &QToolButton::clicked, this, [this, step] {
            try {
                step();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        });
        bar->addWidget(b);
    };
    tool("sbLoadImage", QStringLiteral("载入图像"), [this] {
        if (Browsing())
            return;
        const QString path = ChooseImageFile
                                 ? ChooseImageFile(this)
                                 : QFileDialog::getOpenFileName(this, QStringLiteral("选择图像"), QString(),
                                                                QStringLiteral("图像文件 (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (!path.isEmpty())
            LoadImageFile(path);
    });
    tool("sbClearImage", QStringLiteral("清除图像"), [this] {
        // An empty path tells LoadImageFile to clear the picture.
        if (!Browsing())
            LoadImageFile(QString());
    });
    column->addLayout(bar);
    sbxImage = new QScrollArea(box);
    sbxImage->setObjectName(QStringLiteral("sbxImage"));
    sbxImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sbxImage->setMinimumHeight(120);
    imgDrwg = new QLabel;
    imgDrwg->setObjectName(QStringLiteral("imgDrwg"));
    imgDrwg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgDrwg->setScaledContents(true);
    sbxImage->setWidget(imgDrwg);
    sbxImage->setWidgetResizable(true);
    column->addWidget(sbxImage, 1);
    column->addWidget(new QLabel(QStringLiteral("产品图描述"), box));
    auto* remark = new platform::ui::MaskEdit(box);
    remark->setObjectName(QStringLiteral("edImageRemark"));
    remark->SetDataBinding(cdsImage, QStringLiteral("Remark"));
    remark->SetMaxLength(200);
    column->addWidget(remark);
    grid->addWidget(box, row, 0, 1, 4);
    grid->setRowStretch(row, 1);
    // Unticked, the label follows the scroll box and the picture is stretched to it. Ticked, both
    // settings are turned off first and SizeImage then decides by the picture's size.
    connect(ckRealSize, &QCheckBox::toggled, this, [this](bool real) {
        sbxImage->setWidgetResizable(!real);
        imgDrwg->setScaledContents(!real);
        SizeImage();
    });
}

// Reads the picture row of the current item on first need; while m_imageOpened is set, further
// calls return at once, so edits held in cdsImage are not lost to a reload.
void TDefMaterielSMForm::OpenImage()
{
    if (m_imageOpened)
        return;
    QXDllExport::WaitScope wait;
    const int part = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    cdsImage->Close();
    cdsImage->SetCommandText(QStringLiteral("WHERE PartID = ") + QString::number(part));
    cdsImage->Open();
    // An item without a picture gets an empty row with ItNo 1, so that the remark editor and
    // LoadImageFile have a record to write to.
    if (cdsImage->IsEmpty()) {
        cdsImage->Append();
        cdsImage->FieldByName(QStringLiteral("PartID")).SetAsInteger(part);
        cdsImage->FieldByName(QStringLiteral("ItNo")).SetAsInteger(1);
        cdsImage->Post();
    }
    m_imageOpened = true;
    ShowImage();
}

// Puts a file's bytes into the picture row, or clears the field when the path is empty. Returns
// false after a warning, with the stored picture unchanged, if the file can't be opened, is too
// large or can't be decoded.
bool TDefMaterielSMForm::LoadImageFile(const QString& path)
{
    OpenImage();
    QByteArray bytes;
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxImageBytes) {
            // An open file at this point can only have failed the size test, so isOpen picks the
            // right message.
            QXUtils::ShowWarningInfo(file.isOpen() ? QStringLiteral("图像文件超过16MB，不能载入。")
                                                   : QStringLiteral("不能读取图像文件“%1”。").arg(path));
            return false;
        }
        bytes = file.readAll();
        // Decoding is only a trial: the file's original bytes are stored, not the pixmap. An empty
        // file fails here too, so empty bytes further down always mean "clear".
        QPixmap probe;
        if (!probe.loadFromData(bytes)) {
            QXUtils::ShowWarningInfo(QStringLiteral("“%1”不是可以显示的图像文件。").arg(path));
            return false;
        }
    }
    // The row may already be in edit, for instance through the bound remark editor; Edit is called
    // only when it is not.
    if (cdsImage->State() != platform::dsEdit && cdsImage->State() != platform::dsInsert)
        cdsImage->Edit();
    if (bytes.isEmpty())
        cdsImage->FieldByName(QStringLiteral("DrwgImage")).Clear();
    else
        cdsImage->FieldByName(QStringLiteral("DrwgImage")).SetAsBytes(bytes);
    cdsImage->Post();
    ShowImage();
    SizeImage();
    return true;
}

void TDefMaterielSMForm::ShowImage()
{
    QPixmap picture;
    if (cdsImage->Active() && !cdsImage->IsEmpty())
        picture.loadFromData(cdsImage->FieldByName(QStringLiteral("DrwgImage")).AsBytes());
    imgDrwg->setPixmap(picture);
    if (picture.isNull())
        imgDrwg->clear();
}

// Works only while actual size is ticked. With a viewport of 400 x 300, a picture of 800 x 600
// gets a label of its own size and scrolls; one of 800 x 200 is lower than the viewport, so the
// label fills the box and the picture is drawn unscaled at the top left.
void TDefMaterielSMForm::SizeImage()
{
    if (!ckRealSize->isChecked())
        return;
    const QPixmap* shown = nullptr;
    const QPixmap picture = imgDrwg->pixmap();
    if (!picture.isNull())
        shown = &picture;
    bool selfSizing = shown != nullptr;
    if (selfSizing && (shown->width() < sbxImage->viewport()->width() || shown->height() < sbxImage->viewport()->height()))
        selfSizing = false;
    if (selfSizing) {
        sbxImage->setWidgetResizable(false);
        imgDrwg->setScaledContents(false);
        imgDrwg->resize(shown->size());
    } else {
        // The editor takes the scroll box's place and size.
        sbxImage->setWidgetResizable(true);
        imgDrwg->setScaledContents(false);
    }
}

void TDefMaterielSMForm::BuildAttachments()
{
    // pcMain and cdsAccessories must exist before this call, as the page takes both in its
    // constructor.
    tsAccessories = new TAccessoriesPage(pcMain, cdsAccessories, 1110);
    tsAccessories->setObjectName(QStringLiteral("tsAccessories"));
    pcMain->addTab(tsAccessories, QStringLiteral("附件"));
}
