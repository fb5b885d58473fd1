#pragma once
// The rows of a dialog's combo box: a text and a data value each, held in one array, so that a
// box of many thousand choices is filled in one step without an item object per choice.

#include <QAbstractListModel>
#include <QString>

#include <vector>

class CUiComboModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role that carries a row's data value.
    static constexpr int kDataRole = Qt::UserRole + 1;

    struct SRow
    {
        QString text;
        qulonglong data = 0;
    };

    explicit CUiComboModel(QObject* parent);

    // Appends the rows at once: one insertion for all of them.
    void AppendRows(std::vector<SRow> rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    std::vector<SRow> m_rows;
};
