#pragma once

#include <QBoxLayout>
#include <QGroupBox>

#include <initializer_list>

// A window's arrangement, written in the window's own shape:
//
//     layOut(Column{
//         Form{{label("st_1", "起息日:"), em_1},
//              {label("st_2", "金额:"), em_2}},
//         Buttons{cb_1, cb_2},
//     });
//
// In a `Row` or a `Form`, a label becomes the buddy of the field that follows it.

/// A control, a nested arrangement, or (with neither) empty room.
struct Part {
    Part() = default;
    Part(QWidget* control) : widget(control) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
};

/// Empty room that takes whatever is left over.
inline const Part stretch;
/// Gives a part the room that is left over.
Part growing(Part part, int share = 1);

struct Row : Part {
    Row(std::initializer_list<Part> parts) : Row(std::vector(parts)) {}
    explicit Row(const std::vector<Part>& parts);
};

struct Column : Part {
    Column(std::initializer_list<Part> parts) : Column(std::vector(parts)) {}
    explicit Column(const std::vector<Part>& parts);
};

/// Lines of labels and fields, in columns. The last part of a shorter line spans the rest of it; `stretch` leaves a
/// cell empty.
struct Form : Part {
    Form(std::initializer_list<std::vector<Part>> lines) : Form(std::vector(lines)) {}
    explicit Form(const std::vector<std::vector<Part>>& lines);
};

/// Gives the first columns of forms that stand one above the other the same width.
void alignLabels(std::initializer_list<Form> forms);

/// A row of buttons at the right edge.
struct Buttons : Part {
    Buttons(std::initializer_list<Part> buttons);
};

/// A group box around its content.
struct Group : Part {
    Group(QGroupBox* box, const Part& content);
};

/// The controls of an arrangement, in reading order.
QWidgetList controlsIn(const QLayout* layout);
