#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/windows.h"
#include "host/options.h"
#include "host/session.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"

namespace {

/// Each option's field is named after its key: `sle_lxsl`.
class w_option : public Window {
public:
    w_option() : Window(Modal, "选项", "Options!")
    {
        constexpr int narrow = 10, wide = 46;
        layOut(Column{
            Row{Column{groupOf(0, narrow), groupOf(1, narrow)}, growing(Column{groupOf(2, wide), groupOf(3, wide)})},
            Buttons{cb_1, add<uo_cb_cancel>("cb_2")},
        });
        onClick(cb_1, [this] { save(); });
    }

private:
    void opened(const Arguments&) override { f_centerwin(this); }

    Part groupOf(int index, int columns)
    {
        const OptionGroup& options = optionGroups().at(index);
        std::vector<std::vector<Part>> lines;
        for (const Option& option : options.options) {
            auto* field = add<uo_sle>(QString("sle_") + option.setting.key);
            field->setColumns(columns);
            const QString value = option.setting.text();
            field->setText(value);
            // A field holds so many characters, and saving would cut a longer value: that one is left as it stands.
            if (value.size() > field->maxLength()) {
                field->setReadOnly(true);
                field->setEnabled(false);
                field->setToolTip(QString("这个设置有 %1 个字符，这里放不下，保存时不改动它。").arg(value.size()));
            }
            lines.push_back({label(QString("st_") + option.setting.key, option.label + ':'), field});
            m_fields.emplace_back(&option, field);
        }
        return Group{group(QString("gb_%1").arg(index + 1), options.title), Form(lines)};
    }

    void save()
    {
        for (const auto& [option, field] : m_fields) {
            if (field->isReadOnly())
                continue;
            if (const std::optional<QString> refusal = option->check(field->trimmedText())) {
                showMessage(windowTitle(), "“" + option->label + "”" + *refusal + "。", Icon::Exclamation);
                field->selectAll();
                return field->setFocus();
            }
        }
        const bool written = std::ranges::all_of(m_fields, [](const auto& entry) {
            return entry.second->isReadOnly() || entry.first->setting.write(entry.second->trimmedText());
        });
        session::applyOptions();
        session::restartReminders();
        Link::refreshAll();
        if (!written)
            return showMessage(windowTitle(), "无法写入设置文件 kavo.ini。", Icon::Stop);
        if (const std::optional<QString> failure = followSettlementDay())
            showMessage(windowTitle(), *failure, Icon::Stop);
        close();
    }

    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
    std::vector<std::pair<const Option*, uo_sle*>> m_fields;
};

const WindowClass<w_option> windowClass("w_option");

} // namespace
