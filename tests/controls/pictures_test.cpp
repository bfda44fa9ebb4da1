#include "controls/icon.h"
#include "controls/transparent.h"
#include "tests/support/fixture.h"

#include <QPainter>

namespace {

const QMap<QChar, QColor> colours{{u'.', Qt::white}, {u'R', Qt::red},     {u'G', Qt::green},
                                  {u'B', Qt::blue},  {u'M', Qt::magenta}, {u' ', Qt::transparent}};

/// A letter for each pixel.
QImage drawing(const Texts& rows)
{
    QImage image(rows[0].size(), rows.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, colours[rows[y][x]]);
    return image;
}

/// A window of 6 × 3 pixels that paints its own background.
struct Canvas : QWidget {
    Canvas()
    {
        setFixedSize(6, 3);
        show();
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, background); }

    QLabel* addPicture(QPoint at, const Texts& rows)
    {
        auto* picture = new QLabel(this);
        picture->setPixmap(QPixmap::fromImage(drawing(rows)));
        picture->setGeometry({at, picture->pixmap().size()});
        picture->show();
        return picture;
    }
    Texts pixels()
    {
        const QImage image = grab().toImage();
        Texts rows(image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                rows[y] += colours.key(image.pixelColor(x, y), u'?');
        return rows;
    }

    QImage background = drawing({"......", "......", "......"});
};

TEST(TransparentPictures, AreSnapshotsOverTheParentInTheOrderOfRegistration)
{
    Canvas window;
    window.background = drawing({"......", "BBBBBB", "......"});
    auto pictures = std::make_unique<nvo_transparent>();
    QLabel* first = window.addPicture({1, 0}, {"RMR", "MRM"});
    EXPECT_EQ(pictures->of_createtransparent(first, Qt::magenta), 1);
    EXPECT_EQ(pictures->of_createtransparent(first, Qt::red), 0);
    EXPECT_EQ(pictures->of_createtransparent(window.addPicture({2, 1}, {"BGM", "GBB"}), Qt::blue), 1);
    EXPECT_EQ(window.pixels(), (Texts{".R.R..", "BBRGMB", "..G..."}));

    window.background.fill(Qt::white);
    pictures->ue_paint();
    EXPECT_EQ(window.pixels(), (Texts{".R.R..", ".BRGM.", "..G..."}));

    EXPECT_EQ(pictures->of_release(1), 1);
    EXPECT_EQ(pictures->of_draw(1), 1);
    EXPECT_EQ(window.pixels(), (Texts{"......", "..RGM.", "..G..."}));
    pictures.reset();
    EXPECT_EQ(window.pixels(), (Texts{"......", "......", "......"}));
    EXPECT_TRUE(first->isHidden());
}

TEST(TransparentPictures, LeaveAControlVisibleThatGivesNoComposite)
{
    Canvas window;
    nvo_transparent pictures;
    QLabel* empty = window.addPicture({}, {"R"});
    empty->resize(0, 0);
    for (QWidget* control : QWidgetList{&window, empty}) {
        EXPECT_EQ(pictures.of_createtransparent(control, Qt::red), -1);
        EXPECT_FALSE(control->isHidden());
    }
    EXPECT_THROW(pictures.of_draw(0), std::out_of_range);
    EXPECT_THROW(pictures.of_release(1), std::out_of_range);
}

TEST(IconControl, DrawsItsFileAtItsSizeUnderAnyParent)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(drawing({"R ", "GB"}).save(folder.filePath("stamp.ico")));
    Canvas first, second;
    auto* icon = new uo_icon(&first);
    icon->move(1, 0);
    icon->show();
    const Texts blank = first.pixels();

    icon->of_loadicon(folder.filePath("stamp.ico"));
    EXPECT_EQ(first.pixels(), (Texts{".RRRRR", ".RRRRR", ".RRRRR"}));
    icon->size = 4;
    EXPECT_EQ(first.pixels(), (Texts{".RR...", ".RR...", ".GGBB."}));
    icon->size = 0;
    icon->of_setparent(&second);
    EXPECT_EQ(first.pixels(), blank);
    EXPECT_EQ(second.pixels(), (Texts{".R....", ".GB...", "......"}));

    icon->of_loadicon(folder.filePath("missing.ico"));
    EXPECT_EQ(second.pixels(), blank);
}

} // namespace
