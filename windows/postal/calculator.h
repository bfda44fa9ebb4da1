#pragma once

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "runtime/shell/window.h"
#include "windows/postal/tariff.h"

#include <QCheckBox>

/// What the three postage calculators share: weight and declared value, the three results, and the buttons.
class PostageCalculator : public Window {
protected:
    /// What one calculator calls a field and its label.
    struct Names {
        const char* label;
        const char* field;
    };
    struct Description {
        QString title;
        Names weight, declaredValue, postage, insurance, total;
        bool takesZeroGrams = true;
    };
    /// The entries of a list of mail classes.
    using MailClasses = std::vector<std::pair<QString, postal::Service>>;

    explicit PostageCalculator(const Description& description);

    void opened(const Arguments&) override;
    /// Whether everything that must be given is.
    virtual bool isComplete() const { return !m_weight->text().isEmpty(); }
    virtual postal::Quote quote(qint64 grams, const Decimal& declaredValue) const = 0;

    /// A list to pick from, which shows its first entry.
    uo_ddlb* addList(const QString& name, const QStringList& entries);
    uo_ddlb* addList(const QString& name, const MailClasses& classes);
    /// Tab passes it by.
    QCheckBox* addBox(const QString& name, const QString& text);
    /// The box of an extra service, which `extras` gives while it is ticked.
    QCheckBox* addExtra(const QString& name, const QString& text, postal::Service service);
    std::vector<postal::Service> extras() const;

    /// The labelled lines of the five fields.
    std::vector<std::vector<Part>> amountLines();
    /// Unticks the box, and enables or disables it.
    static void offer(QCheckBox* box, bool available);
    /// Empties the declared value, and opens it for typing or disables it.
    void askForValue(bool insured);
    /// Empties the weight and opens it for typing. A card, though, always counts as 5 g.
    void askForWeight(postal::Service mailClass);
    void clearResults();

    const Description m_description;
    uo_emdec* m_weight = add<uo_emdec>(m_description.weight.field, 0, 5);
    uo_emdec* m_declaredValue = add<uo_emdec>(m_description.declaredValue.field);
    uo_emdec* m_postage = add<uo_emdec>(m_description.postage.field);
    uo_emdec* m_insurance = add<uo_emdec>(m_description.insurance.field);
    uo_emdec* m_total = add<uo_emdec>(m_description.total.field);
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "计算(&C)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
    uo_runcalc* pb_1 = add<uo_runcalc>("pb_1");

private:
    void calculate();
    /// Tells the user what is wrong with it, if anything.
    bool checkInput();

    std::vector<std::pair<QCheckBox*, postal::Service>> m_extras;
};
