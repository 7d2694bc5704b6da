/*
 * Shows a dataset's rows in a table view and keeps the view's current cell and the dataset's
 * current record together. DataSetModel stands between them: its currentRowChanged moves the grid,
 * and the selection model's currentChanged moves the dataset, with m_following stopping one from
 * setting off the other. Columns are kept in declared order with their widths, which are saved
 * before a model reset and put back after it. The user may drag columns, so keyboard movement
 * works on visual positions and translates them to the model's logical ones.
 */
#include "DBGrid.h"

#include "Form.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "Dispatch.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace {

QString Shown(const QString &text, const QFontMetrics &metrics, int width)
{
    // Elided only where it does not fit whole: eliding keeps room for the ellipsis.
    return metrics.horizontalAdvance(text) <= width
               ? text
               : metrics.elidedText(text, Qt::ElideRight, width);
}

// Used for painting and by CellText, so both cut a text at the same width.
QRect TextRect(const QRect &cell)
{
    return cell.adjusted(TDBGrid::TextMargin, 0, -TDBGrid::TextMargin, 0);
}

// The style draws a cell's panel, selection and focus; the text is drawn here, with the grid's
// narrow margins.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        // Fills the option with the index's text, font and alignment. The text is then taken out,
        // so the style draws the cell without it and it is not painted twice.
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget *widget = cell.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        const QRect rect = TextRect(cell.rect);
        // Chosen as item views usually do, so the text stays readable on the style's selection in
        // disabled and inactive windows too.
        const QPalette::ColorGroup group =
            !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
        const QPalette::ColorRole role =
            (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The painter is shared with the cells drawn next, so the font and pen set here must be
        // undone.
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, role));
        painter->drawText(rect, static_cast<int>(cell.displayAlignment) | Qt::TextSingleLine,
                          Shown(text, QFontMetrics(cell.font), rect.width()));
        painter->restore();
    }
};

} // namespace

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
{
    // Comes before the connections below: setModel gives the view the selection model whose signal
    // they use.
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setFocusPolicy(Qt::StrongFocus);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // The marker column: narrow, showing only the current row's mark.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);
    // Four pixels more than the font's height: a height of 16 gives rows of 20. changeEvent
    // repeats this when the font changes.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    // The dataset moved: the grid follows.
    connect(m_model, &DataSetModel::currentRowChanged, this, [this](int row) {
        // The move began in the grid, which already stands on its new cell.
        if (m_following)
            return;
        m_following = true;
        // The column is kept while the row changes. Without a current cell column() is -1, and the
        // first column is taken.
        const int column = std::max(currentIndex().column(), 0);
        if (row >= 0 && column < m_model->columnCount())
            setCurrentIndex(m_model->index(row, column));
        m_following = false;
    });
    // A reset of the rows (a new listing, a status stored) rebuilds the header's sections; the
    // widths they had, the operator's included, come back with them.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { KeepWidths(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { ApplyWidths(); });
    // The grid moved: the dataset follows.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_following || !current.isValid())
                    return;
                TDataSet *dataSet = m_model->DataSet();
                // Rows count from 0 and records from 1: row 4 is record 5. When both already agree
                // there is nothing to move, which also ends the correction made below.
                if (!dataSet || !dataSet->Active() || dataSet->RecNo() == current.row() + 1)
                    return;
                m_following = true;
                // The model may report the new row during this call, and m_following makes the
                // handler above ignore it.
                Dispatch([&] { dataSet->SetRecNo(current.row() + 1); });
                m_following = false;
                // A failed move leaves the dataset where it was; so must the grid.
                if (dataSet->RecNo() != current.row() + 1 && dataSet->RecNo() > 0)
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            // Queued, so it runs after the selection model has finished the change
                            // it is reporting. The dataset is asked afresh, as it may have changed
                            // or moved by then.
                            TDataSet *dataSet = m_model->DataSet();
                            if (dataSet && dataSet->RecNo() > 0)
                                setCurrentIndex(m_model->index(
                                    dataSet->RecNo() - 1, std::max(currentIndex().column(), 0)));
                        },
                        Qt::QueuedConnection);
            });
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetDataSource(TDataSource *dataSource)
{
    // Without this the former source could still switch the grid to its dataset.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = dataSource;
    if (m_dataSource)
        connect(m_dataSource, &TDataSource::dataSetChanged, this,
                [this] { m_model->SetDataSet(m_dataSource->DataSet()); });
    // The signal tells of later changes; the dataset the source has now is taken here.
    m_model->SetDataSet(m_dataSource ? m_dataSource->DataSet() : nullptr);
}

void TDBGrid::AddColumn(const QString &fieldName, const QString &title, int width)
{
    m_columns.append({fieldName, title, width});
    // The model gets the whole list each time, in the order of m_columns, so an index means the
    // same column in both.
    QVector<DataSetModel::Column> columns;
    for (const TColumn &column : m_columns)
        columns.append({column.FieldName, column.Title});
    m_model->SetColumns(columns);
}

void TDBGrid::KeepWidths()
{
    // AddColumn extends m_columns before the model. A reset at that point finds, say, 2 sections
    // for 3 columns, and the declared widths must then stand.
    if (horizontalHeader()->count() != m_columns.size())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_columns[i].Width = columnWidth(i);
}

void TDBGrid::ApplyWidths()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // A negative width means none was given, and the header's own width stays.
        if (m_columns[i].Width >= 0)
            setColumnWidth(i, m_columns[i].Width);
    }
}

// n counts the columns in the order they were added, wherever the user has dragged them. A missing
// dataset or an n out of range raises EDatabaseError.
TField *TDBGrid::Columns(int n) const
{
    TDataSet *dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (!dataSet)
        throw EDatabaseError(u"The grid has no dataset"_s);
    if (n < 0 || n >= m_columns.size())
        throw EDatabaseError(u"The grid has no column %1"_s.arg(n));
    return dataSet->FieldByName(m_columns[n].FieldName);
}

// Gives the text as the delegate would draw it, ellipsis included, from the same font, margins and
// eliding.
QString TDBGrid::CellText(int row, int column) const
{
    const QModelIndex index = m_model->index(row, column);
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    cell.rect = visualRect(index);
    // A cell without a visible rectangle is measured by its column's width and row's height, so
    // the result does not depend on that.
    if (cell.rect.isEmpty())
        cell.rect = QRect(0, 0, columnWidth(column), rowHeight(row));
    // A font supplied by the model for this cell takes the place of the view's, as it does in
    // painting.
    const QVariant font = index.data(Qt::FontRole);
    if (font.isValid())
        cell.font = font.value<QFont>();
    return Shown(index.data(Qt::DisplayRole).toString(), QFontMetrics(cell.font),
                 TextRect(cell.rect).width());
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        TDataSet *dataSet = m_model->DataSet();
        // The keys are consumed even when this test fails, so Ctrl+Delete goes no further.
        if (dataSet && dataSet->Active() && dataSet->CanModify() && !dataSet->IsEmpty()) {
            Dispatch([dataSet] {
                if (ConfirmMessage(u"Delete record?"_s))
                    dataSet->Delete();
            });
        }
        event->accept();
        return;
    }
    // Insert is consumed without effect.
    if (key == Qt::Key_Insert) {
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    // Shift+Tab may arrive as Backtab or as Tab with Shift held, so both count as going back.
    const bool back =
        key == Qt::Key_Backtab || (key == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        // Tab leaves the grid only from its last cell, Shift+Tab only from its first.
        const bool atLast = !current.isValid() ||
                            (current.row() == rows - 1 && visualColumn(current) == columns - 1);
        // Visual positions are compared, because a dragged column can be first on screen without
        // being column 0. Without a current cell, as in an empty grid, both tests hold and Tab
        // leaves in either direction.
        const bool atFirst =
            !current.isValid() || (current.row() == 0 && visualColumn(current) == 0);
        if ((back && atFirst) || (!back && atLast)) {
            // The view's own tab handling would send the key back here; move on in the form's
            // tab order instead.
            event->accept();
            // In a TForm the form picks the next control; in another window Qt's own focus chain
            // does.
            if (auto *form = qobject_cast<TForm *>(window()))
                form->SelectNext(this, !back);
            else
                QWidget::focusNextPrevChild(!back);
            return;
        }
    }
    // A Tab inside the grid gets here, and the view turns it into a MoveNext or MovePrevious for
    // moveCursor.
    QTableView::keyPressEvent(event);
}

void TDBGrid::changeEvent(QEvent *event)
{
    // Rows as high as the cells' text, as a data grid has them.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QTableView::changeEvent(event);
}

int TDBGrid::visualColumn(const QModelIndex &index) const
{
    // Turns a model column into its place on screen, which differ once columns have been dragged.
    return horizontalHeader()->visualIndex(index.column());
}

// Handles the two Tab moves in the order seen on screen and leaves the other moves to QTableView.
QModelIndex TDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    if (!current.isValid() || rows == 0 || columns == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    QHeaderView *header = horizontalHeader();
    // With columns shown in the order 2, 0, 1, column 2 has visual place 0, and the next cell is
    // in column 0.
    const int visual = header->visualIndex(current.column());
    int row = current.row();
    if (cursorAction == MoveNext) {
        // From the last column to the first column of the next row; never past the last cell.
        if (visual + 1 < columns)
            return m_model->index(row, header->logicalIndex(visual + 1));
        if (row + 1 < rows)
            return m_model->index(row + 1, header->logicalIndex(0));
        return current;
    }
    // The mirror of MoveNext: with 4 columns, the first cell of row 2 leads to visual place 3 of
    // row 1. The very first cell returns itself, so the move does not wrap round to the end.
    if (cursorAction == MovePrevious) {
        if (visual > 0)
            return m_model->index(row, header->logicalIndex(visual - 1));
        if (row > 0)
            return m_model->index(row - 1, header->logicalIndex(columns - 1));
        return current;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}
