#include "windows/collectibles/catalogue.h"

#include "runtime/storage/database.h"
#include "runtime/values/text.h"

#include <QDir>

namespace collectibles {
namespace {

QString within(const QString& root, const QString& relativePath)
{
    const QString top = QDir::cleanPath(root);
    const QString path = QDir::cleanPath(root + relativePath);
    return (path + '/').startsWith(top.endsWith(u'/') ? top : top + '/') ? path : QString();
}

} // namespace

Item Item::of(const QStringList& arguments)
{
    return {arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3)};
}

Values Item::parameters(const Values& more) const
{
    Values all{number, name, kind, category};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

void addDetailColumns(Database& database)
{
    database.addColumnIfMissing("scp", "fxl", "long");
    database.addColumnIfMissing("scp", "beizu", "varchar(100) NULL");
}

bool refreshAppreciation(Database& database, const QString& number, const QString& name)
{
    return database.execute(QString("update scp set szl = %1 where szl is not %1 "
                                    "and (num >= 0 or (ifnull(jin, 0) = 0 and %2))")
                                .arg(appreciation, sameNumberAndName),
                            {number, name});
}

bool refreshSums(Database& database)
{
    // A product too large for a whole number of ten-thousandths would be stored as a floating-point number, which is
    // no amount. Each product written is made exactly, and one that cannot be fails the update: none is written, and
    // the sums are not current. A row whose sums are current has its products checked, since an earlier version may
    // have stored such a product as its sum.
    const auto update = [&](const QString& table, const QString& where, const QStringList& sums,
                            const QStringList& factors) {
        QStringList products, exacts;
        for (const QString& factor : factors) {
            products << factor + " * num";
            exacts << "exact_product(" + factor + ", num)";
        }
        const QString columns = "(" + sums.join(", ") + ")";
        return database.execute(
            QString("update %1 set %2 = (%3) where %4 and (%2 is not (%5) or not exact_products(num, %6))")
                .arg(table, columns, exacts.join(", "), where, products.join(", "), factors.join(", ")));
    };
    // Every row rewritten stays in memory until the commit, rather than going to the file a few at a time as the
    // cache fills; the cache is then as it was.
    const Value cache = database.select("pragma cache_size").value();
    (void)database.execute("pragma cache_size = -65536");
    const bool refreshed = [&] {
        Transaction transaction(database);
        return update("scp", "num > 0", {"sjsum", "jinsum", "cpfxjsum", "cpmzsum"}, {"sj", "jin", "cpfxj", "cpmz"})
               && database.addColumnIfMissing("scpsale", "cjjsum", "currency")
               && update("scpsale", "1", {"cjjsum"}, {"cjj"}) && transaction.commit();
    }();
    (void)database.execute("pragma cache_size = " + QString::number(cache.integer()));
    return refreshed;
}

QString pictureFolder(const QString& root, const QString& kind)
{
    return within(root, kind);
}

QString pictureFile(const QString& root, const QString& kind, const QString& number, const QString& extension)
{
    return pictureFolder(root, kind).isEmpty() ? QString() : within(root, kind + '/' + number + extension);
}

QString missingPicture(const QString& folder, const QString& number, const QString& extension,
                       const QString& makersPage)
{
    const QString missing = "“" + folder + number + extension + " ”不存在!";
    if (trimBlanks(makersPage).isEmpty())
        return missing + "图片应放在文件夹 “" + folder + "” 中，文件名为 “编号" + extension + "”。";
    return missing + "请在 " + makersPage + " 下载区下载";
}

QString sharingInvitation(const QString& makersAddress)
{
    const QString sendTo = trimBlanks(makersAddress).isEmpty() ? "电子邮件请发送到作者信箱（尚未设置）。"
                                                               : "电子邮件请发送到：" + makersAddress + "。";
    return "欢迎将您制作的资料库文件与大家共享。" + sendTo + "下载资料库文件请在网站下载区中下载。";
}

} // namespace collectibles
