#pragma once

#include <QIcon>

#include <vector>

/// The pictures of one list, each drawn from the sizes of the theme that all of them have: at a large scale one
/// would otherwise come from a larger drawing, in another style.
std::vector<QIcon> inOneSize(std::vector<QIcon> pictures);
