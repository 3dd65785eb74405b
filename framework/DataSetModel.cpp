#include "framework/DataSetModel.h"

#include "framework/DataSet.h"

DataSetModel::DataSetModel(DataSet* ds, QObject* pai) : QAbstractTableModel(pai), m_ds(ds) {
    if (!ds)
        return;
    connect(ds, &DataSet::antesDeRecarregar, this, [this] {
        if (!m_emReset) {
            m_emReset = true;
            beginResetModel();
        }
    });
    connect(ds, &DataSet::recarregado, this, [this] {
        if (m_emReset) {
            m_emReset = false;
            endResetModel();
        }
    });
    connect(ds, &DataSet::antesDeInserirLinha, this, [this](int l) { beginInsertRows({}, l, l); });
    connect(ds, &DataSet::linhaInserida, this, [this](int) { endInsertRows(); });
    connect(ds, &DataSet::antesDeRemoverLinha, this, [this](int l) { beginRemoveRows({}, l, l); });
    connect(ds, &DataSet::linhaRemovida, this, [this](int) { endRemoveRows(); });
    connect(ds, &DataSet::campoMudou, this, [this](int l, int c) {
        const QModelIndex i = index(l, c);
        emit dataChanged(i, i);
    });
    connect(ds, &DataSet::linhaMudou, this, [this](int l) {
        if (l >= 0 && columnCount() > 0)
            emit dataChanged(index(l, 0), index(l, columnCount() - 1));
    });
    connect(ds, &DataSet::camposMudaram, this, [this] {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
}

int DataSetModel::colunaDoCampo(const QString& campo) const {
    return m_ds ? m_ds->IndiceCampo(campo) : -1;
}

int DataSetModel::rowCount(const QModelIndex& pai) const {
    return (pai.isValid() || !m_ds) ? 0 : m_ds->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& pai) const {
    return (pai.isValid() || !m_ds) ? 0 : m_ds->FieldCount();
}

QVariant DataSetModel::data(const QModelIndex& indice, int papel) const {
    if (!m_ds || !indice.isValid())
        return {};
    const int l = indice.row(), c = indice.column();
    if (l >= m_ds->RecordCount() || c >= m_ds->FieldCount())
        return {};
    switch (papel) {
    case Qt::EditRole:
        return m_ds->Valor(l, c);
    case Qt::DisplayRole: {
        const QVariant& v = m_ds->Valor(l, c);
        if (v.isNull())
            return {};
        if (v.typeId() == QMetaType::QString)
            return v;
        return DataSet::TextoExibicao(v);
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Vertical)
        return papel == Qt::DisplayRole ? QVariant(secao + 1) : QVariant();
    if (!m_ds || secao < 0 || secao >= m_ds->FieldCount())
        return {};
    switch (papel) {
    case Qt::DisplayRole:
        return m_ds->Field(secao).rotulo;
    case Qt::UserRole:
        return m_ds->Field(secao).nome;
    default:
        return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& indice) const {
    return indice.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}
