#include "runtime/shell/icon_sizes.h"

#include <optional>

std::vector<QIcon> inOneSize(std::vector<QIcon> pictures)
{
    std::optional<QList<QSize>> common;
    for (const QIcon& picture : pictures)
        if (!picture.isNull()) {
            QList<QSize> sizes = picture.availableSizes();
            if (common)
                sizes.removeIf([&](const QSize& size) { return !common->contains(size); });
            common = sizes;
        }
    if (!common || common->isEmpty())
        return pictures;
    for (QIcon& picture : pictures)
        if (!picture.isNull()) {
            QIcon drawn;
            for (const QSize& size : *common)
                drawn.addPixmap(picture.pixmap(size, 1.0));
            picture = drawn;
        }
    return pictures;
}
