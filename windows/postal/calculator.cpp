#include "windows/postal/calculator.h"

#include "functions/messages.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"

using postal::Service;

PostageCalculator::PostageCalculator(const Description& description)
    : Window(Modal, description.title), m_description(description)
{
    for (uo_emdec* result : {m_postage, m_insurance, m_total})
        result->setDisplayOnly();
    pb_1->setFocusPolicy(Qt::ClickFocus);
    onClick(cb_1, [this] { calculate(); });
}

void PostageCalculator::opened(const Arguments&)
{
    f_centerwin(this);
    m_weight->setFocus();
}

uo_ddlb* PostageCalculator::addList(const QString& name, const QStringList& entries)
{
    auto* list = add<uo_ddlb>(name, DropDown::PickedOnly);
    list->addItems(entries);
    return list;
}

uo_ddlb* PostageCalculator::addList(const QString& name, const MailClasses& classes)
{
    QStringList entries;
    for (const auto& mailClass : classes)
        entries << mailClass.first;
    return addList(name, entries);
}

QCheckBox* PostageCalculator::addBox(const QString& name, const QString& text)
{
    auto* box = add<QCheckBox>(name, text);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QCheckBox* PostageCalculator::addExtra(const QString& name, const QString& text, Service service)
{
    return m_extras.emplace_back(addBox(name, text), service).first;
}

std::vector<Service> PostageCalculator::extras() const
{
    std::vector<Service> ticked;
    for (const auto& [box, service] : m_extras)
        if (box->isChecked())
            ticked.push_back(service);
    return ticked;
}

std::vector<std::vector<Part>> PostageCalculator::amountLines()
{
    return {
        {label(m_description.weight.label, "*重量(克):"), m_weight},
        {label(m_description.declaredValue.label, "保价金额(元):"), m_declaredValue},
        {label(m_description.postage.label, "邮费(元):"), m_postage},
        {label(m_description.insurance.label, "保价费(元):"), m_insurance},
        {label(m_description.total.label, "邮费总计(元):"), m_total},
    };
}

void PostageCalculator::offer(QCheckBox* box, bool available)
{
    box->setChecked(false);
    box->setEnabled(available);
}

void PostageCalculator::askForValue(bool insured)
{
    m_declaredValue->clear();
    m_declaredValue->setEnabled(insured);
    if (insured)
        m_declaredValue->setFocus();
}

void PostageCalculator::askForWeight(Service mailClass)
{
    const bool isCard = mailClass == Service::Postcard || mailClass == Service::LetterCard;
    m_weight->setText(isCard ? "5" : "");
    m_weight->setEnabled(!isCard);
    m_weight->setFocus();
}

void PostageCalculator::clearResults()
{
    for (uo_emdec* result : {m_postage, m_insurance, m_total})
        result->clear();
}

void PostageCalculator::calculate()
{
    if (!checkInput())
        return;
    const postal::Quote outcome = quote(m_weight->valueOrZero().toInteger(), m_declaredValue->valueOrZero());
    if (const auto* price = std::get_if<postal::Price>(&outcome)) {
        m_postage->setValue(price->postage);
        m_insurance->setValue(price->insurance);
        m_total->setValue(price->total());
    } else {
        clearResults();
        showMessage("错误", "邮资表中没有相应的资费标准\n" + std::get<postal::MissingPrice>(outcome).name, Icon::Stop);
    }
}

bool PostageCalculator::checkInput()
{
    if (refusesUnreadable({m_weight, m_declaredValue})) {
        clearResults();
    } else if (!isComplete()) {
        f_dbmsgbox("错误", "E00100", "s");
        m_weight->setFocus();
    } else if (m_weight->valueOrZero() < (m_description.takesZeroGrams ? 0 : 1)) {
        showMessage("错误", "重量应大于零", Icon::Stop);
        m_weight->setFocus();
    } else if (m_declaredValue->valueOrZero() < 0) {
        f_dbmsgbox("错误", "E00100", "s");
        m_declaredValue->setFocus();
    } else {
        return true;
    }
    return false;
}
