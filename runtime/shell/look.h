#pragma once

#include <QColor>
#include <QIcon>

/// The program's colours, beyond those of the palette.
namespace colours {
inline const QColor accent{0x1F, 0x6F, 0x78};
inline const QColor selection{0xD3, 0xE8, 0xEA};
inline const QColor rule{0xDD, 0xE1, 0xE3};
inline const QColor quietText{0x66, 0x70, 0x75};
inline const QColor refused{0xFF, 0xDC, 0xD7};
/// A scroll bar's handle, which stands out from its light groove.
inline const QColor scrollHandle{0xB4, 0xBC, 0xC0};
} // namespace colours

/// Sets the style, the palette, the font and the icon theme, and puts Qt's own dialogs into Chinese.
void applyLook();

/// The icon for a stock picture's name ("Save!"), a resource (":/icons/velmora.svg") or a name of the icon theme.
QIcon picture(const QString& name);

/// Leaves the colour of a disabled control as it is.
void setTextColour(QWidget* control, const QColor& colour);

/// Marks a list's selection by a light tint, on which texts and pictures keep their colours.
void tintSelection(QWidget* list);

/// A tip that shows the text as it is, even if it looks like markup.
QString plainTip(const QString& text);

/// The control that has the focus in this window shows it from the opening, not only once Tab has moved it.
void showFocusAtOnce(QWidget& window);
