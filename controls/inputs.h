#pragma once

#include "runtime/shell/fields.h"

#include <QKeyEvent>

/// A field in which Enter moves on as Tab does. The window's default button, if it names one, is pressed too, but
/// not while the field keeps the focus because it refuses its text.
template <class Field>
class EnterAsTab : public Field {
public:
    using Field::Field;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return Field::keyPressEvent(event);
        this->focusNextChild();
        event->setAccepted(this->hasFocus() && this->window()->focusWidget() == this);
    }
};

/// One line of text.
using uo_sle = EnterAsTab<TextField>;

/// A date, "yyyymmdd".
using uo_emdate = EnterAsTab<DayField>;

/// A time of day, "hhmmss".
using TimeInput = EnterAsTab<TimeField>;

/// An amount of up to twelve digits and two places, or of the places and digits given.
class uo_emdec : public EnterAsTab<NumberField> {
public:
    explicit uo_emdec(QWidget* parent = nullptr) : uo_emdec(2, 12, parent) {}
    uo_emdec(int places, int wholeDigits, QWidget* parent) : EnterAsTab(places, wholeDigits, parent) {}
};

/// A drop-down list, with an edit field unless it is `PickedOnly`.
class uo_ddlb : public EnterAsTab<DropDown> {
public:
    explicit uo_ddlb(QWidget* parent = nullptr) : uo_ddlb(Typed, parent) {}
    uo_ddlb(Entry entry, QWidget* parent) : EnterAsTab(entry, parent) {}
};
