#include "runtime/grid/list_view.h"

#include "runtime/grid/editor.h"
#include "runtime/shell/look.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <numeric>

namespace {

/// A cell shows its text in one line.
QString inOneLine(QString text)
{
    return text.replace(u'\n', u' ').replace(u'\t', u' ');
}

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

/// Sets each heading as far from its column's edge as the cells below it.
class Headings : public QHeaderView {
public:
    explicit Headings(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) { setSectionsClickable(true); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int column) const override
    {
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, column);
        option.rect = rect;
        const QString text = std::exchange(option.text, {});
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
        const int arrow = option.sortIndicator == QStyleOptionHeader::None ? 0 : fontMetrics().height() * 2 / 3;
        const QRect room = rect.adjusted(ListView::cellPadding, 0, -ListView::cellPadding - arrow, 0);
        painter->setPen(palette().text().color());
        painter->drawText(room, option.textAlignment, text);
    }
};

} // namespace

class ListView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(ListView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, colours::selection);
        const QRect room = roomOf(option);
        painter->setPen(option.palette.text().color());
        painter->drawText(room, index.data(Qt::TextAlignmentRole).toInt() | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(lineOf(index), Qt::ElideRight, room.width()));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(colours::accent);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    /// A text cut short shows whole in the cell's tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // Otherwise the grid's own tip shows.
        if (option.fontMetrics.horizontalAdvance(lineOf(index)) <= roomOf(option).width())
            return false;
        QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString(), view->viewport(), option.rect);
        return true;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return m_view->m_editor = editor::make(m_view->m_model->column(index.column()), parent);
    }

    void destroyEditor(QWidget* widget, const QModelIndex& index) const override
    {
        if (m_view->m_editor == widget)
            m_view->m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(widget, index);
    }

    void setEditorData(QWidget* widget, const QModelIndex& index) const override
    {
        editor::setText(widget, index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget* widget, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, editor::text(widget));
    }

    void updateEditorGeometry(QWidget* widget, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        widget->setGeometry(option.rect.adjusted(-1, -1, 1, 1));
    }

protected:
    /// Qt would close the editor at each of these, and drop a refused text without a word.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view->m_editor)
            return false;
        if (event->type() == QEvent::FocusOut) {
            // The list of a coded cell is the editor's own, though a window apart: opening it takes the focus there.
            for (const QWidget* focused = QApplication::focusWidget(); focused; focused = focused->parentWidget())
                if (focused == m_view->m_editor)
                    return false;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (m_view->storeText() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_view->closeEditor(m_view->m_editor, NoHint);
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // F4 opens a cell's list, before any window that the menu opens with it.
            if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier && watched->inherits("QComboBox")) {
                event->accept();
                return true;
            }
            return QStyledItemDelegate::eventFilter(watched, event);
        }

        const bool backwards = key->key() == Qt::Key_Backtab;
        if (isEnter(key) || key->key() == Qt::Key_Tab || backwards) {
            if (m_view->acceptText())
                m_view->step(!backwards);
            return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    static QRect roomOf(const QStyleOptionViewItem& option)
    {
        return option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    }

    /// A cell shows its text in one line.
    static QString lineOf(const QModelIndex& index) { return inOneLine(index.data().toString()); }

    ListView* m_view;
};

/// Every move of the current cell comes here, whatever asks for it: a key that the view knows or one that it passes
/// to a search, a click, a command or the focus. None leaves a cell whose text is refused.
class ListView::Cursor : public QItemSelectionModel {
public:
    explicit Cursor(ListView* view) : QItemSelectionModel(view->model(), view), m_view(view) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        if (index != currentIndex() && !m_view->mayLeave())
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    ListView* m_view;
};

std::vector<int> shareWidths(const std::vector<int>& wanted, const std::vector<int>& least,
                             const std::vector<int>& whole, int room)
{
    if (wanted.empty())
        return {};
    const auto total = [](const std::vector<int>& widths) { return std::reduce(widths.begin(), widths.end()); };
    // The largest level for which `widths` fit, given a level that fits and one that does not.
    const auto highest = [&](const std::function<std::vector<int>(int)>& widths, int fits, int tooMuch) {
        while (tooMuch - fits > 1) {
            const int middle = fits + (tooMuch - fits) / 2;
            (total(widths(middle)) <= room ? fits : tooMuch) = middle;
        }
        return widths(fits);
    };
    if (total(wanted) <= room) {
        // Each column that is cut grows towards its whole width, the narrowest first.
        const auto grown = [&](int level) {
            std::vector<int> shared(wanted.size());
            for (size_t column = 0; column < wanted.size(); ++column)
                shared[column] = std::max(wanted[column], std::min(whole[column], level));
            return shared;
        };
        return highest(grown, 0, std::ranges::max(whole) + 1);
    }
    // A list that scrolls cuts no text short for nothing.
    if (total(least) > room)
        return wanted;
    const auto narrowed = [&](int widest) {
        std::vector<int> shared(wanted.size());
        for (size_t column = 0; column < wanted.size(); ++column)
            shared[column] = std::max(least[column], std::min(wanted[column], widest));
        return shared;
    };
    return highest(narrowed, 0, std::ranges::max(wanted));
}

ListView::ListView(GridModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setHorizontalHeader(new Headings(this));
    setModel(model);
    setItemDelegate(new Delegate(this));
    QItemSelectionModel* usual = selectionModel();
    setSelectionModel(new Cursor(this));
    delete usual;
    setSelectionMode(NoSelection);
    setEditTriggers(SelectedClicked | AnyKeyPressed);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);

    // The delegate tints a selected row; the style must not paint it first.
    tintSelection(this);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 11);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(true);
    // A click on a heading is to select nothing, and to move no arrow by itself.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, nullptr);
    const auto headingClick = [this](int column) {
        showSortArrow();
        emit headingClicked(column);
    };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, headingClick);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &ListView::rowDoubleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        const bool isDragged = !m_isSpreading && QGuiApplication::mouseButtons() != Qt::NoButton;
        if (isDragged && column < int(m_isSetByUser.size()))
            m_isSetByUser[column] = true;
    });

    connect(model, &GridModel::modelAboutToBeReset, this, [this] {
        m_typed.reset();
        if (m_editor && editor::text(m_editor) != currentIndex().data(Qt::EditRole).toString())
            m_typed = Typed{m_model->identity(currentIndex().row()), currentIndex().column(), editor::text(m_editor)};
    });
    connect(model, &GridModel::modelReset, this, [this] {
        // Sorted, or with fewer of the same rows, the columns keep their widths.
        if (std::exchange(m_measuredRetrieval, m_model->retrievals()) == m_model->retrievals()) {
            keepTyped();
            return showSortArrow();
        }
        m_typed.reset();
        showColumns();
        fitColumns(0, m_model->rowCount() - 1);
    });
    connect(model, &GridModel::headerDataChanged, this, [this] {
        fitHeadings();
        fitColumns(0, m_model->rowCount() - 1);
    });
    connect(model, &GridModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitColumns(first, last); });
    connect(model, &GridModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { fitColumns(from.row(), to.row()); });
    m_measuredRetrieval = m_model->retrievals();
    showColumns();
    fitColumns(0, m_model->rowCount() - 1);
}

void ListView::keepTyped()
{
    const std::optional<Typed> typed = std::exchange(m_typed, std::nullopt);
    if (!typed)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->identity(row) != typed->identity)
            continue;
        selectionModel()->setCurrentIndex(m_model->index(row, typed->column), QItemSelectionModel::NoUpdate);
        editCurrent();
        if (m_editor) {
            editor::setText(m_editor, typed->text);
            editor::markRefused(m_editor, !m_model->column(typed->column).fromTyped(typed->text));
        }
        return;
    }
}

void ListView::showColumns()
{
    showSortArrow();
    // What a column asks for is found anew from the rows that it shows now.
    fitHeadings();
    if (std::exchange(m_shownDefinition, &m_model->definition()) != &m_model->definition())
        m_isSetByUser.assign(m_model->columnCount(), false);
}

void ListView::showSortArrow()
{
    const GridModel::Sort sort = m_model->sorting().value_or(GridModel::Sort{-1, Qt::AscendingOrder});
    horizontalHeader()->setSortIndicator(sort.column, sort.order);
}

namespace {

/// What no text is measured beyond, in characters.
constexpr int measuredText = 256;
/// Of the texts likely to be the widest of a column, so many are measured.
constexpr int measuredTexts = 16;
/// A column that holds longer texts than so many of the widest characters, or than the view, cuts them.
constexpr int longestText = 60;

} // namespace

int ListView::headingWidth(int column) const
{
    // Room for the sort arrow, and a little more.
    const int arrow = 2 * fontMetrics().horizontalAdvance(u'0');
    return fontMetrics().size(0, m_model->heading(column)).width() + arrow + 2 * cellPadding + arrow / 2;
}

void ListView::fitHeadings()
{
    m_whole.assign(m_model->columnCount(), 0);
    m_broadest.assign(m_model->columnCount(), {});
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_whole[column] = headingWidth(column);
}

void ListView::fitColumns(int firstRow, int lastRow)
{
    const QFontMetrics metrics = fontMetrics();
    const int padding = 2 * cellPadding + metrics.horizontalAdvance(u'0');
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QStringList texts;
        for (const GridColumn::Choice& choice : m_model->column(column).choices)
            texts << choice.label;
        if (texts.isEmpty())
            texts = m_model->widestShown(column, firstRow, lastRow, measuredTexts);
        std::vector<int>& broadest = m_broadest[column];
        for (const QString& text : texts)
            broadest.push_back(metrics.horizontalAdvance(inOneLine(text.left(measuredText))) + padding);
        std::ranges::sort(broadest, std::greater());
        broadest.resize(std::min(broadest.size(), size_t(measuredTexts)));
        if (!broadest.empty())
            m_whole[column] = std::max(m_whole[column], broadest.front());
    }
    spreadColumns();
}

void ListView::spreadColumns()
{
    const QFontMetrics metrics = fontMetrics();
    const int arrow = 2 * metrics.horizontalAdvance(u'0');
    const int wide = metrics.horizontalAdvance(u'国');
    // Sixty characters and the room around them.
    const int longest =
        std::min(longestText * wide + 2 * cellPadding + metrics.horizontalAdvance(u'0'), viewport()->width());
    std::vector<int> wanted = m_whole, least = m_whole, whole = m_whole;
    for (int column = 0; column < int(wanted.size()); ++column) {
        const int heading = headingWidth(column);
        wanted[column] = std::max(std::min(m_whole[column], longest), std::min(m_whole[column], heading));
        // Numbers, days, codes and texts that can be whole are never cut: where they do not fit, the list scrolls. A
        // text too long to be whole anyway keeps its heading and a few characters in sight.
        const bool isCutAnyway = m_model->column(column).type == GridColumn::Text
                                 && m_model->column(column).choices.empty() && m_whole[column] > longest;
        if (m_isSetByUser[column]) {
            wanted[column] = least[column] = whole[column] = columnWidth(column);
        } else if (isCutAnyway) {
            // Only the texts that are too long give way: the broadest of the others stays whole.
            const auto fits = std::ranges::find_if(m_broadest[column], [&](int width) { return width <= longest; });
            const int fitting = fits == m_broadest[column].end() ? 0 : *fits;
            least[column] =
                std::min(wanted[column], std::max({heading, fitting, 6 * wide + 2 * cellPadding + arrow / 2}));
        } else
            least[column] = wanted[column];
    }
    const std::vector<int> widths = shareWidths(wanted, least, whole, viewport()->width());
    m_isSpreading = true;
    for (int column = 0; column < int(widths.size()); ++column)
        setColumnWidth(column, widths[column]);
    m_isSpreading = false;
}

bool ListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        spreadColumns();
    return QTableView::viewportEvent(event);
}

bool ListView::storeText()
{
    if (!m_editor)
        return true;
    const bool stored = m_model->setData(currentIndex(), editor::text(m_editor));
    editor::markRefused(m_editor, !stored);
    return stored;
}

bool ListView::holdsRefusedText() const
{
    return m_editor && !m_model->takes(currentIndex(), editor::text(m_editor));
}

bool ListView::mayLeave()
{
    if (storeText())
        return true;
    scrollTo(currentIndex());
    m_editor->setFocus();
    // The move may be one step of Qt's own handling of a key: the box waits until that is done.
    if (!std::exchange(m_isRefusalPosted, true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_isRefusalPosted = false;
                emit textRefused();
            },
            Qt::QueuedConnection);
    return false;
}

bool ListView::acceptText()
{
    if (!storeText()) {
        scrollTo(currentIndex());
        m_editor->setFocus();
        return false;
    }
    if (m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    return true;
}

void ListView::setEmptyText(const QString& text)
{
    m_emptyText = text;
    viewport()->update();
}

void ListView::editCurrent()
{
    QTableView::edit(currentIndex(), AllEditTriggers, nullptr);
}

bool ListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The whole row is selected, but only a second click on the same cell asks to type in it.
    if (trigger == SelectedClicked && !m_pressedCurrentCell)
        return false;
    return QTableView::edit(index, trigger, event);
}

bool ListView::step(bool forward)
{
    const QModelIndex from = currentIndex();
    const QModelIndex to = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!to.isValid() || to == from || (from.isValid() && forward != (from < to)))
        return false;
    const bool selects = m_keysSelect && to.row() != from.row();
    selectionModel()->setCurrentIndex(to, selects ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                  : QItemSelectionModel::NoUpdate);
    return true;
}

QItemSelectionModel::SelectionFlags ListView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    using enum QItemSelectionModel::SelectionFlag;
    if (!m_keysSelect || !event || event->type() != QEvent::KeyPress || holdsRefusedText())
        return QTableView::selectionCommand(index, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (key->key() == Qt::Key_Space)
        return (modifiers & Qt::ControlModifier ? Toggle : Select) | Rows;
    if (modifiers & Qt::ShiftModifier)
        return SelectCurrent | Rows;
    if (modifiers & Qt::ControlModifier)
        return NoUpdate;
    return ClearAndSelect | Rows;
}

bool ListView::focusNextPrevChild(bool next)
{
    // In a list that is only read, Tab has no business in the cells.
    return (m_model->definition().editable && step(next)) || QWidget::focusNextPrevChild(next);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    // A right-click leaves the cell to its popup, whose commands say so themselves.
    if (event->button() != Qt::LeftButton) {
        acceptText();
        return;
    }
    if (!acceptText()) {
        emit textRefused();
        return;
    }
    const QModelIndex cell = indexAt(event->pos());
    m_pressedCurrentCell = cell == currentIndex() && event->modifiers() == Qt::NoModifier;
    if (cell.isValid())
        QTableView::mousePressEvent(event);
    emit rowClicked(cell.row(), event->modifiers());
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Its first click has said why, if the text being typed is refused.
    if (event->button() != Qt::LeftButton || !acceptText())
        return;
    // This calls off the editor that the first click may have asked for.
    m_pressedCurrentCell = false;
    QTableView::edit(currentIndex(), DoubleClicked, event);
    emit rowDoubleClicked();
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event) || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        focusNextPrevChild(event->key() != Qt::Key_Backtab);
    else if (event->key() == Qt::Key_Escape)
        event->ignore();
    else if (event->key() == Qt::Key_Space && m_keysSelect && !m_editor
             && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        // Space alone types into a cell that can be edited; with Ctrl or Shift it chooses the row, in every list.
        selectionModel()->select(currentIndex(), selectionCommand(currentIndex(), event));
    else
        QTableView::keyPressEvent(event);
}

void ListView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right-click past a refused text brings no popup: it says why, as a click does.
    if (event->reason() != QContextMenuEvent::Mouse || !holdsRefusedText())
        return event->ignore();
    event->accept();
    emit textRefused();
}

void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    // No cell is there to carry the focus: the list shows it round its edge.
    if (hasFocus()) {
        painter.setPen(QPen(colours::accent, 2));
        painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    }
    painter.setPen(colours::quietText);
    painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
}

void ListView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // A scroll moves what is painted: the edge and the text that an empty list shows over its whole room would move
    // with its headings.
    if (m_model->rowCount() == 0)
        viewport()->update();
}
