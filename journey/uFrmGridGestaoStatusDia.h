#pragma once
// "Status Diário": one row per driver and one column per day of the period, each cell holding
// the name of the day's computed status, coloured by status. From a day cell the operator opens
// the journey management grid on that day.
#include "journey/uGradeGestao.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

// One computed day as read: the driver, the day and the name of its status (null when none).
struct TDiaStatus {
    QString motorista;
    int cdMotorista = 0;
    QDate dia;
    QVariant evento;
};

// The matrix of a selection: the days that have a computed journey, in calendar order, and one
// row per driver with a computed day, in the order read.
struct TMatrizStatusDia {
    struct Linha {
        QString motorista;
        int cdMotorista = 0;
        QVector<QVariant> status; // one per day; null = no computed day
    };
    QVector<QDate> dias;
    QVector<Linha> linhas;
};
// Where one driver has two rows for the same day the greatest name wins.
TMatrizStatusDia MontarMatrizStatusDia(const QVector<TDiaStatus>& lidos);

// The matrix as grid columns: "Motorista", "CD_MOTORISTA", then one per day named "dd-MM".
// Field names in headerData(…, Qt::UserRole), as the grids expect.
class TModeloStatusDia : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColunaMotorista = 0;
    static constexpr int ColunaCodigo = 1;
    static constexpr int PrimeiroDia = 2;

    using QAbstractTableModel::QAbstractTableModel;
    void setMatriz(TMatrizStatusDia m);
    const TMatrizStatusDia& matriz() const { return m_matriz; }
    // The day of a column; invalid for the first two.
    QDate dia(int coluna) const;
    static QString NomeColunaDia(const QDate& dia); // "dd-MM"

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& i, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

private:
    TMatrizStatusDia m_matriz;
};

class TFrmGridGestaoStatusDia : public TGradeGestao {
    Q_OBJECT
public:
    static constexpr int IdTela = 27;
    // Longest period, so that the "dd-MM" columns never repeat a day.
    static constexpr int AnosMaximos = 1;

    explicit TFrmGridGestaoStatusDia(QWidget* dono = nullptr);

    QLineEdit* edtEvento = nullptr; // a status event; tag 0 = all
    TModeloStatusDia* modelo = nullptr;
    QMenu* ppmOpcoes = nullptr;
    QAction* mnuGestaoJornada = nullptr;
    QString sSQLOriginal; // the day list's statement as designed ("Where 1=1")

    // The clauses and parameters of a search.
    TFiltroBusca FiltroBusca() const;
    // Reads the selection into the grid; false (with the alert) when the period is too long.
    // Raises banco::ErroBanco when it cannot be read, the grid left empty.
    bool Buscar();

    void btnBuscarClick(); // reading errors shown
    // Enables the menu's entry for the focused cell.
    void ppmOpcoesPopup();
    void mnuGestaoJornadaClick();

    // The colour of a cell: the status colour of the day columns, invalid elsewhere.
    QColor CorCelula(int linha, int coluna) const;
    // The focused cell's column (-1 when none).
    int ColunaAtual() const;

private:
    void ajustarColunas();
    void irParaMotorista(int cdMotorista, const QDate& dia);
};
