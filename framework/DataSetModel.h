#pragma once
#include <QAbstractTableModel>
#include <QPointer>

class DataSet;

// Table model over a DataSet: one column per field, one row per record, read-only.
// Header, horizontal: Qt::DisplayRole = display label, Qt::UserRole = field name.
// Cells: Qt::EditRole = the typed value (QDate, QDateTime, number, text), Qt::DisplayRole = the
// text shown (texts are handed over as stored, without copies).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* ds, QObject* pai = nullptr);

    DataSet* dataSet() const { return m_ds; }
    int colunaDoCampo(const QString& campo) const; // -1 when absent

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    QPointer<DataSet> m_ds;
    bool m_emReset = false;
};
