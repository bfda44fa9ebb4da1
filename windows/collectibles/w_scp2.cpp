// An item's details, and its picture beside them.

#include "controls/buttons.h"
#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/windows.h"
#include "runtime/shell/fields.h"
#include "runtime/storage/files.h"
#include "windows/collectibles/catalogue.h"
#include "windows/collectibles/grids.h"
#include "windows/common/grid_window.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QScreen>

namespace {

using collectibles::Item;

/// What the details open their picture with as they open: it shows only where they leave it room.
constexpr char onlyBeside[] = "beside";

class w_scp2 : public GridWindow {
public:
    w_scp2() : GridWindow(Modal, "收藏品附加信息(按ESC键退出)", {}, d_scp2)
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
        auto* cb_2 = add<uo_cb_exit>("cb_2");
        auto* cb_3 = add<uo_commandbutton>("cb_3", "打印(&P)");
        layOut(Row{growing(dw_1), Column{cb_1, cb_2, growing(mle_1), cb_3, shl_1}});
        mle_1->setFixedWidth(190);
        onClick(cb_1, [this] { save(); });
        onClick(cb_3, [this] { printGrid(*dw_1); });
        on(dw_1, &Grid::popupRequested, [this] { showPicture(); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        m_item = Item::of(arguments);
        const Values key{m_item.number, m_item.name};
        m_item.kind = sqlca.select("select cpzl from scp where " + collectibles::sameNumberAndName, key).value().text();
        collectibles::addDetailColumns(sqlca);
        // The form works the appreciation out itself, so a failure here shows no stale figure.
        collectibles::refreshAppreciation(sqlca, m_item.number, m_item.name);
        dw_1->retrieve(key);
        dw_1->setFocus();
        findPicture();
    }

    void findPicture()
    {
        // A format that 选项 would refuse names no file.
        if (const std::optional<QString> refused = settings::pictureFormat.refusal()) {
            mle_1->setText(*refused);
            f_centerwin(this);
            return;
        }
        const QString extension = settings::pictureFormat.checkedText().value();
        const QString folder = collectibles::pictureFolder(gs_picdir, m_item.kind);
        const QString named = gs_picdir + m_item.kind + '/' + m_item.number + extension;
        const QString file = collectibles::pictureFile(gs_picdir, m_item.kind, m_item.number, extension);
        if (const std::optional<QString> fault = faultOfReading(file)) {
            mle_1->setText("“" + named + "”不是图片文件：这个文件" + *fault + "。");
            f_centerwin(this);
        } else if (QFileInfo(file).isFile()) {
            mle_1->setText("图片位于: “" + named + "” 。\n当前图片格式为: " + extension);
            // At the corner of its screen, where the viewer places the picture beside it.
            if (screen())
                move(screen()->availableGeometry().topLeft());
            // The viewer belongs to this window, which must show first.
            later([this] { showPicture(true); });
        } else {
            mle_1->setText(
                collectibles::missingPicture(gs_picdir + m_item.kind + '/', m_item.number, extension, gs_url1));
            if (!folder.isEmpty())
                QDir().mkdir(folder);
            f_centerwin(this);
        }
        shl_1->setText(m_item.kind + "图片文件夹");
        shl_1->setAddress(QFileInfo(folder).isDir() ? folder : QString());
    }

    /// At opening, only where the screen has room for it beside the details.
    void showPicture(bool atOpening = false) const
    {
        openWindow("w_scpimage",
                   {m_item.number, m_item.name, m_item.kind, m_item.category, atOpening ? onlyBeside : ""});
    }

    void save() override
    {
        if (!acceptTypedText(*dw_1, windowTitle()))
            return;
        if (dw_1->save()) {
            tellStored(dw_1->lastSaved());
            f_msgbox(windowTitle(), "E00082", "in");
        } else {
            f_dbmsgbox(windowTitle(), "E00080", "s");
        }
    }

    void closed() override
    {
        if (Window* sheet = findWindow("w_scp"))
            sheet->control<QWidget>("sle_1")->setFocus();
    }

    Item m_item;
    Remark* mle_1 = add<Remark>("mle_1");         // where the picture is
    Link* shl_1 = add<Link>("shl_1", "查看图片"); // to its folder
};

/// Shows a picture at its own size, or as large as the screen allows beside the details. The details stay whole:
/// where the screen leaves no room for the picture beside or under them, it stands over them, when it is asked for.
class w_scpimage : public Window {
public:
    w_scpimage() : Window(Plain, {})
    {
        layOut(p_1);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        p_1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        p_1->setAlignment(Qt::AlignCenter);
        p_1->setMinimumSize(200, 100);
    }

private:
    static constexpr int gap = 12;
    static constexpr int titleBar = 36;
    /// A taller picture stands beside the details, and a lower one below them.
    static constexpr int tallPicture = 220;
    /// A picture made smaller than this, on its shorter side, can hardly be seen.
    static constexpr int leastSide = 120;

    void opened(const Arguments& arguments) override
    {
        const Item item = Item::of(arguments);
        setWindowTitle("图片:" + item.number + ' ' + item.name);
        // The keyboard stays with the details, which take the picture with them when they close.
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);

        Window* details = findWindow("w_scp2");
        // The screen of the details, on which this is to show; without one, the one that every window is laid out
        // for.
        const QScreen* shown = details && details->screen() ? details->screen() : screen();
        const QRect room = shown ? shown->availableGeometry() : QRect(0, 0, 1366, 768);
        const QString file = collectibles::pictureFile(gs_picdir, item.kind, item.number, gs_picformat);
        // A file larger than the largest picture that is decoded holds none that can be shown, and reading it
        // through would keep the details waiting.
        const qint64 longest = QImageReader::allocationLimit() * (qint64(1) << 20);
        const qint64 bytes = QFileInfo(file).size();
        m_tooLongFile = bytes > longest ? std::optional(bytes) : std::nullopt;
        QByteArray content = m_tooLongFile ? QByteArray() : readFile(file, longest).value_or(QByteArray());
        QBuffer buffer(&content);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        const QSize declared = reader.size();
        const QImage image = m_tooLongFile ? QImage() : reader.read();

        // Placed by their insides: how large a frame is, the window manager has yet to say.
        const QPoint corner = room.topLeft() + QPoint(gap, titleBar);
        const QRect all(corner, room.bottomRight() - QPoint(gap, gap) / 2);
        const QSize taken = details ? details->size() : QSize(0, 0);
        const bool isTall = image.height() > tallPicture;
        // What the details leave of the screen, beside them or under them.
        const QRect left =
            isTall ? all.adjusted(taken.width() + gap, 0, 0, 0) : all.adjusted(0, taken.height() + titleBar, 0, 0);
        if (details && display(image, declared, left)) {
            setGeometry({isTall ? corner : left.topLeft(), size()});
            details->fitInto({isTall ? corner + QPoint(width() + gap, 0) : corner, taken});
            return;
        }
        // After the item's four values.
        if (details && arguments.value(4) == onlyBeside) {
            close();
            return;
        }
        display(image, declared, all);
        setGeometry({corner, size()});
    }

    /// Shows the picture as large as it is, or made smaller to fit the room. False where it cannot be seen there.
    /// `declared`: the size that the file gives, which is known also where the picture is too large to read.
    bool display(const QImage& image, QSize declared, const QRect& room)
    {
        // The margins around it, and its frame.
        const QMargins margins = layout()->contentsMargins();
        const int frame = 2 * p_1->frameWidth();
        showIn(image, declared,
               room.size() - QSize(margins.left() + margins.right() + frame, margins.top() + margins.bottom() + frame));
        adjustSize();
        const QSize picture = p_1->pixmap().isNull() ? p_1->sizeHint() : p_1->pixmap().size();
        const bool whole = p_1->pixmap().isNull() || picture == image.size();
        return width() <= room.width() && height() <= room.height()
               && (whole || std::min(picture.width(), picture.height()) >= leastSide);
    }

    void showIn(const QImage& image, QSize declared, QSize most)
    {
        // As Qt reckons it: four bytes a pixel, against its limit in megabytes.
        const bool isTooLarge =
            declared.isValid()
            && qint64(declared.width()) * declared.height() * 4 > QImageReader::allocationLimit() * (qint64(1) << 20);
        if (m_tooLongFile)
            return p_1->setText(QString("图片文件太大，无法显示:\n%1 MB").arg(*m_tooLongFile >> 20));
        if (image.isNull() && isTooLarge)
            return p_1->setText(
                QString("图片太大，无法显示:\n%1 × %2 像素").arg(declared.width()).arg(declared.height()));
        if (image.isNull())
            return p_1->setText("没有可显示的图片");
        const bool fits = image.width() <= most.width() && image.height() <= most.height();
        p_1->setPixmap(
            QPixmap::fromImage(fits ? image : image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }

    QLabel* p_1 = label("p_1");
    /// The length of a picture's file that is too long to be read.
    std::optional<qint64> m_tooLongFile;
};

const WindowClass<w_scp2> detailsClass("w_scp2");
const WindowClass<w_scpimage> viewerClass("w_scpimage");

} // namespace
