#include "windows/postal/tariff.h"

#include "functions/postage.h"
#include "runtime/storage/database.h"

namespace postal {

using enum Service;

namespace {

constexpr qint64 heaviestBand = 2000;
const QString furtherWeight = "续重";

enum class Delivery { NonLocal, Local, Any };

/// One region's part of the tariff in force. A price that it cannot give is thrown as a `MissingPrice`.
class Tariff {
public:
    explicit Tariff(QString region, Delivery delivery = Delivery::Any)
        : m_region(std::move(region)), m_delivery(delivery)
    {
    }

    Decimal price(Service service) const { return required(read(service), service); }

    Decimal furtherWeightPrice(Service service, const QString& column = "pg2") const
    {
        return required(read(service, column), service, furtherWeight);
    }

    Decimal bandPrice(Service service, qint64 grams) const
    {
        const auto lookUp = service == Letter ? f_xhpg : service == PrintedMatter ? f_ysppg : f_xbpg;
        if (grams >= 1 && grams <= heaviestBand)
            if (const std::optional<Decimal> found = lookUp(grams, m_region))
                return *found;
        throw missing(service, QString("%1克").arg(grams));
    }

    /// Of an extra service, which a tariff may leave out.
    Decimal fee(Service service) const
    {
        const Records rows = read(service);
        return rows.empty() && !rows.failed ? Decimal(0) : required(rows, service);
    }

    /// An insurance fee raised to the minimum, if the tariff names one. No fee stays none.
    Decimal raisedToMinimum(const Decimal& insurance) const
    {
        if (insurance == 0)
            return 0;
        const Records rows = read(Insurance);
        if (rows.failed || rows.size() > 1)
            throw missing(Insurance);
        return std::max(insurance, rows.value().money());
    }

private:
    Records read(Service service, const QString& column = "pg1") const
    {
        const Value bwb = m_delivery == Delivery::Any ? Value() : Value(m_delivery == Delivery::Local ? "1" : "0");
        return sqlca.select(
            "select " + column
                + " from postage where trim(pwhere, ' ') = ?1 and ptype = ?2 and (?3 is null or bwb = ?3)"
                  " and sdate = (select max(sdate) from postage)",
            {m_region, codeOf(service), bwb});
    }

    Decimal required(const Records& rows, Service service, const QString& detail = {}) const
    {
        if (const std::optional<Decimal> found = rows.value().optionalMoney())
            return *found;
        throw missing(service, detail);
    }

    MissingPrice missing(Service service, const QString& detail = {}) const
    {
        QStringList words{m_region};
        if (m_delivery != Delivery::Any)
            words << (m_delivery == Delivery::Local ? "本埠" : "外埠");
        words << (service == LetterCard && m_region != mainland ? "航空邮简" : serviceNames().at(service));
        if (!detail.isEmpty())
            words << detail;
        return {words.join(u' ')};
    }

    QString m_region;
    Delivery m_delivery;
};

Decimal domesticClassPrice(const Tariff& tariff, Service mailClass, qint64 grams)
{
    const auto beyond = [&](qint64 step) {
        return grams > step ? f_jfdw(grams - step, step) * tariff.furtherWeightPrice(mailClass) : Decimal(0);
    };
    const Decimal first = tariff.price(mailClass);
    switch (mailClass) {
    case Letter:
        return f_jfdw(std::min<qint64>(grams, 100), 20) * first + beyond(100);
    case PrintedMatter:
        return first + beyond(100);
    case DomesticExpress:
        return first + beyond(500);
    default:
        return first;
    }
}

Price priceOf(const DomesticItem& item)
{
    const Tariff tariff(mainland, item.isLocal ? Delivery::Local : Delivery::NonLocal);
    const Tariff nonLocal(mainland, Delivery::NonLocal);
    Decimal postage = domesticClassPrice(tariff, item.mailClass, item.grams);
    for (const Service extra : item.extras)
        postage += (extra == PosteRestante ? nonLocal : tariff).fee(extra);
    return {postage, tariff.raisedToMinimum(item.declaredValue / 100)};
}

Decimal internationalClassPrice(const Tariff& tariff, Service mailClass, qint64 grams)
{
    switch (mailClass) {
    case Letter:
    case SmallPacket:
        return tariff.bandPrice(mailClass, grams);
    case PrintedMatter: {
        Decimal price = tariff.bandPrice(mailClass, std::min(grams, heaviestBand));
        if (grams > heaviestBand)
            price += f_jfdw(grams - heaviestBand, 1000) * tariff.furtherWeightPrice(mailClass, "pg8");
        return price;
    }
    case Bag:
        return f_jfdw(grams, 1000) * tariff.price(mailClass);
    default:
        return tariff.price(mailClass);
    }
}

Decimal internationalFee(const Tariff& tariff, Service extra, const InternationalItem& item)
{
    const bool isBag = item.mailClass == Bag;
    switch (extra) {
    case Airmail:
        return f_jfdw(item.grams, 10) * tariff.fee(extra);
    case Registration:
        return tariff.fee(isBag ? BagRegistration : extra);
    case Confirmation:
        return tariff.fee(isBag ? BagConfirmation : extra);
    case ExpressDelivery:
        return Tariff(abroad).fee(extra);
    default:
        return tariff.fee(extra);
    }
}

Price priceOf(const InternationalItem& item)
{
    const Tariff tariff(item.region);
    Price price{.postage = internationalClassPrice(tariff, item.mailClass, item.grams)};
    if (item.mailClass == SmallPacket)
        price.postage += tariff.fee(GoodsFee);
    for (const Service extra : item.extras)
        price.postage += internationalFee(tariff, extra, item);
    if (item.declaredValue != 0)
        price.insurance = f_jfdw(item.declaredValue.toInteger(), 200) * tariff.fee(Insurance);
    return price;
}

Decimal emsPrice(const QString& destination, const QString& column, const QString& name)
{
    const Records rows = sqlca.select("select " + column + " from emspg where trim(ccname, ' ') = ?", {destination});
    if (const std::optional<Decimal> found = rows.value().optionalMoney())
        return *found;
    throw MissingPrice{destination + " EMS " + name};
}

Price priceOf(const EmsItem& item)
{
    // Hong Kong and Macao too pay the international fees.
    const Tariff tariff(abroad);
    Decimal postage =
        item.isGoods ? emsPrice(item.destination, "pgwp", "物品") : emsPrice(item.destination, "pgwj", "文件");
    if (const qint64 furtherSteps = f_jfdw(item.grams, 500) - 1; furtherSteps > 0)
        postage += furtherSteps * emsPrice(item.destination, "pgxz", furtherWeight);
    if (item.isGoods)
        postage += tariff.fee(GoodsFee);
    return {postage, tariff.raisedToMinimum((item.declaredValue / 100).rounded(2))};
}

Quote priceOrMissing(const auto& item)
{
    try {
        return priceOf(item);
    } catch (const MissingPrice& missing) {
        return missing;
    }
}

} // namespace

QString codeOf(Service service)
{
    return QString::number(int(service));
}

const std::map<Service, QString>& serviceNames()
{
    static const std::map<Service, QString> names{
        {Letter, "信函"},
        {Postcard, "明信片"},
        {PrintedMatter, "印刷品"},
        {LetterCard, "邮简"},
        {ReturnReceipt, "回执费"},
        {BlindLiterature, "盲人读物"},
        {DomesticExpress, "特快专递"},
        {Registration, "挂号费"},
        {Airmail, "航空附加费"},
        {Insurance, "保价费"},
        {PosteRestante, "存局候领费"},
        {SmallPacket, "小包"},
        {Bag, "印刷品专袋"},
        {BagRegistration, "专袋挂号费"},
        {BagConfirmation, "专袋确认投递费"},
        {Confirmation, "确认投递费"},
        {ExpressDelivery, "快递费"},
        {GoodsFee, "物品验关费"},
    };
    return names;
}

Quote quote(const DomesticItem& item)
{
    return priceOrMissing(item);
}

Quote quote(const InternationalItem& item)
{
    return priceOrMissing(item);
}

Quote quote(const EmsItem& item)
{
    return priceOrMissing(item);
}

} // namespace postal
