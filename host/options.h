#pragma once

#include "functions/settings.h"

#include <vector>

#include <functional>
#include <optional>

/// A setting that the user edits, and what it must look like.
struct Option {
    /// Why a text will not do, completing "“图片格式”…" as "应为以点开头的扩展名"; nothing if it will.
    using Check = std::function<std::optional<QString>(const QString& text)>;

    Setting setting;
    QString label;
    Check check;
};

struct OptionGroup {
    QString title;
    std::vector<Option> options;
};

const std::vector<OptionGroup>& optionGroups();

/// Moves the products of the demand deposits to the settlement day set, where the settings name another than the
/// database keeps, in one transaction. Why that could not be done; nothing if it was, or nothing had to move.
std::optional<QString> followSettlementDay();
