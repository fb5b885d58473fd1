/*
 * Stores a combo box's rows as one vector of text and data pairs and presents them to Qt as a flat
 * list. The display and edit roles give the text; kDataRole gives the data. AppendRows is the bulk
 * path with a single insert notification. insertRows and removeRows serve the box's own calls:
 * they add empty rows or erase a range.
 */
#include "platform/ui/UiComboModel.h"

#include <iterator>

CUiComboModel::CUiComboModel(QObject* parent) : QAbstractListModel(parent) {}

void CUiComboModel::AppendRows(std::vector<SRow> rows)
{
    if (rows.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // The whole range is announced once. With 5 rows held and 3 appended, rows 5 to 7 are
    // inserted.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
}

int CUiComboModel::rowCount(const QModelIndex& parent) const
{
    // A child index has no rows, which keeps the model flat.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CUiComboModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid indexes and any index with a parent, so the vector access below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const SRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row.text;
    if (role == kDataRole)
        return QVariant::fromValue(row.data);
    return QVariant();
}

// Only the text and the data value are kept; the box's other roles (an icon, its own user
// data) are not used by the dialogs and are taken without effect.
bool CUiComboModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    SRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        row.text = value.toString();
    else if (role == kDataRole)
        row.data = value.toULongLong();
    else
        return true;
    // Only a change to the text or the data value emits dataChanged, and only for that role.
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags CUiComboModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

bool CUiComboModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Inserting at row equal to the count appends. A count below 1, or a row past the end, is
    // refused.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, static_cast<std::size_t>(count), SRow());
    endInsertRows();
    return true;
}

bool CUiComboModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}
