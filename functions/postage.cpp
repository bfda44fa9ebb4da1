#include "functions/postage.h"

#include "runtime/storage/database.h"

#include <span>

namespace {

// The heaviest item of each band, from pg1 on.
constexpr int letterBands[]{20, 50, 100, 250, 500, 1000, 2000};
constexpr int packetBands[]{100, 250, 500, 1000, 2000};

std::optional<Decimal> priceOfBand(const QString& type, std::span<const int> bands, qint64 grams, const QString& region)
{
    const auto band = std::ranges::lower_bound(bands, grams);
    if (grams < 1 || band == bands.end())
        return 0;
    const QString query =
        QString(
            "select pg%1 from postage where trim(pwhere, ' ') = ? and ptype = ? and sdate = (select max(sdate) from postage)")
            .arg(band - bands.begin() + 1);
    return sqlca.select(query, {region, type}).value().optionalMoney();
}

} // namespace

qint64 f_jfdw(qint64 zl, qint64 dw)
{
    return zl < dw ? 1 : (Decimal(zl) / dw).ceiling().toInteger();
}

std::optional<Decimal> f_xhpg(qint64 zl, const QString& fw)
{
    return priceOfBand("1", letterBands, zl, fw);
}

std::optional<Decimal> f_ysppg(qint64 zl, const QString& fw)
{
    return priceOfBand("3", letterBands, zl, fw);
}

std::optional<Decimal> f_xbpg(qint64 zl, const QString& fw)
{
    return priceOfBand("18", packetBands, zl, fw);
}
