#pragma once

#include "runtime/values/decimal.h"

#include <map>
#include <variant>
#include <vector>

/// What an item of mail costs. The tariff in force is the rows of `postage` that carry the table's newest date; an
/// older row never stands in for one that it lacks.
namespace postal {

inline const QString mainland = "大陆";
inline const QString hongKongMacaoTaiwan = "港澳台";
inline const QString abroad = "国际";

/// What a row of the tariff prices, by its code in `ptype`.
enum class Service {
    Letter = 1,
    Postcard = 2,
    PrintedMatter = 3,
    /// Outside the mainland, an aerogramme.
    LetterCard = 4,
    ReturnReceipt = 6,
    BlindLiterature = 7,
    DomesticExpress = 8,
    Registration = 9,
    Airmail = 10,
    Insurance = 11,
    PosteRestante = 15,
    SmallPacket = 18,
    Bag = 19,
    BagRegistration = 20,
    BagConfirmation = 21,
    Confirmation = 22,
    ExpressDelivery = 24,
    GoodsFee = 27,
};

QString codeOf(Service service);
const std::map<Service, QString>& serviceNames();

struct Price {
    /// With the extra services, but without insurance.
    Decimal postage;
    Decimal insurance;

    Decimal total() const { return postage + insurance; }
};

/// The first price that an item needs and the tariff does not give.
struct MissingPrice {
    /// Region and service: "国际 信函 30克".
    QString name;
};

/// An extra service that has no row costs nothing. One whose row has no price is missing.
using Quote = std::variant<Price, MissingPrice>;

struct DomesticItem {
    Service mailClass;
    qint64 grams;
    bool isLocal = false;
    /// Any of registration, return receipt and poste restante.
    std::vector<Service> extras;
    /// 0 for an item that is not insured.
    Decimal declaredValue;
};

struct InternationalItem {
    /// `abroad` or `hongKongMacaoTaiwan`.
    QString region;
    Service mailClass;
    qint64 grams;
    /// Any of airmail, registration, return receipt, express delivery, poste restante and confirmation.
    std::vector<Service> extras;
    Decimal declaredValue;
};

struct EmsItem {
    QString destination;
    qint64 grams;
    /// Otherwise documents.
    bool isGoods = false;
    Decimal declaredValue;
};

Quote quote(const DomesticItem& item);
Quote quote(const InternationalItem& item);
Quote quote(const EmsItem& item);

} // namespace postal
