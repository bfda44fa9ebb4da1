#include "runtime/shell/look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleOption>
#include <QTextDocument>
#include <QTranslator>

namespace {

const QHash<QString, QString> stockPictures{
    {"Application5!", "view-calendar-tasks"},
    {"ArrangeIcons!", "format-number-percent"},
    {"Close!", "window-close"},
    {"Compute!", "accessories-calculator"},
    {"Custom009!", "edit-delete"},
    {"Custom020!", "view-pim-contacts"},
    {"Custom054!", "system-lock-screen"},
    {"Custom060!", "view-financial-category-income"},
    {"Custom067!", "office-chart-pie"},
    {"Custom070!", "document-edit"},
    {"Custom092!", "view-financial-category-expense"},
    {"Exit!", "application-exit"},
    {"Graph!", "office-chart-line"},
    {"Help!", "help-contents"},
    {"Information!", "dialog-information"},
    {"Insert!", "list-add"},
    {"Options!", "configure"},
    {"Picture!", "view-preview"},
    {"Preview!", "document-print-preview"},
    {"Print!", "document-print"},
    {"Prior!", "go-previous"},
    {"Query5!", "view-statistics"},
    {"Report!", "view-financial-account-investment"},
    {"Save!", "document-save"},
    {"ScriptNo!", "document-properties"},
    {"SelectScript!", "document-properties"},
};

/// Fusion with more air, and with plain tabs, headings and toolbars.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        switch (hint) {
        case SH_ComboBox_Popup:
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_EtchDisabledText:
            return false;
        default:
            return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        switch (type) {
        case CT_PushButton:
        case CT_LineEdit:
        case CT_ComboBox:
        case CT_SpinBox:
        case CT_HeaderSection:
        case CT_ItemViewItem:
            return size.expandedTo({0, option->fontMetrics.height() + 11});
        case CT_TabBarTab:
            return size + QSize(12, 2);
        default:
            return size;
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        const QRect area = QProxyStyle::subElementRect(element, option, widget);
        const int air = element == SE_LineEditContents ? 2 : element == SE_HeaderLabel ? 6 : 0;
        return area.adjusted(air, 0, -air, 0);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
            header && element == PE_IndicatorHeaderArrow) {
            // Fusion points the arrow down for a rising order.
            QStyleOptionHeader turned = *header;
            turned.sortIndicator = header->sortIndicator == header->SortUp ? header->SortDown : header->SortUp;
            return QProxyStyle::drawPrimitive(element, &turned, painter, widget);
        }
        if (element != PE_IndicatorTabClose)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        QRectF cross(0, 0, 7, 7);
        cross.moveCenter(QRectF(option->rect).center());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->state & State_Raised ? colours::accent : colours::quietText, 1.3));
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.bottomLeft(), cross.topRight());
        painter->restore();
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider))
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Fusion paints the handle hardly apart from the groove: it is drawn here, darker, and darker still while held.
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
        if (handle.isEmpty())
            return;
        const bool held = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(held ? colours::scrollHandle.darker(125) : colours::scrollHandle);
        painter->drawRoundedRect(QRectF(handle), 3, 3);
        painter->restore();
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const QRect area = option->rect;
        const auto underline = [&](const QColor& colour, int weight) {
            painter->fillRect(area.adjusted(0, area.height() - weight, 0, 0), colour);
        };
        switch (element) {
        case CE_ToolBar:
            painter->fillRect(area, option->palette.base());
            return underline(colours::rule, 1);
        case CE_HeaderSection:
        case CE_HeaderEmptyArea:
            painter->fillRect(area, option->palette.window());
            painter->fillRect(area.adjusted(area.width() - 1, 0, 0, 0), colours::rule);
            return underline(option->palette.mid().color(), 1);
        case CE_TabBarTabShape:
            if (option->state & State_Selected) {
                painter->fillRect(area, option->palette.base());
                underline(colours::accent, 2);
            }
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }
};

QPalette lightPalette()
{
    const QColor ink(0x20, 0x28, 0x2B);
    QPalette palette(QColor(0xF7, 0xF8, 0xF8), QColor(0xF2, 0xF4, 0xF4));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, ink);
        palette.setColor(QPalette::Disabled, role, QColor(0x8C, 0x94, 0x98));
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.window().color());
    palette.setColor(QPalette::AlternateBase, QColor(0xF8, 0xFA, 0xFA));
    palette.setColor(QPalette::Mid, QColor(0xC3, 0xC9, 0xCC));
    palette.setColor(QPalette::Highlight, colours::accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x15, 0x5F, 0xB8));
    palette.setColor(QPalette::PlaceholderText, colours::quietText);
    return palette;
}

void findIcons()
{
    QIcon::setThemeSearchPaths(
        QIcon::themeSearchPaths()
        + QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory));
    QIcon::setFallbackThemeName("breeze");
    // The palette is light, and a dark theme's icons would be white on white.
    if (const QString theme = QIcon::themeName(); theme.isEmpty() || theme == "hicolor" || theme.contains("dark"))
        QIcon::setThemeName("breeze");
}

} // namespace

void applyLook()
{
    QApplication::setStyle(new Style);
    QApplication::setPalette(lightPalette());

    // One face for Chinese, letters and digits alike.
    QFont font = QApplication::font();
    font.setFamilies({"Noto Sans CJK SC", "WenQuanYi Micro Hei", font.family()});
    font.setPointSizeF(std::max(font.pointSizeF(), 10.0));
    QApplication::setFont(font);

    findIcons();

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QIcon picture(const QString& name)
{
    if (name.isEmpty())
        return {};
    return name.startsWith(u':') ? QIcon(name) : QIcon::fromTheme(stockPictures.value(name, name));
}

void setTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(group, role, colour);
    control->setPalette(palette);
}

void tintSelection(QWidget* list)
{
    QPalette palette;
    palette.setColor(QPalette::Highlight, colours::selection);
    palette.setColor(QPalette::HighlightedText, palette.text().color());
    list->setPalette(palette);
}

QString plainTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

void showFocusAtOnce(QWidget& window)
{
    // The style draws the focus of a list or a button only in a window that the keyboard has moved the focus in.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
}
